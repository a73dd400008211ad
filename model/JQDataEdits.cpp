// The document's editing interface: each edit records what its kind of edit
// leaves for undo, marks the document modified and tells its observers what
// changed; a group holds the notices of one command until it ends.

#include <algorithm>
#include <unordered_set>

#include "TJQData.h"

namespace jq {

namespace {

// The one undo entry a value edit leaves.
void RecordValues(TJQData& data, TNodeBase* row, TEditRecord record)
{
    if (record == TEditRecord::Change)
        data.RecordChange(row);
    else if (record == TEditRecord::Edit)
        data.RecordEdit(row);
}

}  // namespace

// Outside a group, observers hear of the edit at once. Inside one, the notice waits in
// heldNotices_ until the outermost group ends.
void TJQData::TellEdited(TEditNotice notice)
{
    if (notice.scope == TEditScope::None)
        return;
    // Set before the group test, so the document already counts as modified while its notices are
    // held back.
    modified_ = true;
    if (groupDepth_ > 0) {
        // At most one notice per scope is held, in the order the scopes were first told. Text,
        // Rows {a}, Text, Rows {b, a} becomes Text, Rows {a, b, a}; EndGroup drops the second a.
        const auto same = std::find_if(heldNotices_.begin(), heldNotices_.end(),
                                       [&](const TEditNotice& held) { return held.scope == notice.scope; });
        if (same == heldNotices_.end())
            heldNotices_.push_back(std::move(notice));
        else
            same->rows.insert(same->rows.end(), notice.rows.begin(), notice.rows.end());
        return;
    }
    TellObservers([&](TDocumentObserver& observer) { observer.Edited(notice); });
}

void TJQData::EndGroup()
{
    // Groups may nest: an inner end only lowers the depth, and the last one delivers.
    if (--groupDepth_ > 0)
        return;
    // The list is emptied before any observer runs. An observer may edit the document again from
    // its callback, and must not change the list being walked here.
    std::vector<TEditNotice> held = std::move(heldNotices_);
    heldNotices_.clear();
    for (TEditNotice& notice : held) {
        if (notice.scope == TEditScope::Rows) {
            // A row told twice is named once, where it was first told.
            std::unordered_set<TNodeBase*> seen;
            std::erase_if(notice.rows, [&seen](TNodeBase* row) { return !seen.insert(row).second; });
        }
        TellObservers([&](TDocumentObserver& observer) { observer.Edited(notice); });
    }
}

TEditGroup::TEditGroup(TJQData& data) : data_(data)
{
    ++data_.groupDepth_;
}

// Delivery hangs on the destructor, so an early return or an exception in the command still ends
// the group. The document must outlive it.
TEditGroup::~TEditGroup()
{
    data_.EndGroup();
}

void TJQData::EditRow(TNodeBase* row, TEditRecord record, const std::function<TEditScope(TNodeBase&)>& change)
{
    if (!row)
        return;
    // The undo entry is recorded before change runs, while the row still holds its old values.
    RecordValues(*this, row, record);
    const TEditScope scope = change(*row);
    // Only the Rows scope names the row; a notice of another scope carries an empty list.
    TellEdited({scope, scope == TEditScope::Rows ? std::vector<TNodeBase*>{row} : std::vector<TNodeBase*>{}});
}

// Records every row first, then makes one change for all of them and tells one notice. Without a
// change function the entries and the notice are still made, and a told scope of None leaves the
// document's modified state alone.
void TJQData::EditRows(const std::vector<TNodeBase*>& rows, TEditRecord record, const std::function<void()>& change,
                       TEditNotice told)
{
    for (TNodeBase* row : rows)
        RecordValues(*this, row, record);
    if (change)
        change();
    TellEdited(std::move(told));
}

TNodeBase* TJQData::InsertRow(TNodeBase* table, std::unique_ptr<TNodeBase> row, int32_t index, TEditScope told)
{
    TNodeBase* inserted = table && row ? table->InsertChild(std::move(row), index) : nullptr;
    // A missing table or row, or an insertion the table refused, ends here with no undo entry and
    // no notice.
    if (!inserted)
        return nullptr;
    // The row stands at index unless the table moved it into its range.
    RecordInsert(inserted, table->ChildNode(index) == inserted ? index : -1);
    TellEdited({told, {}});
    return inserted;
}

TJQData::Replaced TJQData::ReplaceRow(TNodeBase* table, int32_t index, std::unique_ptr<TNodeBase> row,
                                      const std::function<bool(const TNodeBase& old)>& mayReplace)
{
    TNodeBase* old = table ? table->ChildNode(index) : nullptr;
    // The new row goes in behind the old one, so a refused insertion leaves the old row in place.
    // With index 2 the new row stands at 3, and removing row 2 later moves it up to 2.
    TNodeBase* put = old && row ? table->InsertChild(std::move(row), index + 1) : nullptr;
    if (!put)
        return Replaced::Refused;
    // Asked while both rows are in the table; when declined, the new row is taken out again and
    // the old one never moved.
    if (mayReplace && !mayReplace(*old)) {
        RemoveRow(table, index + 1);
        return Replaced::Declined;
    }
    // Must precede the removal, since old is still needed for the undo entry and is not used
    // afterwards.
    RecordKindChange(old);
    RemoveRow(table, index);
    NoteRowPut(put);
    TellEdited({TEditScope::Moved, {}});
    return Replaced::Replaced;
}

// Each field of the estimate cover with the document's field it stands
// for, handed to pair(cover's, document's).
template <class Cover, class Job, class Pair>
void EachEstimateCoverField(Cover& c, Job& j, Pair pair)
{
    // One list serves both directions: EstimateCover copies right to left, SetEstimateCover left
    // to right. A field left out here would be lost both ways.
    pair(c.TradeCode, j.TradeCode);
    pair(c.ConstructionName, j.ConstructionName);
    pair(c.WorkSite, j.WorkSite);
    pair(c.StartDate, j.StartDate);
    pair(c.CompletionDate, j.CompletionDate);
    pair(c.EstimateConditions, j.EstimateConditions);
    pair(c.EstimateContents, j.EstimateContents);
    pair(c.Address, j.Address);
    pair(c.Telephone, j.Telephone);
    pair(c.PersonInCharge, j.PersonInCharge);
    pair(c.PermitIssuer, j.PermitIssuer);
    pair(c.PermitClass, j.PermitClass);
    pair(c.PermitClassNumber, j.PermitClassNumber);
    pair(c.PermitNumber, j.PermitNumber);
    pair(c.PermitValidFrom, j.PermitValidFrom);
    pair(c.PermitValidTo, j.PermitValidTo);
    pair(c.PermitTypes, j.PermitTypes);
    pair(c.RegistrationNumber, j.RegistrationNumber);
    pair(c.PermitBlank, j.PermitBlank);
    pair(c.EstimateDate, j.EstimateDate);
    pair(c.SocialInsurance, j.SocialInsurance);
}

TEstimateCover TJQData::EstimateCover() const
{
    TEstimateCover cover;
    EachEstimateCoverField(cover, *this, [](auto& to, const auto& from) { to = from; });
    return cover;
}

void TJQData::SetEstimateCover(const TEstimateCover& cover)
{
    EachEstimateCoverField(cover, *this, [](const auto& from, auto& to) { to = from; });
    TellEdited({TEditScope::Text, {}});
}

TInvoiceCover TJQData::InvoiceCover(int32_t m) const
{
    // A month outside the range takes the nearest column's bill number, while GetMonthIndex gets m
    // unclamped and answers -1 for it.
    const auto month = static_cast<std::size_t>(std::clamp(m, 0, kMonthCount - 1));
    // Values are matched by position, so this order must follow the fields of TInvoiceCover.
    return {BillNumberTexts[month], ConstructionCode, ContractDate, WorkSite,           GetMonthIndex(m),
            ConstructionName,       TradeCode,        OrderNumber,  RegistrationNumber, BillAddress};
}

// A refused bill sequence does not stop the rest: the other fields are stored and the notice is
// sent regardless.
void TJQData::SetInvoiceCover(int32_t m, const TInvoiceCover& c)
{
    BillNumberTexts[static_cast<std::size_t>(std::clamp(m, 0, kMonthCount - 1))] = c.BillNumber;
    ConstructionCode = c.ConstructionCode;
    ContractDate = c.ContractDate;
    WorkSite = c.WorkSite;
    // The document refuses the carry-over column and keeps later numbers
    // increasing.
    SetMonthIndex(m, c.BillSequence);
    ConstructionName = c.ConstructionName;
    TradeCode = c.TradeCode;
    OrderNumber = c.OrderNumber;
    RegistrationNumber = c.RegistrationNumber;
    BillAddress = c.BillAddress;
    TellEdited({TEditScope::Text, {}});
}

void TJQData::SetFreeCover(std::string rtf)
{
    FreeCover = std::move(rtf);
    TellEdited({TEditScope::Text, {}});
}

bool TJQData::EditMonthIndex(int32_t m, int32_t value)
{
    if (!SetMonthIndex(m, value))
        return false;
    // Bill numbers are saved with the job.
    TellEdited({TEditScope::Text, {}});
    return true;
}

// For a change already made elsewhere: it marks the document modified and tells the scope, but
// records no undo entry.
void TJQData::NoteEdited(TEditScope scope)
{
    TellEdited({scope, {}});
}

}  // namespace jq
