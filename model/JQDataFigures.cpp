// The document's money figures, bill sequence, month operations and month
// captions.

#include <algorithm>
#include <climits>
#include <cstdio>

#include "TJQData.h"
#include "Tables.h"
#include "Values.h"

namespace jq {

namespace {

std::string Money(double value)
{
    return FormatFloat(MoneyFormat, value);
}

}  // namespace

double TJQData::MonthProgress(int32_t m) const
{
    return Root->MonthAmount(m);
}

// The full pass: the tree comes first, because the contract tax is worked out from the root's
// finished amounts.
bool TJQData::Recompute()
{
    ForgetMoved(false);
    Root->RecalcChildren();
    return RecomputeDocumentFigures();
}

namespace {

bool IsTableKind(const TNodeBase& node)
{
    return node.GetKind() == kSyukeiNode || node.GetKind() == kUtiwakeNode;
}

}  // namespace

// Recalculates only the tables above the given rows and above the rows and tables noted as put or
// moved. Where that path cannot be followed up to Root through tables alone, it falls back to the
// whole pass.
bool TJQData::RecomputeChanged(const std::vector<TNodeBase*>& rows, RowChanges* changes)
{
    RowChanges ignored;
    RowChanges& told = changes ? *changes : ignored;
    told = {};
    // With changes asked for, the whole pass is the caller's.
    const auto whole = [&] {
        // A caller that passed changes gets true here although nothing was summed up. It must look
        // at the whole flag and call Recompute itself.
        told = {true, {}};
        return changes ? true : Recompute();
    };
    if (movedWhole_)
        return whole();
    // The tables to walk, each with its depth; the deepest go first, so a
    // table's rows are done before the table above adds them up.
    std::vector<std::pair<int32_t, TTableNode*>> tables;
    // Lists every table from the row's parent up to the top. Rows sharing a parent list the same
    // tables again; the duplicates go after sorting.
    const auto addAncestors = [&](TNodeBase* row) {
        for (TNodeBase* up = row->ParentNode(); up; up = up->ParentNode()) {
            if (!IsTableKind(*up))
                return false;
            tables.emplace_back(up->Depth(), static_cast<TTableNode*>(up));
        }
        return true;
    };
    // A row taken out of the document ends at another top than Root. The pointer must still be to
    // a living node, since its parents are read.
    const auto inTree = [this](const TNodeBase* row) {
        const TNodeBase* top = row;
        while (top->ParentNode())
            top = top->ParentNode();
        return top == Root.get();
    };
    for (const std::vector<TNodeBase*>* list : {&rows, static_cast<const std::vector<TNodeBase*>*>(&putRows_)}) {
        for (TNodeBase* row : *list) {
            if (!row)
                continue;
            if (!inTree(row))
                return whole();
            // A given row that is itself a table is worked out from its own children first, since
            // only the tables above it go on the list.
            if (IsTableKind(*row))
                row->RecalcChildren();
            if (!addAncestors(row))
                return whole();
        }
    }
    for (TNodeBase* table : movedTables_) {
        if (!inTree(table) || !IsTableKind(*table))
            return whole();
        // The table itself is listed along with its ancestors, because its own set of rows has
        // changed.
        tables.emplace_back(table->Depth(), static_cast<TTableNode*>(table));
        if (!addAncestors(table))
            return whole();
    }
    told.tables = movedTables_;
    for (TNodeBase* row : putRows_)
        told.tables.push_back(row->ParentNode());
    std::sort(told.tables.begin(), told.tables.end());
    // unique drops only neighbouring duplicates, hence the sort by address just before it.
    told.tables.erase(std::unique(told.tables.begin(), told.tables.end()), told.tables.end());
    ForgetMoved(false);
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
        // Greater depth first; equal depths go by address, which brings repeated entries of one
        // table together for unique. Entries (1,A), (2,B), (1,A) sort to B, A, A and leave B, A.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    for (const auto& [depth, table] : tables)
        table->RecalcOwnRows();
    return RecomputeDocumentFigures();
}

// Rebuilds the figures derived from the month arrays and the root's amounts. Setters such as
// SetWithheld and SetMonthTax change only their own array, so balances and cumulative tax stay old
// until this runs.
bool TJQData::RecomputeDocumentFigures()
{
    RetentionBalance[0] = Withheld[0] - Released[0];
    CumulativeTax[0] = MonthTax[0];
    for (int32_t k = 1; k < kMonthCount; ++k) {
        // Each month builds on the one before, so the order is fixed. Withheld 100, 50, 0 with
        // released 0, 0, 120 gives balances 100, 150, 30.
        RetentionBalance[k] = RetentionBalance[k - 1] + Withheld[k] - Released[k];
        CumulativeTax[k] = CumulativeTax[k - 1] + MonthTax[k];
    }
    // Index 0 is the current contract amount, 1 the previous one. TaxRate is a percentage: 10 on
    // 12,000 gives 1,200.
    for (int i = 0; i < 2; ++i)
        ContractTax[i] = RoundHalfAway(Root->Amount(i) * TaxRate * 0.01);
    // Both recomputations end here.
    if (!observers_->empty())
        TellObservers([](TDocumentObserver& observer) { observer.FiguresChanged(); });
    return true;
}

void TJQData::ComputeMonthTax(int32_t m)
{
    if (IsValidMonth(m))
        MonthTax[m] = RoundHalfAway(MonthProgress(m) * TaxRate * 0.01);
}

// The rate is a percentage of the month's progress: 5 on 200,000 withholds 10,000. An invalid
// month changes nothing.
void TJQData::ComputeRetention(int32_t m, double rate)
{
    if (IsValidMonth(m))
        Withheld[m] = RoundHalfAway(MonthProgress(m) * rate * 0.01);
}

void TJQData::ReleaseRetention(int32_t m)
{
    if (!IsValidMonth(m))
        return;
    // The release is entered as a negative withholding, not in Released. A balance of 300 before
    // month m gives -300, which brings the balance to 0 if nothing is released in m.
    // RetentionBalance must be up to date; the carry-over column has no earlier month and gets 0.
    Withheld[m] = m == 0 ? 0.0 : -RetentionBalance[m - 1];
}

namespace {

bool SetMonthValue(MonthArray& values, int32_t m, double value)
{
    // A refused month or figure leaves the array as it was.
    if (!IsValidMonth(m) || !FigureInRange(value))
        return false;
    values[m] = value;
    return true;
}

}  // namespace

bool TJQData::SetWithheld(int32_t m, double value)
{
    return SetMonthValue(Withheld, m, value);
}
bool TJQData::SetReleased(int32_t m, double value)
{
    return SetMonthValue(Released, m, value);
}
bool TJQData::SetMonthTax(int32_t m, double value)
{
    return SetMonthValue(MonthTax, m, value);
}

// The contract tax follows the new rate at the next recomputation. Month taxes already stored do
// not; they need ComputeMonthTax again.
bool TJQData::SetTaxRate(double rate)
{
    if (!FigureInRange(rate))
        return false;
    TaxRate = rate;
    return true;
}

int32_t TJQData::GetMonthIndex(int32_t m) const
{
    return IsValidMonth(m) ? BillSequence[m] : -1;
}

bool TJQData::SetMonthIndex(int32_t m, int32_t value)
{
    // The later columns are pushed up to stay increasing; a value so large
    // that they would pass the int32 range is refused.
    if (m < 1 || m >= kMonthCount || value > INT32_MAX - (kMonthCount - 1 - m))
        return false;
    BillSequence[m] = value;
    // Only columns that are no longer larger move. With 1, 2, 3, 4 in months 1 to 4, setting month
    // 2 to 3 gives 1, 3, 4, 5; setting month 3 to 3 moves nothing.
    for (int32_t k = m + 1; k < kMonthCount; ++k)
        if (BillSequence[k] <= BillSequence[k - 1])
            BillSequence[k] = BillSequence[k - 1] + 1;
    return true;
}

void TJQData::ClearMonths()
{
    Root->ClearMonths();
}

void TJQData::ClearCarryOver()
{
    Withheld[0] = Released[0] = MonthTax[0] = 0;
    Root->ClearCarryOver();
}

// Makes the standing at the end of month m the opening figures of column 0. It reads
// RetentionBalance and CumulativeTax, so the figures must have been recomputed beforehand.
void TJQData::CarryOverTo(int32_t m)
{
    if (m < 1 || m >= kMonthCount)
        return;
    Withheld[0] = RetentionBalance[m];
    // The balance is already net of releases. With 300 withheld and 100 released, 200 is carried
    // over, and a release kept here would be subtracted a second time.
    Released[0] = 0;
    MonthTax[0] = CumulativeTax[m];
    Root->CarryOverTo(m);
}

// Clears the document's own figures from month 1 on and numbers the bills 1, 2, 3 again. Column 0
// keeps its figures, and the tree's amounts are not touched here.
void TJQData::ResetMonths()
{
    for (int32_t k = 1; k < kMonthCount; ++k) {
        Withheld[k] = Released[k] = RetentionBalance[k] = MonthTax[k] = CumulativeTax[k] = 0;
        BillSequence[k] = k;
    }
    // Unlike the figures, the bill number texts are cleared in the carry-over column too.
    BillNumberTexts = {};
    Kanjyos.ClearAll();
}

std::string TJQData::GetAmountText() const
{
    return Root->AmountText();
}
std::string TJQData::GetPrevAmountText() const
{
    return Root->PrevAmountText();
}
std::string TJQData::GetAmountDiffText() const
{
    return Root->AmountDiffText();
}
std::string TJQData::GetContractTaxText() const
{
    return Money(ContractTax[0]);
}
std::string TJQData::GetPrevContractTaxText() const
{
    return Money(ContractTax[1]);
}
std::string TJQData::GetContractTaxDiffText() const
{
    return Money(ContractTax[0] - ContractTax[1]);
}
std::string TJQData::GetTotalWithTaxText() const
{
    return Money(Root->Amount(0) + ContractTax[0]);
}
std::string TJQData::GetPrevTotalWithTaxText() const
{
    return Money(Root->Amount(1) + ContractTax[1]);
}

std::string TJQData::GetTotalWithTaxDiffText() const
{
    const double current = Root->Amount(0) + ContractTax[0];
    const double previous = Root->Amount(1) + ContractTax[1];
    return Money(current - previous);
}

std::string TJQData::GetMonthAmountText(int32_t m) const
{
    return Root->MonthAmountText(m);
}
std::string TJQData::GetCumulativeAmountText(int32_t m) const
{
    return Root->CumulativeAmountText(m);
}

namespace {

std::string MonthMoney(const MonthArray& values, int32_t m)
{
    // Tests the month before indexing; an invalid one shows as an empty text.
    return IsValidMonth(m) ? Money(values[m]) : std::string();
}

}  // namespace

std::string TJQData::GetMonthTaxText(int32_t m) const
{
    return MonthMoney(MonthTax, m);
}
std::string TJQData::GetCumulativeTaxText(int32_t m) const
{
    return MonthMoney(CumulativeTax, m);
}
std::string TJQData::GetWithheldText(int32_t m) const
{
    return MonthMoney(Withheld, m);
}
std::string TJQData::GetReleasedText(int32_t m) const
{
    return MonthMoney(Released, m);
}
std::string TJQData::GetRetentionBalanceText(int32_t m) const
{
    return MonthMoney(RetentionBalance, m);
}

std::string TJQData::PercentText(int32_t m, const MonthArray& part) const
{
    if (!IsValidMonth(m))
        return " ";
    const double progress = MonthProgress(m);
    // Progress of about zero gives blanks instead of a division by zero. Negative progress beyond
    // -0.1 still gets a percentage.
    if (progress <= 0.1 && progress >= -0.1)
        return "   ";
    // Room for the widest double in fixed notation, so a huge figure from a
    // file is shown whole rather than cut off before its "%".
    char buf[400];
    // The width of 2 pads single digits: 10,000 of 200,000 shows as " 5%".
    std::snprintf(buf, sizeof buf, "%2.0f%%", part[m] / progress * 100);
    return buf;
}

std::string TJQData::GetMonthTaxRateText(int32_t m) const
{
    return PercentText(m, MonthTax);
}
std::string TJQData::GetRetentionRateText(int32_t m) const
{
    return PercentText(m, Withheld);
}

std::string TJQData::GetBillText(int32_t m) const
{
    // Progress 200,000 with 10,000 withheld and 4,000 released bills 194,000.
    return IsValidMonth(m) ? Money(MonthProgress(m) - Withheld[m] + Released[m]) : std::string();
}

std::string TJQData::GetCumulativeBilledText(int32_t m) const
{
    // The balance is the running sum of withheld less released, so one subtraction covers all
    // months up to m. It is right only after a recomputation.
    return IsValidMonth(m) ? Money(Root->CumulativeAmount(m) - RetentionBalance[m]) : std::string();
}

std::string TJQData::GetBillWithTaxText(int32_t m) const
{
    return IsValidMonth(m) ? Money(MonthProgress(m) - Withheld[m] + Released[m] + MonthTax[m]) : std::string();
}

namespace {

template <typename Label>
std::string Caption(const TYearMonth& start, int32_t m, Label label)
{
    if (m < 0)
        return {};
    if (m == 0)
        return "繰り越し";
    // Month 1 is the start month itself, hence m - 1: with a start in April, month 3 is June.
    // There is no upper limit on m here.
    return (start.AddMonths(m - 1).*label)();
}

}  // namespace

std::string TJQData::MonthCaption(int32_t m) const
{
    return Caption(StartMonth, m, &TYearMonth::EraLabel);
}
std::string TJQData::MonthCaptionShort(int32_t m) const
{
    return Caption(StartMonth, m, &TYearMonth::EraShortLabel);
}
std::string TJQData::MonthCaptionWestern(int32_t m) const
{
    return Caption(StartMonth, m, &TYearMonth::WesternLabel);
}

}  // namespace jq
