// The estimate cover dialogs: what they show of the document and write back,
// the business-type picker, and the free rich-text cover editor with its
// template and amount lines.

#include <gtest/gtest.h>

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <QAction>
#include <QMenu>

#include <string>

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

#include "AppPaths.h"
#include "OpeningSize.h"
#include "DateTime.h"
#include "FileDialogChecks.h"
#include "RichTextEditor.h"
#include "THyoushiDialog.h"
#include "TKensetsuKyokaTypeDialog.h"
#include "TRitchEditDialog.h"
#include "TRulerBar.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::App;

// The tests write dates as calendar days; the document keeps them as numbers, with 0 for a date
// not given. The year_month_day built here is not checked, so a day that does not exist would go
// to ToDateTime as it is.
double Day(int y, unsigned m, unsigned d)
{
    return ToDateTime(std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}});
}

// The context a test's dialogs are given, recording the forms asked for.
struct CoverServices {
    // The constructor takes its services from this recorder, and tests read the message boxes back
    // from it.
    test::RecordedServices recorded;
    test::TestWindowContext context;
    // Each request with true for a print and false for a preview, the reverse of the flag the
    // service is called with.
    std::vector<std::pair<PrintRequest, bool>> outputs;
    // Runs inside the output call, after the request is recorded, so a test can look at the
    // document as it stands at that moment. It may be left empty.
    std::function<void()> onOutput;
    CoverServices()
    {
        TWindowServices services = recorded.Make();
        // The lambda holds this, so the object has to stay where it is while a dialog uses its
        // context: a copy's context would still record into the first object. It reads onOutput at
        // each call, so a test may set that after the dialog is built.
        services.outputReport = [this](QWidget*, const TJQData&, const PrintRequest& request, bool preview) {
            outputs.emplace_back(request, !preview);
            if (onOutput)
                onOutput();
        };
        context.services = std::move(services);
    }
    // Lets a test hand the whole recorder to a dialog's constructor where a WindowContext is asked
    // for.
    operator WindowContext() { return context; }
};

// Closes the modal dialog once its loop runs.
void CloseWith(QDialog& dialog, std::function<void()> action)
{
    // Has to be called before Execute, which does not return until the dialog closes; the zero
    // timer waits for the event loop to run. With the dialog as context object, the action is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, std::move(action));
}

// Zero is day 1899-12-30 in the picker, and that day has to turn back into exactly 0 with no era
// text, or a blank date would come back as a real one. The era years count from 1 in the era's
// first year: 2026 is 令和 8 (2026 - 2018), 2019-04-30 is the last day of 平成 31, and 1900 is 明治 33
// (1900 - 1867).
TEST(CoverDates, PickersShowADateNotGivenEmptyAndGiveItBackAsZero)
{
    struct Case {
        double date;
        QDate shown;
        QString era;
    } cases[] = {
        {0, QDate(1899, 12, 30), ""},
        {Day(2026, 4, 1), QDate(2026, 4, 1), "令和 8年4月1日"},
        {Day(2019, 4, 30), QDate(2019, 4, 30), "平成 31年4月30日"},
        {Day(1900, 1, 1), QDate(1900, 1, 1), "明治 33年1月1日"},
    };
    for (const auto& c : cases) {
        const QDate shown = CoverPickerDate(c.date);
        EXPECT_EQ(shown, c.shown) << c.date;
        // The way back starts from the picker's date, not from the table, so this checks the round
        // trip a load and a store make.
        EXPECT_EQ(CoverDateValue(shown), c.date) << c.date;
        EXPECT_EQ(CoverEraDate(shown), c.era) << c.date;
    }
}

