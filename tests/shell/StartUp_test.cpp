/*
 * Exercises the wiring done at start-up: CreateStartUpForms takes a main form from the fixture and
 * puts the stored settings in force, and the tests then reach windows, dialogs and reports through
 * ProgramWindowContext().Services() or the form's actions. The main form and the
 * CreateStartUpForms call therefore come before such use. Settings and report outputs are shared
 * beyond one form, so the test that replaces the outputs puts them back. The last test stands
 * apart and inspects a message box without a main form.
 */
#include "StartUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AppSettings.h"
#include "DocumentReports.h"
#include "DocumentWindowFactory.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TBaseForm.h"
#include "TMultiEditDialog.h"
#include "TNodeTypeDialog.h"
#include "TJQData.h"
#include "TOptionDlg.h"
#include "TQuickRep.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {
namespace {

class StartUpTest : public test::MainFormFixture {
protected:
    // Built after the fixture base and destroyed before it, anew for each test, so it outlives the
    // forms a test body holds.
    test::ProgramServicesForTest programServices_;
};

TEST_F(StartUpTest, TheSettingsLoadAtStartUpAndTheFormsWaitForTheirFirstUse)
{
    {
        auto settings = OpenAppSettings();
        // Stored as the number 1 and expected back as true in enterMove. The block drops this
        // handle before start-up reads the settings.
        settings->setValue(QLatin1String(kEnvGroup) + "/EnterMove", 1);
    }
    auto form = MakeForm();
    const StartUpForms forms = CreateStartUpForms(*form);
    EXPECT_TRUE(CurrentSettings().enterMove) << "the stored settings are loaded";
    EXPECT_EQ(forms.settings->Value(), CurrentSettings());
    // Compares pointers: the windows get the main form's own action, not a copy with the same
    // text.
    EXPECT_EQ(ProgramWindowContext().Services().mainAction(CommandId::FileNew), form->Action(CommandId::FileNew));
    // Nothing the first paint does not show is built before it.
    EXPECT_TRUE(form->findChildren<TNodeTypeDialog*>().isEmpty());
    // findChildren searches the whole tree below the form, so an empty list rules out a dialog
    // nested deeper as well.
    EXPECT_TRUE(form->findChildren<TOptionDlg*>().isEmpty());
    EXPECT_TRUE(form->findChildren<TMultiEditDialog*>().isEmpty());
}

// A window the program makes reads the settings in force as they change:
// what the settings dialog saves reaches the windows already open.
TEST_F(StartUpTest, TheProgramsWindowsFollowTheSettingsSaved)
{
    auto form = MakeForm();
    const StartUpForms forms = CreateStartUpForms(*form);
    TJQData job("live.jq6");
    // Made before the save below, so it cannot simply have picked up the new values when it was
    // built. Declared after the job, it is also destroyed before the job it was given.
    std::unique_ptr<QWidget> window(CreateDocumentWindow(DocumentWindowKind::Estimate, &job, ProgramWindowContext()));
    auto* sheet = dynamic_cast<TBaseForm*>(window.get());
    ASSERT_NE(sheet, nullptr);
    UserSettings changed = forms.settings->Value();
    changed.moneyFormat = "#,##0.00";
    // Flipped rather than set, so the saved value differs from the old one whatever the default
    // is.
    changed.gridColor = !changed.gridColor;
    forms.settings->Save(changed);
    EXPECT_EQ(sheet->SheetContext().formats.money, "#,##0.00");
    EXPECT_EQ(sheet->SheetContext().display.colorInputCells, changed.gridColor);
    EXPECT_EQ(MoneyFormat, "#,##0.00") << "the model's own texts follow too";
}

TEST_F(StartUpTest, DialogsPrintThroughTheReportsOneWay)
{
    auto form = MakeForm();
    CreateStartUpForms(*form);
    // A copy of the outputs in force. It must go back before the test ends, because the
    // replacements hold a reference to the local list `reached`.
    const ReportOutput kept = ReportOutputs();
    std::vector<QString> reached;
    ReportOutputs().preview = [&reached](QWidget*, TQuickRep& report) {
        reached.push_back("preview " + report.ReportTitle);
    };
    ReportOutputs().print = [&reached](QWidget*, TQuickRep& report) {
        reached.push_back("print " + report.ReportTitle);
    };
    TJQData job("cover.jq6");
    // The last argument chooses the way out: true ends in the preview function, false in the print
    // function. Both calls go through the same service.
    ProgramWindowContext().Services().outputReport(form.get(), job, {PrintForm::InvoiceCover, 2}, true);
    ProgramWindowContext().Services().outputReport(form.get(), job, {PrintForm::InvoiceCover, 2, {}, true}, false);
    ReportOutputs() = kept;
    EXPECT_EQ(reached, (std::vector<QString>{"preview 請求書表紙", "print 請求書表紙"}));
}

// Runs open twice, closing whatever it shows modally; returns the dialogs
// shown. Before the first close `change` alters what the form keeps.
std::vector<QWidget*> UseTwice(const std::function<void()>& open, const std::function<void(QWidget*)>& change)
{
    std::vector<QWidget*> shown;
    const QObject scope;  // what does not fire while open runs never fires
    for (int use = 0; use < 2; ++use) {
        // Queued before open() because open() blocks while a modal dialog runs its own event loop;
        // the timer fires inside that loop and closes the dialog.
        QTimer::singleShot(0, &scope, [&shown, &change, use] {
            QWidget* modal = QApplication::activeModalWidget();
            // Null is recorded too, so a use that shows nothing modal fails in the caller instead
            // of being lost.
            shown.push_back(modal);
            // Only the first use makes the change, so what the second one shows was kept by the
            // form itself.
            if (modal && use == 0 && change)
                change(modal);
            if (modal)
                modal->close();
        });
        open();
    }
    return shown;
}

TEST_F(StartUpTest, EachLongLivedFormIsMadeOnFirstUseAndKeptForTheRun)
{
    auto form = MakeForm();
    CreateStartUpForms(*form);
    // Triggering a disabled action does nothing, so without this the settings case would fail with
    // no dialog and no clear reason.
    ASSERT_TRUE(form->Action(CommandId::Settings)->isEnabled());

    struct Case {
        const char* form;
        std::function<void()> open;
        // What the user leaves changed in the form, and whether the second
        // use still shows it.
        std::function<void(QWidget*)> change;
        // May be empty, as for the two-line editor; the check of kept state is then left out.
        std::function<bool(QWidget*)> kept;
        // Asked after both uses, so it has to hand back the form already made, not a new one.
        std::function<QWidget*()> instance;
    };
    const auto tabs = [](QWidget* dialog) { return dialog->findChild<QTabWidget*>(QStringLiteral("PageControl")); };
    const Case cases[] = {
        {"two-line editor",
         [&form] {
             // Closing the editor is the cancel: the text stays.
             QString text = QStringLiteral("上段");
             EXPECT_FALSE(ProgramWindowContext().Services().editTwoLines(form.get(), text));
             EXPECT_EQ(text, QStringLiteral("上段"));
         },
         nullptr, nullptr, [&form] { return &TwoLineEditor(*form); }},
        {"item-kind picker", [] { ProgramWindowContext().Services().pickNodeType(false); },
         // The explanation, off at first, stays shown once ticked.
         [](QWidget* dialog) { static_cast<TNodeTypeDialog*>(dialog)->checkBox()->click(); },
         [](QWidget* dialog) {
             auto* picker = static_cast<TNodeTypeDialog*>(dialog);
             // The dialog is closed by the time this runs, so isVisible() would be false;
             // isVisibleTo() tells whether the box would show with its dialog.
             return picker->checkBox()->isChecked() && picker->explainBox()->isVisibleTo(picker);
         },
         [&form] { return &NodeTypePicker(*form); }},
        {"settings dialog", [&form] { form->Action(CommandId::Settings)->trigger(); },
         [&tabs](QWidget* dialog) { tabs(dialog)->setCurrentIndex(2); },
         [&tabs](QWidget* dialog) { return tabs(dialog)->currentIndex() == 2; },
         [&form] { return &OptionDialog(*form); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const std::vector<QWidget*> shown = UseTwice(c.open, c.change);
        ASSERT_EQ(shown.size(), 2u);
        ASSERT_NE(shown[0], nullptr) << "the first use shows the form";
        EXPECT_EQ(shown[1], shown[0]) << "the second use shows the same form";
        EXPECT_EQ(c.instance(), shown[0]);
        EXPECT_EQ(shown[0]->parent(), form.get()) << "the main window owns it";
        if (c.kept) {
            EXPECT_TRUE(c.kept(shown[0])) << "what the user left in it is kept";
        }
    }
    // One of each after two uses and the instance call: nothing was made a second time and left
    // behind under the form.
    EXPECT_EQ(form->findChildren<TMultiEditDialog*>().size(), 1);
    EXPECT_EQ(form->findChildren<TNodeTypeDialog*>().size(), 1);
    EXPECT_EQ(form->findChildren<TOptionDlg*>().size(), 1);
}

TEST(EscapedErrorTest, TheMessageStandsAloneInAPlainBox)
{
    // This test has no fixture, and a message box is a widget that needs the application object
    // first.
    test::EnsureQtApplication();
    const auto box = EscapedErrorBox(QStringLiteral("メモリが不足しています"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->text(), QStringLiteral("メモリが不足しています"));
    EXPECT_EQ(box->windowTitle(), QString());
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
}

}  // namespace
}  // namespace jq
