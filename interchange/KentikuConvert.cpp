/*
 * Fills workbook templates from the document's rows, driven by a table of forms. Export finds the
 * form by its template name, keeps the month and hands over to WriteBreakdown, which lays rows out
 * in pages, or to WriteMonthly, which writes one line per row on two sheets. Both open the book,
 * then call ListRows, whose numbering WriteRow needs for the identity columns, and both write a
 * row's item cells through WriteRow. Styling relies on the address the wrapper remembers, so it
 * must directly follow the text it belongs to. The book is left open at the end: the caller has to
 * call CloseBook for the file to be written.
 */
#include "KentikuConvert.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "BillingSheet.h"
#include "EstimateSheet.h"
#include "MonthlySheet.h"
#include "TJQData.h"
#include "XlsKit.h"

namespace jq {

namespace {

namespace est = sheets::estimate;
namespace bill = sheets::billing;

enum Rule {
    kPlain,
    kNameStyle,       // horizontal position and bold by kind
    kEmphasis,        // bold on totals, subtotals, running totals, aggregates
    kEmphasisTotals,  // bold on totals, running totals, aggregates
    kAfterCarryOver,  // written only for a month after the carry-over; bold as kEmphasis
};

// Includes subtotals (kSyokeiNode); kEmphasisTotals leaves them out and therefore has its own test
// in WriteRow.
bool IsSumKind(uint8_t kind)
{
    return kind == kGokeiNode || kind == kSyokeiNode || kind == kRuikeiNode || kind == kSyukeiNode;
}

}  // namespace

// A cell of the form's first item row and the sheet column written there.
struct TExportKeldoranEXCEL::Field {
    // The cell is always given for sheet row 5; WriteRow adds the row offset, so "C5" with offset
    // 3 lands on C8.
    const char* cell;
    int column;
    int rule;
};

struct TExportKeldoranEXCEL::Form {
    // Serves both as the key Export searches by and as the file name under the template folder.
    const char* templateName;
    // Raised as the exception text when the template lacks a sheet the form needs.
    const char* missingSheet;
    const sheets::SheetDefinition& (*sheet)();
    std::vector<Field> fields;
    // Must be set for a form that goes to WriteBreakdown, which passes it as a string_view, and
    // that cannot be built from null. The cell may share a column with an item field, since the
    // number goes three rows above the page's first item row.
    const char* pageNumberCell = nullptr;
    bool changeCaption = false;  // "変更契約(第n回)" in K
    bool bill = false;
    bool monthly = false;  // one row a line and sixty month columns, not pages of a breakdown
};

namespace {

using Field = TExportKeldoranEXCEL::Field;

// C..L of the estimate forms and the monthly table in their one order,
// then the form's own fields.
std::vector<Field> EstimateFields(std::initializer_list<Field> rest)
{
    std::vector<Field> fields = {{"C5", est::kKindName, kPlain},      {"D5", est::kCode, kPlain},
                                 {"E5", est::kName, kNameStyle},      {"F5", est::kSpec, kPlain},
                                 {"G5", est::kUnit, kPlain},          {"H5", est::kPrevQuantity, kPlain},
                                 {"I5", est::kPrevUnitPrice, kPlain}, {"J5", est::kPrevAmount, kEmphasis},
                                 {"K5", est::kQuantity, kPlain},      {"L5", est::kUnitPrice, kPlain}};
    fields.insert(fields.end(), rest);
    return fields;
}

const TExportKeldoranEXCEL::Form kMitsumori = {
    .templateName = kMitsumoriTemplate,
    .missingSheet = kNoEstimateSheetMessage,
    .sheet = sheets::EstimateSheet,
    .fields = EstimateFields({{"M5", est::kAmount, kEmphasis}, {"N5", est::kReferencedRemarks, kPlain}}),
    .pageNumberCell = "N5"};

// Does not use EstimateFields because the columns differ from G on: the unit is written twice, to
// H and L, which moves the quantities, prices and amounts.
const TExportKeldoranEXCEL::Form kMitsumoriHanyo = {.templateName = kMitsumoriHanyoTemplate,
                                                    .missingSheet = kNoEstimateSheetMessage,
                                                    .sheet = sheets::EstimateSheet,
                                                    .fields = {{"C5", est::kKindName, kPlain},
                                                               {"D5", est::kCode, kPlain},
                                                               {"E5", est::kName, kNameStyle},
                                                               {"F5", est::kSpec, kPlain},
                                                               {"H5", est::kUnit, kPlain},
                                                               {"L5", est::kUnit, kPlain},
                                                               {"G5", est::kPrevQuantity, kPlain},
                                                               {"I5", est::kPrevUnitPrice, kPlain},
                                                               {"J5", est::kPrevAmount, kEmphasis},
                                                               {"K5", est::kQuantity, kPlain},
                                                               {"M5", est::kUnitPrice, kPlain},
                                                               {"N5", est::kAmount, kEmphasis},
                                                               {"O5", est::kReferencedRemarks, kPlain}},
                                                    .pageNumberCell = "N5"};

const TExportKeldoranEXCEL::Form kHenko = {.templateName = kHenkoTemplate,
                                           .missingSheet = kNoEstimateSheetMessage,
                                           .sheet = sheets::EstimateSheet,
                                           .fields = EstimateFields({{"M5", est::kAmount, kPlain},
                                                                     {"N5", est::kQuantityDiff, kPlain},
                                                                     {"O5", est::kAmountDiff, kEmphasis},
                                                                     {"P5", est::kReferencedRemarks, kPlain}}),
                                           .pageNumberCell = "P5",
                                           .changeCaption = true};

const TExportKeldoranEXCEL::Form kSeikyu = {.templateName = kSeikyuTemplate,
                                            .missingSheet = kNoBillSheetMessage,
                                            .sheet = sheets::BillingSheet,
                                            .fields = {{"C5", bill::kKindName, kPlain},
                                                       {"D5", bill::kCode, kPlain},
                                                       {"E5", bill::kName, kNameStyle},
                                                       {"F5", bill::kUnit, kPlain},
                                                       {"G5", bill::kQuantity, kPlain},
                                                       {"H5", bill::kUnitPrice, kPlain},
                                                       {"I5", bill::kAmount, kEmphasis},
                                                       {"J5", bill::kPrevCumulativeQuantity, kAfterCarryOver},
                                                       {"K5", bill::kPrevCumulativeAmount, kAfterCarryOver},
                                                       {"L5", bill::kMonthQuantity, kPlain},
                                                       {"M5", bill::kMonthAmount, kEmphasisTotals},
                                                       {"N5", bill::kCumulativeQuantity, kPlain},
                                                       {"O5", bill::kCumulativeAmount, kEmphasisTotals},
                                                       {"P5", bill::kRemainingQuantity, kPlain},
                                                       {"Q5", bill::kRemainingAmount, kEmphasisTotals},
                                                       {"R5", bill::kReferencedRemarks, kPlain}},
                                            .pageNumberCell = "R5",
                                            .bill = true};

// The monthly table's item columns are the estimate's; its month columns
// come from the monthly sheet, one value kind per workbook sheet.
const TExportKeldoranEXCEL::Form kTsukibetsu = {
    .templateName = kTsukibetsuTemplate,
    .missingSheet = kNoMonthlySheetMessage,
    .sheet = sheets::EstimateSheet,
    .fields = EstimateFields({{"M5", est::kAmount, kEmphasis}, {"BV5", est::kReferencedRemarks, kPlain}}),
    .monthly = true};

constexpr sheets::monthly::ValueKind kMonthlySheetKinds[] = {sheets::monthly::ValueKind::MonthQuantity,
                                                              sheets::monthly::ValueKind::MonthAmount};

// Export knows only the forms listed here; a new form left out ends in its invalid_argument.
const TExportKeldoranEXCEL::Form* const kForms[] = {&kMitsumori, &kMitsumoriHanyo, &kHenko, &kSeikyu, &kTsukibetsu};

// D is column 4 and BV column 74, so 74 - 4 + 1 = 71 cells. The sixty months fill N to BU, and BV
// holds the remarks.
constexpr int32_t kMonthlyLineCells = 71;  // D..BV
constexpr int32_t kMonthlyFirstRow = 4;    // sheet row 5, counted from 0

}  // namespace

// Opens nothing yet. The document is held by reference and must outlive the exporter.
TExportKeldoranEXCEL::TExportKeldoranEXCEL(TJQData& document, std::string outputName, std::string templateFolder)
    : document_(document), outputName_(std::move(outputName)), templateFolder_(std::move(templateFolder))
{
}

int32_t TExportKeldoranEXCEL::IdentityOf(const TNodeBase* node) const
{
    // 0 marks a node that ListRows did not number, a null parent included; real numbers start at
    // 1.
    auto found = ids_.find(node);
    return found == ids_.end() ? 0 : found->second;
}

TPNodeBaseArray TExportKeldoranEXCEL::ListRows()
{
    TPNodeBaseArray rows;
    TNodeBase* root = document_.GetRoot();
    root->NumberSheets(rows);
    // The map is keyed by node address, so entries of an earlier export must go: their nodes may
    // no longer exist.
    ids_.clear();
    ids_[root] = 1;
    // The root is 1, so the first listed row gets 2, the next 3, and so on in list order.
    for (std::size_t i = 0; i < rows.size(); ++i)
        ids_[rows[i]] = static_cast<int32_t>(i + 2);
    return rows;
}

// Styles the cell written last, through the empty cell name, so it may only be called right after
// the name's PutStr. Ordinary rows get their alignment set but keep the font the template gives
// the cell.
void TExportKeldoranEXCEL::NameStyle(const TNodeBase& row)
{
    const uint8_t kind = row.GetKind();
    if (IsSumKind(kind)) {
        PutPosHorz(xls::kHorzCenter, "", 0, 0);
        PutFontStyle(xls::kFontBold, "", 0, 0);
    } else if (kind == kTytleNode) {
        PutPosHorz(xls::kHorzGeneral, "", 0, 0);
        PutFontStyle(xls::kFontBold, "", 0, 0);
    } else {
        PutPosHorz(xls::kHorzLeft, "", 0, 0);
    }
}

sheets::SheetContext TExportKeldoranEXCEL::Context() const
{
    sheets::SheetContext ctx;
    ctx.data = &document_;
    ctx.month = month_;
    ctx.formats = sheets::NumberFormats::FromModel();
    // The display options keep their defaults: the workbooks write the name
    // alone, whatever the screen and the printed forms show after it.
    return ctx;
}

// rowIndex is the row's place in the whole list and goes to the sheet's text lookup; r is the
// offset from sheet row 5. They differ in a breakdown, where page headings lie between rows, and
// are equal in the monthly table.
void TExportKeldoranEXCEL::WriteRow(const Form& form, const TNodeBase& row, int32_t rowIndex, int32_t r)
{
    const uint8_t kind = row.GetKind();
    const sheets::SheetDefinition& sheet = form.sheet();
    const sheets::SheetContext ctx = Context();
    for (const Field& field : form.fields) {
        // For the carry-over month and below, the cell is skipped altogether and keeps what the
        // template has there.
        if (field.rule == kAfterCarryOver && month_ <= 0)
            continue;
        // This call also stores the address that the styling below reuses with an empty cell name;
        // no other cell operation may come between them.
        PutStr(sheet.Text(field.column, row, rowIndex, ctx), field.cell, 0, r);
        switch (field.rule) {
            case kNameStyle:
                NameStyle(row);
                break;
            case kEmphasis:
            case kAfterCarryOver:
                if (IsSumKind(kind))
                    PutFontStyle(xls::kFontBold, "", 0, 0);
                break;
            case kEmphasisTotals:
                if (kind == kGokeiNode || kind == kRuikeiNode || kind == kSyukeiNode)
                    PutFontStyle(xls::kFontBold, "", 0, 0);
                break;
            default:
                break;
        }
    }
    // Identity numbers tie each row to its table for whoever reads the
    // workbook back.
    PutLong(IdentityOf(&row), "BW5", 0, r);
    // Rows directly under the root get 1 here, the root's own number.
    PutLong(IdentityOf(row.ParentNode()), "BX5", 0, r);
}

// Names are compared as text, not as pointers. The month is set before the writers run because
// Context and the bill's captions read it. An unknown name throws before any book is opened; a
// failure while writing also leaves by exception, so the result is never false.
bool TExportKeldoranEXCEL::Export(std::string_view templateName, int32_t month)
{
    for (const Form* form : kForms) {
        if (templateName == form->templateName) {
            month_ = month;
            return form->monthly ? WriteMonthly(*form) : WriteBreakdown(*form);
        }
    }
    throw std::invalid_argument("no workbook form for the template " + std::string(templateName));
}

// Walks the rows in list order and tracks the page and the row within it. Each page takes
// kExportPageRows sheet rows, however few items it holds.
bool TExportKeldoranEXCEL::WriteBreakdown(const Form& form)
{
    OpenBook(outputName_, templateFolder_ + "/" + form.templateName);
    const TPNodeBaseArray rows = ListRows();
    const auto n = static_cast<int32_t>(rows.size());
    const TNodeBase* root = document_.GetRoot();
    int32_t page = 0;
    int32_t rowInPage = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TNodeBase& row = *rows[static_cast<std::size_t>(i)];
        if (Progress)
            Progress(i, n);
        // A new page starts at the first row of a table, at a row marked for a page break, or when
        // rowInPage reaches 19, so a page holds at most 19 rows: 40 plain rows of one table take
        // 19, 19 and 2. The rowInPage > 0 test keeps the very first row from leaving page 0 empty.
        if (rowInPage > 0 && (row.IndexInParent() == 0 || row.IsPageBreak() || (rowInPage + 1) % 20 == 0)) {
            ++page;
            rowInPage = 0;
        }
        const int32_t r = page * kExportPageRows + rowInPage;
        // A bill for a negative month writes no cells, and the sheet name and print area stay as
        // in the template; the loop still reports progress.
        if (form.bill && month_ < 0) {
            ++rowInPage;
            continue;
        }
        if (!SelectSheet(1))
            throw EEXCELException(form.missingSheet);
        // Repeated for each row with the same name. It does not disturb the next SelectSheet,
        // which goes by number.
        if (form.bill)
            SetSheetName(document_.MonthCaption(month_) + "分請求書");
        if (rowInPage == 0) {
            const TNodeBase* parent = row.ParentNode();
            // Rows directly under the root get no table heading, as only a parent other than the
            // root is named.
            if (parent != root)
                PutStr(parent->SheetLabel() + ":  " + parent->NameText(), "D5", 0, r - 3);
            // Offsets are relative to the page's first item row, which stands for sheet row 5 on
            // page 0: r - 3 is then row 2 and r - 2 is row 3.
            PutStr("No." + std::to_string(page + 1), form.pageNumberCell, 0, r - 3);
            if (form.changeCaption)
                PutStr(sheets::ChangeContractCaption(document_.GetChangeNumber()), "K5", 0, r - 2);
            if (form.bill)
                PutStr(document_.MonthCaption(month_), "O5", 0, r - 3);
        }
        WriteRow(form, row, i, r);
        ++rowInPage;
    }
    // The template draws many more pages than an export fills.
    if (n > 0 && !(form.bill && month_ < 0) && SelectSheet(1))
        SetPrintRows((page + 1) * kExportPageRows - 1);
    return true;
}

