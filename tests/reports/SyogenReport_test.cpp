// The invoice cover set of a month, read back from the page store: three
// copies in order, what each copy shows, the blank form, the carry-over
// column and the account-item table.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ByteStream.h"
#include "DateTime.h"
#include "DocumentReports.h"
#include "Dqrsetting.h"
#include "Fields.h"
#include "ReportTestSupport.h"
#include "RtfWriter.h"
#include "SyogenREP.h"
#include "UserSettings.h"

namespace jq {
namespace {

using test::Job;
using test::TextOn;

// A job billed in months 1 to 3 (an item of 100 at 1,000, 10 a month), with
// every cover text filled and an account table in month 2.
struct CoverJob : Job {
    // The order counts: quantities, start month and bill mode come before the first Recompute,
    // then tax and retention are worked out for month 2, and the second Recompute takes them in.
    // The figures to expect are 100 x 1,000 = 100,000 for the contract and 10 x 1,000 = 10,000 for
    // each of months 1 to 3.
    CoverJob()
    {
        TNodeBase* item = AddItem(Table(0), "掘削", 100, 1000);
        for (int m = 1; m <= 3; ++m)
            item->SetMonthQuantity(m, 10);
        // Month 1 is April 2024, so month 2, which most tests print, reads 2024年5月分.
        doc.StartMonth = TYearMonth(2024, 4, 1);
        doc.SetMode(DocumentMode::Bill);
        doc.Recompute();
        doc.ComputeMonthTax(2);
        doc.ComputeRetention(2, 10);
        doc.Recompute();
        doc.WorkSite = "湾岸第二";
        doc.ConstructionName = "倉庫新築工事";
        doc.TradeCode = "T-1234";
        doc.OrderNumber = "A-5678";
        doc.RegistrationNumber = "T1234567890123";
        doc.ContractDate = ToDateTime(std::chrono::year{2024} / 5 / 1);
        doc.ConstructionCode = "K-99";
        // Bill numbers and account tables are indexed by month, with 0 for the carry-over, so
        // these texts show up only on a cover of month 2.
        doc.BillNumberTexts[2] = "No.0002";
        TKanjyoNode& table = doc.Kanjyos[2];
        table.WorkTypeCode[0] = "11";
        table.AccountCode[0] = "5100";
        table.AccountName[0] = "外注費";
        table.BearerCode[0] = "01";
        table.BearerName[0] = "本社";
        table.Description[0] = "5月分";
        // Two of the six rows get an amount, one of them negative: the total is 1,234,567 - 500 =
        // 1,234,067, and the other rows print no amount.
        table.Amount[0] = 1234567;
        table.Amount[1] = -500;
    }
};

// Gives BillAddress three lines of rich text. The tests use it where an address could do harm: on
// the blank form, which must leave it out, and on a page filled as full as it gets.
std::string CompanyRtf()
{
    const RichCharFormat gothic{"ＭＳ Ｐゴシック", 128, 22};
    RichText text;
    for (const char* line : {"東京都港区１－２－３", "株式会社　湾岸建設", "代表取締役　湾岸太郎"}) {
        RichParagraph paragraph;
        paragraph.runs = {{line, gothic}};
        paragraph.mark = gothic;
        text.paragraphs.push_back(paragraph);
    }
    return WriteRtf(text);
}

// The report must outlive the returned store, which is reached through it. Months count from 0,
// the carry-over column.
const TQRPrinter& Prepare(TSyogenReport& report, const TJQData& job, int month, bool blank = false)
{
    report.SetPrintData(job, month, blank);
    report.Prepare();
    return *report.QRPrinter();
}

// The names of the fields that printed a text on the page (the form's own
// items and the copy caption aside).
std::vector<QString> FilledFields(const TQRPage& page)
{
    // The names stay in page order and are not made unique, so comparing the whole list also
    // catches a field that printed twice or one that should be empty.
    std::vector<QString> names;
    for (const PageItem& item : page.items)
        if (item.name != "Form" && item.name != "LbMemo" &&
            (item.kind == PageItem::Text || item.kind == PageItem::RichText))
            names.push_back(item.name);
    return names;
}

// All of the form's own items share the name "Form", so TextOn would see just one of them; the
// caption has to be searched for by its full text.
bool FormShows(const TQRPage& page, const char* caption)
{
    for (const PageItem* item : page.FindAll("Form"))
        if (item->text == QString::fromUtf8(caption))
            return true;
    return false;
}

// Page 1 is the claimant's copy and lacks the bill number, the construction code and the account
// table, both its texts and its printed frame. Pages 2 and 3 have them. What all copies share is
// checked on each page, so a field dropped from one copy is noticed.
TEST(InvoiceCoverReport, ThreeCopiesInOrderTheClaimantsWithoutTheOfficesBoxes)
{
    CoverJob job;
    TSyogenReport report;
    const TQRPrinter& store = Prepare(report, job.doc, 2);
    ASSERT_EQ(store.PageCount(), 3);
    EXPECT_EQ(store.Title, "請求書表紙");
    EXPECT_TRUE(store.Landscape());
    const char* captions[] = {"業　者　控", "作 業 所 控", "正"};
    for (int page = 1; page <= 3; ++page) {
        const bool office = page > 1;
        EXPECT_EQ(TextOn(store, page, "LbMemo"), captions[page - 1]);
        EXPECT_EQ(FormShows(store.Page(page), "借方勘定科目"), office) << "the account table's form, page " << page;
        EXPECT_EQ(TextOn(store, page, "LbSeikyuNo"), office ? "No.0002" : "") << page;
        EXPECT_EQ(TextOn(store, page, "LbKojiCode"), office ? "K-99" : "") << page;
        EXPECT_EQ(TextOn(store, page, "G31"), office ? "外注費" : "") << page;
        EXPECT_EQ(TextOn(store, page, "G71"), office ? "1,234,567" : "") << page;
        // Every copy carries the claimant's texts and the money block.
        EXPECT_EQ(TextOn(store, page, "LbSagyosyo"), "湾岸第二");
        EXPECT_EQ(TextOn(store, page, "LbKojiName"), "倉庫新築工事");
        EXPECT_EQ(TextOn(store, page, "LbTorihikiCode"), "T-1234");
        EXPECT_EQ(TextOn(store, page, "LbTyumonNo"), "A-5678");
        EXPECT_EQ(TextOn(store, page, "LbTorokuNo"), "T1234567890123");
        EXPECT_EQ(TextOn(store, page, "LbKeiyakuDate"), "2024年5月1日");
        EXPECT_EQ(TextOn(store, page, "LbYear"), "第2回 2024年5月分");
        // The expected text comes from the document and not from a literal, so the test follows
        // whatever tax and retention the document works out.
        EXPECT_EQ(TextOn(store, page, "LbSeikyu"), QString::fromStdString(job.doc.GetBillWithTaxText(2)));
        // DK21 is this month's figure and DK11 the previous month's; both are 10 x 1,000, as
        // months 1 and 2 bill the same quantity.
        EXPECT_EQ(TextOn(store, page, "DK21"), "10,000");
        EXPECT_EQ(TextOn(store, page, "DK11"), "10,000");
        EXPECT_EQ(TextOn(store, page, "HR02"), QString::fromStdString(job.doc.GetWithheldText(2)));
        EXPECT_EQ(TextOn(store, page, "GL02"), "100,000");
    }
    // A print after the set-up gives the same pages again.
    const TQRPrinter first = store;
    // first was copied by value above, so it still holds the pages of the first run here.
    report.Prepare();
    EXPECT_TRUE(*report.QRPrinter() == first);
}

// Month 0 has a wording of its own in place of a year and month, and its previous-month fields
// stay empty. The blank form keeps the captions and prints LbYear with gaps to fill in by hand,
// whatever the job holds.
TEST(InvoiceCoverReport, CarryOverColumnBlankFormAndBlankDate)
{
    {
        CoverJob job;
        job.doc.BillNumberTexts[0] = "繰越";
        TSyogenReport report;
        const TQRPrinter& store = Prepare(report, job.doc, 0);
        ASSERT_EQ(store.PageCount(), 3);
        EXPECT_EQ(TextOn(store, 2, "LbYear"), "第0回 繰り越し分");
        for (const char* previous : {"DK11", "DK12", "HR01", "SK11", "SK12"})
            EXPECT_EQ(TextOn(store, 2, previous), "") << previous << ": month 0 has no previous month";
        EXPECT_EQ(TextOn(store, 2, "LbSeikyuNo"), "繰越");
    }
    {
        CoverJob job;
        // CoverJob leaves the address unset, so it is filled here to show that the blank form
        // holds it back as well.
        job.doc.BillAddress = CompanyRtf();
        TSyogenReport report;
        const TQRPrinter& store = Prepare(report, job.doc, 2, true);
        ASSERT_EQ(store.PageCount(), 3);
        for (int page = 1; page <= 3; ++page) {
            EXPECT_EQ(FilledFields(store.Page(page)), std::vector<QString>{"LbYear"})
                << "the blank form, page " << page;
            EXPECT_EQ(TextOn(store, page, "LbYear"), "第　回　　　年　　月分");
            EXPECT_FALSE(TextOn(store, page, "LbMemo").isEmpty());
            EXPECT_TRUE(FormShows(store.Page(page), "今回請求額"));
        }
    }
    // The dates are day counts in which 0 means that none was entered. A count too large for the
    // calendar must give an empty text too.
    struct DateCase {
        double date;
        const char* text;
    } dates[] = {
        {0, ""},  // blank: never 1899年12月30日
        {ToDateTime(std::chrono::year{2025} / 12 / 31), "2025年12月31日"},
        {1e12, ""},  // no date a calendar holds
    };
    for (const DateCase& c : dates)
        EXPECT_EQ(TSyogenReport::ContractDateText(c.date), c.text) << c.date;
}

// A zero amount prints nothing, and neither does a total of zero. In the third case 1500.5 prints
// rounded as 1,501, but the sum is taken from the unrounded values: 1500.5 - 1500.5 is exactly 0,
// so the total stays empty.
TEST(InvoiceCoverReport, AccountAmountsAndAMissingTable)
{
    struct Case {
        std::array<double, 6> amounts;
        const char* first;
        const char* total;
    } cases[] = {
        {{1234567, -500, 0, 0, 0, 0}, "1,234,567", "1,234,067"},
        {{0, 0, 0, 0, 0, 0}, "", ""},                  // no amounts, no total
        {{1500.5, -1500.5, 0, 0, 0, 0}, "1,501", ""},  // a total of exactly 0 stays empty
    };
    for (const Case& c : cases) {
        CoverJob job;
        // Just the amounts are replaced; the texts CoverJob put in row 0 stay, which the G61 check
        // relies on.
        job.doc.Kanjyos[2].Amount = c.amounts;
        TSyogenReport report;
        const TQRPrinter& store = Prepare(report, job.doc, 2);
        EXPECT_EQ(TextOn(store, 3, "G71"), c.first);
        EXPECT_EQ(TextOn(store, 3, "G77"), c.total);
        EXPECT_EQ(TextOn(store, 3, "G61"), "5月分") << "texts print with or without an amount";
        EXPECT_EQ(TextOn(store, 3, "G73"), "");
    }

    // A file holding no account-item records still prints all three copies.
    CoverJob job;
    // The stream holds a record count of 0 and nothing more. Writing leaves the position at the
    // end, so it is set back to the start before Read.
    ByteStream stream;
    ASSERT_TRUE(WriteIntField(stream, 0));
    stream.Seek(0);
    ASSERT_TRUE(job.doc.Kanjyos.Read(stream));
    // CoverJob had filled month 2, so this makes sure that Read dropped the old tables and that
    // the report finds none for its month.
    ASSERT_EQ(job.doc.Kanjyos.size(), 0u);
    TSyogenReport report;
    const TQRPrinter& store = Prepare(report, job.doc, 2);
    ASSERT_EQ(store.PageCount(), 3);
    EXPECT_EQ(TextOn(store, 3, "LbMemo"), "正");
    EXPECT_EQ(TextOn(store, 3, "G77"), "");
    EXPECT_TRUE(FormShows(store.Page(3), "借方勘定科目"));
}

// Every account row gets six-digit codes and 99,999,999, which makes the total 599,999,994, so the
// fields are about as wide as they get. No field may then touch the ink of a printed caption.
TEST(InvoiceCoverReport, FieldsStayInsideTheirBoxesClearOfTheFormsCaptions)
{
    CoverJob job;
    job.doc.BillAddress = CompanyRtf();
    TKanjyoNode& table = job.doc.Kanjyos[2];
    for (int r = 0; r < 6; ++r) {
        table.WorkTypeCode[r] = "123456";
        table.AccountCode[r] = "123456";
        table.BearerCode[r] = "123456";
        table.Amount[r] = 99999999;
    }
    auto request = PrintRequest{PrintForm::InvoiceCover, 2};
    auto built = ReportFor(job.doc, request, UserSettings());
    ASSERT_TRUE(built);
    built->Prepare();
    const TQRPrinter& store = *built->QRPrinter();
    ASSERT_EQ(store.PageCount(), 3);
    // Page 2 is an office copy, so the account table is on it; the claimant's page would leave
    // those boxes unchecked.
    const TQRPage& page = store.Page(2);
    // The pointers lead into the page's items and hold as long as built is alive and not prepared
    // again.
    std::vector<const PageItem*> captions, fields;
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Text)
            continue;
        (item.name == "Form" ? captions : fields).push_back(&item);
    }
    // Guards against passing for nothing: with few or no fields the loops below would have little
    // to compare.
    ASSERT_GT(fields.size(), 30u);
    for (const PageItem* field : fields) {
        for (const PageItem* caption : captions) {
            // The measured width of the caption's text within its box.
            const double width = TextWidthMm(caption->font, caption->text);
            // A caption's box is often wider than its text, and a field may well stand in the
            // empty part. The box is cut down to the text: a 10 mm text centred in a 20 mm box
            // leaves 5 to 15 mm, any other caption is measured from its left edge.
            QRectF inked = caption->rect;
            if (caption->align & Qt::AlignHCenter)
                inked =
                    QRectF(caption->rect.center().x() - width / 2, caption->rect.top(), width, caption->rect.height());
            else
                inked.setWidth(width);
            // Rectangles that merely share an edge do not intersect for QRectF, so a field may sit
            // right against a caption.
            EXPECT_FALSE(field->rect.intersects(inked))
                << field->name.toStdString() << " \"" << field->text.toStdString() << "\" over the form's \""
                << caption->text.toStdString() << "\"";
        }
    }
}

