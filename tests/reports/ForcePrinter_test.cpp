// The force printer, its progress window and the self-printing picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProgressBar>
#include <QTemporaryDir>

#include "QRForcePrinter.h"
#include "PagesReport.h"
#include "QRProgressDialog.h"
#include "ReportTestSupport.h"
#include "TQuickRep.h"

namespace jq {
namespace {

using test::FindWord;
using test::PagesReport;
using test::PdfPageCount;
using test::PdfPrinter;
using test::PdfWords;

// The two ends of the range stay ordered: a last page of 3 set after a first page of 5 pulls the
// first page down to 3. Values below 1 are ignored, so 0 and -1 leave both ends at 3.
TEST(ForcePrinter, RangeAndScalingSettersKeepTheirRules)
{
    TQRForcePrinter f;
    f.SetFromPage(5);
    f.SetToPage(3);
    EXPECT_EQ(f.FromPage(), 3);
    EXPECT_EQ(f.ToPage(), 3);
    f.SetToPage(0);
    f.SetFromPage(-1);
    EXPECT_EQ(f.ToPage(), 3);
    EXPECT_EQ(f.FromPage(), 3);
    // Below the minimum of 5 the value is refused, not clamped, so the scaling stays at 100.
    f.SetScaling(4.9);
    EXPECT_EQ(f.Scaling(), 100);
    f.SetScaling(5);
    EXPECT_EQ(f.Scaling(), 5);
    f.SetScaling(150);
    f.AutoAdjust = false;
    f.ShowProgress = true;
    // Resets the range and the two flags but leaves the scaling at 150.
    f.SetDefault();
    EXPECT_EQ(f.Scaling(), 150);
    EXPECT_TRUE(f.AutoAdjust);
    EXPECT_FALSE(f.ShowProgress);
    EXPECT_EQ(f.FromPage(), 1);
    EXPECT_EQ(f.ToPage(), 9999);
}

// A range is cut to the pages that exist: 2 to 9999 of a three-page report prints two sheets. A
// range starting past the end, such as 4 to 9, fails with LastError set and creates no file.
TEST(ForcePrinter, PrintsTheRangeThatExistsAndRefusesOneThatDoesNot)
{
    test::EnsureApp();
    QTemporaryDir dir;
    PagesReport report(3);
    report.Prepare();
    struct Case {
        int from, to;
        bool ok;
        std::vector<const char*> pages;
    } cases[] = {
        {2, 9999, true, {"P2", "P3"}},
        {1, 1, true, {"P1"}},
        {4, 9, false, {}},
    };
    for (const Case& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("range%1.pdf").arg(c.from));
        auto printer = PdfPrinter(pdf);
        TQRForcePrinter f;
        f.SetToPage(c.to);
        f.SetFromPage(c.from);
        EXPECT_EQ(f.PrintQRPrinter(*report.QRPrinter(), *printer), c.ok) << c.from;
        if (!c.ok) {
            EXPECT_FALSE(QFile::exists(pdf)) << "no job for a range without pages";
            EXPECT_FALSE(f.LastError.isEmpty());
            continue;
        }
        ASSERT_EQ(PdfPageCount(pdf), static_cast<int>(c.pages.size())) << "no blank sheet";
        const auto words = PdfWords(pdf);
        // Sheets in the file count from 1 whatever the range starts at, so for 2 to 9999 page P2
        // is looked up on sheet 1.
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_TRUE(FindWord(words, static_cast<int>(i) + 1, c.pages[i])) << c.pages[i];
    }
}

// Reads the printed position of the word P1 back from the PDF. It stands 100 mm from the left
// paper edge at true size, so 50 % scaling must bring it to 50 mm.
TEST(ForcePrinter, TrueSizeIsTrueSizeAndFittingShrinksThePage)
{
    test::EnsureApp();
    QTemporaryDir dir;
    PagesReport report(1);
    report.Prepare();
    struct Case {
        bool fit;
        double scaling;
        // Expected left edge of the word in millimetres; a negative value means it is worked out
        // from the printer's margins below.
        double x;
    } cases[] = {
        {false, 100, 100},
        {false, 50, 50},
        // Fitted: the whole page onto the printable page.
        {true, 100, -1},
    };
    for (const Case& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("size%1%2.pdf").arg(c.fit).arg(c.scaling));
        auto printer = PdfPrinter(pdf);
        printer->setPageOrientation(QPageLayout::Landscape);
        TQRForcePrinter f;
        f.AutoAdjust = c.fit;
        f.SetScaling(c.scaling);
        ASSERT_TRUE(f.PrintQRPrinter(*report.QRPrinter(), *printer));
        const auto words = PdfWords(pdf);
        const auto* word = FindWord(words, 1, "P1");
        ASSERT_TRUE(word);
        if (c.x > 0) {
            EXPECT_NEAR(word->xMin, c.x, 1.0) << c.scaling;
        } else {
            const QRectF area = printer->pageRect(QPrinter::Millimeter);
            const QRectF paper = printer->paperRect(QPrinter::Millimeter);
            // One factor serves both directions, so the tighter one decides. With a printable area
            // of 277 x 190 mm, for example, the ratios are about 0.933 and 0.905; the smaller
            // wins, and the word lands 90.5 mm right of the left margin.
            const double k = std::min(area.width() / 297, area.height() / 210);
            EXPECT_NEAR(word->xMin, area.left() - paper.left() + 100 * k, 1.0);
        }
    }
}

