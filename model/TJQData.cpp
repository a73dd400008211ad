/*
 * Sets up a new document with its default rows, dates and texts, lets go of observers and undo
 * data at its end, and copies header and billing values between documents. The constructor builds
 * the tree first and then fills in the fields.
 */
#include "TJQData.h"

#include "DateTime.h"
#include "RichTextDefaults.h"

namespace jq {

namespace {

// Inserts a new row of the kind at the index, named when a name is given;
// the table keeps its total row last.
void AddDefaultRow(TNodeBase& table, uint8_t kind, int32_t index, std::string_view name = {})
{
    std::unique_ptr<TNodeBase> row = CreateNodeByType(kind);
    if (!name.empty())
        row->SetName(name);
    table.InsertChild(std::move(row), index);
}

}  // namespace

// A replaceable clock, read by the constructor; putting another function here changes the dates of
// documents created afterwards.
std::function<double()> TJQData::Today = TodayDateTime;

TJQData::TJQData(std::string fileName) : FileName(std::move(fileName))
{
    Root = CreateNodeByType(kUtiwakeNode);
    Root->SetName("工事費");
    // Each index equals the number of rows added before it, so the rows stand in the order of
    // these calls.
    AddDefaultRow(*Root, kUtiwakeNode, 0, "直接工事費");
    AddDefaultRow(*Root, kUtiwakeNode, 1, "間接工事費");
    AddDefaultRow(*Root, kSyokeiNode, 2);
    AddDefaultRow(*Root, kVoidNode, 3);
    AddDefaultRow(*Root, kIssikiNode, 4, "諸経費");

    StartMonth = TYearMonth(1999, 1, 0);
    // Bills start in plain month order, entry k holding k.
    for (int32_t k = 0; k < kMonthCount; ++k)
        BillSequence[k] = k;

    // Read once, so that all the default dates of a document are the same value.
    const double today = Today();
    StartDate = CompletionDate = ContractDate = today;
    EstimateConditions = DefaultConditionsRtf();
    EstimateContents = DefaultContentsRtf();

    PermitIssuer = "知事";
    PermitClass = "般－";
    PermitValidFrom = PermitValidTo = today;
}

TJQData::~TJQData()
{
    // Whoever lists rows of this document lets go of them now, not at its
    // next look.
    TellObservers([](TDocumentObserver& observer) { observer.DocumentGoing(); });
    // Undo data is cleared only after the observers have been told, while the document's members
    // still exist.
    ClearUndo();
}

bool TJQData::SetFileName(std::string_view name)
{
    FileName = name;
    return true;
}

// Copies field by field and leaves Root and FileName as they are, so this document keeps its own
// rows and name. A new field that should travel with the values must be added here by hand, or the
// target silently keeps its old one.
void TJQData::CopyValuesFrom(const TJQData& s)
{
    StartMonth = s.StartMonth;
    ChangeNumber = s.ChangeNumber;
    Mode = s.Mode;
    Signature = s.Signature;
    BillSequence = s.BillSequence;
    Withheld = s.Withheld;
    Released = s.Released;
    RetentionBalance = s.RetentionBalance;
    MonthTax = s.MonthTax;
    CumulativeTax = s.CumulativeTax;
    ContractTax = s.ContractTax;
    TaxRate = s.TaxRate;
    TradeCode = s.TradeCode;
    WorkSite = s.WorkSite;
    ConstructionName = s.ConstructionName;
    Address = s.Address;
    EstimateConditions = s.EstimateConditions;
    EstimateContents = s.EstimateContents;
    PersonInCharge = s.PersonInCharge;
    Telephone = s.Telephone;
    StartDate = s.StartDate;
    CompletionDate = s.CompletionDate;
    PermitIssuer = s.PermitIssuer;
    PermitClass = s.PermitClass;
    PermitClassNumber = s.PermitClassNumber;
    PermitNumber = s.PermitNumber;
    PermitValidFrom = s.PermitValidFrom;
    PermitValidTo = s.PermitValidTo;
    PermitTypes = s.PermitTypes;
    PermitBlank = s.PermitBlank;
    EstimateDate = s.EstimateDate;
    FreeCover = s.FreeCover;
    BillNumberTexts = s.BillNumberTexts;
    SpareTexts = s.SpareTexts;
    ConstructionCode = s.ConstructionCode;
    ContractDate = s.ContractDate;
    BillAddress = s.BillAddress;
    OrderNumber = s.OrderNumber;
    RegistrationNumber = s.RegistrationNumber;
    SocialInsurance = s.SocialInsurance;
    Kanjyos = s.Kanjyos;
}

}  // namespace jq
