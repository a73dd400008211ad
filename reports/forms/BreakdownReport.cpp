/*
 * Steps through a flat list of rows, fills one reused detail band from each, and builds the
 * geometry the breakdown forms share. PrintColumns ties fields to sheet columns before the run.
 * NeedData then picks a row, turns the page if needed, copies the column texts into the fields and
 * lets the derived form restyle them in FillRow.
 */
#include "BreakdownReport.h"

#include <algorithm>
#include <cmath>

#include "EstimateSheet.h"

namespace jq {

namespace {
// A wrapped figure's lines start just below the row's top.
constexpr double kWrappedFigureTop = 0.2;
}  // namespace

void SetSheetCaption(TQRLabel& caption, const TNodeBase* table)
{
    if (!table)
        return;
    caption.Caption.clear();
    const std::string label = table->SheetLabel();
    if (!label.empty())
        caption.Caption = Q(label) + QStringLiteral("　") + Q(table->NameText());
}

bool IsTotalKind(const TNodeBase& row)
{
    const uint8_t kind = row.GetKind();
    return kind == kGokeiNode || kind == kSyokeiNode || kind == kRuikeiNode;
}

bool IsTitleKind(const TNodeBase& row)
{
    return row.GetKind() == kTytleNode;
}

const TNodeBase* TBreakdownReport::CaptionTable() const
{
    return captionRow_ ? captionRow_->ParentNode() : nullptr;
}

void TBreakdownReport::BeforePrint()
{
    // Kept so that FillRow can put the name back at its designed left edge.
    if (MeisyoDraw)
        NameLeft = MeisyoDraw->Left;
    RowIndex = 0;
    captionRow_ = nullptr;
}

void TBreakdownReport::PrintColumns(const sheets::SheetDefinition& sheet, const sheets::SheetContext& ctx,
                                    std::vector<PrintedField> fields)
{
    // Only the address is kept, so the sheet must outlive the report; the context is copied.
    sheet_ = &sheet;
    ctx_ = ctx;
    fields_ = std::move(fields);
}

void TBreakdownReport::PrintEstimateColumns(TQRLabel* code, TQRLabel* spec, TQRLabel* unit, TQRLabel* remarks,
                                            std::vector<PrintedField> figures)
{
    using namespace sheets::estimate;
    // MeisyoDraw is read here, so the form must have created it before this call.
    figures.insert(figures.begin(),
                   {{code, kCode}, {MeisyoDraw, kName}, {spec, kSpec}, {unit, kUnit}, {remarks, kRemarksWithSheet}});
    PrintColumns(sheets::EstimateSheet(), {}, std::move(figures));
}

void TBreakdownReport::NeedData(bool& moreData)
{
    moreData = false;
    if (RowIndex >= static_cast<int32_t>(Rows.size()))
        return;
    const TNodeBase* row = Rows[static_cast<size_t>(RowIndex)];
    // Set before NewPage, whose StartPage asks CaptionTable for the new page's table. When
    // PrintDetail opens a page because the old one is full, this is still the row that did not
    // fit.
    captionRow_ = row;
    // One new page when a row is both a table's first row and marked.
    if (RowIndex > 0 && (row->IndexInParent() == 0 || row->IsPageBreak()))
        NewPage();
    for (const PrintedField& f : fields_)
        f.field->Caption = Q(sheet_->Text(f.column, *row, row->IndexInParent(), ctx_));
    // Comes after the texts are in place because the form may rewrite them, and before the
    // increment, so RowIndex is still this row's.
    FillRow(*row);
    ++RowIndex;
    moreData = true;
}

TQRLabel* TBreakdownReport::HeaderLabel(const QString& name, const QString& caption, double x1, double x2, double y,
                                        double size)
{
    auto* label = PageHeader.Add<TQRLabel>(name);
    // The band prints at the top margin, so that is taken off the paper position: y 29.5 under a
    // 25.0 margin becomes 4.5. Page must be set up before header parts are added.
    label->SetBounds(x1, y - Page.TopMargin, x2 - x1, 4.5);
    label->Caption = caption;
    label->Font = FormFont(size, true);
    label->Alignment = Qt::AlignHCenter;
    return label;
}

TQRShape* TBreakdownReport::HeaderLine(double x1, double x2, double y)
{
    auto* line = PageHeader.Add<TQRShape>(QString());
    line->Shape = TQRShape::qrsHorLine;
    line->SetBounds(x1, y - Page.TopMargin, x2 - x1, 0);
    return line;
}

TQRDrawText* TBreakdownReport::Field(const QString& name, double x1, double x2, double y, double height,
                                     Qt::Alignment align, double size)
{
    auto* field = Detail.Add<TQRDrawText>(name);
    field->SetBounds(x1, y, x2 - x1, height);
    field->Alignment = align;
    field->Font = FormFont(size);
    return field;
}

TQRDrawText* TBreakdownReport::NumberField(const QString& name, double left, double right, double y, double height,
                                           double size)
{
    TQRDrawText* field = Field(name, left, right, y, height, Qt::AlignRight, size);
    field->AutoSize = true;
    KeepInRow(*field);
    return field;
}

void TBreakdownReport::KeepInRow(TQRLabel& figure)
{
    figure.RowTop = kWrappedFigureTop;
    figure.RowHeight = FigureRoom();
    // The band owns the label; this list lets RowRuling correct the row height once the ruling is
    // known.
    rowFigures_.push_back(&figure);
}

double TBreakdownReport::FigureRoom() const
{
    double bottom = Detail.Height;
    if (rulingTop_ >= 0) {
        // The bands run a little longer than the ruled rows, so each row of a
        // page sits a little lower under its rules: the last one has least
        // room above the line under it.
        const double firstBand = Page.TopMargin + PageHeader.Height;
        const double bandsBottom = Page.PaperLength - Page.BottomMargin;
        // Counts the rows as PrintDetail fits them. In the bill form (195.0 - 36.9) / 7.94 is
        // 19.9, so 19 rows; the last has 37.0 + 7.9 * 19 - (36.9 + 7.94 * 18) = 7.28 mm above its
        // rule, which leaves a room of 7.08.
        const int rows = std::max(1, static_cast<int>(std::floor((bandsBottom - firstBand) / Detail.Height + 1e-6)));
        for (int k = 0; k < rows; ++k)
            bottom = std::min(bottom, rulingTop_ + rulingStep_ * (k + 1) - (firstBand + Detail.Height * k));
    }
    return bottom - kWrappedFigureTop;
}

TQRLabel* TBreakdownReport::PageLabel(const QString& name, const QString& caption, double x1, double x2, double y,
                                      Qt::Alignment align, const QFont& font)
{
    auto* label = AddToPage<TQRLabel>(name);
    label->SetBounds(x1, y, x2 - x1, 4.5);
    label->Caption = caption;
    label->Font = font;
    label->Alignment = align;
    return label;
}

void TBreakdownReport::PageRule(double x, double y1, double y2)
{
    auto* rule = AddToPage<TQRShape>(QString());
    rule->Shape = TQRShape::qrsVertLine;
    rule->SetBounds(x, y1, 0, y2 - y1);
}

void TBreakdownReport::DoubleRule(const QString& name, double left, double top, double height)
{
    auto* mesh = AddToPage<TQRMesh>(name);
    mesh->SetMeshType(mtVert);
    mesh->SetVdev(3);
    mesh->SetHdev(5);
    mesh->SetBounds(left, top, 1.06, height);
}

void TBreakdownReport::RowRuling(double left, double top, double width, double height)
{
    auto* mesh = AddToPage<TQRMesh>(QStringLiteral("QRMesh1"));
    mesh->SetMeshType(mtHor);
    mesh->SetHdev(20);
    mesh->SetVdev(2);
    mesh->SetBounds(left, top, width, height);
    rulingTop_ = top;
    // The spacing is rounded to the nearest 0.1 mm: 158.0 over 20 divisions gives 7.9.
    rulingStep_ = std::floor(height * 10 / mesh->Hdev() + 0.5) / 10;
    // Figures added earlier took their room from the band height alone, so it is worked out again.
    // Page, PageHeader.Height and Detail.Height must be final by now.
    for (TQRLabel* figure : rowFigures_)
        figure->RowHeight = FigureRoom();
}

}  // namespace jq
