// The main window over the real document and the real estimate window:
// what a user types must count before any save prompt, the undo setting
// must reach the document's undo, every read shows worked-out figures, and
// a print goes where the print dialog said.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "DocumentReports.h"
#include "DocumentWindowFactory.h"
#include "Dqrsetting.h"
#include "HanyoREP.h"
#include "ModalAnswer.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TMitsumoriForm.h"
#include "TNodeBase.h"
#include "TQuickRep.h"
#include "TVRGrid.h"

namespace jq {
namespace {

// Exercises the main window together with real job data and sheet windows, from typing in a cell
// to the file a print writes. MakeRealForm hands the window to the test and keeps a plain pointer
// in form_, through which Data() and Estimate() find the current job and sheet; they may be used
// only while the test still holds the window. Tests trigger actions, then read the job tree, the
// recorded questions or the output. Where an effect travels by posted message, DeliverPosted has
// to run before the check. Print tests either replace the report outputs with recorders or fill in
// the print dialogs as they appear.
class RealPartsTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        windowFactory_ = [this](DocumentMode mode) { return CreateDocumentWindow(Data(), mode, ProgramWindowContext()); };
        settings_.Load();
    }

    std::unique_ptr<TMainForm> MakeRealForm(QStringList arguments = {})
    {
        auto form = MakeForm(std::move(arguments));
        // The window factory reads form_, so no document window may be opened before this
        // assignment.
        form_ = form.get();
        // The start-up document already exists here, so the settings have to reach a document made
        // before them.
        form->SetSettings(&settings_, nullptr);
        return form;
    }

    TJQData* Data() const { return static_cast<TJQDataDocument*>(form_->Document())->Data(); }
    // Null when no window is active or the active one is of another kind; tests assert on it
    // before use.
    TMitsumoriForm* Estimate() const { return dynamic_cast<TMitsumoriForm*>(form_->ActiveDocumentWindow()); }

    // Types into the name of the first row of the open table, leaving the
    // cell's editor open.
    void TypeIntoName(const char* text)
    {
        TVRGrid* grid = Estimate()->grid();
        grid->setFocus();
        // Left and right are both column 3, top and bottom both the first row below the fixed
        // ones: a single cell.
        grid->SetSelection({3, grid->FixedRows(), 3, grid->FixedRows()});
        QTest::keyClicks(grid, QString::fromLatin1(text));
        // Proves that the text is still in the editor and not yet in the job, which the callers
        // depend on. A failure here returns only from this helper.
        ASSERT_TRUE(grid->EditorMode());
    }

    SettingsStore settings_;
    TMainForm* form_ = nullptr;
};

