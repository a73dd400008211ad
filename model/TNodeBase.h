#pragma once
// One row of a sheet and one node of the cost tree. Windows, reports,
// exporters, undo and the record reader use a row only through this
// interface; each of the ten kinds answers it in its own way.

#include <array>
#include <memory>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TTree.h"
#include "Values.h"

namespace jq {

class ByteStream;
class TNodeBase;

constexpr int kMonthCount = 60;  // column 0 is the carry-over, 1..59 the months
using MonthArray = std::array<double, kMonthCount>;
using ValuePair = std::array<double, 2>;          // [0] current, [1] previous
using TPNodeBaseArray = std::vector<TNodeBase*>;  // never owns the rows

// The one-byte kind stored in records and on the clipboard.
enum TNodeKind : uint8_t {
    kNodeBase = 0,
    kNode = 1,         // TNode, unit-priced item
    kIssikiNode = 2,   // TIssikiNode, lump-sum item
    kGokeiNode = 3,    // TGokeiNode, table total row
    kSyokeiNode = 4,   // TSyokeiNode, subtotal row
    kRuikeiNode = 5,   // TRuikeiNode, running-total row
    kTytleNode = 6,    // TTytleNode, title row
    kVoidNode = 7,     // TVoidNode, blank row
    kSyukeiNode = 8,   // TSyukeiNode, aggregate table
    kUtiwakeNode = 9,  // TUtiwakeNode, breakdown table
    kKeihiNode = 10,   // TKeihiNode, expense row
};

inline bool IsValidMonth(int32_t m)
{
    return m >= 0 && m < kMonthCount;
}

// Refusals and warnings the rows leave in LastMessage.
inline constexpr const char* kNotNumberMessage = "入力された文字は数字以外の文字が含まれています。";
inline constexpr const char* kBadMonthMessage = "月の指定がおかしい";
inline constexpr const char* kTooLargeMessage = "入力された数値が大きすぎます。";
inline constexpr const char* kOverContractMessage = "請求額が契約金額をオーバーしています。注意してください。";

// Why a typed figure that did not read is refused: too large, or no figure.
inline const char* NumberRefusal(NumberReading reading)
{
    return reading == NumberReading::TooLarge ? kTooLargeMessage : kNotNumberMessage;
}

class TNodeBase : public TTree {
public:
    TNodeBase() = default;
    TNodeBase(const TNodeBase& source);
    ~TNodeBase() override = default;

    const char* ClassName() const override { return "TNodeBase"; }
    TTree* Clone() const override { return nullptr; }

    // Typed helpers over the tree operations.
    TNodeBase* ParentNode() const { return static_cast<TNodeBase*>(Parent()); }
    TNodeBase* ChildNode(int32_t index) const { return static_cast<TNodeBase*>(Child(index)); }

    // A new default node of the same kind with this row's values (no rows).
    virtual TNodeBase* CloneValues() const { return nullptr; }
    // Texts, amounts, month arrays, page-break mark, sheet number, scratch.
    virtual void Assign(const TNodeBase& source);
    virtual uint8_t GetKind() const { return kNodeBase; }

    // Building blocks of the sheet recalculation.
    virtual void ClearTotals();
    virtual void AddTo(TNodeBase& accumulator) const;
    // AddTo on each of three accumulators, in one pass over the figures; a
    // row that overrides AddTo overrides this alike.
    virtual void AddToEach(TNodeBase& first, TNodeBase& second, TNodeBase& third) const;
    virtual void TakeSubtotal(TNodeBase& accumulator) { (void)accumulator; }
    virtual void TakeCumulative(TNodeBase& accumulator) { (void)accumulator; }
    virtual void ApplyExpense(const TNodeBase& accumulator) { (void)accumulator; }
    virtual void Recalc() {}
    virtual void RecalcChildren() {}
    virtual void RecalcCumulative();

