#pragma once
// The open document: one construction job with its cost tree, contract and
// billing figures, cover texts and memos, account items and the undo group.
// Fields are public because the cover dialogs, reports and the shell read
// most of them directly; a change a user makes goes through the editing
// interface below, which records it for undo and tells the observers.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentMode.h"
#include "DocumentObserver.h"
#include "TKanjyos.h"
#include "TNodeBase.h"
#include "YearMonth.h"

namespace jq {

class ByteStream;

// Where an undone row lives: the table holding it and its index there.
struct TUndoPlace {
    TNodeBase* Parent = nullptr;
    int32_t Index = 0;
};
using TPNodeBaseStack = std::vector<std::unique_ptr<TNodeBase>>;  // entries may be null
using TPPlaceStack = std::vector<TUndoPlace>;

enum TUndoKind : uint8_t {
    kUndoNone = 0,
    kUndoChange = 1,      // values of rows, all entries at once
    kUndoInsert = 2,      // rows inserted
    kUndoDelete = 3,      // rows deleted
    kUndoKindChange = 4,  // rows replaced by another kind
    kUndoEdit = 5,        // cell edits, one entry per Undo
};

// Which undo entry a change of a row's values leaves: none, a change entry
// (a command or paste over rows, all replayed by one Undo) or an edit entry
// (a typed cell, one replayed per Undo).
enum class TEditRecord : uint8_t { None, Change, Edit };

// The estimate cover's texts and dates, as its dialog edits them.
struct TEstimateCover {
    std::string TradeCode;
    std::string ConstructionName;
    std::string WorkSite;
    double StartDate = 0;
    double CompletionDate = 0;
    std::string EstimateConditions;  // rich text
    std::string EstimateContents;    // rich text
    std::string Address;             // rich text
    std::string Telephone;
    std::string PersonInCharge;
    std::string PermitIssuer;
    std::string PermitClass;
    std::string PermitClassNumber;
    std::string PermitNumber;
    double PermitValidFrom = 0;
    double PermitValidTo = 0;
    std::string PermitTypes;
    std::string RegistrationNumber;
    bool PermitBlank = true;
    double EstimateDate = 0;
    std::string SocialInsurance;

    bool operator==(const TEstimateCover&) const = default;
};

// The invoice cover's fields of one month, as the invoice wizard edits them.
struct TInvoiceCover {
    std::string BillNumber;
    std::string ConstructionCode;
    double ContractDate = 0;
    std::string WorkSite;
    int32_t BillSequence = 0;  // the month's bill number (SetMonthIndex)
    std::string ConstructionName;
    std::string TradeCode;
    std::string OrderNumber;
    std::string RegistrationNumber;
    std::string BillAddress;  // rich text

    bool operator==(const TInvoiceCover&) const = default;
};

// Texts of the data file's block markers.
inline constexpr std::string_view kBlock1Marker = "JQ2.0拡張データ開始";
inline constexpr std::string_view kBlock2Marker = "JQ3.0拡張データ開始";

class TJQData {
public:
    // Today's date as a date value (days since 1899-12-30, date part only);
    // tests replace it to make new documents deterministic.
    static std::function<double()> Today;

    // Largest data file Load accepts and Save writes; a real job is a few
    // dozen megabytes.
    static constexpr std::size_t kMaxFileBytes = 256u << 20;
    static constexpr const char* kTooLargeMessage =
        "データが大きすぎるため保存できません（256MBまで）。\n行を減らすか、工事を分けてください。";
    static constexpr int32_t kMinYear = 1;
    static constexpr int32_t kMaxYear = 9999;
    static constexpr int32_t kMaxChangeNumber = 9999;

    explicit TJQData(std::string fileName);
    TJQData(const TJQData&) = delete;
    TJQData& operator=(const TJQData&) = delete;
    virtual ~TJQData();

    // Never null: construction builds the default tree and Load swaps in a
    // complete tree only.
    TNodeBase* GetRoot() const { return Root.get(); }
    std::string GetFileName() const { return FileName; }
    bool SetFileName(std::string_view name);
    int32_t GetChangeNumber() const { return ChangeNumber; }
    void SetChangeNumber(int32_t number) { ChangeNumber = number; }
    DocumentMode GetMode() const { return Mode; }
    void SetMode(DocumentMode mode) { Mode = mode; }
    void SetStartMonth(const TYearMonth& month) { StartMonth = month; }