TEST_F(RealPartsTest, AnOpenCellEditIsAskedAboutBeforeTheDocumentIsGivenUp)
{
    const struct {
        const char* command;
        std::function<void(TMainForm&)> run;
    } kCases[] = {
        {"open", [](TMainForm& form) { form.Action(CommandId::FileOpen)->trigger(); }},
        {"open recent", [](TMainForm& form) { form.OpenHistoryFile(1); }},
        {"new", [](TMainForm& form) { form.Action(CommandId::FileNew)->trigger(); }},
        {"exit", [](TMainForm& form) { form.Action(CommandId::FileExit)->trigger(); }},
        {"close box", [](TMainForm& form) { form.close(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.command);
        auto form = MakeRealForm();
        form->Action(CommandId::FileNew)->trigger();
        ASSERT_NE(Estimate(), nullptr);
        // The job is clean before the typing, so a later prompt can come only from the open edit.
        ASSERT_FALSE(form->IsModified());
        TypeIntoName("East");
        // Drops the messages of earlier cases, so that the count below is this command's own.
        ClearRecords();
        // Cancel gives the command up, which keeps the window and the job there for the checks
        // that follow.
        answer_ = QMessageBox::Cancel;
        c.run(*form);
        // The prompt appears only if the command ends the cell edit before it looks at the
        // modified mark; otherwise the job would still seem unchanged.
        ASSERT_EQ(questions_.size(), 1u) << "the save prompt";
        EXPECT_EQ(questions_[0].caption, "ZOvazozi");
        EXPECT_TRUE(form->IsModified());
        EXPECT_EQ(Data()->GetRoot()->ChildNode(0)->Name(), "East") << "the typed value is kept";
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(RealPartsTest, ExitAnsweredNoEndsWithoutAskingAgain)
{
    auto form = MakeRealForm();
    form->Action(CommandId::FileNew)->trigger();
    TypeIntoName("West");
    answer_ = QMessageBox::No;
    form->Action(CommandId::FileExit)->trigger();
    // Leaving the program also closes the window, and that close must not bring a second prompt.
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(RealPartsTest, SwitchingUndoOffDropsWhatWasRecorded)
{
    auto form = MakeRealForm();
    form->Action(CommandId::FileNew)->trigger();
    TVRGrid* grid = Estimate()->grid();
    // Selects a cell in the first row, the place where the breakdown is to be inserted.
    grid->SetSelection({3, grid->FixedRows(), 3, grid->FixedRows()});
    form->UpdateMenuState();
    ASSERT_TRUE(form->Action(CommandId::InsertBreakdown)->isEnabled());
    form->Action(CommandId::InsertBreakdown)->trigger();
    test::DeliverPosted();
    form->UpdateMenuState();
    ASSERT_TRUE(form->Action(CommandId::EditUndo)->isEnabled());

    UserSettings value = settings_.Value();
    value.noUndo = true;
    // Saving to the store is the only step taken; the form has to hear of it and pass the flag on
    // to the job.
    settings_.Save(value);
    EXPECT_TRUE(Data()->NoUndo);
    EXPECT_EQ(Data()->UndoCaption(), "") << "the inserted table is no longer recorded";
    // Checked without another UpdateMenuState: the save itself must have disabled the action.
    EXPECT_FALSE(form->Action(CommandId::EditUndo)->isEnabled());

    // Switched on again, nothing from before can be replayed over rows
    // that may have gone meanwhile.
    value.noUndo = false;
    settings_.Save(value);
    EXPECT_FALSE(Data()->NoUndo);
    EXPECT_FALSE(form->Action(CommandId::EditUndo)->isEnabled());
}

TEST_F(RealPartsTest, EveryNewDocumentFollowsTheUndoSetting)
{
    UserSettings value;
    value.noUndo = true;
    // Saved before the form is built, so the value is picked up when the settings are handed over,
    // not through a later change.
    settings_.Save(value);
    auto form = MakeRealForm();
    EXPECT_TRUE(Data()->NoUndo) << "the start-up document";
    form->Action(CommandId::FileNew)->trigger();
    EXPECT_TRUE(Data()->NoUndo) << "a new document";
}

TEST_F(RealPartsTest, CommandLineOpenShowsTheComputedTotals)
{
    // A file whose stored totals are stale: written without working them out.
    const QString path = FilePath("stale.jq6");
    {
        TJQData job(path.toStdString());
        TNodeBase* item = job.GetRoot()->ChildNode(0)->InsertChild(CreateNodeByType(kNode), 0);
        // 4 × 2500 should make 10,000, but the row is set directly and saved without a recompute,
        // so the root total in the file stays 0.
        item->SetQuantity(4.0);
        item->SetUnitPrice(2500.0);
        ASSERT_TRUE(job.Save());
        // Reads the file back to make sure that the stale 0 really was stored; otherwise the
        // 10,000 below would prove nothing.
        TJQData check(path.toStdString());
        ASSERT_TRUE(check.Load());
        ASSERT_EQ(check.GetRoot()->Amount(0), 0.0) << "the file holds stale totals";
    }
    auto form = MakeRealForm({path});
    // The path waits among the arguments; this message makes the form open it once it is
    // delivered.
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();
    ASSERT_EQ(form->Document()->FileName(), path);
    EXPECT_EQ(Data()->GetRoot()->Amount(0), 10000.0);
    // Working the totals out on opening must not count as an edit.
    EXPECT_FALSE(form->IsModified());
    ASSERT_NE(Estimate(), nullptr);
}

// The main window hears the edits of the job it holds, a job it opened too:
// a figure changed through the document is worked out, and the job counts
// as changed.
TEST_F(RealPartsTest, EditsOfTheOpenedJobReachTheMainWindow)
{
    const QString path = FilePath("held.jq6");
    ASSERT_TRUE(TJQData(path.toStdString()).Save());
    auto form = MakeRealForm({path});
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();
    ASSERT_EQ(form->Document()->FileName(), path);
    ASSERT_FALSE(form->IsModified());

    TNodeBase* direct = Data()->GetRoot()->ChildNode(0);
    TNodeBase* lump = Data()->InsertRow(direct, CreateNodeByType(kIssikiNode), 0);
    // The edit goes through the job and never touches the form, so only the job's own notification
    // can set the modified mark. The callback changes the row and returns how far the edit
    // reaches.
    Data()->EditRow(lump, TEditRecord::Edit, [](TNodeBase& row) {
        row.SetAmount(1234.0);
        return TEditScope::Rows;
    });
    test::DeliverPosted();
    EXPECT_TRUE(form->IsModified());
    // The lump row is the only one with an amount, so the root total equals it.
    EXPECT_EQ(Data()->GetRoot()->Amount(0), 1234.0);
}

TEST_F(RealPartsTest, PreviewAndPrintPutOutTheActiveWindowsFormWithTheSettingsAndCurrentFigures)
{
    auto form = MakeRealForm();
    form->Action(CommandId::FileNew)->trigger();
    ASSERT_NE(Estimate(), nullptr);
    // The outputs are shared by the whole program; this copy is put back after the last command,
    // before the locals that the recorders refer to go away.
    const ReportOutput saved = ReportOutputs();
    std::vector<std::string> calls;
    auto record = [&](const char* what) {
        // what is copied because it is a parameter of the outer lambda and is gone when the
        // recorder runs; calls and form belong to the test and are held by reference.
        return [&, what](QWidget* mainWindow, TQuickRep& report) {
            // Lays the report out, so that there is a first page to search.
            report.Prepare();
            const char* style = dynamic_cast<THanyoReport*>(&report) ? "general" : "contractor";
            // The amount of 直接工事費 on the root table's page.
            const PageItem* amount = report.QRPrinter()->Page(1).Find("MoneyDraw");
            // Gives lines such as "preview contractor 10,000". A dash stands for a page without a
            // MoneyDraw item, and " elsewhere" is added if the parent is not this main window.
            calls.push_back(std::string(what) + " " + style + " " + (amount ? amount->text.toStdString() : "-") +
                            (mainWindow == form.get() ? "" : " elsewhere"));
        };
    };
    ReportOutputs() = {record("preview"), record("print"), [](QWidget*, const QString&) {}, record("window")};
    // Changed without working the totals out: the form must show them.
    TNodeBase* item = Data()->GetRoot()->ChildNode(0)->InsertChild(CreateNodeByType(kNode), 0);
    item->SetQuantity(4.0);
    item->SetUnitPrice(2500.0);
    form->Action(CommandId::FilePreview)->trigger();
    form->Action(CommandId::FilePreviewOutput)->trigger();
    UserSettings general = settings_.Value();
    // Style 0 selects the general form, which the third recorded line shows.
    general.mitsumoriStyle = 0;
    settings_.Save(general);
    // Set up before the trigger because the print dialog blocks there; the timer fires inside the
    // dialog's own event loop and accepts it.
    QTimer::singleShot(0, form.get(), [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    form->Action(CommandId::FilePrint)->trigger();
    ReportOutputs() = saved;
    EXPECT_EQ(calls,
              (std::vector<std::string>{"preview contractor 10,000", "window contractor 10,000", "print general -"}));
}

// Answers the print dialogs as they come up, the n-th with answers[n]
// (false cancels it); while the answer lives.
std::unique_ptr<test::ModalAnswer> AnswerPrintDialogs(std::vector<std::function<bool(QPrintDialog&)>> answers)
{
    // next lives in the closure and counts the dialogs across calls, hence mutable. With two
    // answers the function returns false after the first and true after the second, when none is
    // left.
    return std::make_unique<test::ModalAnswer>(
        20, [answers = std::move(answers), next = size_t{0}](QWidget& modal) mutable {
            auto* dialog = qobject_cast<QPrintDialog*>(&modal);
            if (!dialog)
                return false;
            // The answer runs first, so the fields it fills in are set before the dialog is
            // accepted.
            answers[next](*dialog) ? dialog->accept() : dialog->reject();
            return ++next == answers.size();
        });
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing PDF fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(RealPartsTest, ThePrintDialogsFileIsWhereTheReportsDialogStartsAndWhatIsWritten)
{
    auto form = MakeRealForm();
    form->Action(CommandId::FileNew)->trigger();
    ASSERT_NE(Estimate(), nullptr);
    QTemporaryDir dir;
    const QString earlier = dir.filePath("earlier.pdf");
    const QString chosen = dir.filePath("chosen.pdf");
    // Not a complete PDF, only known bytes that show whether the file was overwritten.
    const QByteArray earlierBytes("%PDF-1.4 the earlier print\n");
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlierBytes) == earlierBytes.size());
    file.close();
    QPrinter& run = ApplicationPrinter();
    // Cancel comes first: it needs the chosen file not to exist yet, and the confirmed round
    // creates it.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "cancel");
        // The last print went to the earlier file.
        run.setOutputFormat(QPrinter::PdfFormat);
        run.setOutputFileName(earlier);
        // Filled in by the second dialog, which comes up only if the first was confirmed.
        QString offered;
        int copiesOffered = 0;
        bool allOffered = false;
        auto answer = AnswerPrintDialogs({
            [&](QPrintDialog& dialog) {
                auto* printers = dialog.findChild<QComboBox*>("printers");
                printers->setCurrentIndex(printers->count() - 1);  // the PDF file
                dialog.findChild<QLineEdit*>("filename")->setText(chosen);
                // Page 2 to 2 and three copies differ from what a dialog starts with, so finding
                // one copy and all pages in the second dialog shows that they were not carried
                // over.
                dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
                dialog.findChild<QSpinBox*>("from")->setValue(2);
                dialog.findChild<QSpinBox*>("to")->setValue(2);
                dialog.findChild<QSpinBox*>("copies")->setValue(3);
                return confirm;
            },
            [&](QPrintDialog& dialog) {
                offered = dialog.findChild<QLineEdit*>("filename")->text();
                copiesOffered = dialog.findChild<QSpinBox*>("copies")->value();
                allOffered = dialog.findChild<QRadioButton*>("printAll")->isChecked();
                return true;
            },
        });
        form->Action(CommandId::FilePrint)->trigger();
        EXPECT_EQ(Bytes(earlier), earlierBytes) << "the earlier PDF is not replaced";
        if (!confirm) {
            EXPECT_FALSE(QFile::exists(chosen));
            EXPECT_EQ(run.outputFormat(), QPrinter::PdfFormat);
            EXPECT_EQ(run.outputFileName(), earlier) << "the run's printer stays as it was";
            continue;
        }
        EXPECT_EQ(offered, chosen);
        EXPECT_EQ(copiesOffered, 1) << "pages and copies are chosen for each print";
        EXPECT_TRUE(allOffered);
        EXPECT_TRUE(Bytes(chosen).startsWith("%PDF-"));
        EXPECT_EQ(run.outputFileName(), chosen) << "later prints go there too";
    }
    // The printer outlives this test; it must not keep pointing at a file in the temporary folder,
    // which is removed when the test ends.
    run.setOutputFileName(QString());
    run.setOutputFormat(QPrinter::NativeFormat);
}

}  // namespace
}  // namespace jq
