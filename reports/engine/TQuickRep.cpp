/*
 * Turns rows supplied by a subclass into pages of drawing items, measured in millimetres from the
 * paper's top-left corner. Prepare drives the run: each detail row goes through PrintDetail, which
 * opens a page when the row would cross the bottom margin. Opening a page first finishes the one
 * before it, so cursorY_ and the store's last page belong together while bands print. The bands
 * print as the page fills, the page's own parts only when it is finished.
 */
#include "TQuickRep.h"

namespace jq {

namespace {
// Band heights in the forms are given to 0.01 mm; sums of them must not
// lose a row to rounding.
constexpr double kFitTolerance = 1e-6;
}  // namespace

void TQRBand::Print(TQuickRep& report, TQRPage& page, double left, double top, double width)
{
    if (Fill.isValid()) {
        PageItem box;
        box.kind = PageItem::Rect;
        box.rect = QRectF(left, top, width, Height);
        box.fill = Fill;
        box.penWidth = -1;
        page.items.push_back(std::move(box));
    }
    // Parts get 0 instead of left: their x positions count from the paper's edge, while the fill
    // and the rule start at the left margin.
    for (auto& part : parts_)
        if (part->Enabled)
            part->Print(report, page, 0, top);
    if (BottomRule) {
        PageItem rule;
        rule.kind = PageItem::Line;
        rule.line = QLineF(left, top + Height, left + width, top + Height);
        page.items.push_back(std::move(rule));
    }
}

TQuickRep::TQuickRep(QString title) : ReportTitle(std::move(title)) {}

TQuickRep::~TQuickRep() = default;

void TQuickRep::Prepare()
{
    store_ = std::make_unique<TQRPrinter>();
    store_->Title = ReportTitle;
    pageNumber_ = 0;
    pageOpen_ = false;
    BeforePrint();
    for (;;) {
        bool more = false;
        // A NewPage call in here has already reset cursorY_, so PrintDetail then puts the row on
        // that page.
        NeedData(more);
        if (!more)
            break;
        PrintDetail();
    }
    if (!pageOpen_ && PrintIfEmpty)
        OpenPage();
    if (pageOpen_)
        FinishPage();
    store_->PaperSize = QSizeF(Page.PaperWidth, Page.PaperLength);
}

void TQuickRep::NewPage()
{
    OpenPage();
}

void TQuickRep::OpenPage()
{
    if (pageOpen_)
        FinishPage();
    store_->AddPage();
    pageOpen_ = true;
    ++pageNumber_;
    // Runs after the old page is finished and before the header prints, so texts set in it reach
    // this page's header and parts but not the previous page.
    StartPage();
    cursorY_ = Page.TopMargin;
    if (PageHeader.Enabled) {
        const double width = Page.PaperWidth - Page.LeftMargin - Page.RightMargin;
        PageHeader.Print(*this, store_->LastPage(), Page.LeftMargin, cursorY_, width);
        cursorY_ += PageHeader.Height;
    }
}

void TQuickRep::PrintDetail()
{
    const double bottom = Page.PaperLength - Page.BottomMargin;
    if (!pageOpen_ || cursorY_ + Detail.Height > bottom + kFitTolerance)
        OpenPage();
    const double width = Page.PaperWidth - Page.LeftMargin - Page.RightMargin;
    Detail.Print(*this, store_->LastPage(), Page.LeftMargin, cursorY_, width);
    cursorY_ += Detail.Height;
}

void TQuickRep::FinishPage()
{
    TQRPage& page = store_->LastPage();
    for (auto& part : pageParts_)
        if (part->Enabled)
            part->Print(*this, page, 0, 0);
    if (Page.Frame) {
        PageItem frame;
        frame.kind = PageItem::Rect;
        frame.name = QStringLiteral("Frame");
        frame.rect = QRectF(QPointF(Page.LeftMargin, Page.TopMargin),
                            QPointF(Page.PaperWidth - Page.RightMargin, Page.PaperLength - Page.BottomMargin));
        page.items.push_back(std::move(frame));
    }
    pageOpen_ = false;
}

}  // namespace jq