// A text found in the list leaves it unchanged, and the empty text counts as found because the
// list starts with an empty entry. A text not found goes to the end, so the positions of the fixed
// entries do not move.
TEST(CoverLists, AStoredTextTheListDoesNotHoldIsAddedAndKept)
{
    const QStringList issuers = {"", "大臣", "知事"};
    struct Case {
        QString text;
        QStringList entries;
    } cases[] = {
        {"知事", issuers},
        {"", issuers},
        {"国土交通大臣", {"", "大臣", "知事", "国土交通大臣"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListEntriesWith(issuers, c.text), c.entries) << c.text.toStdString();
}

// Only full captions check an entry, whatever stands between them (、 or a space). The
// abbreviations are each checked entry's first character and a space, in list order; read back,
// they check nothing, as the "土 大 " case shows. 電気通信工事業 alone checks 21 and not 7, since 電気工事業
// does not occur inside it.
TEST(KyokaTypes, FullCaptionsCheckAndTheCheckedGiveTheirFirstCharacters)
{
    struct Case {
        QString text;
        std::vector<int> checked;
        QString abbreviations;
    } cases[] = {
        {"土木一式工事業、大工工事業", {0, 2}, "土 大 "},
        {"電気通信工事業", {21}, "電 "},
        // Both share their first character: the abbreviation does not tell them apart.
        {"電気工事業 電気通信工事業", {7, 21}, "電 電 "},
        {"土 大 ", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        // One flag for each business type, in the list's order; the numbers in the table are
        // positions in that list.
        std::vector<bool> expected(KensetsuKyokaTypes().size(), false);
        for (int i : c.checked)
            expected[static_cast<size_t>(i)] = true;
        EXPECT_EQ(CheckedKyokaTypes(c.text), expected) << c.text.toStdString();
        EXPECT_EQ(KyokaTypeAbbreviations(expected), c.abbreviations) << c.text.toStdString();
    }
    // The positions used in these tests depend on the list's order, so a type added or removed has
    // to be noticed here.
    EXPECT_EQ(KensetsuKyokaTypes().size(), 29);
}

// The text 建築一式工事業 checks item 1 and the test checks item 4 as well, so OK gives their first
// characters, "建 と ". The full caption is replaced by its abbreviation, not kept beside it.
TEST(KyokaTypeDialog, OkReplacesTheTextAndCancelKeepsIt)
{
    App();
    for (bool ok : {true, false}) {
        TKensetsuKyokaTypeDialog dialog;
        QString text = "建築一式工事業";
        CloseWith(dialog, [&] {
            // Looked at inside the action because Execute is what receives the text; before it
            // runs the dialog has nothing to check items from.
            EXPECT_EQ(dialog.list()->item(1)->checkState(), Qt::Checked);
            dialog.list()->item(4)->setCheckState(Qt::Checked);
            ok ? dialog.okButton()->click() : dialog.reject();
        });
        EXPECT_EQ(dialog.Execute(text), ok);
        EXPECT_EQ(text, ok ? "建 と " : "建築一式工事業");
    }
}

// ---- the estimate cover dialog ----

struct HyoushiFixture {
    // Both members are built before the constructor's body runs. A dialog made from the fixture
    // comes later still, after App(), as Qt allows no widget without an application object.
    std::unique_ptr<TJQData> job = test::MakeDocument();
    CoverServices services;
    HyoushiFixture()
    {
        App();
        job->Recompute();
    }
};

// The values are compared between two passes through the dialog: a first load and store sets the
// reference, then a load and a click on OK must give the same values again.
TEST(HyoushiDialog, LoadAndOkKeepEveryFieldAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(TJQData&)> set;
    } cases[] = {
        {"dates given",
         [](TJQData& d) {
             d.StartDate = Day(2026, 4, 1);
             d.CompletionDate = Day(2026, 9, 30);
             d.EstimateDate = Day(2026, 3, 3);
             d.PermitValidFrom = Day(2024, 1, 1);
             d.PermitValidTo = Day(2029, 1, 1);
         }},
        {"every date blank",
         [](TJQData& d) { d.StartDate = d.CompletionDate = d.EstimateDate = d.PermitValidFrom = d.PermitValidTo = 0; }},
        // One blank works date stays blank: the picker's date does not stand in.
        {"start blank only",
         [](TJQData& d) {
             // Start and completion share one blank check box in the dialog, so a pair with just
             // one of them blank is a case of its own.
             d.StartDate = 0;
             d.CompletionDate = Day(2026, 9, 30);
         }},
        {"texts and lists",
         [](TJQData& d) {
             d.TradeCode = "K-7";
             d.ConstructionName = "青葉台集合住宅";
             d.WorkSite = "青葉台";
             d.Telephone = "03-0000-0000";
             d.PersonInCharge = "山田";
             d.PermitIssuer = "知事";
             d.PermitClass = "特－";
             d.PermitClassNumber = "3";
             d.PermitNumber = "999";
             d.PermitTypes = "土 大 ";
             d.PermitBlank = false;
             d.RegistrationNumber = "1234567890123";
             d.SocialInsurance = "加入予定";
         }},
        // Texts the fixed lists do not hold are kept, not stored empty.
        {"issuer and class outside the lists",
         [](TJQData& d) {
             d.PermitIssuer = "国土交通大臣";
             d.PermitClass = "特定";
         }},
    };
    for (const auto& c : cases) {
        // A new document and dialog for each case, so the fields one case sets do not reach the
        // next.
        HyoushiFixture f;
        c.set(*f.job);
        // The memos as the editor writes them, so that the text compares.
        THyoushiDialog first(*f.job, f.services);
        first.LoadFromDocument();
        first.StoreToDocument();
        // Taken after the first store and not before it, because the editor may write a memo
        // differently from the text it was given.
        const HyoushiValues before = LoadHyoushiValues(*f.job);

        THyoushiDialog dialog(*f.job, f.services);
        CloseWith(dialog, [&] { dialog.okButton()->click(); });
        // An assertion, because if OK did not close the dialog with success nothing was stored,
        // and the comparisons below would hold without showing anything.
        ASSERT_TRUE(dialog.Execute()) << c.name;
        const HyoushiValues after = LoadHyoushiValues(*f.job);
        EXPECT_EQ(after.startDate, before.startDate) << c.name;
        EXPECT_EQ(after.completionDate, before.completionDate) << c.name;
        EXPECT_EQ(after.estimateDate, before.estimateDate) << c.name;
        EXPECT_EQ(after.permitValidFrom, before.permitValidFrom) << c.name;
        EXPECT_EQ(after.permitValidTo, before.permitValidTo) << c.name;
        EXPECT_EQ(after.tradeCode, before.tradeCode) << c.name;
        EXPECT_EQ(after.permitIssuer, before.permitIssuer) << c.name;
        EXPECT_EQ(after.permitClass, before.permitClass) << c.name;
        EXPECT_EQ(after.permitTypes, before.permitTypes) << c.name;
        EXPECT_EQ(after.permitBlank, before.permitBlank) << c.name;
        EXPECT_EQ(after.socialInsurance, before.socialInsurance) << c.name;
        EXPECT_EQ(after.conditions, before.conditions) << c.name;
        EXPECT_EQ(after.address, before.address) << c.name;
    }
}

// One check box stands for both works dates and another for the estimate date. A checked box
// disables its picker and empties the era label, and at the store it wins over the date the picker
// holds.
TEST(HyoushiDialog, BlankChecksFollowTheDatesAndStoreZero)
{
    HyoushiFixture f;
    f.job->StartDate = 0;
    f.job->CompletionDate = 0;
    f.job->EstimateDate = Day(2026, 3, 3);
    THyoushiDialog dialog(*f.job, f.services);
    dialog.LoadFromDocument();
    // Both works dates are 0 here, which is what checks the box on loading.
    EXPECT_TRUE(dialog.worksDatesBlankCheck()->isChecked());
    EXPECT_FALSE(dialog.startPicker()->isEnabled());
    EXPECT_FALSE(dialog.estimateDateBlankCheck()->isChecked());
    EXPECT_TRUE(dialog.startEraLabel()->text().isEmpty());
    // Unchecking puts both dates to today.
    dialog.worksDatesBlankCheck()->click();
    EXPECT_EQ(dialog.startPicker()->date(), QDate::currentDate());
    EXPECT_EQ(dialog.completionPicker()->date(), QDate::currentDate());
    EXPECT_FALSE(dialog.startEraLabel()->text().isEmpty());
    // This click checks the box, the opposite of the click on the works dates' box above: the 3
    // March the document was loaded with is stored as 0.
    dialog.estimateDateBlankCheck()->click();
    dialog.StoreToDocument();
    EXPECT_EQ(f.job->StartDate, TodayDateTime());
    EXPECT_EQ(f.job->EstimateDate, 0);
}

// At change number 0 the first box shows the previous figures and the second the current ones. At
// change number 1 both boxes show the differences, so the two rows of the expected table are then
// alike.
TEST(HyoushiDialog, AmountsByChangeNumber)
{
    for (int change : {0, 1}) {
        HyoushiFixture f;
        f.job->SetChangeNumber(change);
        THyoushiDialog dialog(*f.job, f.services);
        dialog.LoadFromDocument();
        const TJQData& d = *f.job;
        // Rows are the dialog's two amount boxes; columns are the amount, its tax and the total
        // with tax, in the order amountLabel counts them.
        const std::string expected[2][3] = {
            {change ? d.GetAmountDiffText() : d.GetPrevAmountText(),
             change ? d.GetContractTaxDiffText() : d.GetPrevContractTaxText(),
             change ? d.GetTotalWithTaxDiffText() : d.GetPrevTotalWithTaxText()},
            {change ? d.GetAmountDiffText() : d.GetAmountText(),
             change ? d.GetContractTaxDiffText() : d.GetContractTaxText(),
             change ? d.GetTotalWithTaxDiffText() : d.GetTotalWithTaxText()},
        };
        // A failure prints the three indices run together: 102 is change number 1, box 0, label 2.
        for (int box = 0; box < 2; ++box)
            for (int which = 0; which < 3; ++which)
                EXPECT_EQ(dialog.amountLabel(box, which)->text().toStdString(), expected[box][which])
                    << change << box << which;
    }
}

TEST(HyoushiDialog, PreviewAndPrintStoreFirstAndAskForTheCoverForm)
{
    HyoushiFixture f;
    THyoushiDialog dialog(*f.job, f.services);
    std::string codeWhenPrinted;
    // Runs for the preview and again for the print, so what is left at the end is the code as the
    // print found it. It shows that the store came before the output, not after it.
    f.services.onOutput = [&] { codeWhenPrinted = f.job->TradeCode; };
    CloseWith(dialog, [&] {
        dialog.codeEdit()->setText("Z-9");
        dialog.previewButton()->click();
        // Checked between the two clicks, so the first request must not be blank and the second
        // must be; this shows the box is read at each click.
        dialog.blankFormCheck()->setChecked(true);
        dialog.printButton()->click();
        dialog.reject();
    });
    // The action ends in reject, so Execute gives false although the document has already been
    // changed by the preview and the print.
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(f.services.outputs.size(), 2u);
    EXPECT_EQ(f.services.outputs[0].first.form, PrintForm::EstimateCover);
    EXPECT_FALSE(f.services.outputs[0].first.blank);
    EXPECT_FALSE(f.services.outputs[0].second);
    EXPECT_TRUE(f.services.outputs[1].first.blank);
    EXPECT_TRUE(f.services.outputs[1].second);
    EXPECT_EQ(codeWhenPrinted, "Z-9");
    EXPECT_EQ(f.job->TradeCode, "Z-9") << "cancel after a preview keeps what it stored";
}

// The room a 1366 x 768 screen leaves a window once its frame is drawn.
const QSize kSmallScreenRoom(1366 - 16, 768 - 40);

// Every control of the window lies whole inside it and inside the part of
// the scroll area that shows (none under a scroll bar); the names of any
// that do not.
QStringList ControlsCut(const QWidget& window, const QScrollArea* scroll)
{
    // Collects one text for each control that is cut: class, object name and caption. Callers
    // compare it with an empty list, so a failure names the controls.
    QStringList cut;
    const QRect inside = window.rect();
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // Left out are hidden widgets, scroll bars, menus and the direct children of a scroll
        // area, such as its viewport, whose own size may go beyond what shows. isVisibleTo asks
        // about the widget relative to the window, so it does not need the window itself to be on
        // screen.
        if (!w->isVisibleTo(&window) || w->inherits("QScrollBar") || !w->parentWidget() ||
            w->parentWidget()->inherits("QAbstractScrollArea") || qobject_cast<const QMenu*>(w))
            continue;
        // Only widgets a user reads or works with count; plain containers may reach past the edge
        // without cutting anything. Date and number boxes come in through QAbstractSpinBox. The
        // scroll area passed in is the frame the others are measured in, so it is skipped.
        if (!(qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
              qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
              qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractScrollArea*>(w)) ||
            w == scroll)
            continue;
        // Widget positions are relative to the parent, so they are mapped to the window before
        // being compared with its rectangle.
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        QRect shown = inside;
        // A control on the scrolled page is seen only through the viewport, which is smaller than
        // the window and leaves out the scroll bars. Controls outside the page, such as a button
        // row below it, are still held against the whole window.
        if (scroll && scroll->widget() && scroll->widget()->isAncestorOf(w))
            shown = QRect(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
        if (!shown.contains(at))
            cut << w->metaObject()->className() + QStringLiteral(" ") + w->objectName() + QStringLiteral(" ") +
                       (qobject_cast<const QAbstractButton*>(w) ? qobject_cast<const QAbstractButton*>(w)->text()
                        : qobject_cast<const QLabel*>(w)        ? qobject_cast<const QLabel*>(w)->text()
                                                                : QString());
    }
    return cut;
}

TEST(HyoushiDialog, OpensWithEveryControlWholeOnASmallScreenAndCanBeResized)
{
    HyoushiFixture f;
    THyoushiDialog dialog(*f.job, f.services);
    dialog.LoadFromDocument();
    // The room is 1350 x 728 (1366 - 16 by 768 - 40). The size asked for has to fit in it and
    // still need no scroll bar, which is checked once the dialog is shown at that size.
    const QSize opening = OpeningSize(dialog, *dialog.scrollArea(), kSmallScreenRoom);
    EXPECT_LE(opening.width(), kSmallScreenRoom.width());
    EXPECT_LE(opening.height(), kSmallScreenRoom.height());
    dialog.resize(opening);
    dialog.show();
    // The layout is settled by events that follow show, so positions and scroll bars are read only
    // after they have been handled.
    QApplication::processEvents();
    EXPECT_FALSE(dialog.scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(dialog.scrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(ControlsCut(dialog, dialog.scrollArea()), QStringList());
    // The estimate date's blank check box and the company block's 読込 among them.
    EXPECT_TRUE(dialog.estimateDateBlankCheck()->isVisibleTo(&dialog));
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize()) << "the dialog can be resized";
    // Qt clamps a resize to the minimum and maximum sizes, so getting exactly 100 more each way
    // shows that neither stops the user there.
    dialog.resize(opening + QSize(100, 100));
    EXPECT_EQ(dialog.size(), opening + QSize(100, 100));
}

TEST(HyoushiDialog, AClickOnTheConditionsCaptionWritesNoFile)
{
    HyoushiFixture f;
    QTemporaryDir folder;
    // The current folder belongs to the whole process. It is put back before the check, so later
    // tests do not start in a folder that is deleted with the QTemporaryDir.
    const QString was = QDir::currentPath();
    QDir::setCurrent(folder.path());
    THyoushiDialog dialog(*f.job, f.services);
    dialog.show();
    QTest::mouseClick(dialog.conditionsLabel(), Qt::LeftButton);
    QDir::setCurrent(was);
    // Looks in the temporary folder by its full path, as the current folder has already been
    // changed back.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Enter in a field of the cover commits it; it never presses one of the
// dialog's buttons, which would open a window over the half-typed cover.
TEST(HyoushiDialog, EnterInADateBoxPressesNoButton)
{
    HyoushiFixture f;
    // This dialog gets its own recorder, so the outputs checked below can only come from it.
    CoverServices services;
    THyoushiDialog dialog(*f.job, services);
    dialog.show();
    for (QDateEdit* box : {dialog.estimateDatePicker(), dialog.startPicker(), dialog.completionPicker()}) {
        QString opened;
        QTimer watch;
        // A modal window opened by Enter would run its own event loop and hold the test inside
        // keyClick. The timer still fires in that loop, notes the window's title, or its class
        // when it has none, and closes it. The timer is destroyed before the text it writes to, so
        // no late tick can reach it.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog) {
                opened = modal->windowTitle().isEmpty() ? modal->metaObject()->className() : modal->windowTitle();
                modal->close();
            }
        });
        watch.start(10);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        // Leaves time for a few of the 10 ms ticks, and for a window that opens only after the key
        // has been handled.
        QTest::qWait(50);
        EXPECT_TRUE(opened.isEmpty()) << "Enter opened " << opened.toStdString();
        // Enter must not close the cover either, as a default OK button would.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(services.outputs.empty());
    }
}

// ---- the free rich-text cover ----

QString SourceFolder()
{
    return QStringLiteral(JQ_SOURCE_DIR "/resources");
}

// One entry for each paragraph, empty ones included. An empty document gives one empty entry,
// since a QTextDocument has at least one block.
QStringList Lines(RichTextEditor& editor)
{
    QStringList lines;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// With no stored cover the template is read from the folder; with one, the stored text is used.
// Either way the amount lines carry the document's figures at the time of opening, not those saved
// with the text.
TEST(RitchEditDialog, TheTemplateOrTheStoredCoverOpensWithTodaysAmounts)
{
    HyoushiFixture f;
    const CoverAmountTriple amounts = CoverEstimateAmounts(*f.job);
    const QString costLine = QString::fromStdString(AmountLine(0, amounts[0]));
    {
        TRitchEditDialog dialog(*f.job, f.services);
        QString error;
        ASSERT_TRUE(dialog.LoadCover(SourceFolder(), error)) << error.toStdString();
        const QStringList lines = Lines(*dialog.editor());
        EXPECT_TRUE(lines.contains(costLine)) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.contains(QString::fromStdString(AmountLine(2, amounts[2]))));
        // Puts the filled template into the document, so the second dialog below finds a stored
        // cover with the old figures in it.
        dialog.StoreToDocument();
    }
    // The stored cover's amount lines are refreshed with the figures of now.
    f.job->GetRoot()->ChildNode(0)->ChildNode(0)->SetPrevQuantity(77);
    f.job->Recompute();
    const CoverAmountTriple now = CoverEstimateAmounts(*f.job);
    // Without a changed figure the last check would pass even if the old amount line had been left
    // alone.
    ASSERT_NE(now[0], amounts[0]);
    TRitchEditDialog dialog(*f.job, f.services);
    QString error;
    // A folder that does not exist: loading succeeds because the stored cover is used and the
    // template is not needed.
    ASSERT_TRUE(dialog.LoadCover(QStringLiteral("/nonexistent"), error));
    EXPECT_TRUE(Lines(*dialog.editor()).contains(QString::fromStdString(AmountLine(0, now[0]))));
}

// With neither a stored cover nor a template, EditCover gives false after one message naming the
// file, and the document's cover stays empty, so a later try starts from the same state.
TEST(RitchEditDialog, AMissingTemplateOpensNothingAndKeepsTheJob)
{
    HyoushiFixture f;
    TRitchEditDialog dialog(*f.job, f.services);
    EXPECT_FALSE(dialog.EditCover(QStringLiteral("/nonexistent")));
    ASSERT_EQ(f.services.recorded.boxes.size(), 1u);
    EXPECT_TRUE(f.services.recorded.boxes[0].text.contains("form_MItsumori_hyoshi.RTF"));
    EXPECT_TRUE(f.job->FreeCover.empty());
}

// A marker is the caption with its yen sign or backslash; the caption alone changes nothing. From
// the marker to the end of the line the text is replaced by ¥, the amount set right in 13
// characters, and a hyphen: "1,000" gets 8 spaces before it and "100" gets 10, so the figures line
// up. What stands before the marker is kept.
TEST(RitchEditDialog, AmountLinesAreFilledWhereTheirMarkersStand)
{
    App();
    const CoverAmountTriple amounts = {"1,000", "100", "1,100"};
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"markers with yen and backslash",
         "工事費：¥ old-\n消費税：\\\n合　計：¥",
         {"工事費：¥        1,000-", "消費税：¥          100-", "合　計：¥        1,100-"}},
        {"text before the marker stays", "見積 工事費：¥", {"見積 工事費：¥        1,000-"}},
        // The tax marker cuts the later cost marker off the line.
        {"tax before cost", "消費税：¥ 工事費：¥", {"消費税：¥          100-"}},
        {"no marker", "工事費：", {"工事費："}},
    };
    for (const auto& c : cases) {
        RichTextEditor editor;
        editor.setPlainText(c.text);
        FillAmountLines(editor, amounts);
        EXPECT_EQ(Lines(editor), c.lines) << c.name;
    }
}