// The report is not prepared here, because Print does that itself and drops the pages afterwards,
// even when cancelled. Without a QuickRep it fails and reports through Message.
TEST(ForcePrinter, CancelStopsBeforeTheNextPageAndPrintNeedsAReport)
{
    test::EnsureApp();
    QTemporaryDir dir;
    PagesReport report(5);
    TQRForcePrinter f;
    QString shown;
    f.Message = [&](const QString& text, const QString& caption) { shown = text + "/" + caption; };
    auto printer = PdfPrinter(dir.filePath("none.pdf"));
    EXPECT_FALSE(f.Print(*printer));
    EXPECT_EQ(shown, "QuickRepプロパティが正しくありません/QRForcePrinter");

    f.QuickRep = &report;
    f.ShowProgress = true;
    std::vector<int> seen;
    // Called before each page goes out, with the bar already on that page. Clicking the button at
    // page 2 ends the run, so page 3 is never announced.
    f.OnProgress = [&](TQRProgressDlg& dialog, int page) {
        seen.push_back(page);
        EXPECT_EQ(dialog.Bar->value(), page);
        EXPECT_EQ(dialog.Bar->maximum(), 5);
        if (page == 2)
            dialog.BtnClick();
    };
    EXPECT_FALSE(f.Print(*printer));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(report.QRPrinter(), nullptr) << "Print leaves the report without its pages";
    // The cancelling handler is still installed; with the progress window off it no longer stops
    // the run, and all five pages print.
    f.ShowProgress = false;
    auto again = PdfPrinter(dir.filePath("again.pdf"));
    EXPECT_TRUE(f.Print(*again)) << "a second Print prepares again";
    EXPECT_EQ(PdfPageCount(dir.filePath("again.pdf")), 5);
    EXPECT_EQ(again->pageLayout().orientation(), QPageLayout::Landscape);
}

// Three attempts go to the same existing file: one refused, one cancelled, one completed. Only the
// last may change its content.
TEST(ForcePrinter, APdfFileIsWrittenWholeOrNotAtAll)
{
    test::EnsureApp();
    QTemporaryDir dir;
    PagesReport report(3);
    report.Prepare();
    const QString pdf = dir.filePath("old.pdf");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A file that can't be opened reads as empty, so a deleted old file fails the comparison with
    // "old" too.
    const auto written = [&](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    TQRForcePrinter f;
    // Write-protected: refused, the old file as it was.
    QFile::setPermissions(pdf, QFileDevice::ReadOwner);
    // The temporary printer is destroyed at the end of this statement, so the file is examined
    // only after the printer has let go of it.
    EXPECT_FALSE(f.PrintQRPrinter(*report.QRPrinter(), *PdfPrinter(pdf)));
    EXPECT_TRUE(f.LastError.startsWith("PDFファイルを書き込むことができませんでした。")) << f.LastError.toStdString();
    EXPECT_EQ(written(pdf), "old");
    // Cancelled before the last page: the old file stays, no stray file.
    QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.ShowProgress = true;
    f.OnProgress = [](TQRProgressDlg& dialog, int page) {
        if (page == 2)
            dialog.BtnClick();
    };
    EXPECT_FALSE(f.PrintQRPrinter(*report.QRPrinter(), *PdfPrinter(pdf)));
    EXPECT_EQ(f.LastError, "印刷を中止しました。");
    EXPECT_EQ(written(pdf), "old");
    // Hidden files are listed as well, so a leftover partial file would show up whatever its name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.pdf"});
    f.ShowProgress = false;
    ASSERT_TRUE(f.PrintQRPrinter(*report.QRPrinter(), *PdfPrinter(pdf)));
    EXPECT_EQ(PdfPageCount(pdf), 3);
}

TEST(MetaFilePart, StretchedNaturalAndCentredBoxes)
{
    test::EnsureApp();
    // 96 px square: one inch.
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96'><rect width='96' height='96'/></svg>";
    // The picture is 25.4 mm square in a box of 60 x 40 mm. Stretched, it takes the whole box and
    // needs no clip. At natural size it keeps 25.4 mm and is clipped, even though it fits.
    // Centred, the spare 34.6 and 14.6 mm are halved, which puts its corner at 27.3, 27.3.
    struct Case {
        bool stretch, center;
        QRectF rect;
        bool clipped;
    } cases[] = {
        {true, false, QRectF(10, 20, 60, 40), false},
        {false, false, QRectF(10, 20, 25.4, 25.4), true},
        {false, true, QRectF(10 + (60 - 25.4) / 2, 20 + (40 - 25.4) / 2, 25.4, 25.4), true},
    };
    for (const Case& c : cases) {
        TQuickRep report("m");
        TQRMetaFile part("Pic");
        part.SetBounds(10, 20, 60, 40);
        part.SetPicture(svg);
        part.Stretch = c.stretch;
        part.Center = c.center;
        TQRPage page;
        // Printed at offset 0, 0, so the item's rectangle can be compared directly with the bounds
        // set above.
        part.Print(report, page, 0, 0);
        ASSERT_EQ(page.items.size(), 1u);
        const PageItem& item = page.items[0];
        EXPECT_NEAR(item.rect.left(), c.rect.left(), 1e-9);
        EXPECT_NEAR(item.rect.top(), c.rect.top(), 1e-9);
        EXPECT_NEAR(item.rect.width(), c.rect.width(), 1e-9);
        EXPECT_EQ(item.clip.isValid(), c.clipped);
    }
}

}  // namespace
}  // namespace jq
