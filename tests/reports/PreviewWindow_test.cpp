// The preview-and-output window: page pictures (names, sizes, formats,
// refusals, safe writing), the page view's zoom and dragging, page
// navigation, printing by range and page, the clipboard copy and the way
// a report reaches the window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <functional>

#include "DocumentReports.h"
#include "FileDialogChecks.h"
#include "FileDialogColumns.h"
#include "Dqrsetting.h"
#include "PagePictures.h"
#include "PagesReport.h"
#include "PreviewDlg.h"
#include "PreviewOutputDlg.h"
#include "QRPreview.h"
#include "QRProgressDialog.h"
#include "ReportTestSupport.h"

namespace jq {
namespace {

using test::PagesReport;

// Hidden and system entries are listed too, so a leftover dot-file or dangling link shows up in
// the comparisons. The order is by name, which lets callers compare with a list written in that
// order.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A file that cannot be opened gives an empty array, just as an empty file does. Callers therefore
// check for content or a least size and not for an error.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three digits is the least width, not a limit: page 1000 takes four digits instead of being cut
// or wrapped. Both bitmap formats share one extension, so saving both into one folder would give
// the same names.
TEST(PagePictures, FilesAreNumberedFrom001)
{
    const struct {
        int page;
        PagePictureFormat format;
        const char* name;
    } cases[] = {
        {1, PagePictureFormat::Svg, "001.SVG"},
        {12, PagePictureFormat::MonoBitmap, "012.BMP"},
        {999, PagePictureFormat::ColourBitmap, "999.BMP"},
        {1000, PagePictureFormat::Svg, "1000.SVG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PagePictureName(c.page, c.format), c.name);
}

// Pixels are mm × dpi / 25.4 with the fraction dropped: 297 mm at 300 dpi is 3507.87, so 3507, and
// at 75 dpi 876.97, so 876. Rounding to nearest would give 3508 and 877.
TEST(PagePictures, BitmapSizeIsThePaperAtTheResolutionCutToWholePixels)
{
    const struct {
        QSizeF paper;
        double dpi;
        QSize pixels;
    } cases[] = {
        {{297, 210}, 300, {3507, 2480}},
        {{210, 297}, 300, {2480, 3507}},
        {{297, 210}, 75, {876, 620}},
        // Exactly whole: not one pixel lost to rounding.
        {{254, 127}, 100, {1000, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageBitmapSize(c.paper, c.dpi), c.pixels) << c.paper.width() << " at " << c.dpi;
}

// The accepted 1000 dpi case marks the other side of the limit: 11692 × 8267 pixels at four bytes
// each are about 387 MB, against the refused 557 MB.
TEST(PagePictures, AResolutionOfZeroOrBelowOrBeyondMemoryIsRefusedAndNothingWritten)
{
    test::EnsureApp();
    PagesReport report(2);
    report.Prepare();
    const TQRPrinter& store = *report.QRPrinter();
    const struct {
        double dpi;
        bool refused;
    } cases[] = {
        {0, true},
        {-75, true},
        // A4 at 1200 dpi is 14031 × 9921 pixels, 557 MB while drawn.
        {1200, true},
        {1e9, true},
        {1000, false},
        {75, false},
    };
    for (const auto& c : cases) {
        // An empty text means the resolution is accepted. Accepted cases stop after this check, so
        // the large 1000 dpi picture is not drawn here.
        EXPECT_EQ(!PageBitmapRefusal(store.PaperSize, c.dpi).isEmpty(), c.refused) << c.dpi;
        if (!c.refused)
            continue;
        // Drawing and saving must each refuse on their own, whether or not the caller asked
        // PageBitmapRefusal first.
        EXPECT_TRUE(PageBitmap(store, 1, c.dpi, true).isNull()) << c.dpi;
        // A new folder for each case, so a file written by one cannot be blamed on another.
        QTemporaryDir dir;
        QString error;
        EXPECT_FALSE(SavePagePictures(store, dir.path(), PagePictureFormat::MonoBitmap, c.dpi, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(FilesIn(dir.path()).isEmpty()) << c.dpi;
    }
    EXPECT_EQ(PageBitmapRefusal({297, 210}, 0), "ビットマップの解像度(DPI)には1以上の値を指定してください。");
    // A drawing has no resolution: any serves.
    QTemporaryDir dir;
    // The same 0 dpi that a bitmap refuses must pass here. The null error pointer also shows that
    // a caller may leave the text out.
    EXPECT_TRUE(SavePagePictures(store, dir.path(), PagePictureFormat::Svg, 0, nullptr));
}

TEST(PagePictures, TwelvePagesMakeTwelveFilesAndTheBitmapsKeepTheirFormat)
{
    test::EnsureApp();
    PagesReport twelve(12);
    twelve.Prepare();
    QTemporaryDir dir;
    ASSERT_TRUE(SavePagePictures(*twelve.QRPrinter(), dir.path(), PagePictureFormat::Svg, 300, nullptr));
    QStringList expected;
    // Zero-padded names sort in page order, so this list can be compared directly with the sorted
    // one from FilesIn.
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("%1.SVG").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(FilesIn(dir.path()), expected) << "no temporary file is left";
    QSvgRenderer drawing(dir.filePath("012.SVG"));
    EXPECT_TRUE(drawing.isValid());
    // The search works on the raw bytes, so it also requires the text to be stored as characters:
    // a page number drawn as outlines would look right but not be found.
    const QByteArray svg = FileBytes(dir.filePath("012.SVG"));
    EXPECT_TRUE(svg.contains("P12")) << "the page's own text";
    EXPECT_TRUE(svg.contains("font-family=\"IPAPGothic\"")) << "the font it was drawn with, not the form's name";
    EXPECT_FALSE(svg.contains("ＭＳ"));

    PagesReport one(1);
    one.Prepare();
    const struct {
        PagePictureFormat format;
        int depth;
    } cases[] = {{PagePictureFormat::MonoBitmap, 1}, {PagePictureFormat::ColourBitmap, 24}};
    for (const auto& c : cases) {
        QTemporaryDir out;
        ASSERT_TRUE(SavePagePictures(*one.QRPrinter(), out.path(), c.format, 75, nullptr));
        const QByteArray bmp = FileBytes(out.filePath("001.BMP"));
        // 54 bytes are the 14-byte file header and the 40-byte information header of a BMP.
        // Stopping here keeps the fixed-offset reads below inside the array.
        ASSERT_GT(bmp.size(), 54);
        EXPECT_TRUE(bmp.startsWith("BM"));
        // BMP numbers are stored lowest byte first, so the loop starts at the highest: 876 is
        // stored as 6C 03 00 00 and is put together as 0x03 << 8 | 0x6C. The cast to uint8_t keeps
        // a byte of 0x80 or more from being sign-extended over the bits already read.
        const auto le = [&bmp](int at, int bytes) {
            int value = 0;
            for (int i = bytes - 1; i >= 0; --i)
                value = value << 8 | static_cast<uint8_t>(bmp[at + i]);
            return value;
        };
        // Offsets 18 and 22 hold width and height, and 28 the bits a pixel. They are read from the
        // file itself because a decoded QImage may have another depth than the one stored.
        EXPECT_EQ(le(18, 4), 876);
        EXPECT_EQ(le(22, 4), 620);
        EXPECT_EQ(le(28, 2), c.depth) << "bits a pixel";
        const QImage image = QImage::fromData(bmp, "BMP");
        ASSERT_FALSE(image.isNull());
        // The page number is printed black on white from (100 mm, 50 mm).
        const auto px = [](int mm) { return mm * 75 * 10 / 254; };
        // At 75 dpi the area is x 295 to 338 and y 147 to 167: 100 mm gives 100 × 750 / 254 = 295.
        // Multiplying before the integer division keeps the precision. More than ten dark pixels
        // only shows that something is printed there; the text itself is checked in the drawing
        // above.
        int dark = 0;
        for (int y = px(50); y < px(57); ++y)
            for (int x = px(100); x < px(115); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 10);
        // A one-bit picture with its two palette entries swapped would still have the right size
        // and depth; a white corner rules that out.
        EXPECT_EQ(qGray(image.pixel(5, 5)), 255) << "white paper";
    }
}

// Pages are written in order and the first failure ends the save, so page 1 stays, page 2 is
// reported and page 3 is not tried.
TEST(PagePictures, AFileThatCannotBeWrittenStopsTheSaveKeepingEarlierPages)
{
    test::EnsureApp();
    PagesReport report(3);
    report.Prepare();
    const TQRPrinter& store = *report.QRPrinter();
    {
        QTemporaryDir dir;
        QFile protectedFile(dir.filePath("002.SVG"));
        ASSERT_TRUE(protectedFile.open(QIODevice::WriteOnly));
        // Known content tells an untouched file from one replaced under the same name. On POSIX
        // systems renaming a new file over a read-only one needs rights to the folder only, so the
        // file's mode alone would not stop such a replacement.
        protectedFile.write("old");
        protectedFile.close();
        ::chmod(QFile::encodeName(protectedFile.fileName()).constData(), 0444);
        QString error;
        EXPECT_FALSE(SavePagePictures(store, dir.path(), PagePictureFormat::Svg, 300, &error));
        EXPECT_TRUE(error.startsWith("書き込むことができませんでした。")) << error.toStdString();
        EXPECT_TRUE(error.contains("002.SVG"));
        EXPECT_EQ(FileBytes(dir.filePath("002.SVG")), "old") << "a write-protected file is not replaced";
        // The exact list also shows that the failed page left no temporary file behind.
        EXPECT_EQ(FilesIn(dir.path()), (QStringList{"001.SVG", "002.SVG"})) << "page 3 is not written";
    }
    {
        // A link stays a link; the file it names gets the page.
        QTemporaryDir dir;
        // The target lies in another folder and starts empty, so a P1 found in it can only have
        // come through the link. Renaming a finished file onto 001.SVG would replace the link
        // itself and leave the target empty.
        QTemporaryDir elsewhere;
        QFile target(elsewhere.filePath("kept.svg"));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.close();
        ASSERT_TRUE(QFile::link(target.fileName(), dir.filePath("001.SVG")));
        ASSERT_TRUE(SavePagePictures(store, dir.path(), PagePictureFormat::Svg, 300, nullptr));
        EXPECT_TRUE(QFileInfo(dir.filePath("001.SVG")).isSymLink());
        EXPECT_TRUE(FileBytes(target.fileName()).contains("P1"));
    }
    QString error;
    // An empty folder name must fail and not be taken for the current directory.
    EXPECT_FALSE(SavePagePictures(store, QString(), PagePictureFormat::Svg, 300, &error)) << "no folder";
    EXPECT_FALSE(SavePagePictures(store, "/nonexistent/folder", PagePictureFormat::Svg, 300, &error));
}

// Buttons and wheel move the zoom by 10, within 2 to 2000. A step that would pass a limit is
// dropped, not shortened: 5 − 10 leaves 5 and 1995 + 10 leaves 1995, while 12 − 10 = 2 is just
// allowed.
TEST(PreviewForm, ZoomStaysWithinItsLimitsAndTheWheelZooms)
{
    test::EnsureApp();
    PagesReport report(1);
    report.Prepare();
    TPreviewForm form;
    // Without pages Execute must return at once with -1; waiting for a window to be closed would
    // hang the test.
    EXPECT_EQ(form.Execute(nullptr), -1);
    form.ZoomInBtnClick();
    EXPECT_EQ(form.QRPreview->Zoom(), 100) << "no zoom without pages";
    form.SetQRPrinter(report.QRPrinter());
    TQRPreview& view = *form.QRPreview;
    const struct {
        int start;
        void (TPreviewForm::*button)();
        int zoom;
    } cases[] = {
        {50, &TPreviewForm::ZoomInBtnClick, 60},       {50, &TPreviewForm::ZoomOutBtnClick, 40},
        {5, &TPreviewForm::ZoomOutBtnClick, 5},        {1995, &TPreviewForm::ZoomInBtnClick, 1995},
        {12, &TPreviewForm::ZoomOutBtnClick, 2},       {2000, &TPreviewForm::ZoomOutBtnClick, 1990},
        {37, &TPreviewForm::DispDefaultBtnClick, 100},
    };
    for (const auto& c : cases) {
        view.SetZoom(c.start);
        // Several cases expect no change, so the start value has to be confirmed first: a start
        // that SetZoom ignored would make the result meaningless.
        ASSERT_EQ(view.Zoom(), c.start);
        (form.*c.button)();
        EXPECT_EQ(view.Zoom(), c.zoom) << "from " << c.start;
    }
    // Values just outside the limits are ignored, not clamped. The zoom is still the 100 left by
    // the last case, where clamping would give 2 or 2000.
    view.SetZoom(1);
    view.SetZoom(2001);
    EXPECT_EQ(view.Zoom(), 100);

    // 120 is the angle Qt reports for one notch of a common wheel. The event goes to the viewport,
    // the widget under the pointer in a scroll area. From 100, one notch up and two down give 110,
    // 100 and 90.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    wheel(120);
    EXPECT_EQ(view.Zoom(), 110);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(view.Zoom(), 90);

    // The window has to be shown and its events handled before fitting, because the viewport gets
    // its real width only once the layout has run.
    form.resize(815, 836);
    form.show();
    QApplication::processEvents();
    form.DispWidthBtnClick();
    const int fitted = view.Zoom();
    EXPECT_LE(view.widget()->width(), view.viewport()->width()) << "the page's width fits";
    // Two percent more must already overflow, so a fitted zoom that is merely small enough does
    // not pass.
    view.SetZoom(fitted + 2);
    EXPECT_GT(view.widget()->width(), view.viewport()->width()) << "and fills it";
}

// The steps build on each other, so their order matters. Going back on page 1 and forward on page
// 3 must leave the page as it is, neither wrapping round nor leaving the store.
TEST(PreviewForm, PagesAreTurnedWithinTheStoreAndTheDocumentLineFollows)
{
    test::EnsureApp();
    PagesReport report(3);
    report.Prepare();
    TPreviewForm form;
    form.SetQRPrinter(report.QRPrinter());
    const struct {
        void (TPreviewForm::*button)();
        const char* line;
    } steps[] = {
        {&TPreviewForm::BeforBtnClick, "頁  1/3"}, {&TPreviewForm::NextBtnClick, "頁  2/3"},
        {&TPreviewForm::LastBtnClick, "頁  3/3"},  {&TPreviewForm::NextBtnClick, "頁  3/3"},
        {&TPreviewForm::BeforBtnClick, "頁  2/3"}, {&TPreviewForm::FirstBtnClick, "頁  1/3"},
    };
    for (const auto& step : steps) {
        (form.*step.button)();
        EXPECT_EQ(form.DocPanel->text(), step.line);
    }
}

TEST(PreviewForm, DraggingMovesThePageWithTheHand)
{
    test::EnsureApp();
    PagesReport report(1);
    report.Prepare();
    TPreviewForm form;
    form.SetQRPrinter(report.QRPrinter());
    form.resize(600, 500);
    form.show();
    TQRPreview& view = *form.QRPreview;
    // At 300 % the page is larger than the window. Events are handled before the scroll bars are
    // set because a scroll bar clamps its value to its present range, and the new range must be in
    // place first.
    view.SetZoom(300);
    QApplication::processEvents();
    view.horizontalScrollBar()->setValue(200);
    view.verticalScrollBar()->setValue(150);
    QWidget* surface = view.viewport();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The hand moves 40 left and 30 up and the page follows it, so the scroll values grow by as
    // much: 200 + 40 = 240 and 150 + 30 = 180.
    QTest::mouseMove(surface, QPoint(60, 70));
    EXPECT_EQ(view.horizontalScrollBar()->value(), 240);
    EXPECT_EQ(view.verticalScrollBar()->value(), 180);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(60, 70));
    // A drag still going on would bring the horizontal value to 200 + 90 = 290.
    QTest::mouseMove(surface, QPoint(10, 10));
    EXPECT_EQ(view.horizontalScrollBar()->value(), 240) << "no drag after the release";
}

TEST(PreviewForm, PrintsARangeUpToTheLastPageAndThePageShown)
{
    test::EnsureApp();
    PagesReport report(3);
    report.Prepare();
    TPreviewForm form;
    QString shown;
    form.Message = [&](const QString& text) { shown = text; };
    form.SetQRPrinter(report.QRPrinter());
    QTemporaryDir dir;
    // 2 to 20 is cut to pages 2 and 3; with whole set, from and to are not used; 5 to 9 lies
    // wholly past the last page and must give a message, not an empty print.
    const struct {
        bool whole;
        int from, to;
        int showing;  // page shown; 0: the range is printed
        std::vector<const char*> pages;
    } cases[] = {
        {false, 2, 20, 0, {"P2", "P3"}},
        {true, 0, 0, 0, {"P1", "P2", "P3"}},
        {false, 0, 0, 2, {"P2"}},
        {false, 5, 9, 0, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(++n));
        auto printer = test::PdfPrinter(pdf);
        // The form holds a bare pointer and each printer dies with its round of the loop. The next
        // round sets a new one, and after the loop the form goes back to the application's
        // printer.
        form.Printer = printer.get();
        form.QRForcePrinter.SetDefault();
        shown.clear();
        if (c.showing) {
            form.QRPreview->SetPageNumber(c.showing);
            form.ThisPrintBtnClick();
        } else {
            form.PrintPages(c.whole, c.from, c.to);
        }
        if (c.pages.empty()) {
            EXPECT_EQ(shown, "印刷するページがありません。");
            // No file at all shows that the job was refused before the printer was started.
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        ASSERT_EQ(test::PdfPageCount(pdf), static_cast<int>(c.pages.size())) << n;
        const auto words = test::PdfWords(pdf);
        // Positions count within the PDF, not the report: for the range 2 to 20, P2 is expected on
        // the PDF's page 1.
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_TRUE(test::FindWord(words, static_cast<int>(i) + 1, c.pages[i])) << c.pages[i];
        // PdfPrinter leaves the orientation at Qt's default, portrait, so landscape here must come
        // from the printing.
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    }
    form.Printer = &ApplicationPrinter();
}

TEST(PreviewForm, PagesPrintFittedWithinThePrintersMargins)
{
    test::Job job;
    job.AddItems(job.Table(0), 3);
    // The bill carries the contractor's name at the bottom right, its
    // last character close to the sheet's edge.
    auto report = ReportFor(job.doc, {PrintForm::Bill, 1}, UserSettings());
    report->Prepare();
    TPreviewForm form;
    form.Message = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    form.SetQRPrinter(report->QRPrinter());
    QTemporaryDir dir;
    // Margins of a printer's own, and none: the whole sheet, as a print of
    // a form leaves the run's printer.
    for (const QMarginsF margins : {QMarginsF(20, 12, 15, 10), QMarginsF()}) {
        // Both ways of printing are tried with both margins, and each of the four gets its own
        // file name from the text below.
        for (bool thisPage : {true, false}) {
            const QString what =
                QStringLiteral("%1 with a left margin of %2").arg(thisPage ? "この頁" : "印刷").arg(margins.left());
            const QString pdf = dir.filePath(what + ".pdf");
            auto printer = test::PdfPrinter(pdf);
            printer->setPageOrientation(QPageLayout::Landscape);
            printer->setPageMargins(margins, QPageLayout::Millimeter);
            form.Printer = printer.get();
            form.QRForcePrinter.SetDefault();
            form.QRPreview->SetPageNumber(2);
            // The cast discards the result of PrintPages, since both branches of ?: must be void
            // when one is. Page 2, set above, matters only to ThisPrintBtnClick.
            thisPage ? form.ThisPrintBtnClick() : (void)form.PrintPages(true, 0, 0);
            const auto words = test::PdfWords(pdf);
            // With no words the loop below would check nothing and pass.
            ASSERT_FALSE(words.empty()) << what.toStdString();
            bool name = false;
            for (const auto& w : words) {
                // The name's last character is the first thing lost when the right side is cut
                // off, so finding it shows that the name is complete.
                name = name || w.text.endsWith(QStringLiteral("組"));
                const std::string where = w.text.toStdString() + ", " + what.toStdString();
                EXPECT_GE(w.xMin, margins.left() - 0.1) << where;
                // Limits are measured from the sheet's top left in millimetres, with 0.1 mm
                // allowed for rounding. A right margin of 15 lets a word reach 297 − 15 + 0.1 =
                // 282.1.
                EXPECT_LE(w.xMax, 297 - margins.right() + 0.1) << where;
                EXPECT_GE(w.yMin, margins.top() - 0.1) << where;
                EXPECT_LE(w.yMax, 210 - margins.bottom() + 0.1) << where;
            }
            EXPECT_TRUE(name) << "the contractor's name is printed whole, " << what.toStdString();
        }
    }
    form.Printer = &ApplicationPrinter();
}

// All prints share one QPrinter, so copies and collation set for the first would carry over to the
// next unless they are put back.
TEST(PreviewForm, OnePrintsCopiesAndCollationAreNotTheNextPrints)
{
    test::EnsureApp();
    PagesReport report(3);
    report.Prepare();
    TPreviewForm form;
    form.Message = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    form.SetQRPrinter(report.QRPrinter());
    QTemporaryDir dir;
    auto printer = test::PdfPrinter(dir.filePath("copies.pdf"));
    form.Printer = printer.get();
    // The copies each job runs with, seen as its pages go out.
    std::vector<std::pair<int, bool>> jobs;
    form.QRForcePrinter.ShowProgress = true;
    form.QRForcePrinter.OnProgress = [&](TQRProgressDlg&, int page) {
        // Progress comes page by page; taking only the job's first page gives one entry for each
        // job.
        if (page == form.QRForcePrinter.FromPage())
            jobs.emplace_back(printer->copyCount(), printer->collateCopies());
    };
    // The answer is arranged before the click because the modal dialog holds PrintBtnClick until
    // it is closed.
    test::AnswerModal(true, [](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("copies")->setValue(3);
        dialog.findChild<QCheckBox*>("collate")->setChecked(true);
    });
    form.PrintBtnClick();
    form.QRPreview->SetPageNumber(2);
    form.ThisPrintBtnClick();
    // Zero is no offered number of copies, so the check below also fails if the dialog did not
    // appear.
    int offered = 0;
    test::AnswerModal(false, [&](QDialog& dialog) { offered = dialog.findChild<QSpinBox*>("copies")->value(); });
    form.PrintBtnClick();
    // The dialog answered with false must not start a job: one print from the first dialog and one
    // of the page shown make two. Stopping here also protects the indexing below.
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0], std::make_pair(3, true)) << "the print dialog's choice";
    EXPECT_EQ(jobs[1].first, 1) << "この頁 prints one copy";
    EXPECT_EQ(offered, 1) << "the next print dialog starts at one copy";
    form.Printer = &ApplicationPrinter();
}

TEST(PreviewForm, ACopiedPageIsOnTheClipboardAsDrawingAndAs300DpiMonochromeBitmap)
{
    test::EnsureApp();
    PagesReport report(2);
    report.Prepare();
    TPreviewForm form;
    form.SetQRPrinter(report.QRPrinter());
    form.NextBtnClick();
    form.CopyBtnClick();
    // The clipboard owns this object, so it is used only while nothing else is copied.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_TRUE(data->hasFormat("image/svg+xml"));
    EXPECT_TRUE(data->data("image/svg+xml").contains("P2")) << "the page shown";
    const QImage bitmap = qvariant_cast<QImage>(data->imageData());
    // The size is A4 landscape at 300 dpi with fractions dropped, as PageBitmapSize gives it.
    EXPECT_EQ(bitmap.size(), QSize(3507, 2480));
    EXPECT_EQ(bitmap.depth(), 1);
    EXPECT_TRUE(QSvgRenderer(data->data("image/svg+xml")).isValid());
}

// The first resolution holds two letters O, not zeros, and must be refused as text; 0 is a valid
// number refused for its value. Only 75 writes files, one for each of the two pages.
TEST(PreviewForm, AResolutionThatIsNoWholeNumberEndsTheSaveBeforeAnyFile)
{
    test::EnsureApp();
    PagesReport report(2);
    report.Prepare();
    TPreviewForm form;
    QStringList shown;
    form.Message = [&](const QString& text) { shown << text; };
    form.SetQRPrinter(report.QRPrinter());
    QTemporaryDir dir;
    const struct {
        const char* dpi;
        PagePictureFormat format;
        int files;
        const char* message;
    } cases[] = {
        {"3OO", PagePictureFormat::ColourBitmap, 0, "'3OO' は有効な整数値ではありません"},
        {"0", PagePictureFormat::MonoBitmap, 0, "ビットマップの解像度(DPI)には1以上の値を指定してください。"},
        {"75", PagePictureFormat::MonoBitmap, 2, nullptr},
    };
    for (const auto& c : cases) {
        QTemporaryDir out;
        shown.clear();
        // Tied to the form, so it never fires after the test.
        QTimer::singleShot(0, &form, [&] {
            // SaveBtnClick waits in the modal dialog, so this runs from the dialog's own event
            // loop and has to be queued before the click. The references to c and out hold because
            // the dialog closes before the round ends.
            auto* dialog = qobject_cast<TPreviewOutputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "ﾃﾞｨﾚｸﾄﾘｰの選択");
            dialog->FolderEdit->setText(out.path());
            dialog->SetFormat(c.format);
            dialog->DPIcombo->setEditText(QString::fromUtf8(c.dpi));
            dialog->OkBtn->click();
        });
        form.SaveBtnClick();
        EXPECT_EQ(FilesIn(out.path()).size(), c.files) << c.dpi;
        // Comparing the whole list requires exactly one message on refusal and none on success.
        EXPECT_EQ(shown, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.dpi;
    }
}

// 参照 picks the folder in the program's own folder dialog.
TEST(PreviewOutputDialog, TheFolderIsChosenInTheProgramsFolderDialog)
{
    test::EnsureApp();
    // Two different folders, so a field left unchanged cannot pass for the chosen one.
    QTemporaryDir start, chosen;
    TPreviewOutputDialog dialog;
    dialog.FolderEdit->setText(start.path());
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* folders = qobject_cast<ProgramFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(folders, nullptr) << "not the program's file dialog";
        EXPECT_EQ(folders->fileMode(), QFileDialog::Directory);
        test::ExpectWholeJapaneseColumns(*folders);
        // This is the name field of Qt's own file dialog; a native dialog would have no such child
        // widget.
        folders->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chosen.path());
        checked = true;
        folders->accept();
    });
    dialog.SelectBtn->click();
    // Shows that the queued steps ran to the end, since a failed assertion inside the lambda
    // leaves only the lambda.
    EXPECT_TRUE(checked);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link and so be spelt in two ways.
    EXPECT_EQ(QDir(dialog.FolderEdit->text()).canonicalPath(), QDir(chosen.path()).canonicalPath());
}

TEST(PreviewDialog, ShowsThePreparedReportOverTheMainWindowAndLeavesThePagesWithIt)
{
    test::EnsureApp();
    TPreviewDialog none;
    none.Execute(nullptr);  // no report: nothing shown, nothing waited for

    QMainWindow main;
    main.setGeometry(100, 80, 900, 640);
    main.show();
    // The report is not prepared here: Execute has to do that, and the pages must still be in the
    // report's store after the window has closed.
    PagesReport report(4);
    TPreviewDialog dialog;
    dialog.QuickReport = &report;
    dialog.AdjustMainForm = true;
    dialog.HideMainForm = true;
    QString line;
    QRect geometry;
    bool mainHidden = false;
    // The state is collected while the window is open, since the main window is hidden only for
    // that time, and is checked once Execute has returned.
    QTimer::singleShot(0, &main, [&] {
        auto* form = qobject_cast<TPreviewForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        line = form->DocPanel->text();
        geometry = form->geometry();
        mainHidden = !main.isVisible();
        form->CloseBtn->trigger();
    });
    dialog.Execute(&main);
    EXPECT_EQ(line, "頁  1/4");
    EXPECT_EQ(geometry, main.geometry());
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(main.isVisible()) << "shown again afterwards";
    ASSERT_NE(report.QRPrinter(), nullptr);
    EXPECT_EQ(report.QRPrinter()->PageCount(), 4);
}

TEST(PreviewDialog, TheRequestedFormReachesThePreviewAndOutputWindow)
{
    test::Job job;
    job.AddItems(job.Table(0), 3);
    // ReportOutputs returns shared state. The copy is put back below, because a later test would
    // otherwise call a lambda that refers to this test's destroyed locals.
    const ReportOutput saved = ReportOutputs();
    std::vector<QString> reached;
    ReportOutputs().previewAndOutput = [&](QWidget*, TQuickRep& report) { reached.push_back(report.ReportTitle); };
    OutputRequestedReport(nullptr, job.doc, {PrintForm::Bill, 1}, UserSettings(), ReportAction::PreviewAndOutput);
    // A request for no form must not reach the window, so the list holds the bill's title alone.
    OutputRequestedReport(nullptr, job.doc, {PrintForm::None, 0}, UserSettings(), ReportAction::PreviewAndOutput);
    ReportOutputs() = saved;
    EXPECT_EQ(reached, (std::vector<QString>{"請求内訳書"}));
}

}  // namespace
}  // namespace jq