TEST(RitchEditDialog, InsertAndPreviewUseTheEstimateAmountsAndStoreTheCover)
{
    HyoushiFixture f;
    // A stored cover makes LoadCover pass over the template, so the text after the inserted lines
    // is known to be "start".
    f.job->FreeCover = "{\\rtf1\\ansi start\\par}";
    TRitchEditDialog dialog(*f.job, f.services);
    QString error;
    ASSERT_TRUE(dialog.LoadCover(SourceFolder(), error));
    // At the caret: three whole lines before the text that stood there.
    dialog.editor()->moveCursor(QTextCursor::Start);
    dialog.insertAmountsButton()->click();
    const QStringList lines = Lines(*dialog.editor());
    const CoverAmountTriple amounts = CoverEstimateAmounts(*f.job);
    // The checks below read entries 0 to 3, so the test has to stop here if there are fewer.
    ASSERT_GE(lines.size(), 4) << lines.join('|').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i], QString::fromStdString(AmountLine(i, amounts[i])));
    // The third amount line ends with a break of its own; otherwise "start" would be joined to it.
    EXPECT_EQ(lines[3], "start");
    dialog.previewButton()->click();
    ASSERT_EQ(f.services.outputs.size(), 1u);
    EXPECT_EQ(f.services.outputs[0].first.form, PrintForm::FreeCover);
    EXPECT_NE(f.job->FreeCover.find("start"), std::string::npos);
    EXPECT_NE(f.job->FreeCover.find("1"), std::string::npos);
    EXPECT_NE(f.job->FreeCover, "{\\rtf1\\ansi start\\par}") << "the preview stored the editor's text";
}

