// The estimate covers: the contractor's form with the job's cover fields,
// and the free rich-text cover, read back from their page stores.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include "DateTime.h"
#include "Dqrsetting.h"
#include "DocumentReports.h"
#include "HyoshiREP.h"
#include "MyQrPreviewDialog.h"
#include "ReportTestSupport.h"
#include "RitchEditReport.h"

namespace jq {
namespace {

using test::TextOn;

// The order matters: the first three boxes and the last three each run net amount, tax, total, so
// index modulo 3 tells which of the three figures a box shows.
const char* const kAmountFields[] = {"LbMoneyNoTax2", "LbTax2", "LbMoney2", "LbMoneyNoTax", "LbTax", "LbMoney"};
// What a date box prints when no date is given. The start and completion dates use this shorter
// pattern, the estimate and permit dates the longer one below.
const QString kEmptyWorks = QStringLiteral("　　　年　　　月　　　日");
const QString kEmptyDate = QStringLiteral("　　　　　　年　　　月　　　日");

// Builds the number in which the document keeps its dates, so that tests can write plain year,
// month and day.
double Day(int y, unsigned m, unsigned d)
{
    return ToDateTime(std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}});
}

// A job with every cover field filled and different previous and current
// figures, so each amount box tells where its figure came from.
struct CoverJob : test::Job {
    // The current figure is 3 at 1000, which is 3000, and the previous one 2 at 1000, which is
    // 2000, so no box can show the wrong one unnoticed.
    CoverJob()
    {
        TNodeBase* row = AddItem(Table(0), "型枠", 3, 1000);
        row->SetPrevQuantity(2);
        row->SetPrevUnitPrice(1000);
        doc.TradeCode = "A-123";
        doc.ConstructionName = "青葉台集合住宅新築工事";
        doc.WorkSite = "青葉台作業所";
        doc.Telephone = "03-1234-5678";
        doc.PersonInCharge = "山田";
        doc.StartDate = Day(2026, 4, 1);
        doc.CompletionDate = Day(2027, 3, 31);
        doc.EstimateDate = Day(2026, 2, 14);
        doc.PermitBlank = false;
        doc.PermitIssuer = "知事";
        doc.PermitClass = "般－";
        doc.PermitClassNumber = "5";
        doc.PermitNumber = "12345";
        doc.PermitValidFrom = Day(2024, 6, 1);
        doc.PermitValidTo = Day(2029, 5, 31);
        doc.PermitTypes = "土 大 ";
        doc.RegistrationNumber = "1234567890123";
        doc.SocialInsurance = "あり";
        // Runs last, once quantities and prices are in place, because the amounts are worked out
        // from them.
        doc.Recompute();
    }
    // Lays out the cover from the document as it stands at the call, so a test changes the fields
    // first and then prints. The defaults are the full form: amounts on, both columns, not blank.
    const TQRPrinter& Print(bool noMoney = false, bool estimate = true, bool revised = true, bool blank = false)
    {
        report.SetPrintData(
            doc, {.figures = {.noMoney = noMoney, .printEstimate = estimate, .printRevision = revised}, .blankForm = blank});
        report.Prepare();
        return *report.QRPrinter();
    }
    // Held by the job so that the page store returned by Print stays valid as long as the job
    // does.
    THyoshiReport report;
};

