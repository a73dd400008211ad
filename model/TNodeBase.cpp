/*
 * Keeps what the row kinds share: texts, current and previous contract amounts, month amounts with
 * their running sums, and the record format. Figure changes go through ChangeFigures, which works
 * on any kind by calling its virtual CloneValues, Assign and FiguresInRange. Refusals and warnings
 * are left in LastMessage, which is not tied to one row, so it should be read before another
 * setter runs. Sheet totals are built by adding rows into accumulator nodes.
 */
#include "TNodeBase.h"

#include "Fields.h"
#include "Values.h"

#include <algorithm>
#include <memory>

namespace jq {

namespace {

// Written between the month arrays and the page-break mark. With a different text, records already
// stored would be read as older ones.
constexpr const char* kExtensionMarker = "JQ2.0拡張データ開始";
// The marker probe reads at most this many bytes of whatever follows an
// older record's month arrays.
constexpr int kMarkerProbeLength = 300;

// The sheet counter of NumberSheets: one numbering runs at a time.
int32_t sheetCounter = 0;

}  // namespace

// The members are listed by hand, so a new field must be added here and in Assign; otherwise a
// copy silently gets its default value.
TNodeBase::TNodeBase(const TNodeBase& source)
    : TTree(source),
      code_(source.code_),
      name_(source.name_),
      spec_(source.spec_),
      remarks_(source.remarks_),
      amount_(source.amount_),
      monthAmount_(source.monthAmount_),
      cumulativeAmount_(source.cumulativeAmount_),
      pageBreak_(source.pageBreak_),
      sheetNumber_(source.sheetNumber_),
      scratch_(source.scratch_)
{
}

// Copies values only. The position in the tree and the child rows stay, which lets ChangeFigures
// undo a change in place.
void TNodeBase::Assign(const TNodeBase& source)
{
    if (&source == this)
        return;
    code_ = source.code_;
    name_ = source.name_;
    spec_ = source.spec_;
    remarks_ = source.remarks_;
    amount_ = source.amount_;
    monthAmount_ = source.monthAmount_;
    cumulativeAmount_ = source.cumulativeAmount_;
    pageBreak_ = source.pageBreak_;
    sheetNumber_ = source.sheetNumber_;
    scratch_ = source.scratch_;
}

// Texts and marks survive; only the sums start again from zero.
void TNodeBase::ClearTotals()
{
    amount_.fill(0);
    monthAmount_.fill(0);
    cumulativeAmount_.fill(0);
}

// Adding the running sums directly gives the running sum of the totals: months 10, 20 and 5, 5
// total 15, 25, and their sums 10, 30 and 5, 10 total 15, 40. The row's own cumulative amounts
// must be up to date.
void TNodeBase::AddTo(TNodeBase& accumulator) const
{
    for (int i = 0; i < 2; ++i)
        accumulator.amount_[i] += amount_[i];
    for (int m = 0; m < kMonthCount; ++m) {
        accumulator.monthAmount_[m] += monthAmount_[m];
        accumulator.cumulativeAmount_[m] += cumulativeAmount_[m];
    }
}

// A change to the figures summed in AddTo has to be made here as well, or the two would give
// different totals.
void TNodeBase::AddToEach(TNodeBase& first, TNodeBase& second, TNodeBase& third) const
{
    for (int i = 0; i < 2; ++i) {
        first.amount_[i] += amount_[i];
        second.amount_[i] += amount_[i];
        third.amount_[i] += amount_[i];
    }
    for (int m = 0; m < kMonthCount; ++m) {
        const double month = monthAmount_[m], cumulative = cumulativeAmount_[m];
        first.monthAmount_[m] += month;
        second.monthAmount_[m] += month;
        third.monthAmount_[m] += month;
        first.cumulativeAmount_[m] += cumulative;
        second.cumulativeAmount_[m] += cumulative;
        third.cumulativeAmount_[m] += cumulative;
    }
}

// Must run after every change to the month amounts. Each column builds on the one before, so 100,
// 50, 0 gives 100, 150, 150.
void TNodeBase::RecalcCumulative()
{
    cumulativeAmount_[0] = monthAmount_[0];
    for (int m = 1; m < kMonthCount; ++m)
        cumulativeAmount_[m] = cumulativeAmount_[m - 1] + monthAmount_[m];
}

// ---- setters ----

bool TNodeBase::SetCode(std::string_view text)
{
    code_ = text;
    return true;
}
bool TNodeBase::SetName(std::string_view text)
{
    name_ = text;
    return true;
}
bool TNodeBase::SetSpec(std::string_view text)
{
    spec_ = text;
    return true;
}
bool TNodeBase::SetRemarks(std::string_view text)
{
    remarks_ = text;
    return true;
}

bool TNodeBase::ParseTyped(std::string_view text, double& value)
{
    // Clearing first keeps an old message from looking like a warning about this input.
    LastMessage.clear();
    const NumberReading reading = ReadTypedNumber(text, value);
    if (reading == NumberReading::Read)
        return true;
    LastMessage = NumberRefusal(reading);
    return false;
}

bool TNodeBase::ChangeFigures(const std::function<void()>& change)
{
    // The copy must be taken before the change runs, since it is the only record of the old
    // figures.
    const std::unique_ptr<TNodeBase> before(CloneValues());
    change();
    // A kind whose CloneValues gives null has nothing to go back to, so its change stands without
    // a range check.
    if (!before || FiguresInRange())
        return true;
    // The virtual call also restores the figures of the derived kind, such as quantities and
    // prices.
    Assign(*before);
    LastMessage = kTooLargeMessage;
    return false;
}

bool TNodeBase::FiguresInRange() const
{
    return AllFiguresInRange(amount_) && AllFiguresInRange(monthAmount_) && AllFiguresInRange(cumulativeAmount_);
}

// Leaves LastMessage untouched when the month is valid, so callers clear it themselves beforehand.
bool TNodeBase::CheckMonth(int32_t m)
{
    if (IsValidMonth(m))
        return true;
    LastMessage = kBadMonthMessage;
    return false;
}

// A warning only: the figure stays stored and the setter still returns true.
void TNodeBase::WarnIfOverContract(int32_t m) const
{
    if (IsOverContract(m))
        LastMessage = kOverContractMessage;
}

bool TNodeBase::StoreMonthAmount(int32_t m, double value)
{
    LastMessage.clear();
    if (!CheckMonth(m))
        return false;
    if (!ChangeFigures([&] {
            monthAmount_[m] = RoundHalfAway(value);
            // This suits kinds whose Recalc leaves monthAmount_ alone. TNode derives that array
            // from its quantities, and its Recalc would overwrite the value just stored.
            Recalc();
            RecalcCumulative();
        }))
        return false;
    WarnIfOverContract(m);
    return true;
}

bool TNodeBase::CumulativeToMonthAmount(int32_t m, double value)
{
    LastMessage.clear();
    if (!CheckMonth(m))
        return false;
    // With 300 reached by the month before, a typed 450 becomes 150 for this month. The virtual
    // SetMonthAmount then stores it in the way of the kind.
    return SetMonthAmount(m, m == 0 ? value : value - cumulativeAmount_[m - 1]);
}

// ---- values and texts ----

std::string TNodeBase::MoneyText(double value)
{
    return FormatFloat(MoneyFormat, value);
}

std::string TNodeBase::AmountText() const
{
    return MoneyText(amount_[0]);
}
std::string TNodeBase::PrevAmountText() const
{
    return MoneyText(amount_[1]);
}
std::string TNodeBase::AmountDiffText() const
{
    return MoneyText(amount_[0] - amount_[1]);
}

double TNodeBase::Amount(int i) const
{
    return (i == 0 || i == 1) ? amount_[i] : 0;
}

std::string TNodeBase::MonthAmountText(int32_t m) const
{
    return IsValidMonth(m) ? MoneyText(monthAmount_[m]) : std::string();
}
double TNodeBase::MonthAmount(int32_t m) const
{
    return IsValidMonth(m) ? monthAmount_[m] : 0;
}
std::string TNodeBase::CumulativeAmountText(int32_t m) const
{
    return IsValidMonth(m) ? MoneyText(cumulativeAmount_[m]) : std::string();
}
double TNodeBase::CumulativeAmount(int32_t m) const
{
    return IsValidMonth(m) ? cumulativeAmount_[m] : 0;
}
std::string TNodeBase::RemainingAmountText(int32_t m) const
{
    // Negative months give an empty text, although RemainingAmount returns the full amount for
    // them.
    return IsValidMonth(m) ? MoneyText(RemainingAmount(m)) : std::string();
}
double TNodeBase::RemainingAmount(int32_t m) const
{
    // Before the first column nothing has been billed, so the full contract amount remains.
    if (m < 0)
        return amount_[0];
    if (m >= kMonthCount)
        return 0;
    return amount_[0] - cumulativeAmount_[m];
}

bool TNodeBase::IsOverContract(int32_t m) const
{
    if (!IsValidMonth(m))
        return false;
    // The margin of 0.05 keeps tiny floating-point remainders from counting as an overrun. A
    // contract of 1000 is exceeded at 1001 but not at 1000. A negative contract is mirrored, so
    // -1000 is exceeded at -1001.
    if (amount_[0] >= 0)
        return cumulativeAmount_[m] >= amount_[0] + 0.05;
    return cumulativeAmount_[m] <= amount_[0] - 0.05;
}

// ---- records ----

bool TNodeBase::Write(ByteStream& stream) const
{
    // The kind byte comes first; Read compares it with its own kind before it touches any field.
    return stream.WriteByte(GetKind()) && WriteBody(stream);
}

bool TNodeBase::WriteBody(ByteStream& stream) const
{
    return WriteCommonBody(stream);
}

bool TNodeBase::Read(ByteStream& stream)
{
    uint8_t kind;
    // The kind byte is consumed even when it does not match, and the stream is not moved back.
    return stream.ReadByte(kind) && kind == GetKind() && ReadBody(stream);
}

bool TNodeBase::ReadBody(ByteStream& stream)
{
    return ReadCommonBody(stream);
}

bool TNodeBase::WriteCommonBody(ByteStream& stream) const
{
    // This order is the stored format and must match ReadCommonBody. Sheet number and scratch
    // value are not saved.
    return WriteStringField(stream, code_) && WriteStringField(stream, name_) && WriteStringField(stream, spec_) &&
           WriteStringField(stream, remarks_) && WriteDoubleArrayField(stream, amount_.data(), 2) &&
           WriteDoubleArrayField(stream, monthAmount_.data(), kMonthCount) &&
           WriteDoubleArrayField(stream, cumulativeAmount_.data(), kMonthCount) &&
           WriteCStringField(stream, kExtensionMarker) && WriteBoolField(stream, pageBreak_);
}

bool TNodeBase::ReadCommonBody(ByteStream& stream)
{
    // Fields are overwritten as they are read, so after a failure the row may be partly filled.
    if (!(ReadStringField(stream, code_) && ReadStringField(stream, name_) && ReadStringField(stream, spec_) &&
          ReadStringField(stream, remarks_) && ReadDoubleArrayField(stream, amount_.data(), 2) &&
          ReadDoubleArrayField(stream, monthAmount_.data(), kMonthCount) &&
          ReadDoubleArrayField(stream, cumulativeAmount_.data(), kMonthCount)))
        return false;

    // The probe may run into the next record, so the position is kept for going back.
    const std::size_t extensionStart = stream.Position();
    std::string marker;
    // A failed marker read, for example at the end of the stream, also means an older record and
    // is no error.
    if (ReadCStringField(stream, marker, kMarkerProbeLength) && marker == kExtensionMarker) {
        // A current record: the marker is there, so the mark must follow; a
        // record cut off here is broken, not an older one.
        return ReadBoolField(stream, pageBreak_);
    }

    // A record of the first version: what was probed belongs to what follows.
    stream.Seek(extensionStart);
    // Older records carry the page break as this code text; it becomes the flag and the code is
    // emptied.
    if (code_ == "改") {
        pageBreak_ = true;
        code_.clear();
    }
    // Only older records get these captions. In a current record an empty name stays empty.
    if (name_.empty()) {
        if (GetKind() == kSyokeiNode)
            name_ = "小計";
        if (GetKind() == kRuikeiNode)
            name_ = "累計";
    }
    return true;
}

// ---- change contracts and month columns ----

bool TNodeBase::KeepPrevious()
{
    amount_[1] = amount_[0];
    return true;
}

bool TNodeBase::RestorePrevious()
{
    amount_[0] = amount_[1];
    return true;
}

bool TNodeBase::MakeDifference()
{
    // Slot 1 changes meaning from previous amount to difference: 1500 and 1000 leave 500. A second
    // call would bring the 1000 back.
    amount_[1] = amount_[0] - amount_[1];
    return true;
}

bool TNodeBase::CarryOverTo(int32_t m)
{
    // Month 0 is refused because its cumulative amount is already the carry-over.
    if (m < 1 || m >= kMonthCount)
        return false;
    monthAmount_[0] = cumulativeAmount_[m];
    // The contract shrinks to what was billed up to m. The cumulative amounts stay unchanged until
    // RecalcCumulative runs.
    amount_[0] = cumulativeAmount_[m];
    return true;
}

void TNodeBase::ClearMonths()
{
    // Starts at 1 to keep the carry-over in column 0.
    for (int m = 1; m < kMonthCount; ++m)
        monthAmount_[m] = 0;
}

void TNodeBase::ClearCarryOver()
{
    monthAmount_[0] = 0;
}

// ---- walks ----

void TNodeBase::NumberSheets(TPNodeBaseArray& rows)
{
    // Only the root restarts the numbering; the recursive calls below continue it.
    if (!Parent())
        sheetCounter = 0;
    const int32_t count = Count();
    // All rows of this sheet are listed before any table is entered, so the rows of one sheet stay
    // together.
    for (int32_t i = 0; i < count; ++i)
        rows.push_back(ChildNode(i));
    for (int32_t i = 0; i < count; ++i) {
        TNodeBase* child = ChildNode(i);
        // Numbers follow the descent: if tables A and B stand here and A holds table C, then A is
        // 1, C is 2 and B is 3, provided each has rows. A table without rows keeps its former
        // number.
        if (child->Count() > 0) {
            child->sheetNumber_ = ++sheetCounter;
            child->NumberSheets(rows);
        }
    }
}

TNodeBase* TNodeBase::InsertChild(std::unique_ptr<TNodeBase> node, int32_t index)
{
    // A refused node is destroyed on return, since this method owns it by now.
    if (!node || !CanInsertChild(*node))
        return nullptr;
    return static_cast<TNodeBase*>(Insert(std::move(node), index));
}

void TNodeBase::CollectUnchanged(TPNodeBaseArray& rows)
{
    const uint8_t kind = GetKind();
    // The amounts are compared exactly, and the kind test keeps totals, titles and tables off the
    // list.
    if ((kind == kNode || kind == kIssikiNode || kind == kKeihiNode) && amount_[0] == amount_[1])
        rows.push_back(this);
    // Children are visited whether or not this row was listed, and a listed row comes before them.
    for (int32_t i = 0; i < Count(); ++i)
        ChildNode(i)->CollectUnchanged(rows);
}

}  // namespace jq
