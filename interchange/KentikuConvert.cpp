#include "KentikuConvert.h"

#include <algorithm>
#include <utility>

#include "TJQData.h"
#include "XlsKit.h"

namespace jq {

namespace {

enum Value {
    kKind,
    kCode,
    kName,
    kSpec,
    kUnit,
    kPrevQuantity,
    kPrevUnitPrice,
    kPrevAmount,
    kQuantity,
    kUnitPrice,
    kAmount,
    kQuantityDiff,
    kAmountDiff,
    kRemarks,
    // Months of the bill export, of its month m.
    kQuantityBefore,
    kAmountBefore,
    kMonthQuantity,
    kMonthAmount,
    kCumulativeQuantity,
    kCumulativeAmount,
    kRemainingQuantity,
    kRemainingAmount,
    kIdentity,
    kParentIdentity,
};

enum Rule {
    kPlain,
    kNameStyle,       // horizontal position and bold by kind
    kEmphasis,        // bold on totals, subtotals, running totals, aggregates
    kEmphasisTotals,  // bold on totals, running totals, aggregates
    kSheetReference,  // remarks pointing at the table's sheet
    kAfterCarryOver,  // written only for a month after the carry-over
};

bool IsSumKind(uint8_t kind)
{
    return kind == kGokeiNode || kind == kSyokeiNode || kind == kRuikeiNode || kind == kSyukeiNode;
}

}  // namespace

struct TExportKeldoranEXCEL::Column {
    const char* cell;
    int value;
    int rule;
};

struct TExportKeldoranEXCEL::Form {
    const char* templateName;
    const char* missingSheet;
    const char* pageNumberCell;
    bool changeCaption;  // "変更契約(第n回)" in K
    bool bill;
    std::vector<Column> columns;
};

namespace {

const TExportKeldoranEXCEL::Form kMitsumori = {kMitsumoriTemplate,
                                               kNoEstimateSheetMessage,
                                               "N5",
                                               false,
                                               false,
                                               {{"C5", kKind, kPlain},
                                                {"D5", kCode, kPlain},
                                                {"E5", kName, kNameStyle},
                                                {"F5", kSpec, kPlain},
                                                {"G5", kUnit, kPlain},
                                                {"H5", kPrevQuantity, kPlain},
                                                {"I5", kPrevUnitPrice, kPlain},
                                                {"J5", kPrevAmount, kEmphasis},
                                                {"K5", kQuantity, kPlain},
                                                {"L5", kUnitPrice, kPlain},
                                                {"M5", kAmount, kEmphasis},
                                                {"N5", kRemarks, kSheetReference},
                                                {"BW5", kIdentity, kPlain},
                                                {"BX5", kParentIdentity, kPlain}}};

const TExportKeldoranEXCEL::Form kMitsumoriHanyo = {kMitsumoriHanyoTemplate,
                                                    kNoEstimateSheetMessage,
                                                    "N5",
                                                    false,
                                                    false,
                                                    {{"C5", kKind, kPlain},
                                                     {"D5", kCode, kPlain},
                                                     {"E5", kName, kNameStyle},
                                                     {"F5", kSpec, kPlain},
                                                     {"H5", kUnit, kPlain},
                                                     {"L5", kUnit, kPlain},
                                                     {"G5", kPrevQuantity, kPlain},
                                                     {"I5", kPrevUnitPrice, kPlain},
                                                     {"J5", kPrevAmount, kEmphasis},
                                                     {"K5", kQuantity, kPlain},
                                                     {"M5", kUnitPrice, kPlain},
                                                     {"N5", kAmount, kEmphasis},
                                                     {"O5", kRemarks, kSheetReference},
                                                     {"BW5", kIdentity, kPlain},
                                                     {"BX5", kParentIdentity, kPlain}}};

const TExportKeldoranEXCEL::Form kHenko = {kHenkoTemplate,
                                           kNoEstimateSheetMessage,
                                           "P5",
                                           true,
                                           false,
                                           {{"C5", kKind, kPlain},
                                            {"D5", kCode, kPlain},
                                            {"E5", kName, kNameStyle},
                                            {"F5", kSpec, kPlain},
                                            {"G5", kUnit, kPlain},
                                            {"H5", kPrevQuantity, kPlain},
                                            {"I5", kPrevUnitPrice, kPlain},
                                            {"J5", kPrevAmount, kEmphasis},
                                            {"K5", kQuantity, kPlain},
                                            {"L5", kUnitPrice, kPlain},
                                            {"M5", kAmount, kPlain},
                                            {"N5", kQuantityDiff, kPlain},
                                            {"O5", kAmountDiff, kEmphasis},
                                            {"P5", kRemarks, kSheetReference},
                                            {"BW5", kIdentity, kPlain},
                                            {"BX5", kParentIdentity, kPlain}}};

const TExportKeldoranEXCEL::Form kSeikyu = {kSeikyuTemplate,
                                            kNoBillSheetMessage,
                                            "R5",
                                            false,
                                            true,
                                            {{"C5", kKind, kPlain},
                                             {"D5", kCode, kPlain},
                                             {"E5", kName, kNameStyle},
                                             {"F5", kUnit, kPlain},
                                             {"G5", kQuantity, kPlain},
                                             {"H5", kUnitPrice, kPlain},
                                             {"I5", kAmount, kEmphasis},
                                             {"J5", kQuantityBefore, kAfterCarryOver},
                                             {"K5", kAmountBefore, kAfterCarryOver},
                                             {"L5", kMonthQuantity, kPlain},
                                             {"M5", kMonthAmount, kEmphasisTotals},
                                             {"N5", kCumulativeQuantity, kPlain},
                                             {"O5", kCumulativeAmount, kEmphasisTotals},
                                             {"P5", kRemainingQuantity, kPlain},
                                             {"Q5", kRemainingAmount, kEmphasisTotals},
                                             {"R5", kRemarks, kSheetReference},
                                             {"BW5", kIdentity, kPlain},
                                             {"BX5", kParentIdentity, kPlain}}};

// The monthly table's row texts; the month columns follow their own rule.
const std::vector<TExportKeldoranEXCEL::Column> kMonthlyColumns = {
    {"C5", kKind, kPlain},          {"D5", kCode, kPlain},           {"E5", kName, kNameStyle},
    {"F5", kSpec, kPlain},          {"G5", kUnit, kPlain},           {"H5", kPrevQuantity, kPlain},
    {"I5", kPrevUnitPrice, kPlain}, {"J5", kPrevAmount, kEmphasis},  {"K5", kQuantity, kPlain},
    {"L5", kUnitPrice, kPlain},     {"M5", kAmount, kEmphasis},      {"BV5", kRemarks, kSheetReference},
    {"BW5", kIdentity, kPlain},     {"BX5", kParentIdentity, kPlain}};

constexpr int32_t kMonthlyLineCells = 71;  // D..BV
constexpr int32_t kMonthlyFirstRow = 4;    // sheet row 5, counted from 0

}  // namespace

TExportKeldoranEXCEL::TExportKeldoranEXCEL(TJQData& document, std::string outputName, std::string templateFolder)
    : document_(document), outputName_(std::move(outputName)), templateFolder_(std::move(templateFolder))
{
}

int32_t TExportKeldoranEXCEL::IdentityOf(const TNodeBase* node) const
{
    auto found = ids_.find(node);
    return found == ids_.end() ? 0 : found->second;
}

TPNodeBaseArray TExportKeldoranEXCEL::ListRows()
{
    TPNodeBaseArray rows;
    TNodeBase* root = document_.GetRoot();
    root->NumberSheets(rows);
    ids_.clear();
    ids_[root] = 1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        ids_[rows[i]] = static_cast<int32_t>(i + 2);
    return rows;
}

std::string TExportKeldoranEXCEL::Value(int value, const TNodeBase& row) const
{
    const int32_t m = month_;
    switch (value) {
        case kKind:
            return row.KindName();
        case kCode:
            return row.CodeText();
        case kName:
            return row.NameText();
        case kSpec:
            return row.SpecText();
        case kUnit:
            return row.UnitText();
        case kPrevQuantity:
            return row.PrevQuantityText();
        case kPrevUnitPrice:
            return row.PrevUnitPriceText();
        case kPrevAmount:
            return row.PrevAmountText();
        case kQuantity:
            return row.QuantityText();
        case kUnitPrice:
            return row.UnitPriceText();
        case kAmount:
            return row.AmountText();
        case kQuantityDiff:
            return row.QuantityDiffText();
        case kAmountDiff:
            return row.AmountDiffText();
        case kRemarks:
            return row.RemarksText();
        case kQuantityBefore:
            return row.CumulativeQuantityText(m - 1);
        case kAmountBefore:
            return row.CumulativeAmountText(m - 1);
        case kMonthQuantity:
            return row.MonthQuantityText(m);
        case kMonthAmount:
            return row.MonthAmountText(m);
        case kCumulativeQuantity:
            return row.CumulativeQuantityText(m);
        case kCumulativeAmount:
            return row.CumulativeAmountText(m);
        case kRemainingQuantity:
            return row.RemainingQuantityText(m);
        case kRemainingAmount:
            return row.RemainingAmountText(m);
        default:
            return {};
    }
}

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

void TExportKeldoranEXCEL::WriteRow(const std::vector<Column>& columns, const TNodeBase& row, int32_t r)
{
    const uint8_t kind = row.GetKind();
    for (const Column& column : columns) {
        if (column.value == kIdentity) {
            PutLong(IdentityOf(&row), column.cell, 0, r);
            continue;
        }
        if (column.value == kParentIdentity) {
            PutLong(IdentityOf(row.ParentNode()), column.cell, 0, r);
            continue;
        }
        if (column.rule == kAfterCarryOver && month_ <= 0)
            continue;
        PutStr(Value(column.value, row), column.cell, 0, r);
        switch (column.rule) {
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
            case kSheetReference:
                if (kind == kSyukeiNode || kind == kUtiwakeNode)
                    PutStr(row.RemarksText() + row.SheetLabel() + " 参照", column.cell, 0, r);
                break;
            default:
                break;
        }
    }
}

bool TExportKeldoranEXCEL::ExportBreakdown(const Form& form)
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
        if (rowInPage > 0 && (row.IndexInParent() == 0 || row.IsPageBreak() || (rowInPage + 1) % 20 == 0)) {
            ++page;
            rowInPage = 0;
        }
        const int32_t r = page * kExportPageRows + rowInPage;
        if (form.bill && month_ < 0) {
            ++rowInPage;
            continue;
        }
        if (!SelectSheet(1))
            throw EEXCELException(form.missingSheet);
        if (form.bill)
            SetSheetName(document_.MonthCaption(month_) + "分請求書");
        if (rowInPage == 0) {
            const TNodeBase* parent = row.ParentNode();
            if (parent != root)
                PutStr(parent->SheetLabel() + ":  " + parent->NameText(), "D5", 0, r - 3);
            PutStr("No." + std::to_string(page + 1), form.pageNumberCell, 0, r - 3);
            if (form.changeCaption)
                PutStr("変更契約(第" + std::to_string(document_.GetChangeNumber()) + "回)", "K5", 0, r - 2);
            if (form.bill)
                PutStr(document_.MonthCaption(month_), "O5", 0, r - 3);
        }
        WriteRow(form.columns, row, r);
        ++rowInPage;
    }
    // The template draws many more pages than an export fills.
    if (n > 0 && !(form.bill && month_ < 0) && SelectSheet(1))
        SetPrintRows((page + 1) * kExportPageRows - 1);
    return true;
}

