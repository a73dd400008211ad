// Every breakdown form printed with the widest figures the number formats
// allow: no text's drawn box crosses a rule or another text, whatever its
// width, and every figure reads back whole from the lines it prints in.
// Both covers with amounts of up to fourteen digits: every figure on its
// line inside its box, as large as the box holds it.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "DocumentReports.h"
#include "Dqrsetting.h"
#include "ReportTestSupport.h"
#include "TKeihiNode.h"
#include "TQuickRep.h"
#include "YearMonth.h"

namespace jq {
namespace {

using test::Job;

// The widest formats the settings offer: with group separators, and
// without them.
constexpr const char* kGrouped = "#,##0.000";
constexpr const char* kPlain = "0.000";

// Figures as wide as the sheets show them in full: amounts of eight digits
// before the point, quantities of seven, negative ones among them, in one
// format for all; an expense row on a base of eight digits; and amounts of
// sixteen digits, which the sheets show as their overflow mark and the
// forms print whole.
struct WidestJob : Job {
    test::FormatGuard widest;

    explicit WidestJob(const char* format = kGrouped) : widest(format, format, format)
    {
        TNodeBase& table = Table(0);
        TNodeBase* rebar = Item(table, "鉄筋加工組立", 9999999.9, 9.9, 9999999.9);
        rebar->SetCode("0201");
        rebar->SetSpec("SD295A D13");
        rebar->SetMonthQuantity(0, 4999999.9);
        rebar->SetMonthQuantity(1, 5000000);
        TNodeBase* expense = test::AddRow(table, kKeihiNode, "諸経費");
        expense->SetPrevQuantity(99.9);
        expense->SetQuantity(99.9);
        Item(table, "鉄骨", -1, 99999999, -1)->SetMonthQuantity(1, -0.5);
        Item(table, "撤去", -9989999.9, 9.9, 0.1);
        TNodeBase* huge = Item(table, "鉄骨建方", 9999999.9, 99999999.9, 9999999.9);
        huge->SetMonthQuantity(0, 4322560.3);
        huge->SetMonthQuantity(1, -9999999.9);
        // A full page of wide figures, down to the last row, whose band
        // lies lowest under the ruling.
        TNodeBase& other = Table(1);
        for (int i = 0; i < 8; ++i) {
            Item(other, "残土処分", 9999999.9, 9.9, 9999999.9);
            Item(other, "残土処分", -9999999.9, 9.9, -9999999.9);
        }
        // The row of the fault as reported: 5.0 % of 1,884,000.
        Item(other, "運搬", 1, 1884000, 1);
        TNodeBase* small = test::AddRow(other, kKeihiNode, "経費");
        small->SetPrevQuantity(5);
        small->SetQuantity(5);
        doc.Recompute();
    }