// The dialog is only built and inspected, never run. Saving accepts a name that does not exist
// yet, loading only an existing file.
TEST(RitchEditDialog, SavingAsksBeforeReplacingAndLoadingNeedsAFile)
{
    App();
    for (bool saving : {true, false}) {
        const auto dialog = CoverFileDialog(nullptr, saving);
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite)) << saving;
        EXPECT_EQ(dialog->acceptMode(), saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->defaultSuffix(), "RTF");
        test::ExpectWholeJapaneseColumns(*dialog);
    }
}

// The first save of a format proposes the template's name in the user's data
// folder, made when missing, not the folder's name in the current folder.
TEST(RitchEditDialog, SavingProposesTheTemplatesNameInTheUsersFolder)
{
    App();
    const QString folder = UserDataFolder();
    // With the folder gone, the first pass shows that CoverFileDialog makes it; on the second pass
    // it is already there.
    QDir(folder).removeRecursively();
    for (bool saving : {true, false}) {
        const auto dialog = CoverFileDialog(nullptr, saving);
        EXPECT_TRUE(QFileInfo(folder).isDir()) << saving;
        // The canonical form resolves symbolic links on both sides, so two spellings of one folder
        // compare equal. It is empty for a path that does not exist, which is why the folder is
        // checked first.
        EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                  QFileInfo(folder).canonicalFilePath())
            << saving;
        // fileNameEdit is the object name Qt gives the name field of its own file dialog; a
        // platform dialog has no such child.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "form_MItsumori_hyoshi.RTF") << saving;
    }
}