    // Setters: true = stored (a warning may stand in LastMessage), false =
    // refused (reason in LastMessage, nothing changed). A kind without the
    // value refuses both forms and leaves LastMessage as it was; the kinds'
    // text forms go through SetTyped.
    virtual bool SetCode(std::string_view text);
    virtual bool SetName(std::string_view text);
    virtual bool SetSpec(std::string_view text);
    virtual bool SetUnit(std::string_view text)
    {
        (void)text;
        return false;
    }
    virtual bool SetRemarks(std::string_view text);
    virtual bool SetQuantity(double value)
    {
        (void)value;
        return false;
    }
    virtual bool SetQuantity(std::string_view text)
    {
        (void)text;
        return false;
    }
    virtual bool SetPrevQuantity(double value)
    {
        (void)value;
        return false;
    }
    virtual bool SetPrevQuantity(std::string_view text)
    {
        (void)text;
        return false;
    }
    virtual bool SetUnitPrice(double value)
    {
        (void)value;
        return false;
    }
    virtual bool SetUnitPrice(std::string_view text)
    {
        (void)text;
        return false;
    }
    virtual bool SetPrevUnitPrice(double value)
    {
        (void)value;
        return false;
    }
    virtual bool SetPrevUnitPrice(std::string_view text)
    {
        (void)text;
        return false;
    }
    virtual bool SetAmount(double value)
    {
        (void)value;
        return false;
    }
    virtual bool SetAmount(std::string_view text)
    {
        (void)text;
        return false;
    }
    virtual bool SetPrevAmount(double value)
    {
        (void)value;
        return false;
    }
    virtual bool SetPrevAmount(std::string_view text)
    {
        (void)text;
        return false;
    }
    virtual bool SetMonthQuantity(int32_t m, double value)
    {
        (void)m;
        (void)value;
        return false;
    }
    virtual bool SetMonthQuantity(int32_t m, std::string_view text)
    {
        (void)m;
        (void)text;
        return false;
    }
    virtual bool SetCumulativeQuantity(int32_t m, double value)
    {
        (void)m;
        (void)value;
        return false;
    }
    virtual bool SetCumulativeQuantity(int32_t m, std::string_view text)
    {
        (void)m;
        (void)text;
        return false;
    }
    virtual bool SetMonthAmount(int32_t m, double value)
    {
        (void)m;
        (void)value;
        return false;
    }
    virtual bool SetMonthAmount(int32_t m, std::string_view text)
    {
        (void)m;
        (void)text;
        return false;
    }
    virtual bool SetCumulativeAmount(int32_t m, double value)
    {
        (void)m;
        (void)value;
        return false;
    }
    virtual bool SetCumulativeAmount(int32_t m, std::string_view text)
    {
        (void)m;
        (void)text;
        return false;
    }

    // Rows of a table. CanInsertChild says whether the node may go in here
    // (when not, LastMessage says why); InsertChild takes the node, or
    // drops one CanInsertChild refuses and gives null, so a caller that
    // wants a refused node back asks first.
    virtual bool CanInsertChild(const TNodeBase& node) const
    {
        (void)node;
        return false;
    }
    TNodeBase* InsertChild(std::unique_ptr<TNodeBase> node, int32_t index);
    virtual void DeleteChild(int32_t index) { (void)index; }
    virtual void DeleteChildren(int32_t first, int32_t last)
    {
        (void)first;
        (void)last;
    }
    virtual void ClearChildren() { Clear(); }

    // Capability flags: which columns the user may edit, which kinds a
    // table may hold.
    virtual bool CanEditCode() const { return false; }
    virtual bool CanEditName() const { return false; }
    virtual bool CanEditSpec() const { return false; }
    virtual bool CanEditUnit() const { return false; }
    virtual bool CanEditRemarks() const { return false; }
    virtual bool CanEditQuantity() const { return false; }
    virtual bool CanEditPrevQuantity() const { return false; }
    virtual bool CanEditUnitPrice() const { return false; }
    virtual bool CanEditPrevUnitPrice() const { return false; }
    virtual bool CanEditAmount() const { return false; }
    virtual bool CanEditPrevAmount() const { return false; }
    virtual bool CanEditMonthQuantity() const { return false; }
    virtual bool CanEditCumulativeQuantity() const { return false; }
    virtual bool CanEditMonthAmount() const { return false; }
    virtual bool CanEditCumulativeAmount() const { return false; }
    virtual bool CanHoldUnitPriceItems() const { return false; }
    virtual bool CanHoldLumpSumItems() const { return false; }
    virtual bool CanHoldAggregateTables() const { return false; }
    virtual bool CanHoldBreakdownTables() const { return false; }
    virtual bool CanHoldPlainRows() const { return false; }
    virtual bool CanHoldExpenseRows() const { return false; }

    virtual std::string KindName() const { return "継承基本クラス"; }

    // Cell texts and values. A month index outside 0..59 gives the empty
    // text or 0 unless a kind says otherwise.
    virtual std::string CodeText() const { return code_; }
    virtual std::string NameText() const { return name_; }
    virtual std::string SpecText() const { return spec_; }
    virtual std::string UnitText() const { return {}; }
    virtual std::string RemarksText() const { return remarks_; }
    virtual std::string QuantityText() const { return {}; }
    virtual std::string PrevQuantityText() const { return {}; }
    virtual std::string QuantityEditText() const { return {}; }
    virtual std::string PrevQuantityEditText() const { return {}; }
    virtual std::string QuantityDiffText() const { return {}; }
    virtual double Quantity() const { return 0; }
    virtual double PrevQuantity() const { return 0; }
    virtual std::string UnitPriceText() const { return {}; }
    virtual std::string PrevUnitPriceText() const { return {}; }
    virtual double UnitPrice() const { return 0; }
    virtual double PrevUnitPrice() const { return 0; }
    virtual std::string AmountText() const;
    virtual double Amount(int i) const;
    virtual std::string PrevAmountText() const;
    virtual std::string AmountDiffText() const;
    virtual std::string MonthQuantityText(int32_t m) const
    {
        (void)m;
        return {};
    }
    virtual std::string CumulativeQuantityText(int32_t m) const
    {
        (void)m;
        return {};
    }
    virtual std::string MonthQuantityEditText(int32_t m) const
    {
        (void)m;
        return {};
    }
    virtual std::string CumulativeQuantityEditText(int32_t m) const
    {
        (void)m;
        return {};
    }
    virtual std::string RemainingQuantityText(int32_t m) const
    {
        (void)m;
        return {};
    }
    virtual double RemainingQuantity(int32_t m) const
    {
        (void)m;
        return 0;
    }
    virtual std::string MonthAmountText(int32_t m) const;
    virtual double MonthAmount(int32_t m) const;
    virtual std::string CumulativeAmountText(int32_t m) const;
    virtual double CumulativeAmount(int32_t m) const;
    virtual std::string RemainingAmountText(int32_t m) const;
    virtual double RemainingAmount(int32_t m) const;