    TNodeBase* Item(TNodeBase& table, const char* name, double quantity, double price, double prevQuantity)
    {
        TNodeBase* row = AddItem(table, name, prevQuantity, price);
        row->SetUnit("ｍ3");
        row->KeepPrevious();
        row->SetQuantity(quantity);
        return row;
    }
};

// Every form with figures, printed from the widest job in a format; check
// sees each page, named by its form and number.
void CheckEveryForm(const char* format, const std::function<void(const std::string&, const TQRPage&)>& check)
{
    struct Form {
        const char* name;
        PrintRequest request;
        int style = 1;
        int changeNumber = 0;
    } forms[] = {
        {"estimate", {PrintForm::Estimate, 0}},
        {"general estimate", {PrintForm::Estimate, 0}, 0},
        {"change contract", {PrintForm::Estimate, 0}, 1, 2},
        {"bill of month 0", {PrintForm::Bill, 0}},
        {"bill of month 1", {PrintForm::Bill, 1}},
        {"bill of month 2", {PrintForm::Bill, 2}},
        {"monthly quantities", {PrintForm::Monthly, 0, sheets::monthly::ValueKind::CumulativeQuantity}},
        {"monthly amounts", {PrintForm::Monthly, 0, sheets::monthly::ValueKind::CumulativeAmount}},
        {"monthly remaining amounts", {PrintForm::Monthly, 0, sheets::monthly::ValueKind::RemainingAmount}},
        {"monthly remaining quantities", {PrintForm::Monthly, 0, sheets::monthly::ValueKind::RemainingQuantity}},
        {"monthly per cent", {PrintForm::Monthly, 0, sheets::monthly::ValueKind::ProgressPercent}},
    };
    for (const Form& form : forms) {
        WidestJob job(format);
        job.doc.SetChangeNumber(form.changeNumber);
        UserSettings settings;
        settings.mitsumoriStyle = form.style;
        auto report = ReportFor(job.doc, form.request, settings);
        ASSERT_TRUE(report) << form.name;
        report->Prepare();
        const TQRPrinter& store = *report->QRPrinter();
        // JQ_REPORT_PDF_DIR keeps the forms as PDF files for a look at them.
        if (const QString kept = qEnvironmentVariable("JQ_REPORT_PDF_DIR"); !kept.isEmpty())
            RenderToPdf(store, QStringLiteral("%1/widest %2 %3.pdf").arg(kept, form.name, format));
        for (int p = 1; p <= store.PageCount(); ++p)
            check(std::string(form.name) + " in " + format + ", page " + std::to_string(p), store.Page(p));
    }
}

bool Vertical(const QLineF& l)
{
    return std::abs(l.x1() - l.x2()) < 1e-9;
}

// A line of text is a little taller than its glyphs (a tenth of its size
// more): a rule a hair inside its box touches no glyph.
constexpr double kHair = 0.25;

// Whether the open span (a1, a2) holds v, a hair off its ends.
bool Within(double v, double a1, double a2)
{
    return v > std::min(a1, a2) + kHair && v < std::max(a1, a2) - kHair;
}

bool Overlap(double a1, double a2, double b1, double b2)
{
    return std::min(a2, b2) - std::max(a1, b1) > kHair;
}

// What on a page a drawn text crosses: rules, the frame's edges and the
// other texts, each named.
QStringList Crossings(const TQRPage& page)
{
    std::vector<QLineF> rules;
    std::vector<std::pair<const PageItem*, QRectF>> texts;
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Line)
            rules.push_back(item.line);
        else if (item.kind == PageItem::Rect && item.penWidth >= 0) {
            const QRectF& r = item.rect;
            rules.insert(rules.end(), {QLineF(r.topLeft(), r.topRight()), QLineF(r.bottomLeft(), r.bottomRight()),
                                       QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topRight(), r.bottomRight())});
        } else if (item.kind == PageItem::Text && !item.text.isEmpty())
            texts.emplace_back(&item, DrawnTextBox(item));
    }
    QStringList found;
    auto describe = [](const PageItem& item, const QRectF& box) {
        return QStringLiteral("%1 \"%2\" [%3..%4 x %5..%6]")
            .arg(item.name, item.text)
            .arg(box.left(), 0, 'f', 1)
            .arg(box.right(), 0, 'f', 1)
            .arg(box.top(), 0, 'f', 1)
            .arg(box.bottom(), 0, 'f', 1);
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& [item, box] = texts[i];
        for (const QLineF& l : rules) {
            const bool crosses =
                Vertical(l)
                    ? Within(l.x1(), box.left(), box.right()) && Overlap(box.top(), box.bottom(), l.y1(), l.y2())
                    : Within(l.y1(), box.top(), box.bottom()) && Overlap(box.left(), box.right(), l.x1(), l.x2());
            if (crosses)
                found << describe(*item, box) + QStringLiteral(" crosses the rule %1,%2-%3,%4")
                                                    .arg(l.x1())
                                                    .arg(l.y1())
                                                    .arg(l.x2())
                                                    .arg(l.y2());
        }
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF& other = texts[j].second;
            // The page number is written on the blank of the "No." label.
            if (item->name == "LbNo" || texts[j].first->name == "LbNo")
                continue;
            if (Overlap(box.left(), box.right(), other.left(), other.right()) &&
                Overlap(box.top(), box.bottom(), other.top(), other.bottom()))
                found << describe(*item, box) + " overlaps " + describe(*texts[j].first, other);
        }
    }
    return found;
}