// Everything deleted and the bullet set, the cover is stored and reads back.
TEST(RitchEditDialog, AnEmptyBulletedCoverIsStored)
{
    HyoushiFixture f;
    f.job->FreeCover = "{\\rtf1\\ansi 表紙\\par}";
    TRitchEditDialog dialog(*f.job, f.services);
    QString error;
    ASSERT_TRUE(dialog.LoadCover(SourceFolder(), error));
    dialog.editor()->selectAll();
    // Removing the text leaves one empty paragraph, and the bullet is then set on that. The RTF
    // must carry a list without any text in it.
    dialog.editor()->textCursor().removeSelectedText();
    dialog.bulletsButton()->click();
    dialog.StoreToDocument();
    RichTextEditor back;
    ASSERT_TRUE(back.SetRtf(f.job->FreeCover)) << f.job->FreeCover;
    // Read by a fresh editor, so the list can only have come from the stored RTF. A block outside
    // a list gives null here.
    EXPECT_NE(back.document()->firstBlock().textList(), nullptr) << f.job->FreeCover;
}

TEST(RitchEditDialog, OpensWithItsButtonRowWholeOnASmallScreen)
{
    HyoushiFixture f;
    TRitchEditDialog dialog(*f.job, f.services);
    // The constructor already sets the opening size, so it is checked before show. The minimum
    // size hint is checked as well, because a layout that needs more would force the window
    // larger.
    EXPECT_LE(dialog.width(), kSmallScreenRoom.width());
    EXPECT_LE(dialog.height(), kSmallScreenRoom.height());
    EXPECT_LE(dialog.minimumSizeHint().width(), kSmallScreenRoom.width());
    EXPECT_LE(dialog.minimumSizeHint().height(), kSmallScreenRoom.height());
    dialog.show();
    QApplication::processEvents();
    // No scroll area in this dialog, so each control is held against the window itself.
    EXPECT_EQ(ControlsCut(dialog, nullptr), QStringList());
    dialog.hide();

    // In a main window's place: frame for frame, so its bottom row stays on
    // the screen the main window filled, and the main window comes back there.
    QWidget main;
    main.setGeometry(40, 60, 1000, 640);
    main.show();
    TRitchEditDialog inPlace(*f.job, f.services, &main);
    inPlace.show();
    QApplication::processEvents();
    // Frame geometry includes the title bar and borders; matching only the inner sizes could still
    // push the bottom row off the screen.
    EXPECT_EQ(inPlace.frameGeometry(), main.frameGeometry());
    EXPECT_FALSE(main.isVisible());
    // Moved by 20 and 10 so that the main window has to take over the dialog's last place: coming
    // back to its own old position would fail the check below.
    inPlace.move(inPlace.pos() + QPoint(20, 10));
    inPlace.hide();
    QApplication::processEvents();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.frameGeometry(), inPlace.frameGeometry());
}

