// Printing after the set-up dialog and the modal preview, driven through
// their dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "DocumentReports.h"
#include "Dqrsetting.h"
#include "ComposingInputMethod.h"
#include "ModalAnswer.h"
#include "MyQrPreviewDialog.h"
#include "PreviewOutputDlg.h"
#include "NumberEntry.h"
#include "QRProgressDialog.h"
#include "ReportTestSupport.h"
#include "TQuickRep.h"

namespace jq {
namespace {

// Runs the same report through the set-up dialog twice, first cancelled and then accepted. Each
// pass has its own file name, report and printer, so the accepted pass cannot profit from anything
// the cancelled one left behind.
TEST(PrintWithSetup, CancelPrintsNothingAndOkPrintsThePreviewedPages)
{
    test::Job job;
    job.AddItems(job.Table(0), 25);
    QTemporaryDir dir;
    for (bool accept : {false, true}) {
        const QString pdf = dir.filePath(accept ? "ok.pdf" : "cancel.pdf");
        // The totals are brought up to date before the report is built from the document.
        job.doc.Recompute();
        auto report = ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Portrait);
        // The answer is queued before the call that opens the dialog, because that call does not
        // return until the dialog is closed. The same flag serves as the answer and as the
        // expected result below.
        test::AnswerModal(accept);
        PrintReportWithSetup(*report, printer, true);
        // The outcome is read from the report itself: Tag is 1 after a cancelled set-up and 0
        // after a print.
        EXPECT_EQ(report->Tag, accept ? 0 : 1);
        EXPECT_EQ(QFile::exists(pdf), accept) << accept;
        if (!accept)
            continue;
        // A copy by value, taken before Prepare fills the report's pages again. A reference would
        // compare the new pages with themselves.
        const TQRPrinter printed = *report->QRPrinter();
        report->Prepare();
        EXPECT_TRUE(printed == *report->QRPrinter()) << "printed pages equal a fresh preparation";
        EXPECT_EQ(test::PdfPageCount(pdf), printed.PageCount());
        // The printer was set to portrait above, so landscape here shows that the print took the
        // orientation from the report and not from the printer.
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }
}

// Checks the preview in two stages: first placed and shown without a modal loop, so that its
// geometry, picture and boxes can be examined, then run modally and dismissed.
TEST(ModalPreview, OpensOverTheMainWindowWithItsSize)
{
    test::Job job;
    job.AddItems(job.Table(0), 5);
    job.AddItems(job.Table(1), 3);
    job.doc.Recompute();
    QMainWindow main;
    main.setGeometry(100, 80, 900, 640);
    main.show();
    auto report = ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
    report->Prepare();
    QPrinter printer(QPrinter::HighResolution);
    TMyQRPreview preview(&main, report->QRPrinter(), printer);
    // Placed before it is shown: size and centre are compared with the owner's first, and only
    // then does the window appear.
    preview.PlaceOverOwner();
    EXPECT_EQ(preview.size(), main.size());
    // Two pixels of slack, since QRect gives its centre in whole pixels and the two frames need
    // not round alike.
    EXPECT_NEAR(preview.frameGeometry().center().x(), main.frameGeometry().center().x(), 2);
    EXPECT_NEAR(preview.frameGeometry().center().y(), main.frameGeometry().center().y(), 2);
    preview.show();
    QApplication::processEvents();
    const QImage shot = preview.grab().toImage();
    // The picture is kept only when the variable names a directory. Without it the test writes no
    // file and just requires that the window could be grabbed.
    const QString kept = qEnvironmentVariable("JQ_REPORT_PDF_DIR");
    if (!kept.isEmpty())
        shot.save(kept + "/preview.png");
    EXPECT_FALSE(shot.isNull());
    // The page number and the zoom are typed with the input method off.
    int figureBoxes = 0;
    // findChildren searches the whole subtree, so the line edit inside an editable combo box on a
    // tool bar is found as well as one placed there directly.
    for (const QToolBar* bar : preview.findChildren<QToolBar*>())
        for (const QLineEdit* box : bar->findChildren<QLineEdit*>()) {
            EXPECT_TRUE(IsNumberEntry(box)) << box->text().toStdString();
            ++figureBoxes;
        }
    // The count guards the loop: had no box been found, the expectations inside it would never
    // have run and the test would pass without checking anything.
    EXPECT_EQ(figureBoxes, 2);
    // The window is hidden again so that ShowModalPreview starts from a closed window, and the
    // answer is queued first because that call blocks.
    preview.hide();
    test::AnswerModal(false);
    // Dismissing the preview still returns true: closing the window counts as a normal end, not as
    // a failure.
    EXPECT_TRUE(preview.ShowModalPreview());
}

// The figure boxes of the preview's windows, each with the focus as a click
// or Tab leaves it, offer no input method: with Mozc on a typed minus
// would come as "ー". The zoom and resolution boxes are combo boxes, which
// hold the focus themselves while their line edit takes the keys.
TEST(PreviewFigureBoxes, OfferNoInputMethodWithTheFocus)
{
    test::EnsureApp();
    QPrinter printer(QPrinter::HighResolution);
    // No owner and no pages: only the tool bar boxes of this window matter here.
    TMyQRPreview preview(nullptr, nullptr, printer);
    TPreviewOutputDialog pictures;
    QList<QWidget*> previewBoxes;
    for (QToolBar* bar : preview.findChildren<QToolBar*>())
        for (QLineEdit* box : bar->findChildren<QLineEdit*>())
            previewBoxes.append(box);
    // One window with its figure boxes. They are held as QWidget because the preview contributes
    // line edits and the other window a combo box.
    struct Case {
        const char* window;
        QWidget* shown;
        QList<QWidget*> boxes;  // the page number and zoom; the resolution
    } cases[] = {
        {"preview", &preview, previewBoxes},
        {"pictures", &pictures, {pictures.DPIcombo}},
    };
    EXPECT_EQ(previewBoxes.size(), 2);
    for (const Case& c : cases) {
        c.shown->show();
        // focusWidget() reports a widget only while the application has the focus, so the window
        // is activated before its boxes are tried.
        QApplication::setActiveWindow(c.shown);
        for (QWidget* box : c.boxes) {
            // Activation and focus changes may arrive as events. They are processed before the
            // focus is read, or the previous box could still be reported.
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            // An ASSERT, because the lines below dereference the widget.
            ASSERT_NE(focus, nullptr) << c.window;
            SCOPED_TRACE(std::string(c.window) + ", " + focus->metaObject()->className());
            // The focus may land on the box itself or on a parent acting for it: a combo box takes
            // the focus when its line edit is asked to.
            EXPECT_TRUE(focus == box || focus->isAncestorOf(box));
            EXPECT_FALSE(focus->testAttribute(Qt::WA_InputMethodEnabled));
            EXPECT_FALSE(test::ComposingInputMethod::Accepting()) << "the input method is offered";
        }
        c.shown->hide();
    }
}

}  // namespace
}  // namespace jq