TEST(FormLayout, TheWidestFiguresStayInsideTheirColumnsOnEveryForm)
{
    for (const char* format : {kGrouped, kPlain})
        CheckEveryForm(format, [](const std::string& where, const TQRPage& page) {
            EXPECT_EQ(Crossings(page).join("\n").toStdString(), "") << where;
        });
}

// The figures a page prints in lines that do not join to the figure, or
// broken other than after a group separator; wrapped counts the figures
// printed on more than one line.
QStringList BrokenFigures(const TQRPage& page, int& wrapped)
{
    static const QRegularExpression figure(QStringLiteral(R"(^-?\d[\d,]*(\.\d+)?%?$)"));
    QStringList found;
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Text || !figure.match(item.text).hasMatch())
            continue;
        const QStringList lines = DrawnLines(item);
        bool whole = lines.join(QString()) == item.text;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            whole = whole && lines[i].endsWith(u',');
        if (!whole)
            found << QStringLiteral("%1 \"%2\" printed as \"%3\"").arg(item.name, item.text, lines.join(" | "));
        wrapped += lines.size() > 1;
    }
    return found;
}

TEST(FormLayout, EveryFigureReadsBackWholeFromItsPrintedLines)
{
    for (const char* format : {kGrouped, kPlain}) {
        int wrapped = 0;
        CheckEveryForm(format, [&](const std::string& where, const TQRPage& page) {
            EXPECT_EQ(BrokenFigures(page, wrapped).join("\n").toStdString(), "") << where;
        });
        // Grouped, the widest figures break after a separator; plain, they
        // shrink onto one line.
        EXPECT_EQ(wrapped > 0, format == kGrouped) << format;
    }
}

TEST(FormLayout, TheBillsMonthCaptionKeepsClearOfItsNumberLabel)
{
    // The widest month caption, 令和 10年12月, on every page of the bill.
    WidestJob job;
    job.doc.SetStartMonth(TYearMonth(2028, 12));
    auto report = ReportFor(job.doc, {PrintForm::Bill, 1}, UserSettings());
    report->Prepare();
    const TQRPrinter& store = *report->QRPrinter();
    ASSERT_GT(store.PageCount(), 1);
    for (int p = 1; p <= store.PageCount(); ++p) {
        const PageItem* month = store.Page(p).Find("YearLabel");
        const PageItem* no = store.Page(p).Find("LbNo");
        ASSERT_TRUE(month && no) << "page " << p;
        EXPECT_EQ(month->text, QStringLiteral("令和 10年12月"));
        const double gap = DrawnTextBox(*no).left() - DrawnTextBox(*month).right();
        EXPECT_GE(gap, 0.5) << "page " << p;
    }
}

TEST(FormLayout, TheEstimatesRulesReachTheBottomOfItsFrameOnEveryPage)
{
    WidestJob job;
    auto report = ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
    report->Prepare();
    const TQRPrinter& store = *report->QRPrinter();
    ASSERT_GT(store.PageCount(), 1);
    for (int p = 1; p <= store.PageCount(); ++p) {
        const PageItem* frame = store.Page(p).Find("Frame");
        ASSERT_TRUE(frame) << "page " << p;
        const double bottom = frame->rect.bottom();
        int down = 0;
        for (const PageItem* rule : store.Page(p).Lines()) {
            const QLineF& l = rule->line;
            const double end = std::max(l.y1(), l.y2());
            // A column rule runs down to the frame, not short of it.
            if (Vertical(l) && end > bottom - 1) {
                ++down;
                EXPECT_NEAR(end, bottom, 0.01) << "page " << p << ", the rule at x " << l.x1();
            }
        }
        EXPECT_EQ(down, 12) << "page " << p << ": the column rules";
    }
}