    // Figures. Recompute walks the whole tree: after a load, a paste of many
    // rows and the commands that change everything. RecomputeChanged walks
    // only what the rows changed since the last recomputation touch: each
    // row itself (the whole of a table), then the tables it stands in up to
    // the root, row by row (running totals and expense rows depend on the
    // rows above them) without entering their other tables. Every row must
    // sit in the tree; a row outside it makes a whole recomputation.
    // Rows put in or taken out by the row commands and their undo are
    // noted by the document itself (the tables whose rows changed and the
    // rows put in), and RecomputeChanged works them out too. A whole
    // recomputation forgets them. changes, when given, tells whether the
    // whole job needs working out after all (left to the caller, nothing
    // done), else the tables whose rows changed.
    struct RowChanges {
        bool whole = false;
        std::vector<TNodeBase*> tables;
    };
    bool Recompute();
    bool RecomputeChanged(const std::vector<TNodeBase*>& rows, RowChanges* changes = nullptr);
    // A row put into a table by a caller's own InsertChild (the undo entry
    // does this for rows it records); a table row's rows are worked out too.
    void NoteRowPut(TNodeBase* row);
    void ComputeMonthTax(int32_t m);
    void ComputeRetention(int32_t m, double rate);
    void ReleaseRetention(int32_t m);
    bool SetWithheld(int32_t m, double value);
    bool SetReleased(int32_t m, double value);
    bool SetMonthTax(int32_t m, double value);
    bool SetTaxRate(double rate);
    int32_t GetMonthIndex(int32_t m) const;
    bool SetMonthIndex(int32_t m, int32_t value);

    void ClearMonths();
    void ClearCarryOver();
    void CarryOverTo(int32_t m);
    void ResetMonths();

    std::string GetAmountText() const;
    std::string GetPrevAmountText() const;
    std::string GetAmountDiffText() const;
    std::string GetContractTaxText() const;
    std::string GetPrevContractTaxText() const;
    std::string GetContractTaxDiffText() const;
    std::string GetTotalWithTaxText() const;
    std::string GetPrevTotalWithTaxText() const;
    std::string GetTotalWithTaxDiffText() const;
    std::string GetMonthAmountText(int32_t m) const;
    std::string GetCumulativeAmountText(int32_t m) const;
    std::string GetMonthTaxText(int32_t m) const;
    std::string GetMonthTaxRateText(int32_t m) const;
    std::string GetCumulativeTaxText(int32_t m) const;
    std::string GetWithheldText(int32_t m) const;
    std::string GetRetentionRateText(int32_t m) const;
    std::string GetReleasedText(int32_t m) const;
    std::string GetRetentionBalanceText(int32_t m) const;
    std::string GetBillText(int32_t m) const;
    std::string GetCumulativeBilledText(int32_t m) const;
    std::string GetBillWithTaxText(int32_t m) const;

    // "繰り越し" for column 0, else the month StartMonth + m - 1; empty for a
    // negative m. Columns past 59 give the following calendar months.
    std::string MonthCaption(int32_t m) const;
    std::string MonthCaptionShort(int32_t m) const;
    std::string MonthCaptionWestern(int32_t m) const;

    // ---- editing ----
    // Every change of the job a user makes goes through these: each records
    // the undo entry that kind of edit leaves (nothing while NoUndo), marks
    // the document modified and tells the observers what changed (Edited).
    // Within a TEditGroup the notices wait for the group's end. The plain
    // setters above tell nothing: the load and the new-job steps use them,
    // and so does the invoice wizard, whose command tells once it closes.