TEST(EstimateCoverReport, OnePageOfTheFormWithTheJobsFields)
{
    CoverJob job;
    const TQRPrinter& store = job.Print();
    ASSERT_EQ(store.PageCount(), 1);
    EXPECT_EQ(store.Title, "見積書表紙");
    EXPECT_TRUE(store.Landscape());
    const PageItem* form = store.Page(1).Find("QRImage1");
    ASSERT_NE(form, nullptr);
    // The form picture starts at 15, 10 on the page. The positions of boxes checked in this file
    // are given from that corner, so 15 and 10 are added to them.
    EXPECT_EQ(form->rect, QRectF(15, 10, 271.2, 188.6));
    struct Case {
        const char* field;
        QString text;
    } cases[] = {
        {"LbCode", "A-123"},
        {"LbKouji", "青葉台集合住宅新築工事"},
        {"LbSagyosyo", "青葉台作業所"},
        {"LbTel", "03-1234-5678"},
        {"LbTanto", "山田"},
        {"LbTyakko", "2026年4月1日"},
        {"LbSyunko", "2027年3月31日"},
        {"LbMitsumoriDate", "2026　年　2　月　14　日"},
        {"LbKyokaNo", "知事許可 般－5 第12345号"},
        {"LbKyoyaStart", "2024　年　6　月　1　日から"},
        {"LbKyokaEnd", "2029　年　5　月　31　日まで"},
        {"LbKyokaSyurui", "土 大 "},
        {"LbTorokuNo", "1234567890123"},
        {"LbSyakaiHoken", "あり"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOn(store, 1, c.field), c.text) << c.field;
    // A right-aligned amount keeps its right edge on the form's.
    const PageItem* total = store.Page(1).Find("LbMoney");
    ASSERT_NE(total, nullptr);
    // The right edge is checked and not the left, which moves with the length of the amount: 15 +
    // 250.5 = 265.5.
    EXPECT_NEAR(total->rect.right(), 15 + 250.5, 1e-9);
    EXPECT_TRUE(total->font.bold());
}

// Each letter of the pattern stands for one box in the order of kAmountFields. In a first contract
// the two flags switch the previous and the current boxes on and off; in a change contract all six
// show the difference; no money empties them in either case.
TEST(EstimateCoverReport, AmountsByContractAndFlags)
{
    struct Case {
        const char* name;
        int change;
        bool noMoney, estimate, revised;
        // Which figure each of the six boxes shows: p previous, c current,
        // d difference, - nothing.
        const char* boxes;
    } cases[] = {
        {"first contract", 0, false, true, true, "pppccc"}, {"estimate only", 0, false, true, false, "ppp---"},
        {"revision only", 0, false, false, true, "---ccc"}, {"change contract", 2, false, true, true, "dddddd"},
        {"no money", 0, true, true, true, "------"},        {"no money, change", 2, true, true, true, "------"},
    };
    for (const Case& c : cases) {
        CoverJob job;
        // Set before the figures are read and the cover is printed, so that both see the same
        // contract.
        job.doc.SetChangeNumber(c.change);
        const TJQData& d = job.doc;
        // Rows are previous, current and difference, columns net amount, tax and total. The texts
        // come from the document, so the test checks which figure goes where and not how it is
        // written.
        const std::string figures[3][3] = {
            {d.GetPrevAmountText(), d.GetPrevContractTaxText(), d.GetPrevTotalWithTaxText()},
            {d.GetAmountText(), d.GetContractTaxText(), d.GetTotalWithTaxText()},
            {d.GetAmountDiffText(), d.GetContractTaxDiffText(), d.GetTotalWithTaxDiffText()},
        };
        // If the two were equal, a swapped box would go unnoticed.
        ASSERT_NE(figures[0][0], figures[1][0]) << "the fixture tells previous from current";
        const TQRPrinter& store = job.Print(c.noMoney, c.estimate, c.revised);
        for (int i = 0; i < 6; ++i) {
            const char kind = c.boxes[i];
            // For "pppccc" box 4 has the letter c, so it expects row 1, column 4 % 3 = 1: the
            // current tax.
            const QString expected = kind == '-' ? QString()
                                                 : QString::fromStdString(figures[kind == 'p'   ? 0
                                                                                  : kind == 'c' ? 1
                                                                                                : 2][i % 3]);
            EXPECT_EQ(TextOn(store, 1, kAmountFields[i]), expected) << c.name << " " << kAmountFields[i];
        }
    }
}

TEST(EstimateCoverReport, DatesNotGivenPrintTheirEmptyPatterns)
{
    CoverJob job;
    // A date of 0 means not given. Only one date of each pair is cleared, so the other one shows
    // that the dates are handled separately.
    job.doc.StartDate = 0;
    job.doc.EstimateDate = 0;
    job.doc.PermitValidFrom = 0;
    const TQRPrinter& store = job.Print();
    EXPECT_EQ(TextOn(store, 1, "LbTyakko"), kEmptyWorks);
    EXPECT_EQ(TextOn(store, 1, "LbSyunko"), "2027年3月31日");
    EXPECT_EQ(TextOn(store, 1, "LbMitsumoriDate"), kEmptyDate);
    // Never the calendar's day zero.
    EXPECT_EQ(TextOn(store, 1, "LbKyoyaStart"), kEmptyDate + "から");
    EXPECT_EQ(TextOn(store, 1, "LbKyokaEnd"), "2029　年　5　月　31　日まで");
}

TEST(EstimateCoverReport, BlankFormAndBlankPermit)
{
    // The blank form ignores the whole job, while a permit left blank empties only the permit's
    // boxes. Both have to give the same empty permit, which is checked first for the two together.
    struct Case {
        const char* name;
        bool blankForm, permitBlank;
    } cases[] = {{"blank form", true, false}, {"permit left blank", false, true}};
    for (const Case& c : cases) {
        // The job has every permit field filled, so an empty box can only come from the flag under
        // test.
        CoverJob job;
        job.doc.PermitBlank = c.permitBlank;
        const TQRPrinter& store = job.Print(false, true, true, c.blankForm);
        EXPECT_EQ(TextOn(store, 1, "LbKyokaNo"), "") << c.name;
        EXPECT_EQ(TextOn(store, 1, "LbKyokaSyurui"), "") << c.name;
        EXPECT_EQ(TextOn(store, 1, "LbKyoyaStart"), kEmptyDate + "から") << c.name;
        EXPECT_EQ(TextOn(store, 1, "LbKyokaEnd"), kEmptyDate + "まで") << c.name;
        // With only the permit blank the job's other fields still print, and the checks after this
        // do not apply.
        if (!c.blankForm) {
            EXPECT_EQ(TextOn(store, 1, "LbCode"), "A-123") << c.name;
            continue;
        }
        // The form, the new document's two memos, the patterns and "-".
        ASSERT_NE(store.Page(1).Find("QRImage1"), nullptr);
        for (const char* field : {"LbCode", "LbKouji", "LbSagyosyo", "LbTel", "LbTanto", "LbTorokuNo"})
            EXPECT_EQ(TextOn(store, 1, field), "") << field;
        for (const char* field : kAmountFields)
            EXPECT_EQ(TextOn(store, 1, field), "") << field;
        // Unlike a job without a start date, which prints the empty pattern, the blank form leaves
        // this box without any text.
        EXPECT_EQ(TextOn(store, 1, "LbTyakko"), "");
        EXPECT_EQ(TextOn(store, 1, "LbMitsumoriDate"), kEmptyDate);
        EXPECT_EQ(TextOn(store, 1, "LbSyakaiHoken"), "-");
        // The contents memo is the default one, since the job's own is not used; the address has
        // no default text.
        EXPECT_TRUE(TextOn(store, 1, "rtNaiyo").contains("別紙内訳書の通り。"));
        EXPECT_TRUE(TextOn(store, 1, "RtAddress").isEmpty());
    }
}

TEST(EstimateCoverReport, RichTextBoxesPrintTheJobsMemosInTheirBoxes)
{
    CoverJob job;
    // The bytes are in code page 932, as the header says, so the reader has to decode them in
    // pairs to get the three characters.
    job.doc.Address =
        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 Gothic;}}\\f0\\fs22 "
        "\\'93\\'8c\\'8b\\'9e\\'93\\'73\\par}";  // 東京都
    // Text that is not RTF is refused. It leaves only its own box empty, and the address beside it
    // still prints.
    job.doc.EstimateContents = "not rtf";
    const TQRPrinter& store = job.Print();
    const PageItem* address = store.Page(1).Find("RtAddress");
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->text.contains("東京都"));
    // The box is checked in page coordinates, 180.4 + 15 and 21.7 + 10, and keeps its full size of
    // 77 by 28.3 however short the text is.
    EXPECT_EQ(address->rect, QRectF(15 + 180.4, 10 + 21.7, 77.0, 28.3));
    EXPECT_TRUE(TextOn(store, 1, "rtNaiyo").isEmpty()) << "a refused memo prints nothing";
}