// A figure too wide for its column: one line a little smaller; without
// group separators one line as small as it must be; else lines broken
// after its separators, as large as the row holds them.
TEST(FormLayout, AFigureTooWideForItsColumnShrinksOrWrapsAfterItsSeparators)
{
    test::EnsureApp();
    TQuickRep report("表");
    TQRDrawText figure("Figure");
    figure.SetBounds(100, 2.1, 15, 4.2);
    figure.Font = FormFont(10);
    figure.Alignment = Qt::AlignRight;
    figure.AutoSize = true;
    figure.RowTop = 0.2;
    figure.RowHeight = 7.5;
    const struct {
        const char* text;
        double minPt, maxPt;  // the size it prints at
        bool wraps;
    } cases[] = {
        {"12,345", 10, 10, false},
        {"1,884,000", 8, 9.5, false},
        {"-99,999,999.000", 6, 10, true},
        {"9999999.000", 1, 8, false},
        {"43,225,603,402,533.984", 6, 10, true},
        {"-1,000,000,000,000,000,000,000,000,000,000,000.000", 1, 5.5, true},
    };
    for (const auto& c : cases) {
        figure.Caption = QString::fromUtf8(c.text);
        TQRPage page;
        figure.Print(report, page, 0, 50);
        ASSERT_EQ(page.items.size(), 1u);
        const PageItem& item = page.items[0];
        EXPECT_GE(item.font.pointSizeF(), c.minPt) << c.text;
        EXPECT_LE(item.font.pointSizeF(), c.maxPt) << c.text;
        const QStringList lines = DrawnLines(item);
        EXPECT_EQ(lines.join(QString()), item.text) << c.text;
        EXPECT_EQ(lines.size() > 1, c.wraps) << c.text;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(lines[i].endsWith(u',')) << c.text << ": " << lines.join(" | ").toStdString();
        const QRectF drawn = DrawnTextBox(item);
        EXPECT_GE(drawn.left(), 100 - kHair) << c.text << ": within the column";
        EXPECT_LE(drawn.right(), 115 + kHair) << c.text;
        EXPECT_GE(drawn.top(), 50.2 - kHair) << c.text << ": within the row";
        EXPECT_LE(drawn.bottom(), 57.7 + kHair) << c.text;
        const double oneLineMm = item.font.pointSizeF() / 72 * 25.4 * 1.2;
        EXPECT_EQ(drawn.height() > oneLineMm, c.wraps) << c.text << ": more than one line";
    }
}

// ---- the covers ----

// A job of one item whose contract is a figure of digits (its estimate a
// little more), billed in months 1 to 3 with 10 % tax and 10 % retention,
// each month's account items as wide as its figures, negative ones among
// them.
struct WideCoverJob : Job {
    explicit WideCoverJob(int digits)
    {
        const double contract = std::stod(std::string("98765432109876").substr(0, static_cast<size_t>(digits)));
        item = AddItem(Table(0), "躯体工事", 1, contract);
        item->SetPrevQuantity(1);
        item->SetPrevUnitPrice(contract + std::pow(10.0, digits - 2));
        doc.SetTaxRate(10);
        doc.StartMonth = TYearMonth(2024, 4, 1);
        doc.SetMode(DocumentMode::Bill);
        const double shares[] = {0, 0.4, 0.35, 0.25};
        for (int m = 1; m <= 3; ++m)
            item->SetMonthQuantity(m, shares[m]);
        doc.Recompute();
        for (int m = 1; m <= 3; ++m) {
            doc.ComputeMonthTax(m);
            doc.ComputeRetention(m, 10);
            TKanjyoNode& table = doc.Kanjyos[static_cast<size_t>(m)];
            for (int r = 0; r < TKanjyoNode::kRows; ++r) {
                table.Description[static_cast<size_t>(r)] = "出来高";
                table.Amount[static_cast<size_t>(r)] = (r % 2 ? -1 : 1) * contract * shares[m];
            }
            table.Amount[0] = contract;
        }
        doc.Recompute();
        doc.WorkSite = "湾岸第二";
        doc.ConstructionName = "倉庫新築工事";
        doc.BillNumberTexts[2] = "No.0002";
    }
    // A change contract that takes most of the job away: its differences
    // are negative figures as wide as the contract.
    void CutDown()
    {
        doc.SetChangeNumber(1);
        item->SetQuantity(0.05);
        doc.Recompute();
    }

    TNodeBase* item = nullptr;
};