namespace jq {
namespace {

// Sets the printer up as a driver dialog would leave it, prints without the set-up step, and
// compares the settings afterwards. What belongs to the job must stay; margins and orientation
// must be replaced by those of the form.
TEST(PrintWithSetup, TheDriversCopiesDuplexColourAndCollationReachTheJob)
{
    test::Job job;
    QTemporaryDir dir;
    auto report = ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("copies.pdf"));
    printer.setCopyCount(3);
    printer.setCollateCopies(false);
    printer.setDuplex(QPrinter::DuplexLongSide);
    printer.setColorMode(QPrinter::GrayScale);
    // Margins of 25 mm are set on purpose: the zero margins expected below can then come only from
    // the print.
    printer.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
    // A PDF job keeps no duplex; whatever the driver holds must stay.
    const QPrinter::DuplexMode duplex = printer.duplex();
    PrintReportWithSetup(*report, printer, false);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(printer.duplex(), duplex);
    EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
    // The form's margins are its own: the whole sheet is the page.
    EXPECT_EQ(printer.pageLayout().margins(), QMarginsF());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace jq

namespace jq {
namespace {

// Prints the monthly table once to the end and once with its stop button pressed, watching the
// progress window from a timer while the print call is still running.
TEST(PrintWithSetup, TheMonthlyTablePrintsWithItsProgressWindowWhichCanStopIt)
{
    test::Job job;
    job.AddItems(job.Table(0), 30);
    QTemporaryDir dir;
    for (bool cancel : {false, true}) {
        const QString pdf = dir.filePath(cancel ? "cancel.pdf" : "monthly.pdf");
        auto report = ReportFor(job.doc, {PrintForm::Monthly, 1}, UserSettings());
        // Without a progress window the timer would have nothing to look at, so the test ends here
        // instead of failing on the bar value.
        ASSERT_TRUE(report->ShowProgress);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        int seen = 0;
        QTimer watch;
        // The timer can fire only while the print call processes events. That it sees the window
        // at all shows that the job lets the window repaint and take clicks.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<TQRProgressDlg*>(w); progress && progress->isVisible()) {
                    // The window is made inside the print call, so it has to be searched for among
                    // the top-level widgets. The highest bar value is kept over all the ticks.
                    seen = std::max(seen, progress->Bar->value());
                    EXPECT_EQ(progress->Label->text(), "月別表印刷中");
                    if (cancel)
                        progress->Btn->click();
                }
        });
        watch.start(0);
        EXPECT_NO_THROW(PrintReportWithSetup(*report, printer, false)) << "a stopped job is no failure";
        watch.stop();
        // Holds for both passes: even the stopped job must have shown its window with the bar
        // moved before the click took effect.
        EXPECT_GE(seen, 1);
        if (!cancel)
            EXPECT_EQ(test::PdfPageCount(pdf), report->QRPrinter()->PageCount());
        // Hidden windows count too, as topLevelWidgets lists them. For a widget of another class
        // the cast gives null and the expectation holds.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TQRProgressDlg*>(w), nullptr) << "the progress window goes with its job";
    }
}

}  // namespace
}  // namespace jq