// The form prints the T before the box, so the number shows one T whether
// it was stored with its T or without.
TEST(EstimateCoverReport, TheRegistrationNumberPrintsAfterTheFormsT)
{
    // One leading T is dropped, whether plain, full-width or lower case. Just one: "TT12" prints
    // as "T12".
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {
        {"1234567890123", "1234567890123"}, {"T1234567890123", "1234567890123"}, {"Ｔ1234567890123", "1234567890123"},
        {"t1234567890123", "1234567890123"}, {"TT12", "T12"},                    {"", ""},
    };
    for (const auto& c : cases) {
        CoverJob job;
        job.doc.RegistrationNumber = c.stored;
        EXPECT_EQ(TextOn(job.Print(), 1, "LbTorokuNo"), QString::fromUtf8(c.printed)) << c.stored;
        // The T is taken off for printing only; the document's field must not change.
        EXPECT_EQ(job.doc.RegistrationNumber, c.stored) << "what is stored stays";
    }
}

TEST(FreeCoverReport, OnePageWithTheCoverTextInItsBox)
{
    struct Case {
        const char* name;
        std::string rtf;
        // Text the box must hold; null means that the box is there but has no text.
        const char* contains;
    } cases[] = {
        {"empty cover", "", nullptr},
        {"cover text", "{\\rtf1\\ansi\\ansicpg932 \\'8c\\'e4\\'8c\\'a9\\'90\\'cf\\par}", "御見積"},
        {"a lone empty bullet", "{\\rtf{\\pn\\pnlvlblt}\\par}", ""},
        {"longer than the box",
         "{\\rtf1\\ansi " +
             [] {
                 // Two hundred lines are far more than the box can take. The cover must still come
                 // out as one page with the box at its set size, not run on to a second.
                 std::string lines;
                 for (int i = 0; i < 200; ++i)
                     lines += "line\\par ";
                 return lines;
             }() +
             "}",
         "line"},
    };
    for (const Case& c : cases) {
        test::Job job;
        job.doc.FreeCover = c.rtf;
        TRitchEditREP report;
        report.SetPrintData(job.doc);
        report.Prepare();
        const TQRPrinter& store = *report.QRPrinter();
        ASSERT_EQ(store.PageCount(), 1) << c.name;
        EXPECT_EQ(store.Title, "") << c.name;
        const PageItem* box = store.Page(1).Find("QRRichText");
        ASSERT_NE(box, nullptr) << c.name;
        // The same place and size for every text, including none, so the box does not follow its
        // content.
        EXPECT_EQ(box->rect, QRectF(21.1, 32.6, 254.8, 154.8)) << c.name;
        EXPECT_EQ(box->font.pointSizeF(), 12) << c.name;
        if (c.contains)
            EXPECT_TRUE(box->text.contains(c.contains)) << c.name;
        else
            EXPECT_TRUE(box->text.isEmpty()) << c.name;
    }
}