    // Node records.
    virtual bool Write(ByteStream& stream) const;
    virtual bool WriteBody(ByteStream& stream) const;
    virtual bool Read(ByteStream& stream);
    virtual bool ReadBody(ByteStream& stream);

    // Change contracts and month columns.
    virtual bool KeepPrevious();
    virtual bool RestorePrevious();
    virtual bool MakeDifference();
    virtual bool CarryOverTo(int32_t m);
    virtual void ClearMonths();
    virtual void ClearCarryOver();

    virtual bool CanTogglePageBreak() const { return true; }
    virtual void TogglePageBreak() { pageBreak_ = !pageBreak_; }
    virtual bool IsPageBreak() const { return pageBreak_; }

    // Lists the rows sheet by sheet, depth first, numbering the tables.
    virtual void NumberSheets(TPNodeBaseArray& rows);
    // Lists the item rows whose current and previous amounts are equal.
    virtual void CollectUnchanged(TPNodeBaseArray& rows);
    virtual std::string SheetLabel() const { return {}; }

    bool IsOverContract(int32_t m) const;

    // Raw fields, for the kinds, undo, the document and tests.
    const std::string& Code() const { return code_; }
    const std::string& Name() const { return name_; }
    const std::string& Spec() const { return spec_; }
    const std::string& Remarks() const { return remarks_; }
    int32_t SheetNumber() const { return sheetNumber_; }
    int32_t Scratch() const { return scratch_; }
    void SetScratch(int32_t value) { scratch_ = value; }
    // Whether every figure the row holds lies within kMaxFigure.
    virtual bool FiguresInRange() const;

protected:
    // CloneValues of every kind: a new default node of the kind with the
    // source's values.
    template <class Kind>
    static TNodeBase* NewWithValuesOf(const TNodeBase& source)
    {
        auto* node = new Kind;
        node->Assign(source);
        return node;
    }
    // The text form of a numeric setter: clears LastMessage, reads the
    // typed text (ReadTypedNumber: an empty one is 0; letters, as in "12m2",
    // refuse it), refuses a text that is no number and otherwise hands the
    // number to setNumber. A text the program formatted itself goes through
    // NumericText first.
    template <class NumberSetter>
    static bool SetTyped(std::string_view text, NumberSetter setNumber)
    {
        double value = 0;
        return ParseTyped(text, value) && setNumber(value);
    }
    static bool ParseTyped(std::string_view text, double& value);
    // Formats a money value with MoneyFormat.
    static std::string MoneyText(double value);
    // Runs change, which stores a figure and recomputes the row. When a
    // figure of the row then lies beyond kMaxFigure, the row is put back as
    // it was and the change refused with kTooLargeMessage in LastMessage.
    bool ChangeFigures(const std::function<void()>& change);
    // False with the month refusal in LastMessage for m outside 0..59.
    static bool CheckMonth(int32_t m);
    // The month setter of the amount-billed kinds (lump sum, expense row):
    // stores the rounded amount and warns when the month passes the contract.
    bool StoreMonthAmount(int32_t m, double value);
    // A typed cumulative amount becomes the month amount that reaches it.
    bool CumulativeToMonthAmount(int32_t m, double value);
    void WarnIfOverContract(int32_t m) const;
    // Reads the common body fields shared by every kind (with the
    // conversion of records of the first version).
    bool ReadCommonBody(ByteStream& stream);
    bool WriteCommonBody(ByteStream& stream) const;

    std::string code_;
    std::string name_;
    std::string spec_;
    std::string remarks_;
    ValuePair amount_{};
    MonthArray monthAmount_{};
    MonthArray cumulativeAmount_{};
    bool pageBreak_ = false;
    int32_t sheetNumber_ = 0;
    int32_t scratch_ = 0;
};

// A new empty node of kind 1..10 (a table comes with its total row); null
// for any other kind.
std::unique_ptr<TNodeBase> CreateNodeByType(uint8_t kind);

// A deep copy of the node with its rows, its own to insert; null for a
// node that makes no copies.
inline std::unique_ptr<TNodeBase> CopyOf(const TNodeBase& node)
{
    return std::unique_ptr<TNodeBase>(static_cast<TNodeBase*>(node.Clone()));
}

}  // namespace jq