// Where a figure of a cover may print: its box (paper millimetres, from the
// rule or caption on its left to the right edge it keeps) and its size.
struct FigureBox {
    const char* name;
    double left, right, points;
};

// The invoice cover's money block in its three columns, the month's bill
// beside its caption and the account items' amounts.
std::vector<FigureBox> InvoiceCoverFigures()
{
    std::vector<FigureBox> boxes = {{"LbSeikyu", 40.0, 91.2, 18}, {"GL01", 203.1, 232.2, 10}};
    for (const char* amount : {"GL02", "DK11", "DK21", "DK31", "HR01", "HR02", "HR03", "SK11", "SK21", "SK31"})
        boxes.push_back({amount, 233.2, 255.2, 10});
    for (const char* tax : {"GL03", "DK12", "DK22", "DK32", "SK12", "SK22", "SK32"})
        boxes.push_back({tax, 256.2, 278.2, 10});
    for (const char* item : {"G71", "G72", "G73", "G74", "G75", "G76"})
        boxes.push_back({item, 172.0, 207.3, 11});
    boxes.push_back({"G77", 172.0, 207.6, 11});
    return boxes;
}

// The estimate cover's amounts, right of the captions 見積金額, 消費税 and
// 合計 (and 改定金額 …) of the form and left of its 円.
std::vector<FigureBox> EstimateCoverFigures()
{
    std::vector<FigureBox> boxes;
    for (const char* estimate : {"LbMoneyNoTax2", "LbTax2", "LbMoney2"})
        boxes.push_back({estimate, 43.9, 87.2, 14});
    for (const char* revised : {"LbMoneyNoTax", "LbTax", "LbMoney"})
        boxes.push_back({revised, 220.5, 265.5, 14});
    return boxes;
}

// The baseline of a printed one-line text, in millimetres.
double Baseline(const PageItem& item)
{
    QImage reference(1, 1, QImage::Format_Mono);
    reference.setDotsPerMeterX(static_cast<int>(std::lround(1200 / 0.0254)));
    reference.setDotsPerMeterY(static_cast<int>(std::lround(1200 / 0.0254)));
    return item.rect.top() + QFontMetricsF(item.font, &reference).ascent() / 1200 * 25.4;
}

// Every page of both covers: the invoice cover's three copies of every
// month 0 to 3, the estimate cover of the first contract and of a change
// contract. check is told where (the cover, its page and the digits), the
// place (the cover and its page alone), the page and its figures' boxes.
void CheckEveryCover(int digits, const std::function<void(const std::string& where, const std::string& place,
                                                          const TQRPage&, const std::vector<FigureBox>&)>& check)
{
    struct Cover {
        std::string name;
        PrintRequest request;
        bool change = false;
    };
    std::vector<Cover> covers;
    for (int m = 0; m <= 3; ++m)
        covers.push_back({"invoice cover of month " + std::to_string(m), {PrintForm::InvoiceCover, m}});
    covers.push_back({"estimate cover", {PrintForm::EstimateCover, 0}});
    covers.push_back({"estimate cover of a change", {PrintForm::EstimateCover, 0}, true});
    for (const Cover& cover : covers) {
        WideCoverJob job(digits);
        if (cover.change)
            job.CutDown();
        auto report = ReportFor(job.doc, cover.request, UserSettings());
        ASSERT_TRUE(report) << cover.name;
        report->Prepare();
        const TQRPrinter& store = *report->QRPrinter();
        const bool invoice = cover.request.form == PrintForm::InvoiceCover;
        ASSERT_EQ(store.PageCount(), invoice ? 3 : 1) << cover.name;
        const QString where = QStringLiteral("%1 at %2 digits").arg(QString::fromStdString(cover.name)).arg(digits);
        if (const QString kept = qEnvironmentVariable("JQ_REPORT_PDF_DIR"); !kept.isEmpty())
            RenderToPdf(store, QStringLiteral("%1/%2.pdf").arg(kept, where));
        for (int p = 1; p <= store.PageCount(); ++p)
            check(where.toStdString() + ", page " + std::to_string(p), cover.name + ", page " + std::to_string(p),
                  store.Page(p), invoice ? InvoiceCoverFigures() : EstimateCoverFigures());
    }
}

