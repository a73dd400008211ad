// The report engine: when pages open, the order of its events, the page
// number, and the printable parts as they land in the page store.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "QRPrintables.h"
#include "ReportTestSupport.h"
#include "TQuickRep.h"

namespace jq {
namespace {

// Three 50 mm rows fit between a 10 mm header at the top margin and the
// bottom margin of a 210 mm page.
class ProbeReport : public TQuickRep {
public:
    // `breaks` lists the row numbers, counted from 0, before which a new page is forced.
    ProbeReport(int rows, std::vector<int> breaks = {}) : TQuickRep("probe"), rows_(rows), breaks_(std::move(breaks))
    {
        // Between the margins 210 - 10 - 10 = 190 mm remain, and 180 mm under the header. Three
        // rows take 150 mm; a fourth would need 200 mm.
        Page = {297, 210, 10, 10, 10, 10, false};
        PageHeader.Height = 10;
        Detail.Height = 50;
        cell_ = Detail.Add<TQRLabel>("Cell");
        cell_->SetBounds(20, 5, 40, 5);
    }
    // One letter per event in the order they come: B for BeforePrint, N for NeedData, S with the
    // page number for StartPage. It is not cleared by a second Prepare.
    std::string log;

protected:
    void BeforePrint() override
    {
        log += "B";
        // Without this reset a second Prepare would find no rows left.
        next_ = 0;
    }
    // Asked once per row and once more at the end, where `more` becomes false. Three rows
    // therefore leave four N in the log.
    void NeedData(bool& more) override
    {
        log += "N";
        more = next_ < rows_;
        if (!more)
            return;
        // The break comes before the caption is set, so the current row is the first one on the
        // new page.
        if (std::find(breaks_.begin(), breaks_.end(), next_) != breaks_.end())
            NewPage();
        // The caption is the row number before it is increased, so the third row reads "2".
        cell_->Caption = QString::number(next_++);
    }
    void StartPage() override { log += "S" + std::to_string(PageNumber()); }

private:
    int rows_;
    std::vector<int> breaks_;
    int next_ = 0;
    TQRLabel* cell_;
};

// With four rows the log is B, N, S1, then N for rows 1 to 3, S2 when row 3 finds no room, and a
// last N that ends the data: BNS1NNNS2N.
TEST(ReportEngine, EventsAndPagesFollowTheReportComponentsOrder)
{
    test::EnsureApp();
    struct Case {
        int rows;
        std::vector<int> breaks;
        bool printIfEmpty;
        const char* log;
        int pages;
    } cases[] = {
        // The first band opens the first page after its NeedData.
        {1, {}, false, "BNS1N", 1},
        // The fourth row does not fit: its page opens when it prints.
        {4, {}, false, "BNS1NNNS2N", 2},
        // NewPage inside NeedData opens the page at once.
        {3, {1}, false, "BNS1NS2NN", 2},
        {0, {}, false, "BN", 0},
        {0, {}, true, "BNS1", 1},
    };
    for (const Case& c : cases) {
        ProbeReport report(c.rows, c.breaks);
        report.PrintIfEmpty = c.printIfEmpty;
        report.Prepare();
        EXPECT_EQ(report.log, c.log) << c.rows << " rows";
        ASSERT_EQ(report.QRPrinter()->PageCount(), c.pages) << c.rows << " rows";
        // After the run the page number is that of the last page, or 0 when no page was opened.
        EXPECT_EQ(report.PageNumber(), c.pages);
    }
}

TEST(ReportEngine, BandsLandAtTheirPlacesAndPrepareStartsAfresh)
{
    test::EnsureApp();
    ProbeReport report(4);
    report.Prepare();
    // Copied by value, because the second Prepare below generates the pages again.
    const TQRPrinter first = *report.QRPrinter();
    auto cells = report.QRPrinter()->Page(1).FindAll("Cell");
    ASSERT_EQ(cells.size(), 3u);
    // Header 10..20, rows at 20, 70, 120; the cell 5 mm into its band.
    EXPECT_DOUBLE_EQ(cells[0]->rect.top(), 25);
    EXPECT_DOUBLE_EQ(cells[2]->rect.top(), 125);
    EXPECT_EQ(cells[2]->text, "2");
    // The fourth row opens page 2 and stands directly under the header, at the height of the first
    // row on page 1.
    EXPECT_EQ(report.QRPrinter()->Page(2).Find("Cell")->rect.top(), 25);
    report.Prepare();
    EXPECT_TRUE(*report.QRPrinter() == first) << "a second generation gives other pages";
}

// A mesh of n divisions draws n - 1 lines, as its frame is not part of it. The step is rounded to
// a tenth of a millimetre: 158.2 / 20 = 7.91 becomes 7.9, and 1.06 / 3 = 0.353 becomes 0.4.
TEST(ReportEngine, MeshRulesOnlyItsInnerLinesAtTheRoundedStep)
{
    test::EnsureApp();
    struct Case {
        TMeshType type;
        int hdev, vdev;
        double width, height;
        int horizontal, vertical;
        double firstStep;  // mm from the top (or left) to the first line
    } cases[] = {
        {mtHor, 20, 2, 266.4, 158.2, 19, 0, 7.9}, {mtVert, 5, 3, 1.06, 170.1, 0, 2, 0.4},
        {mtBoth, 3, 4, 40, 30, 2, 3, 10},         {mtBoth, 1, 1, 40, 30, 0, 0, 0},
        {mtBoth, 0, -2, 40, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TQuickRep report("mesh");
        TQRMesh mesh("M");
        mesh.SetMeshType(c.type);
        // The table also sets 0 and -2. The mesh must then report at least one division and draw
        // no lines.
        mesh.SetHdev(c.hdev);
        mesh.SetVdev(c.vdev);
        mesh.SetBounds(10, 20, c.width, c.height);
        TQRPage page;
        mesh.Print(report, page, 0, 0);
        int h = 0, v = 0;
        for (const PageItem& item : page.items) {
            ASSERT_EQ(item.kind, PageItem::Line) << "a mesh prints lines only";
            (item.line.y1() == item.line.y2() ? h : v)++;
        }
        EXPECT_EQ(h, c.horizontal) << c.hdev;
        EXPECT_EQ(v, c.vertical) << c.vdev;
        EXPECT_GE(mesh.Hdev(), 1);
        EXPECT_GE(mesh.Vdev(), 1);
        // Where both directions are drawn the first item is expected to be a horizontal line, so
        // its distance from the top edge is compared.
        if (h > 0) {
            EXPECT_NEAR(page.items[0].line.y1() - 20, c.firstStep, 1e-9);
        }
        // Vertical lines only: the gap to the second line must be the rounded step again. Reading
        // items[1] means that such a case needs at least two lines.
        if (h == 0 && v > 0) {
            EXPECT_NEAR(page.items[0].line.x1() - 10, c.firstStep, 1e-9);
            EXPECT_NEAR(page.items[1].line.x1() - page.items[0].line.x1(), c.firstStep, 1e-9);
        }
    }
}

// Space is limited to half the width and margin to the full width: with 50 pixels, 30 becomes 25
// and 80 becomes 50. Values on the limit stay, and so does a negative space.
TEST(ReportEngine, DrawTextInsetsAreLimitedByItsWidth)
{
    TQRDrawText text("T");
    // 50 pixels at 96 to the inch are 13.23 mm. The check below makes sure that the way back gives
    // 50 again, since the limits are whole pixels.
    text.SetBounds(0, 0, 50 * 25.4 / 96, 5);  // 50 pixels of the form
    ASSERT_EQ(text.FormWidth(), 50);
    struct Case {
        int space, storedSpace, margin, storedMargin;
    } cases[] = {
        {30, 25, 80, 50},
        {-3, -3, 10, 10},
        {25, 25, 50, 50},
    };
    for (const Case& c : cases) {
        text.SetSpace(c.space);
        text.SetMargin(c.margin);
        EXPECT_EQ(text.GetSpace(), c.storedSpace) << c.space;
        EXPECT_EQ(text.GetMargin(), c.storedMargin) << c.margin;
    }
}

TEST(ReportEngine, AutoSizedLabelsKeepTheirAnchor)
{
    test::EnsureApp();
    TQRLabel label("L");
    label.SetBounds(100, 0, 40, 5);
    label.Caption = "1,234";
    label.AutoSize = true;
    // The expected width is the text's own plus 0.3 mm. The two checks after it require a width
    // well below the label's 40 mm, so that the label really shrinks.
    const double w = TextWidthMm(label.Font, label.Caption) + 0.3;
    ASSERT_GT(w, 1);
    ASSERT_LT(w, 40);
    struct Case {
        Qt::Alignment align;
        double left;
    } cases[] = {
        {Qt::AlignLeft, 100},
        {Qt::AlignRight, 140 - w},
        {Qt::AlignHCenter, 120 - w / 2},
    };
    // The label covers 100 to 140 mm. Its left edge, right edge or middle must stay put, which
    // gives a left side of 100, 140 - w or 120 - w / 2.
    for (const Case& c : cases) {
        label.Alignment = c.align;
        const QRectF box = label.LayOut(0, 10).box;
        EXPECT_NEAR(box.left(), c.left, 1e-9) << int(c.align);
        EXPECT_NEAR(box.width(), w, 1e-9);
        EXPECT_EQ(box.top(), 10);
    }
}

// Rows of ink in a column band of a rendered page.
std::pair<int, int> InkRows(const QImage& image, int x1, int x2)
{
    // Both stay at -1 on a page without dark pixels. Otherwise they are the first and last row
    // with ink, both included.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x1; x < x2; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// Renders short, broken and overlong texts in the same box and judges the layout by the rows that
// carry ink.
TEST(ReportEngine, DrawTextPlacesOneLineCentredAndWrapsWhatDoesNotFit)
{
    test::EnsureApp();
    // 10 px a mm; a box 30 mm wide and 20 mm high.
    auto render = [](const QString& text, TQRDrawText::TAlignmentV v) {
        TQuickRep report("t");
        TQRDrawText cell("C");
        cell.SetBounds(0, 0, 30, 20);
        cell.Caption = text;
        cell.Font = FormFont(10);
        cell.AlignmentV = v;
        TQRPage page;
        cell.Print(report, page, 0, 0);
        // The image shows 30 by 40 mm, twice the height of the box, so lines running out below the
        // box would still be seen.
        QImage image(300, 400, QImage::Format_RGB32);
        // 10000 dots a metre are 10 pixels a millimetre. Point sizes follow the image's
        // resolution, so it has to agree with the page mapping below.
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        QPainter painter(&image);
        PageMapping map;
        map.pxPerMmX = map.pxPerMmY = 10;
        RenderPage(painter, page, map);
        return InkRows(image, 0, 300);
    };
    const auto centred = render("工事", TQRDrawText::avAuto);
    // The middle of the box is at row 100, and a 10 pt line is about 35 pixels high. The limits 60
    // and 140 leave equal room above and below it.
    EXPECT_GT(centred.first, 60);
    EXPECT_LT(centred.second, 140);
    const auto top = render("工事", TQRDrawText::avTop);
    EXPECT_LT(top.first, 30);
    const auto wrapped = render("工事\n工事", TQRDrawText::avAuto);
    EXPECT_LT(wrapped.first, 30) << "a line feed wraps from the top";
    // Fifteen full-width characters of 10 pt take about 53 mm, well over the 30 mm of the box.
    const auto tooWide = render("直接工事費直接工事費直接工事費", TQRDrawText::avAuto);
    EXPECT_LT(tooWide.first, 30) << "a text wider than its box wraps from the top";
    // A single line is about 35 pixels high, so more than 60 rows of ink need at least a second
    // one.
    EXPECT_GT(tooWide.second - tooWide.first, 60) << "into more lines";
}

}  // namespace
}  // namespace jq

namespace jq {
namespace {

// Ink rows and columns of one printable rendered alone at 10 px a mm.
QRect InkOf(TQRPrintable& part)
{
    TQuickRep report("ink");
    TQRPage page;
    part.Print(report, page, 0, 0);
    QImage image(1000, 600, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        PageMapping map;
        map.pxPerMmX = map.pxPerMmY = 10;
        RenderPage(painter, page, map);
    }
    // Starts as a null rectangle and grows by each dark pixel, so a blank page returns an empty
    // one. The limit of 200 also counts the lighter pixels at smoothed edges.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Every part is placed at 10, 10 mm, which is pixel 100, 100. The ink must lie within the given
// rectangle and reach a minimum height, so that a part drawn only in part fails too.
TEST(ReportEngine, EveryPrintableDrawsInsideItsPlace)
{
    test::EnsureApp();
    TQRImage picture("Pic");
    // The place has the picture's own ratio of 2 to 1, so the black rectangle can fill it: 200 by
    // 100 pixels, of which at least 95 rows are required.
    picture.SetBounds(10, 10, 20, 10);
    picture.SetPicture(
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
        "<rect width='20' height='10' fill='black'/></svg>");
    TQRRichText rich("Rich");
    rich.SetBounds(10, 10, 60, 20);
    rich.Html = "<p>見積条件</p>";
    rich.Font = FormFont(10);
    TQRMemo memo("Memo");
    memo.SetBounds(10, 10, 60, 20);
    memo.Lines = QStringList{"一行目", "二行目"};
    TQRShape box("Box");
    box.SetBounds(10, 10, 30, 20);
    box.Fill = Qt::black;
    struct Case {
        TQRPrintable* part;
        // In pixels. The shape is allowed 2 pixels beyond its 300 by 200, while the two texts are
        // held to less than their full height, so they must start near the top.
        QRect within;
        int minHeight;
    } cases[] = {
        {&picture, QRect(100, 100, 200, 100), 95},
        // 10 pt is 3.5 mm: one line of rich text, two of the memo.
        {&rich, QRect(100, 100, 600, 60), 25},
        {&memo, QRect(100, 100, 600, 120), 60},
        {&box, QRect(98, 98, 304, 204), 195},
    };
    for (const Case& c : cases) {
        const QRect ink = InkOf(*c.part);
        EXPECT_FALSE(ink.isEmpty()) << c.part->Name.toStdString();
        EXPECT_TRUE(c.within.contains(ink)) << c.part->Name.toStdString() << " " << ink.x() << "," << ink.y() << " "
                                            << ink.width() << "x" << ink.height();
        EXPECT_GE(ink.height(), c.minHeight) << c.part->Name.toStdString();
    }
}

}  // namespace
}  // namespace jq
