// Every breakdown form printed with the widest figures the number formats
// allow: no text's drawn box crosses a rule or another text, whatever its
// width, and every figure reads back whole from the lines it prints in.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <functional>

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

}  // namespace
}  // namespace jq