// Which figures of a page print outside their boxes, off their right
// edges, smaller than they must or on more than one line; shrunk counts
// those printed smaller than the form's size.
QStringList FiguresOutOfPlace(const TQRPage& page, const std::vector<FigureBox>& boxes, int& shrunk)
{
    QStringList found;
    for (const FigureBox& box : boxes) {
        const PageItem* item = page.Find(QString::fromUtf8(box.name));
        if (!item || item->text.isEmpty())
            continue;
        const QString what =
            QStringLiteral("%1 \"%2\" at %3 pt").arg(item->name, item->text).arg(item->font.pointSizeF());
        const QRectF drawn = DrawnTextBox(*item);
        if (drawn.left() < box.left - kHair || drawn.right() > box.right + kHair)
            found << what + QStringLiteral(" prints over %1..%2, outside its box %3..%4")
                                .arg(drawn.left(), 0, 'f', 1)
                                .arg(drawn.right(), 0, 'f', 1)
                                .arg(box.left)
                                .arg(box.right);
        if (std::abs(item->rect.right() - box.right) > 1e-6)
            found << what + QStringLiteral(" leaves its right edge %1 for %2").arg(box.right).arg(item->rect.right());
        // The form's size when the figure fits its box at it, else the
        // largest that fits.
        const double size = item->font.pointSizeF();
        QFont larger = item->font;
        larger.setPointSizeF(std::min(size + 0.5, box.points));
        if (size > box.points || (size < box.points && TextWidthMm(larger, item->text) <= box.right - box.left))
            found << what + QStringLiteral(": %1 pt would fit").arg(larger.pointSizeF());
        shrunk += size < box.points;
        if (item->text.contains(u'\n') || DrawnLines(*item).size() != 1)
            found << what + QStringLiteral(" is broken into lines");
    }
    return found;
}

TEST(FormLayout, CoverFiguresStayInTheirBoxesAndOffEveryOtherText)
{
    struct Case {
        int digits;
        bool shrinks;  // some figure prints smaller than the form's size
    } cases[] = {{6, false}, {10, true}, {12, true}, {14, true}};
    for (const Case& c : cases) {
        int shrunk = 0;
        CheckEveryCover(c.digits, [&](const std::string& where, const std::string&, const TQRPage& page,
                                      const std::vector<FigureBox>& boxes) {
            EXPECT_EQ(Crossings(page).join("\n").toStdString(), "") << where;
            EXPECT_EQ(FiguresOutOfPlace(page, boxes, shrunk).join("\n").toStdString(), "") << where;
        });
        EXPECT_EQ(shrunk > 0, c.shrinks) << c.digits << " digits";
    }
}

// A shrunk figure stays on the form's line: its baseline where the figure
// of an ordinary job prints its own.
TEST(FormLayout, AShrunkCoverFigureKeepsItsBaseline)
{
    std::map<std::string, double> ordinary;
    CheckEveryCover(6, [&](const std::string&, const std::string& place, const TQRPage& printed,
                           const std::vector<FigureBox>& boxes) {
        for (const FigureBox& box : boxes)
            if (const PageItem* item = printed.Find(QString::fromUtf8(box.name)); item && !item->text.isEmpty())
                ordinary[place + " " + box.name] = Baseline(*item);
    });
    ASSERT_GT(ordinary.size(), 60u);
    int compared = 0;
    CheckEveryCover(14, [&](const std::string& where, const std::string& place, const TQRPage& printed,
                            const std::vector<FigureBox>& boxes) {
        for (const FigureBox& box : boxes) {
            const PageItem* item = printed.Find(QString::fromUtf8(box.name));
            const auto found = ordinary.find(place + " " + box.name);
            if (!item || item->text.isEmpty() || found == ordinary.end())
                continue;
            EXPECT_NEAR(Baseline(*item), found->second, 0.05) << where << " " << box.name;
            compared += item->font.pointSizeF() < box.points;
        }
    });
    EXPECT_GT(compared, 20) << "shrunk figures compared";
}

}  // namespace
}  // namespace jq
