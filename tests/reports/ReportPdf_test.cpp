// Every form rendered to PDF: the title, a caption and the page number are
// where the form puts them, as pdftotext reads the file.

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>

#include "DocumentReports.h"
#include "Dqrsetting.h"
#include "ReportTestSupport.h"
#include "TQuickRep.h"

namespace jq {
namespace {

using test::Job;
using test::PdfWord;

// Renders each form to a PDF file and measures where chosen words ended up, in millimetres from
// the top-left corner of the page. For each FormCase the test fills a job, lets make build the
// report, calls Prepare, renders the store and reads the file back with pdftotext, pdfinfo and
// pdffonts, which must be installed. A Place pins one edge of a single word, a Title the middle of
// a text that spans several words. A second test renders to a printer set up the wrong way round
// and checks that the form's paper wins.
struct Place {
    const char* word;
    int page;
    char edge;  // 'l' the word's left edge at x, 'r' its right edge, 'c' its centre
    double x, y;
};

// A title of several words, centred across its box.
struct Title {
    const char *first, *last;
    double centre, y;
};

// make gets the job itself and may change it before building the report. Forms whose title is not
// checked leave titles out, which gives an empty list.
struct FormCase {
    const char* name;
    std::function<std::unique_ptr<TQuickRep>(Job&)> make;
    std::vector<Place> places;
    std::vector<Title> titles;
};

// Positions may be off by 1 mm, as the boxes pdftotext reports depend on the font's measures and
// not only on the form's coordinates.
TEST(ReportPdf, TitleCaptionAndPageNumberSitWhereTheFormPutsThem)
{
    QTemporaryDir temporary;
    // JQ_REPORT_PDF_DIR keeps the files for a look at them.
    const QString kept = qEnvironmentVariable("JQ_REPORT_PDF_DIR");
    // QDir names a folder without creating it, so one given through the variable should exist
    // already. The temporary folder goes away with its files when the test ends.
    const QDir dir(kept.isEmpty() ? temporary.path() : kept);
    const double titleCentre = (14.8 + 281.8) / 2;
    const FormCase forms[] = {
        {"estimate",
         [](Job& job) {
             return ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
         },
         {{"内訳1号", 2, 'l', 15.9, 20.4}, {"2", 2, 'r', 281.8, 20.4}, {"No.", 2, 'l', 260.4, 21.2}},
         // The title ends in a space, which moves its words a little left.
         {{"見", "書", titleCentre - 1.0, 15.9}}},
        {"general",
         [](Job& job) {
             // Options(0) chooses the general form through the print style. It ends with this
             // lambda, before Prepare runs, so the style counts only while ReportFor builds the
             // report.
             test::Options style(0);
             return ReportFor(job.doc, {PrintForm::Estimate, 0}, style.store.Value());
         },
         {{"内訳1号", 2, 'l', 14.8, 20.4}, {"2", 2, 'r', 281.8, 196.1}}},
        {"change",
         [](Job& job) {
             // The request is the same as for the estimate; the change number on the document is
             // what turns it into the change form, so it must be set before ReportFor.
             job.doc.SetChangeNumber(2);
             return ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
         },
         {{"変更契約内訳書", 1, 'l', 132.3 + 4.2, 19.6}, {"内訳1号", 2, 'l', 10.6, 20.4}, {"2", 2, 'r', 287.1, 20.4}}},
        {"bill",
         [](Job& job) {
             return ReportFor(job.doc, {PrintForm::Bill, 1}, UserSettings());
         },
         {{"内訳1号", 2, 'l', 10.4, 21.3}, {"2", 2, 'r', 284.9, 19.8}},
         {{"請", "書", (128.6 + 167.5) / 2, 19.6}}},
        {"monthly",
         [](Job& job) {
             return ReportFor(job.doc, {PrintForm::Monthly, 0}, UserSettings());
         },
         {{"直接工事費", 2, 'l', 10.3, 197.1}, {"2", 2, 'r', 286.6, 197.1}, {"内訳1号", 2, 'r', 286.3, 21.2}},
         {{"出来高", "月別表", (10.6 + 286.5) / 2, 20.1}}},
    };
    for (const FormCase& form : forms) {
        // A fresh job for each form keeps the change number set by one case out of the next.
        Job job;
        job.AddItems(job.Table(0), 3);
        test::AddRow(job.Table(0), kTytleNode, "躯体工事");
        TNodeBase* item = job.AddItem(job.Table(0), "鉄筋加工組立", 12.5, 98000);
        item->SetSpec("SD295A D13");
        item->SetRemarks("材工共");
        // 12.5 is kept as the previous quantity and 14.0 becomes the current one, so forms that
        // print both have two different figures.
        item->KeepPrevious();
        item->SetQuantity(14.0);
        item->SetMonthQuantity(1, 2.5);
        test::AddRow(job.Table(0), kSyokeiNode);
        // ReportFor gets the document directly and not through Job::Number(), which would
        // recompute it, so the edits above are worked in here.
        job.doc.Recompute();
        auto report = form.make(job);
        report->Prepare();
        const QString pdf = dir.filePath(QString::fromUtf8(form.name) + ".pdf");
        QString error;
        ASSERT_TRUE(RenderToPdf(*report->QRPrinter(), pdf, &error)) << error.toStdString();
        EXPECT_EQ(test::PdfPageCount(pdf), report->QRPrinter()->PageCount());
        QProcess fonts;
        fonts.start("pdffonts", {pdf});
        fonts.waitForFinished(60000);
        // PDF files may put a subset prefix before a font's name, hence contains. If pdffonts
        // cannot run, its output is empty and this check fails.
        EXPECT_TRUE(fonts.readAllStandardOutput().contains("IPAPGothic")) << form.name << ": the forms' font";
        const auto words = test::PdfWords(pdf);
        for (const Place& place : form.places) {
            // The instance of the word nearest to its place (a name may also
            // print in the rows).
            const PdfWord* w = nullptr;
            // x keeps the measured edge of the best candidate so far, so that the check after the
            // loop uses the same edge the search did.
            double x = 0, best = 1e9;
            for (const PdfWord& candidate : words) {
                if (candidate.page != place.page || candidate.text != QString::fromUtf8(place.word))
                    continue;
                const double cx = place.edge == 'l'   ? candidate.xMin
                                  : place.edge == 'r' ? candidate.xMax
                                                      : (candidate.xMin + candidate.xMax) / 2;
                // Sideways and downward distance are simply added. A row's "2" 50 mm left of and
                // 30 mm below the page number scores 80 and loses to the number itself, which
                // scores near 0.
                const double distance = std::abs(cx - place.x) + std::abs(candidate.yMin - place.y);
                if (distance < best) {
                    best = distance;
                    w = &candidate;
                    x = cx;
                }
            }
            ASSERT_TRUE(w) << form.name << ": " << place.word;
            EXPECT_NEAR(x, place.x, 1.0) << form.name << ": " << place.word;
            EXPECT_NEAR(w->yMin, place.y, 1.0) << form.name << ": " << place.word;
        }
        // pdftotext splits a title at its spaces, so its middle is taken halfway between the left
        // edge of the first word and the right edge of the last. For the estimate that should be
        // 148.3 - 1.0 = 147.3 mm.
        for (const Title& title : form.titles) {
            const PdfWord* first = test::FindWord(words, 1, QString::fromUtf8(title.first));
            const PdfWord* last = test::FindWord(words, 1, QString::fromUtf8(title.last));
            ASSERT_TRUE(first && last) << form.name << ": " << title.first;
            EXPECT_NEAR((first->xMin + last->xMax) / 2, title.centre, 1.0) << form.name;
            EXPECT_NEAR(first->yMin, title.y, 1.0) << form.name;
        }
    }
}

TEST(ReportPdf, ALandscapeFormStaysLandscapeOnAPortraitPrinter)
{
    QTemporaryDir dir;
    Job job;
    auto report = ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
    report->Prepare();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("portrait.pdf"));
    // Orientation and margins are set against the form on purpose; RenderToPrinter has to replace
    // both.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // The last page asked for lies far beyond the form's end, and the call must still succeed.
    ASSERT_TRUE(RenderToPrinter(*report->QRPrinter(), printer, 1, 99));
    const QRectF paper = printer.paperRect(QPrinter::Millimeter);
    EXPECT_NEAR(paper.width(), 297, 0.5);
    EXPECT_NEAR(paper.height(), 210, 0.5);
    EXPECT_TRUE(printer.fullPage()) << "the form's own margins, not the driver's";
}

}  // namespace
}  // namespace jq