// Checks the covers after rendering as well: the billed amount is held by its right edge, as its
// width changes with the figure, and the bill number by its left.
TEST(InvoiceCoverReport, InAPdfTheFiguresStandWhereTheFormPlacesThem)
{
    CoverJob job;
    auto report = ReportFor(job.doc, {PrintForm::InvoiceCover, 2}, UserSettings());
    ASSERT_TRUE(report);
    report->Prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cover.pdf");
    QString error;
    ASSERT_TRUE(RenderToPdf(*report->QRPrinter(), pdf, &error)) << error.toStdString();
    ASSERT_EQ(test::PdfPageCount(pdf), 3);
    const auto words = test::PdfWords(pdf);
    const QString billed = QString::fromStdString(job.doc.GetBillWithTaxText(2));
    for (int page = 1; page <= 3; ++page) {
        const test::PdfWord* amount = test::FindWord(words, page, billed);
        ASSERT_TRUE(amount) << page;
        EXPECT_NEAR(amount->xMax, 91.2, 1.0) << "the billed amount keeps its right edge, page " << page;
        const test::PdfWord* number = test::FindWord(words, page, "No.0002");
        // The claimant's copy on page 1 must not have the number in the file either, so a missing
        // word is the right result there and its position is checked on pages 2 and 3 only.
        EXPECT_EQ(number != nullptr, page > 1) << page;
        if (number)
            EXPECT_NEAR(number->xMin, 249.1, 1.0);
    }
}

}  // namespace
}  // namespace jq