TEST(RitchEditDialog, TheToolbarFollowsTheSelectionAndTheRulerSetsIndents)
{
    HyoushiFixture f;
    TRitchEditDialog dialog(*f.job, f.services);
    dialog.editor()->setHtml("<p align=right><b>bold</b></p>");
    dialog.editor()->moveCursor(QTextCursor::Start);
    // The caret now stands after the "b". Qt takes the format at a caret from the character before
    // it, so the toolbar has bold to show.
    dialog.editor()->moveCursor(QTextCursor::Right);
    EXPECT_TRUE(dialog.boldButton()->isChecked());
    EXPECT_TRUE(dialog.alignButton(Qt::AlignRight)->isChecked());
    dialog.alignButton(Qt::AlignHCenter)->click();
    // The mask drops the vertical bits an alignment may also carry.
    EXPECT_EQ(dialog.editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The popup's alignment items move the toolbar's too, the caret staying.
    for (const char* item : {"左寄せ", "右寄せ"}) {
        // Items are found by their caption. If none matched, nothing would be triggered and the
        // button check below would fail, as the alignment differs from the one wanted on each
        // pass.
        for (QAction* action : dialog.editor()->Popup()->findChildren<QAction*>())
            if (action->text() == QString::fromUtf8(item))
                action->trigger();
        // Comparing with a std::string compares the characters; two const char pointers would
        // compare addresses.
        const Qt::Alignment now = item == std::string("右寄せ") ? Qt::AlignRight : Qt::AlignLeft;
        EXPECT_TRUE(dialog.alignButton(now)->isChecked()) << item;
    }
    dialog.editor()->moveCursor(QTextCursor::End);
    // Nothing is selected, so the size applies to what is inserted next at the caret, the "x".
    dialog.fontSize()->setValue(20);
    dialog.editor()->insertPlainText("x");
    EXPECT_EQ(dialog.editor()->currentCharFormat().fontPointSize(), 20);
    // Sent by hand in place of a drag on the ruler. The values are the first line's position, the
    // left indent and the right indent. Qt counts textIndent from the left margin, so the first
    // line at 30 with a left margin of 10 is stored as 30 - 10 = 20.
    emit dialog.ruler()->indentsChanged(30, 10, 5);
    const QTextBlockFormat block = dialog.editor()->textCursor().blockFormat();
    EXPECT_EQ(block.leftMargin(), 10);
    EXPECT_EQ(block.textIndent(), 20);
    EXPECT_EQ(block.rightMargin(), 5);
}

}  // namespace
}  // namespace jq