// A report without a title of its own (the free cover) shows the program's
// caption on its preview and print dialog, never the settings' name.
TEST(CoverOutput, ThePreviewAndPrintDialogsCarryTheReportsTitleOrTheProgramsCaption)
{
    const struct {
        PrintForm form;
        const char* title;
    } cases[] = {{PrintForm::FreeCover, "RErazo"}, {PrintForm::EstimateCover, "見積書表紙"}};
    for (const auto& c : cases) {
        CoverJob job;
        auto report = ReportFor(job.doc, {c.form, 0}, UserSettings());
        ASSERT_NE(report, nullptr);
        report->Prepare();
        QPrinter printer;
        // Output to PDF does not depend on a printer being set up on the machine.
        printer.setOutputFormat(QPrinter::PdfFormat);
        TMyQRPreview preview(nullptr, report->QRPrinter(), printer);
        EXPECT_EQ(preview.windowTitle(), QString::fromUtf8(c.title));

        QString printTitle;
        // PrintReportWithSetup blocks while its dialog is open, so the timer is queued first and
        // runs from the event loop inside that call.
        QTimer::singleShot(0, [&printTitle] {
            // The timer may fire before the dialog is up, so events are processed until a modal
            // window appears. The number of rounds is limited; without a dialog the title stays
            // empty and the check below fails instead of hanging.
            for (int tries = 0; tries < 200 && !QApplication::activeModalWidget(); ++tries)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                printTitle = dialog->windowTitle();
                // Closing the dialog lets PrintReportWithSetup return.
                dialog->close();
            }
        });
        PrintReportWithSetup(*report, printer, true);
        EXPECT_EQ(printTitle, QString::fromUtf8(c.title));
    }
}

TEST(ReportForRequest, TheCoverRequestsGiveTheCovers)
{
    CoverJob job;
    UserSettings settings;
    // Set for all the requests below, so the second cover can show that it comes from the settings
    // and not from the request.
    settings.noMoneyPrint = true;
    auto cover = ReportFor(job.doc, {PrintForm::EstimateCover, 0, {}, true}, settings);
    // ReportFor returns the base type; the cast tells which report was made, and it must hold
    // before the cover is prepared.
    ASSERT_NE(dynamic_cast<THyoshiReport*>(cover.get()), nullptr);
    cover->Prepare();
    EXPECT_EQ(TextOn(*cover->QRPrinter(), 1, "LbCode"), "") << "the request's blank form";
    auto blankless = ReportFor(job.doc, {PrintForm::EstimateCover, 0, {}, false}, settings);
    blankless->Prepare();
    // The code is there and the amount is not, so no-money printing empties the amounts alone,
    // unlike the blank form of the first request.
    EXPECT_EQ(TextOn(*blankless->QRPrinter(), 1, "LbCode"), "A-123");
    EXPECT_EQ(TextOn(*blankless->QRPrinter(), 1, "LbMoney"), "") << "the settings' no-money print";
    auto free = ReportFor(job.doc, {PrintForm::FreeCover, 0}, settings);
    EXPECT_NE(dynamic_cast<TRitchEditREP*>(free.get()), nullptr);
}

}  // namespace
}  // namespace jq