namespace jq {
namespace {

using test::WhenModal;

// Prints the same job once by the print command and once by the button inside the preview, then
// compares the two PDF files word by word.
TEST(ModalPreview, ItsPrintButtonPrintsOnTheRunsPrinterLikeThePrintCommand)
{
    test::Job job;
    job.AddItems(job.Table(0), 25);
    job.Table(0).ChildNode(0)->SetCode("0201");
    job.Table(0).ChildNode(0)->SetMonthQuantity(1, 2.5);
    QTemporaryDir dir;
    // A reference to the shared printer, since the output functions are handed only the report.
    // What is set on it here outlives the test unless it is put back.
    QPrinter& printer = ApplicationPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Each run builds its own report, so the second cannot reuse pages prepared by the first. The
    // file name is set before the output starts.
    const auto printTo = [&](const QString& pdf, const std::function<void(TQuickRep&)>& output) {
        printer.setOutputFileName(pdf);
        auto report = ReportFor(job.doc, {PrintForm::Monthly, 0}, UserSettings());
        output(*report);
    };
    const QString menu = dir.filePath("menu.pdf");
    printTo(menu, [](TQuickRep& report) {
        test::AnswerModal(true);
        ReportOutputs().print(nullptr, report);
    });
    const QString preview = dir.filePath("preview.pdf");
    printTo(preview, [](TQuickRep& report) {
        // Runs while the preview call below is blocked. Returning false passes over a modal window
        // that is not the preview; true reports the work as done.
        WhenModal([](QWidget* modal) {
            auto* window = qobject_cast<QPrintPreviewDialog*>(modal);
            if (!window)
                return false;
            // The button is recognised by its text, translated in Qt's own context, so it is found
            // with or without a translation loaded.
            const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QToolBar* bar : window->findChildren<QToolBar*>())
                for (QAction* action : bar->actions())
                    if (action->text() == print) {
                        // Queued before the trigger, because the action opens a second modal
                        // dialog over the preview and comes back only when that is closed.
                        test::AnswerModal(true);
                        action->trigger();
                    }
            // Closes the preview so that the blocked call can return. This happens even if no
            // action matched; the missing file then fails the test below.
            window->reject();
            return true;
        });
        ReportOutputs().preview(nullptr, report);
    });
    // The shared printer is put back before the checks, since a failing ASSERT leaves the test at
    // once and would skip anything placed after it.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    ASSERT_TRUE(QFile::exists(preview)) << "printed on the run's printer";
    EXPECT_EQ(test::PdfPageCount(preview), test::PdfPageCount(menu));
    // Laid out at the printer's resolution, as the print command lays it
    // out: every word where it is there.
    const auto expected = test::PdfWords(menu);
    const auto printed = test::PdfWords(preview);
    // The loop reads both lists with one index, so their sizes must agree first.
    ASSERT_EQ(printed.size(), expected.size());
    for (size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].text, expected[i].text);
        // At 1200 dots an inch a pixel is 25.4 / 1200 = 0.021 mm, so the limit is below half a
        // pixel. Comparing both edges checks the width of a word as well as its place.
        EXPECT_NEAR(printed[i].xMin, expected[i].xMin, 0.01) << expected[i].text.toStdString();
        EXPECT_NEAR(printed[i].xMax, expected[i].xMax, 0.01) << expected[i].text.toStdString();
    }
}

}  // namespace
}  // namespace jq