    // A change of one row's values made by change, the row recorded first;
    // change answers what it changed (the notice's rows are the row).
    void EditRow(TNodeBase* row, TEditRecord record, const std::function<TEditScope(TNodeBase&)>& change);
    // A change of several rows' values: each recorded, then change run
    // once, then told.
    void EditRows(const std::vector<TNodeBase*>& rows, TEditRecord record, const std::function<void()>& change,
                  TEditNotice told);
    // Puts row into table at index with an insert entry and tells told;
    // the row put in, or null (the row freed) when the table refuses it.
    TNodeBase* InsertRow(TNodeBase* table, std::unique_ptr<TNodeBase> row, int32_t index,
                         TEditScope told = TEditScope::Moved);
    // The row at index gives way to row (a kind change). row goes in behind
    // it first, so that a table refusing it leaves everything as it was
    // (Refused); then mayReplace, when given, is asked about the old row,
    // and false takes row out again (Declined). Else the old row leaves
    // with a kind-change entry, told as rows moved.
    enum class Replaced : uint8_t { Replaced, Refused, Declined };
    Replaced ReplaceRow(TNodeBase* table, int32_t index, std::unique_ptr<TNodeBase> row,
                        const std::function<bool(const TNodeBase& old)>& mayReplace = {});
    // The job-level fields the cover dialogs and the billing window edit;
    // no undo entry, a Text notice.
    TEstimateCover EstimateCover() const;
    void SetEstimateCover(const TEstimateCover& cover);
    TInvoiceCover InvoiceCover(int32_t m) const;
    void SetInvoiceCover(int32_t m, const TInvoiceCover& cover);
    void SetFreeCover(std::string rtf);
    // The month's bill number as the user changes it; told only when the
    // document took it.
    bool EditMonthIndex(int32_t m, int32_t value);
    // A change the document cannot see for itself: the figures the invoice
    // wizard sets through their own setters, opening a cover (the job
    // counts as changed, cancelled or not), a paste whose rows may rename
    // tables. Only told, nothing recorded.
    void NoteEdited(TEditScope scope);
    // The job's Modified: set by every edit above, cleared by a successful
    // Load or Save; the shell sets it itself where it changes the job as a
    // whole (a mode change, a new job, a change contract).
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Undo. Each Record* takes a row that sits in a table; a null row or a
    // row without parent records nothing. A caller that knows the row's
    // index in its table passes it (the look-up is linear in the table).
    // Code above the model edits through the interface above instead.
    void RecordChange(TNodeBase* row);
    void RecordInsert(TNodeBase* row);
    void RecordInsert(TNodeBase* row, int32_t index);
    void RecordDelete(TNodeBase* row);
    void RecordDelete(TNodeBase* row, int32_t index);
    void RecordKindChange(TNodeBase* row);
    void RecordEdit(TNodeBase* row);
    void ClearUndo();
    // Undo recording off or on; switching it off also drops what was
    // recorded, so that nothing recorded before can be replayed later.
    void SetNoUndo(bool noUndo);
    // Replays the undo group, told as rows moved; false when there was
    // nothing to replay.
    bool Undo();
    std::string UndoCaption() const;

    // Notices. The observer hears of every row about to leave the tree and
    // of every recomputation until the subscription goes.
    [[nodiscard]] TObserverSubscription Observe(TDocumentObserver* observer);
    // Takes the table's row at index out of the tree and frees it, telling
    // the observers first; false when there is no such row.
    bool RemoveRow(TNodeBase* table, int32_t index);
    // Takes up to count rows from index on out of the tree (never the total
    // row) in one move, each with a delete entry as RecordDelete would make
    // it and with its notice first; gives the number taken. Told as rows
    // moved, also when none was taken.
    int32_t RemoveRows(TNodeBase* table, int32_t index, int32_t count);
    // Puts the rows into table from index on, each with an insert entry,
    // in one move where the table takes them all, else one by one as
    // InsertChild takes them. The rows inserted leave the vector (null
    // there); the refused stay. Gives the number inserted; refusedForDepth
    // tells whether one was refused for the nesting limit. Told as told
    // says, also when none was inserted.
    int32_t InsertRows(TNodeBase* table, int32_t index, std::vector<std::unique_ptr<TNodeBase>>& rows,
                       bool* refusedForDepth = nullptr, TEditScope told = TEditScope::Moved);

    // Data file. Save writes the whole file to a temporary file beside
    // FileName and renames it into place, so a failed save leaves the old
    // file as it was. Load reads into a fresh document and takes it over
    // only when the whole file was read; a failed load changes nothing.
    // Neither throws; FileErrorText tells the system's reason when the file
    // itself could not be opened, written or renamed.
    // Save refuses, writing nothing, a document whose file would pass
    // kMaxFileBytes (SaveRefusal then holds the message for the user), a
    // path that is no regular file and a write-protected file. A symbolic
    // link stays: the file it points to is written, made when missing.
    // beforeReplace (the backup) runs once the new file stands complete under
    // its temporary name, just before it replaces the old one; when it
    // answers false the old file stays as it was.
    bool Save(const std::function<bool()>& beforeReplace = {});
    const std::string& SaveRefusal() const { return saveRefusal_; }
    bool Load();
    bool WriteTo(ByteStream& stream) const;
    bool LoadFromBytes(std::string_view bytes);
    const std::string& FileErrorText() const { return fileError_; }
    // After loading a first-version file: moves the root row "消費税" into
    // MonthTax and deletes it.
    void ConvertTaxRow();

