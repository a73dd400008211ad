// What reaches the printer or the PDF file: a file output is complete or
// refused with the old file kept, every report names its own job, the
// choices of one print are not the next one's, and character gaps are
// device pixels.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include "DocumentReports.h"
#include "Dqrsetting.h"
#include "ModalAnswer.h"
#include "ReportTestSupport.h"
#include "SmallFileSystem.h"
#include "TQRPrinter.h"
#include "TQuickRep.h"

namespace jq {
namespace {

// Pages of Japanese text, enough to make a PDF of some tens of kilobytes.
TQRPrinter TextPages(const QString& title, int pages)
{
    // Fonts are made below, and Qt needs its application object before that.
    test::EnsureApp();
    TQRPrinter store;
    store.Title = title;
    for (int p = 0; p < pages; ++p) {
        TQRPage& page = store.AddPage();
        for (int line = 0; line < 40; ++line) {
            PageItem item;
            // Lines are 4.5 mm apart: the last of the 40 starts at 10 + 39 * 4.5 = 185.5 mm and
            // ends at 190 mm.
            item.rect = QRectF(10, 10 + line * 4.5, 270, 4.5);
            item.text = QStringLiteral("第%1頁 %2行 鉄筋コンクリート造 内装仕上げ工事").arg(p + 1).arg(line + 1);
            item.font = QFont(QStringLiteral("ＭＳ 明朝"), 9);
            page.items.push_back(item);
        }
    }
    return store;
}

// An unreadable file and an empty one both give an empty array. Neither can equal the non-empty
// earlier print it is compared with.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure too, not only a file that cannot be opened.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Asks the external pdfinfo tool for the title. The result is empty if the tool does not run or
// prints no title line, so a comparison with a real title then fails.
QString PdfTitle(const QString& pdf)
{
    QProcess tool;
    tool.start("pdfinfo", {pdf});
    tool.waitForFinished(60000);
    // "Title:" is six characters long; the rest of the line is the value, padded with blanks that
    // are trimmed.
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Title:"))
            return line.mid(6).trimmed();
    return {};
}

// Prints all pages to one file with a printer of its own, so no setting passes from one case to
// the next. Page numbers count from 1 and the last one is included.
bool RenderPdf(const TQRPrinter& store, const QString& path, QString& error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return RenderToPrinter(store, printer, 1, store.PageCount(), &error);
}

// Three targets in turn: a full disk, a write-protected file and a symbolic link. The first two
// must be refused with the old bytes intact, the third must succeed.
TEST(PdfOutput, AFileOutputIsWrittenWholeOrRefusedWithTheOldFileKept)
{
    const QByteArray old("%PDF-1.4 the earlier print\n");
    const TQRPrinter store = TextPages(QStringLiteral("見積書"), 30);

    {  // A full disk: the old PDF stays byte for byte, nothing is left over.
        test::SmallFileSystem disk;
        // The skip leaves the whole test, so without the mount the two cases further down are not
        // run either.
        if (!disk.Mounted())
            GTEST_SKIP() << "mounting a small file system needs the administrator";
        const QString pdf = disk.FilePath("見積.pdf");
        // The earlier print is written before the disk is filled, so that it is whole when the
        // space runs out.
        ASSERT_TRUE(Write(pdf, old));
        ASSERT_TRUE(disk.Fill(16 * 1024));
        QString error;
        EXPECT_FALSE(RenderPdf(store, pdf, error));
        EXPECT_TRUE(error.contains(QStringLiteral("PDFファイルを書き込むことができませんでした。")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(pdf)) << "the message names the file: " << error.toStdString();
        EXPECT_EQ(Bytes(pdf), old);
        EXPECT_EQ(disk.Entries(), QStringList({"filler", "見積.pdf"}));
    }

    QTemporaryDir dir;
    {  // A file without write permission is refused, the administrator's too.
        const QString pdf = dir.filePath("protected.pdf");
        ASSERT_TRUE(Write(pdf, old));
        // Mode 0444 does not stop root from opening a file for writing, and a rename over the file
        // needs only a writable directory. The refusal must therefore rest on the file's own
        // permission bits.
        ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0444), 0);
        QString error;
        EXPECT_FALSE(RenderPdf(store, pdf, error));
        EXPECT_TRUE(error.contains(pdf)) << error.toStdString();
        EXPECT_EQ(Bytes(pdf), old);
    }
    {  // A link stays a link; the file it names gets the pages.
        const QString target = dir.filePath("target.pdf");
        const QString link = dir.filePath("link.pdf");
        ASSERT_TRUE(Write(target, old));
        ASSERT_TRUE(QFile::link(target, link));
        QString error;
        EXPECT_TRUE(RenderPdf(store, link, error)) << error.toStdString();
        // A finished file renamed onto the link's own path would turn the link into a plain file,
        // which is what this line detects.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(Bytes(target).startsWith("%PDF-"));
        // The page count is what proves the new content: the earlier print also began with
        // "%PDF-", so the line above would hold for it too.
        EXPECT_EQ(test::PdfPageCount(target), 30);
    }
    // Hidden and system entries are listed as well, so that a temporary file with a leading dot
    // would show up. The names come sorted, which the comparison relies on.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(left, QStringList({"link.pdf", "protected.pdf", "target.pdf"})) << "no temporary file stays";
}

// One printer serves all three titles, so a name left over from the job before would show. The
// title is checked in the finished file and on the printer.
TEST(PdfOutput, EveryReportNamesItsOwnPdfAndPrintJob)
{
    test::EnsureApp();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (const char* title : {"見積書", "請求書", "月別表"}) {
        const QString pdf = dir.filePath(QString::fromUtf8(title) + ".pdf");
        printer.setOutputFileName(pdf);
        const TQRPrinter store = TextPages(QString::fromUtf8(title), 1);
        QString error;
        ASSERT_TRUE(RenderToPrinter(store, printer, 1, 1, &error)) << error.toStdString();
        EXPECT_EQ(PdfTitle(pdf), QString::fromUtf8(title));
        EXPECT_EQ(printer.docName(), QString::fromUtf8(title));
    }
}

// Prints the same ten digits with pitch 0, -1 and -2 and works out from the word widths how much
// each gap has lost.
TEST(PdfOutput, ATighterPitchTakesOneDevicePixelFromEachGap)
{
    TQRPrinter store = TextPages(QStringLiteral("ピッチ"), 1);
    TQRPage& page = store.AddPage();
    for (int pitch : {0, -1, -2}) {
        PageItem item;
        item.name = QString::number(pitch);
        // The rows stand at 20, 30 and 40 mm for pitch 0, -1 and -2. Read from top to bottom,
        // widths[n] then belongs to pitch -n.
        item.rect = QRectF(10, 20 + 10 * -pitch, 200, 6);
        item.text = QStringLiteral("0000000000");
        item.font = QFont(QStringLiteral("ＭＳ ゴシック"), 10);
        item.pitchSpace = pitch;
        page.items.push_back(item);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pitch.pdf");
    QString error;
    ASSERT_TRUE(RenderPdf(store, pdf, error)) << error.toStdString();
    const auto words = test::PdfWords(pdf);
    std::vector<double> widths;
    // Page 1 holds the ordinary text lines; the digits are on the page added after it.
    for (const test::PdfWord& word : words)
        if (word.page == 2 && word.text == "0000000000")
            widths.push_back(word.xMax - word.xMin);
    ASSERT_EQ(widths.size(), 3u);
    // One pixel at 1200 dots an inch, about 0.021 mm.
    const double pixelMm = 25.4 / 1200;
    for (int pitch : {1, 2}) {
        // Ten characters, each followed by its gap.
        const double perGap = (widths[0] - widths[static_cast<size_t>(pitch)]) / 10;
        // Half a pixel either way keeps the cases apart: pitch -1 may give 0.011 to 0.032 mm a
        // gap, pitch -2 from 0.032 to 0.053 mm.
        EXPECT_NEAR(perGap, pitch * pixelMm, 0.5 * pixelMm) << "pitch -" << pitch;
    }
}

// Answers the next print dialog once it is up, while the answer lives:
// `choose` sets its widgets.
std::unique_ptr<test::ModalAnswer> AnswerPrintDialog(std::function<void(QPrintDialog&)> choose)
{
    // The caller has to keep the returned object until the print call is over. The callable is
    // moved into the handler, which outlives this function.
    return std::make_unique<test::ModalAnswer>(20, [choose = std::move(choose)](QWidget& modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(&modal);
        if (!dialog)
            return false;
        choose(*dialog);
        // Accepted only after `choose` has run, so the dialog closes with the values just set.
        dialog->accept();
        return true;
    });
}

// Prints twice on one printer. The first dialog chooses page 2 and three copies; the second is
// only read and accepted, and must offer the full range and a single copy again.
TEST(PrintWithSetup, PagesAndCopiesChosenForOnePrintAreNotTheNextOnes)
{
    test::Job job;
    job.AddItems(job.Table(0), 60);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);  // as the run's printer, kept between prints
    printer.setOutputFormat(QPrinter::PdfFormat);

    job.doc.Recompute();
    auto report = ReportFor(job.doc, {PrintForm::Estimate, 0}, UserSettings());
    report->Prepare();
    const int pages = report->QRPrinter()->PageCount();
    // With at least three pages, page 2 alone is a real selection and its page count differs from
    // that of the full print.
    ASSERT_GE(pages, 3);

    printer.setOutputFileName(dir.filePath("first.pdf"));
    auto answer = AnswerPrintDialog([](QPrintDialog& dialog) {
        // The widgets belong to Qt's print dialog and are looked up by object name. The range
        // button is chosen along with its limits, since the limits alone do not select a range.
        dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
        dialog.findChild<QSpinBox*>("from")->setValue(2);
        dialog.findChild<QSpinBox*>("to")->setValue(2);
        dialog.findChild<QSpinBox*>("copies")->setValue(3);
    });
    PrintReportWithSetup(*report, printer, true);
    // The three copies do not multiply the pages in the file: one page chosen gives one page.
    EXPECT_EQ(test::PdfPageCount(dir.filePath("first.pdf")), 1);

    printer.setOutputFileName(dir.filePath("second.pdf"));
    // Both start at values the checks below reject, so a dialog that never appeared would fail the
    // test too.
    int copiesOffered = 0;
    bool allOffered = false;
    answer = AnswerPrintDialog([&](QPrintDialog& dialog) {
        copiesOffered = dialog.findChild<QSpinBox*>("copies")->value();
        allOffered = dialog.findChild<QRadioButton*>("printAll")->isChecked();
    });
    PrintReportWithSetup(*report, printer, true);
    EXPECT_TRUE(allOffered) << "the next print starts with every page";
    EXPECT_EQ(copiesOffered, 1);
    EXPECT_EQ(test::PdfPageCount(dir.filePath("second.pdf")), pages);
}

}  // namespace
}  // namespace jq