bool TExportKeldoranEXCEL::ExportMitsumori()
{
    return ExportBreakdown(kMitsumori);
}
bool TExportKeldoranEXCEL::ExportMitsumoriHanyo()
{
    return ExportBreakdown(kMitsumoriHanyo);
}
bool TExportKeldoranEXCEL::ExportHenko()
{
    return ExportBreakdown(kHenko);
}

bool TExportKeldoranEXCEL::ExportSeikyu(int32_t month)
{
    month_ = month;
    return ExportBreakdown(kSeikyu);
}

bool TExportKeldoranEXCEL::ExportTsukibetsu()
{
    OpenBook(outputName_, templateFolder_ + "/" + kTsukibetsuTemplate);
    const TPNodeBaseArray rows = ListRows();
    const auto n = static_cast<int32_t>(rows.size());
    for (int32_t sheet = 1; sheet <= 2; ++sheet) {
        if (!SelectSheet(sheet))
            throw EEXCELException(kNoMonthlySheetMessage);
        for (int32_t i = 0; i < n; ++i) {
            const TNodeBase& row = *rows[static_cast<std::size_t>(i)];
            if (Progress)
                Progress(i, n);
            WriteRow(kMonthlyColumns, row, i);
            const bool emphasis = IsSumKind(row.GetKind());
            for (int32_t k = 0; k < kMonthCount; ++k) {
                PutStr(sheet == 1 ? row.MonthQuantityText(k) : row.MonthAmountText(k), "N5", k, i);
                if (emphasis)
                    PutFontStyle(xls::kFontBold, "", 0, 0);
                if (i == 0)
                    PutStr(document_.MonthCaption(k), "N5", k, -1);
            }
            if (row.IndexInParent() == 0) {
                for (int32_t c = 0; c < kMonthlyLineCells; ++c)
                    PutLine(xls::kLineThin, kLineTop, "D5", c, i);
            }
        }
        SetPrintRows(std::max(kMonthlyFirstRow, kMonthlyFirstRow + n) - 1);
    }
    return true;
}

}  // namespace jq