    std::unique_ptr<TNodeBase> Root;
    std::string FileName;
    TYearMonth StartMonth;
    int32_t ChangeNumber = 0;
    DocumentMode Mode = DocumentMode::Estimate;
    std::string Signature;
    uint8_t UndoKind = kUndoNone;
    TPNodeBaseStack UndoRows;
    TPPlaceStack UndoPlaces;
    std::array<int32_t, kMonthCount> BillSequence{};
    MonthArray Withheld{};
    MonthArray Released{};
    MonthArray RetentionBalance{};
    MonthArray MonthTax{};
    MonthArray CumulativeTax{};
    ValuePair ContractTax{};
    double TaxRate = 8.0;
    std::string TradeCode;
    std::string WorkSite;
    std::string ConstructionName;
    std::string Address;             // rich text (RTF bytes)
    std::string EstimateConditions;  // rich text
    std::string EstimateContents;    // rich text
    std::string PersonInCharge;
    std::string Telephone;
    double StartDate = 0;
    double CompletionDate = 0;
    std::string PermitIssuer;
    std::string PermitClass;
    std::string PermitClassNumber;
    std::string PermitNumber;
    double PermitValidFrom = 0;
    double PermitValidTo = 0;
    std::string PermitTypes;
    bool PermitBlank = true;
    double EstimateDate = 0;
    std::string FreeCover;  // rich text
    std::array<std::string, kMonthCount> BillNumberTexts;
    // Kept only so the data file keeps its field order; shown nowhere.
    // [0] is stored after the bill numbers, [1..5] after OrderNumber.
    std::array<std::string, 6> SpareTexts;
    std::string ConstructionCode;
    double ContractDate = 0;
    std::string BillAddress;  // rich text
    std::string OrderNumber;
    std::string RegistrationNumber;
    std::string SocialInsurance;
    TKanjyos Kanjyos;
    bool NoUndo = false;

private:
    friend class TEditGroup;
    int32_t PutRows(TNodeBase* table, int32_t index, std::vector<std::unique_ptr<TNodeBase>>& rows,
                    bool* refusedForDepth);
    void Replay();
    // Marks the document modified and tells the observers, or holds the
    // notice for the open group.
    void TellEdited(TEditNotice notice);
    void EndGroup();
    int groupDepth_ = 0;
    std::vector<TEditNotice> heldNotices_;
    bool modified_ = false;

    // Takes rows first..last of table (never its total row) out of the tree
    // in one move, each with its notice, recorded as deletes or not.
    int32_t RemoveRange(TNodeBase* table, int32_t first, int32_t last, bool record);
    // Replays one delete entry: the copy back at its place.
    void ReplayDelete(TNodeBase& parent, int32_t index, std::unique_ptr<TNodeBase> snapshot);
    // Every value a file or the figures hold, the tree, file name and undo
    // group aside; Load uses it to start from and to take over its result.
    void CopyValuesFrom(const TJQData& source);
    void Record(uint8_t kind, TNodeBase* row, int32_t index = -1);
    bool LoadFromStream(ByteStream& stream);
    bool ReadFrom(ByteStream& stream);
    bool ReadBlock1(ByteStream& stream);
    bool ReadBlock2(ByteStream& stream);
    double MonthProgress(int32_t m) const;
    std::string PercentText(int32_t m, const MonthArray& part) const;

    void NotifyLeaving(TNodeBase* row);
    // Hands the notice to each observer still listening when its turn comes.
    void TellObservers(const std::function<void(TDocumentObserver&)>& notice);
    // The tables whose rows changed and the rows put in, since the last
    // recomputation. Rows leaving the tree take their entries with them, so
    // nothing here ever points at a freed row; past kMaxMovedEntries the
    // next recomputation is a whole one.
    void NoteTableChanged(TNodeBase* table);
    void ForgetMoved(bool whole);
    static constexpr std::size_t kMaxMovedEntries = 4096;
    std::vector<TNodeBase*> movedTables_;
    std::vector<TNodeBase*> putRows_;
    bool movedWhole_ = false;
    // The figures kept by the document itself, from the root's.
    bool RecomputeDocumentFigures();

    std::string fileError_;
    std::string saveRefusal_;
    std::shared_ptr<TObserverList> observers_ = std::make_shared<TObserverList>();
};

// One command's edits told as one: while the outermost group of a document
// stands, its edit notices wait; as it ends each scope is told once (the
// rows of Rows notices joined), in the order first told. A command that
// asks the user something midway is told after the answer, as a burst.
class TEditGroup {
public:
    explicit TEditGroup(TJQData& data);
    ~TEditGroup();
    TEditGroup(const TEditGroup&) = delete;
    TEditGroup& operator=(const TEditGroup&) = delete;

private:
    TJQData& data_;
};

}  // namespace jq
