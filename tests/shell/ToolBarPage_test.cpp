// The settings dialog's toolbar page on the main window's bars: large
// icons, the two standard arrangements, customising kept in the stored
// layout across a restart, and the full reset that the next start obeys.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

#include "AppSettings.h"
#include "ShellTestSupport.h"
#include "TBarManager.h"
#include "TOptionDlg.h"
#include "TToolBarCustomizeDlg.h"

namespace jq {
namespace {

using test::MainFormFixture;

// A restart is played within one test by closing one form and making another, which picks up what
// the first left in the stored settings.
class ToolBarPageTest : public MainFormFixture {
protected:
    static QStringList ShownBars(const TMainForm& form)
    {
        QStringList shown;
        for (QToolBar* bar : form.BarManager().Bars()) {
            // isHidden reports whether the bar itself was hidden, so the result does not depend on
            // the main window being on screen.
            if (!bar->isHidden())
                shown << bar->objectName();
        }
        return shown;
    }
    static QStringList BarActionNames(const QToolBar* bar)
    {
        QStringList names;
        for (const QAction* action : bar->actions()) {
            // Separators are left out so that the lists can be counted and compared by command
            // alone.
            if (!action->isSeparator())
                names << action->objectName();
        }
        return names;
    }
    // The name a stored layout gives the command's item.
    static QString ItemName(CommandId id) { return QString::fromLatin1(FindCommandItem(id).name); }
    // Looks for the form's own action object on the bar, so an item that merely looks the same
    // would not count.
    static bool Shows(const TMainForm& form, const QToolBar* bar, CommandId id)
    {
        return bar->actions().contains(form.Action(id));
    }
    static void Click(TOptionDlg& dialog, const char* name)
    {
        auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // click() does nothing on a disabled button, which could look like a command without
        // effect. These assertions end only this helper, so the calling test runs on after a
        // failure.
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }
    // Closes the message box the next action on the dialog shows.
    static void AnswerNextBox(TOptionDlg& dialog)
    {
        // Must be called before the click that opens the box: the click does not return until the
        // box is closed, and the queued call runs in the box's event loop. If another kind of
        // window is active, nothing is accepted.
        QTimer::singleShot(0, &dialog, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
    }
};

TEST_F(ToolBarPageTest, LargeIconsGrowEveryBarsPictures)
{
    auto form = MakeForm();
    TOptionDlg dialog(form.get());
    dialog.SetBarManager(&form->BarManager());
    auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("ToolBarBigIconCheck"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(form->BarManager().Bar("dxBarManagerBar1")->iconSize(), QSize(20, 20));
    check->click();
    // The standard bar grows from 20 to 32 pixels, and the loop requires the same size of the
    // other bars.
    for (QToolBar* bar : form->BarManager().Bars())
        EXPECT_EQ(bar->iconSize(), QSize(32, 32)) << bar->objectName().toStdString();
    check->click();
    EXPECT_EQ(form->BarManager().Bar("dxBarManagerBar1")->iconSize(), QSize(20, 20));
    // The large bar has 32 pixel icons with the option off as well, so switching back must not
    // shrink it.
    EXPECT_EQ(form->BarManager().Bar("dxBarManagerBar10")->iconSize(), QSize(32, 32)) << "the large bar stays large";
}

TEST_F(ToolBarPageTest, ArrangementsShowTheirBarsWithTheStandardItems)
{
    auto form = MakeForm();
    TBarManager& bars = form->BarManager();
    QToolBar* standard = bars.Bar("dxBarManagerBar1");
    const QStringList standardItems = BarActionNames(standard);
    // Two items are taken off first, so the arrangement has something to restore; the size check
    // confirms that they really went.
    bars.SetHiddenItems(standard, {ItemName(CommandId::FileNew), ItemName(CommandId::EditCut)});
    ASSERT_EQ(BarActionNames(standard).size(), standardItems.size() - 2);
    // This bar belongs to neither arrangement, so it shows that an arrangement also hides bars and
    // does not just add its own.
    bars.Bar("dxBarManagerBar2")->show();

    TOptionDlg dialog(form.get());
    dialog.SetBarManager(&bars);
    Click(dialog, "ToolBarBigBtn");
    EXPECT_EQ(ShownBars(*form), QStringList{"dxBarManagerBar10"});
    Click(dialog, "ToolBarSmallBtn");
    // The names come in the order of the manager's bar list, not in the order the bars were shown.
    EXPECT_EQ(ShownBars(*form),
              (QStringList{"dxBarManagerBar1", "dxBarManagerBar3", "dxBarManagerBar4", "dxBarManagerBar7"}));
    EXPECT_EQ(BarActionNames(standard), standardItems) << "the reset bar has all its items again";
    EXPECT_TRUE(bars.HiddenItems(standard).isEmpty());
}

TEST_F(ToolBarPageTest, CustomisingIsKeptAcrossARestart)
{
    {
        auto form = MakeForm();
        TBarManager& bars = form->BarManager();
        TToolBarCustomizeDlg dialog(bars, form.get());
        // The standard bar without its first command, the units bar hidden.
        dialog.BarList()->setCurrentRow(0);
        dialog.ItemList()->item(0)->setCheckState(Qt::Unchecked);
        for (int i = 0; i < dialog.BarList()->count(); ++i) {
            if (dialog.BarList()->item(i)->text() == QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ&単位"))
                dialog.BarList()->item(i)->setCheckState(Qt::Unchecked);
        }
        // Accepting applies the check marks; the check on FileNew below sees the change on the
        // live bar before anything is stored.
        dialog.accept();
        bars.SetLargeIcons(true);
        EXPECT_FALSE(Shows(*form, bars.Bar("dxBarManagerBar1"), CommandId::FileNew));
        // Closing stores the layout, and the end of the block destroys the form, so the next one
        // can know the changes only from the settings.
        form->close();
    }
    auto again = MakeForm();
    TBarManager& bars = again->BarManager();
    EXPECT_EQ(bars.HiddenItems(bars.Bar("dxBarManagerBar1")), QStringList{ItemName(CommandId::FileNew)});
    EXPECT_FALSE(Shows(*again, bars.Bar("dxBarManagerBar1"), CommandId::FileNew));
    // The neighbouring command is still there, so the stored entry hid one item and not the whole
    // bar.
    EXPECT_TRUE(Shows(*again, bars.Bar("dxBarManagerBar1"), CommandId::FileOpen));
    EXPECT_TRUE(bars.Bar("dxBarManagerBar7")->isHidden());
    EXPECT_TRUE(bars.Options().largeIcons);
    EXPECT_EQ(bars.Bar("dxBarManagerBar1")->iconSize(), QSize(32, 32));
}

TEST_F(ToolBarPageTest, BarsShownByCustomisingKeepTheirStandardRows)
{
    // Shows or hides bars through the customising dialog, as its user does.
    const auto customise = [](TBarManager& bars, QWidget* parent, const QStringList& show, const QStringList& hide) {
        TToolBarCustomizeDlg dialog(bars, parent);
        for (int i = 0; i < dialog.BarList()->count(); ++i) {
            QListWidgetItem* item = dialog.BarList()->item(i);
            // The list item carries its bar as an untyped pointer, cast back here. Matching by
            // object name avoids depending on the caption shown; bars named in neither list keep
            // their state.
            const QString name = static_cast<QToolBar*>(item->data(Qt::UserRole).value<void*>())->objectName();
            if (show.contains(name))
                item->setCheckState(Qt::Checked);
            if (hide.contains(name))
                item->setCheckState(Qt::Unchecked);
        }
        dialog.accept();
    };
    // Each case leaves the bars in a different starting state, and the rows must come out the same
    // from all of them. The last also closes the form, which the loop takes as the sign for a
    // restart.
    const struct {
        const char* what;
        std::function<void(TMainForm&)> before;
    } kCases[] = {
        {"the large bar hidden by customising", [&](TMainForm& form) {
             customise(form.BarManager(), &form, {}, {"dxBarManagerBar10"});
         }},
        {"after the small buttons' arrangement", [](TMainForm& form) { form.BarManager().ArrangeSmallButtons(); }},
        {"after the large buttons' arrangement", [](TMainForm& form) { form.BarManager().ArrangeLargeButtons(); }},
        {"after a restart with the large bar hidden", [&](TMainForm& form) {
             customise(form.BarManager(), &form, {}, {"dxBarManagerBar10"});
             form.close();
         }},
    };
    // The narrower window is the harder one: the standard, calculator and database bars must still
    // fit side by side in 1366 pixels.
    for (const QSize size : {QSize(1366, 738), QSize(1920, 1050)}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.width()));
            std::unique_ptr<TMainForm> form = MakeForm();
            form->resize(size);
            c.before(*form);
            // A form closed by its case is no longer visible. Its layout was stored on closing, so
            // a new one takes its place and is resized again, since the size was set on the old
            // form.
            if (!form->isVisible()) {
                form = MakeForm();
                form->resize(size);
            }
            TBarManager& bars = form->BarManager();
            customise(bars, form.get(), {"dxBarManagerBar10", "dxBarManagerBar1", "dxBarManagerBar3", "dxBarManagerBar7"},
                      {});
            // The bars get their new places when the queued layout events run; positions read
            // earlier could be the old ones.
            QApplication::processEvents();

            QToolBar* large = bars.Bar("dxBarManagerBar10");
            QToolBar* calculator = bars.Bar("dxBarManagerBar3");
            ASSERT_TRUE(large->isVisible() && calculator->isVisible());
            EXPECT_EQ(form->toolBarArea(large), Qt::TopToolBarArea);
            // The large bar's row above one row of the standard, calculator
            // and database bars.
            for (const char* name : {"dxBarManagerBar1", "dxBarManagerBar3", "dxBarManagerBar7"}) {
                QToolBar* bar = bars.Bar(name);
                EXPECT_EQ(form->toolBarArea(bar), Qt::TopToolBarArea) << name;
                // Bars on one row share the same top edge, so comparing with the standard bar
                // shows that none has slipped to another row.
                EXPECT_EQ(bar->y(), bars.Bar("dxBarManagerBar1")->y()) << name;
                // QRect's bottom is the last pixel row inside: a bar at 0 with a height of 40 ends
                // at 39, and the next row starts at 40.
                EXPECT_GE(bar->y(), large->geometry().bottom()) << name;
            }
            // The calculator whole, nothing of it behind an overflow button.
            EXPECT_GE(calculator->width(), calculator->sizeHint().width());
            EXPECT_LE(calculator->geometry().right(), form->width());
        }
    }
}

TEST_F(ToolBarPageTest, StoredHiddenItemsOnlyHideWhatTheBarHas)
{
    {
        auto settings = OpenAppSettings();
        // One item the bar has, one it does not have, an unknown name and a repeat: what remains
        // is the first, once. The entries are written before the form exists because it reads them
        // while starting.
        settings->setValue(QStringLiteral("Env/Menu&ToolBar/Hidden/dxBarManagerBar1"),
                           QStringList{"dxBarFileSave", "dxBarTani", "nonsense", "dxBarFileSave"});
        settings->setValue(QStringLiteral("Env/Menu&ToolBar/MenuAnimation"), 99);
    }
    auto form = MakeForm();
    TBarManager& bars = form->BarManager();
    EXPECT_EQ(bars.HiddenItems(bars.Bar("dxBarManagerBar1")), QStringList{"dxBarFileSave"});
    // The stored 99 is outside the accepted range and is read as 0.
    EXPECT_EQ(bars.Options().menuAnimation, 0);
}

TEST_F(ToolBarPageTest, FullResetForgetsTheLayoutAndEndsCustomisingForTheRun)
{
    {
        // The first run leaves a changed layout in the settings; without it the reset would have
        // nothing to forget, which the assertion after the block guards against.
        auto form = MakeForm();
        form->BarManager().Bar("dxBarManagerBar1")->hide();
        form->close();
    }
    ASSERT_TRUE(OpenAppSettings()->contains(QStringLiteral("Env/Menu&ToolBar/State")));

    auto form = MakeForm();
    ASSERT_TRUE(form->BarManager().Bar("dxBarManagerBar1")->isHidden());
    TOptionDlg dialog(form.get());
    dialog.SetBarManager(&form->BarManager());
    // Queued first, because the reset shows a message box and the click below waits for it.
    AnswerNextBox(dialog);
    Click(dialog, "ToolBarDefaultBtn");
    EXPECT_FALSE(OpenAppSettings()->contains(QStringLiteral("Env/Menu&ToolBar/State")));
    for (const char* name : {"ToolBarBigBtn", "ToolBarSmallBtn", "ToolBarCustmuzeBtn", "ToolBarDefaultBtn"})
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(form->Action(CommandId::CustomizeToolBars)->isEnabled());
    // Closing normally writes the state, as the first run showed. After a reset it must not, or
    // the old layout would return at the next start.
    form->close();
    EXPECT_FALSE(OpenAppSettings()->contains(QStringLiteral("Env/Menu&ToolBar/State")))
        << "nothing is stored at exit after the reset";

    // The first run hid this bar, so seeing it again proves that the new form began without the
    // stored layout.
    auto fresh = MakeForm();
    EXPECT_FALSE(fresh->BarManager().Bar("dxBarManagerBar1")->isHidden()) << "the next start shows the first layout";
}

}  // namespace
}  // namespace jq