// This and the next methods are shortcuts with a fixed template; those without a month parameter
// rely on Export's default.
bool TExportKeldoranEXCEL::ExportMitsumori()
{
    return Export(kMitsumoriTemplate);
}
bool TExportKeldoranEXCEL::ExportMitsumoriHanyo()
{
    return Export(kMitsumoriHanyoTemplate);
}
bool TExportKeldoranEXCEL::ExportHenko()
{
    return Export(kHenkoTemplate);
}
bool TExportKeldoranEXCEL::ExportSeikyu(int32_t month)
{
    return Export(kSeikyuTemplate, month);
}
bool TExportKeldoranEXCEL::ExportTsukibetsu()
{
    return Export(kTsukibetsuTemplate);
}

// Goes through all rows twice, quantities on sheet 1 and amounts on sheet 2, so Progress counts
// from 0 to n - 1 two times. The item columns and identity numbers are the same on both sheets.
bool TExportKeldoranEXCEL::WriteMonthly(const Form& form)
{
    OpenBook(outputName_, templateFolder_ + "/" + form.templateName);
    const TPNodeBaseArray rows = ListRows();
    const auto n = static_cast<int32_t>(rows.size());
    const sheets::SheetContext ctx = Context();
    for (int32_t sheet = 1; sheet <= 2; ++sheet) {
        if (!SelectSheet(sheet))
            throw EEXCELException(form.missingSheet);
        const sheets::SheetDefinition& months =
            sheets::MonthlySheet(kMonthlySheetKinds[static_cast<std::size_t>(sheet - 1)]);
        for (int32_t i = 0; i < n; ++i) {
            const TNodeBase& row = *rows[static_cast<std::size_t>(i)];
            if (Progress)
                Progress(i, n);
            WriteRow(form, row, i, i);
            const bool emphasis = IsSumKind(row.GetKind());
            for (int32_t k = 0; k < kMonthCount; ++k) {
                // Month k goes k columns right of N: 0 is N and 59 is BU.
                PutStr(months.Text(sheets::monthly::kFirstMonth + k, row, i, ctx), "N5", k, i);
                // Must come before the caption below, whose PutStr moves the stored address to the
                // row above; bold set afterwards would land on the caption instead of the value.
                if (emphasis)
                    PutFontStyle(xls::kFontBold, "", 0, 0);
                // The captions need writing once per sheet; row offset -1 from N5 puts them in
                // sheet row 4. With no rows at all they are not written.
                if (i == 0)
                    PutStr(document_.MonthCaption(k), "N5", k, -1);
            }
            // The first row of each table gets a line along its top from D to BV, as tables follow
            // one another here without page breaks.
            if (row.IndexInParent() == 0) {
                for (int32_t c = 0; c < kMonthlyLineCells; ++c)
                    PutLine(xls::kLineThin, kLineTop, "D5", c, i);
            }
        }
        // The last row counts from 0: three rows give 4 + 3 - 1 = 6, sheet row 7. With no rows the
        // area ends at 3, the caption row.
        SetPrintRows(std::max(kMonthlyFirstRow, kMonthlyFirstRow + n) - 1);
    }
    return true;
}

}  // namespace jq
