/*
 * Exercises a settings dialog that works on a copy of a UserSettings value: SetValue fills the
 * controls, Value reads them back, and Execute runs the dialog modally and changes the caller's
 * value only when it is accepted. Controls are found by object name, so the names in the tests
 * must match those the dialog gives. The fixture swaps in its own settings folder and a marker for
 * the shared MoneyFormat text. The tests can thus see whether the dialog touched either. Further
 * tests cover the format previews, the recent files and the sample colour.
 */
#include "TOptionDlg.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "AppSettings.h"
#include "GridColors.h"
#include "QtTestEnvironment.h"
#include "Values.h"

namespace jq {
namespace {

class TOptionDlgTest : public ::testing::Test {
protected:
    test::ScopedSettingsFolder folder_;
    // Member initialisers run before SetUp, so this keeps the shared text as it was before the
    // marker replaces it. TearDown puts it back, or later tests in the same program would run with
    // "?".
    std::string savedMoney_ = MoneyFormat;

    void SetUp() override { MoneyFormat = "?"; }
    void TearDown() override { MoneyFormat = savedMoney_; }

    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
    // wrong name or type is reported here, but the null pointer is still returned.
    template <typename T>
    static T* Control(const TOptionDlg& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
};

// Presses a button of the modal dialog once it is shown.
void WhenShown(TOptionDlg& dialog, std::function<void()> action)
{
    // The timer must be queued before Execute, which blocks: a zero timer fires once the dialog's
    // own event loop runs. With the dialog as context, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, action = std::move(action)] {
        if (dialog.isVisible())
            action();
    });
}

TEST_F(TOptionDlgTest, ControlsShowTheValueAndGiveItBack)
{
    UserSettings changed;
    changed.mitsumoriStyle = 0;
    changed.noMoneyPrint = changed.noUndo = changed.noTreeCopy = changed.enterMove = changed.seikyuDispKikaku = true;
    changed.gridColor = false;
    changed.suryoFormat = "0.00";
    changed.mSuryoFormat = "#,##0.000";
    changed.moneyFormat = "#,##0.0";
    changed.useStanderPrinter = changed.printScaleCheck = true;
    changed.printScale = 75.0;
    // The defaults and a value with many fields changed both make the round trip, each through a
    // new dialog.
    for (const UserSettings& value : {UserSettings(), changed}) {
        TOptionDlg dialog;
        dialog.SetValue(value);
        EXPECT_EQ(dialog.Value(), value);
        // The round trip alone would also pass if the dialog merely stored the value, so three
        // controls of different kinds are read directly.
        EXPECT_EQ(Control<QCheckBox>(dialog, "NoUndoChk")->isChecked(), value.noUndo);
        EXPECT_EQ(Control<QComboBox>(dialog, "MoneyFormatEdit")->currentText().toStdString(), value.moneyFormat);
        EXPECT_EQ(Control<QRadioButton>(dialog, "HanyoRadio")->isChecked(), value.mitsumoriStyle == 0);
    }
}

TEST_F(TOptionDlgTest, OkHandsBackTheEditedCopyAndCancelLeavesTheValue)
{
    TOptionDlg dialog;
    UserSettings value;
    value.enterMove = true;
    const UserSettings before = value;
    // The edits go straight to the controls and differ from the starting value, so both the
    // cancelled and the accepted run have something to discard or hand back.
    const auto edit = [&dialog] {
        Control<QRadioButton>(dialog, "HanyoRadio")->click();
        Control<QCheckBox>(dialog, "NoUndoChk")->setChecked(true);
        Control<QCheckBox>(dialog, "EnterMoveChk")->setChecked(false);
        Control<QComboBox>(dialog, "MoneyFormatEdit")->setEditText("0.0");
    };
    WhenShown(dialog, [&] {
        edit();
        dialog.reject();
    });
    EXPECT_FALSE(dialog.Execute(value));
    EXPECT_EQ(value, before);
    EXPECT_EQ(MoneyFormat, "?") << "the dialog changes no shared text";

    // The same dialog object runs again with the rejected edits still made in its controls.
    // Execute has to load the value anew, which shows as EnterMoveChk being checked although the
    // last edit cleared it.
    WhenShown(dialog, [&] {
        EXPECT_TRUE(Control<QCheckBox>(dialog, "EnterMoveChk")->isChecked())
            << "opens on the value, not on the last edit";
        EXPECT_FALSE(Control<QCheckBox>(dialog, "NoUndoChk")->isChecked());
        edit();
        dialog.accept();
    });
    EXPECT_TRUE(dialog.Execute(value));
    EXPECT_EQ(value.mitsumoriStyle, 0);
    EXPECT_TRUE(value.noUndo);
    EXPECT_FALSE(value.enterMove);
    EXPECT_EQ(value.moneyFormat, "0.0");
    // The marker survives acceptance too: the new format reaches the caller in the value, and
    // putting it in force is left to others.
    EXPECT_EQ(MoneyFormat, "?");
    EXPECT_FALSE(OpenAppSettings()->childGroups().contains(kEnvGroup)) << "the store writes, not the dialog";
}

TEST_F(TOptionDlgTest, ResetPutsTheFormatsBackToTheirOneDefault)
{
    TOptionDlg dialog;
    UserSettings value;
    value.suryoFormat = value.mSuryoFormat = value.moneyFormat = "#,##0.000";
    value.noUndo = true;
    dialog.SetValue(value);
    dialog.ResetFormats();
    const UserSettings reset = dialog.Value();
    // A default-constructed value supplies the expected texts, so the test holds no second copy of
    // the default formats to keep in step.
    const UserSettings defaults;
    EXPECT_EQ(reset.suryoFormat, defaults.suryoFormat);
    EXPECT_EQ(reset.mSuryoFormat, defaults.mSuryoFormat);
    EXPECT_EQ(reset.moneyFormat, defaults.moneyFormat);
    EXPECT_TRUE(reset.noUndo) << "only the formats";
}

TEST_F(TOptionDlgTest, DependentPrintControlsFollowTheirMasters)
{
    TOptionDlg dialog;
    auto* noMoney = Control<QCheckBox>(dialog, "NoMoneyPrintChk");
    auto* estimate = Control<QCheckBox>(dialog, "MitsumoriPrintChk");
    auto* revised = Control<QCheckBox>(dialog, "KaiteiPrintChk");

    // Cleared first, so that the click on the master box has a visible effect to check.
    estimate->setChecked(false);
    noMoney->click();
    EXPECT_TRUE(estimate->isChecked()) << "printing without money prints the estimate columns";
    noMoney->click();
    EXPECT_TRUE(estimate->isChecked()) << "unchecking changes nothing else";

    Control<QRadioButton>(dialog, "HanyoRadio")->click();
    EXPECT_FALSE(estimate->isEnabled());
    EXPECT_FALSE(revised->isEnabled());
    // Value reads the check marks whether or not the boxes are enabled, so switching the style
    // there and back loses no choice.
    EXPECT_TRUE(dialog.Value().mitsumoriPrint && dialog.Value().kaiteiPrint) << "greyed-out choices still count";
    Control<QRadioButton>(dialog, "KeldoranRadio")->click();
    EXPECT_TRUE(estimate->isEnabled() && revised->isEnabled());

    // The hidden scale edit is normalised when left.
    auto* scale = Control<QLineEdit>(dialog, "PrintScaleEdit");
    // setText does not emit editingFinished, so the signal is raised by hand to stand for leaving
    // the field. Text that is no number falls back to "100.0".
    scale->setText("abc");
    emit scale->editingFinished();
    EXPECT_EQ(scale->text(), "100.0");
}

TEST_F(TOptionDlgTest, FormatPreviewShowsTheSampleInTheTypedFormat)
{
    TOptionDlg dialog;
    Control<QComboBox>(dialog, "MoneyFormatEdit")->setEditText("#,##0.0");
    QStringList previews;
    // The preview labels are recognised by the sample number they start with, so neither their
    // names nor their order matter here.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().startsWith("12345.5678 → "))
            previews << label->text();
    }
    // One decimal rounds 12345.5678 to 12345.6, and the format's comma groups the thousands.
    EXPECT_TRUE(previews.contains("12345.5678 → 12,345.6")) << previews.join(" | ").toStdString();
    // This preview belongs to a format the test did not touch: three decimals, no grouping. Typing
    // in one format field must leave the others' previews alone.
    EXPECT_TRUE(previews.contains("12345.5678 → 12345.568")) << previews.join(" | ").toStdString();
}

TEST_F(TOptionDlgTest, HistoryPageListsAndClearsTheRecentFiles)
{
    {
        auto settings = OpenAppSettings();
        settings->beginGroup(kHistoryGroup);
        settings->setValue("1", "/data/東棟.jq6");
        // An empty slot gets no row, but the later ones keep their numbers: key 3 becomes the
        // second row and still reads "3:".
        settings->setValue("2", "");
        settings->setValue("3", "/data/西棟.jq6");
    }
    TOptionDlg dialog;
    dialog.show();
    auto* list = Control<QListWidget>(dialog, "HistoeyList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "1:/data/東棟.jq6");
    EXPECT_EQ(list->item(1)->text(), "3:/data/西棟.jq6");

    dialog.ClearHistory();
    EXPECT_EQ(list->count(), 0);
    auto settings = OpenAppSettings();
    settings->beginGroup(kHistoryGroup);
    for (const char* key : {"1", "2", "3", "4", "5"}) {
        // Clearing blanks the five keys instead of removing them. Both checks are needed, since a
        // missing key would also read as an empty text.
        EXPECT_TRUE(settings->contains(key)) << key;
        EXPECT_EQ(settings->value(key).toString(), "") << key;
    }
    dialog.hide();
}

TEST_F(TOptionDlgTest, ShowingTakesTheSampleColourInForce)
{
    // The colour in force is a shared variable. Showing the dialog reads it again, so the red set
    // before the reject does not come back.
    GridInputColor = QColor(255, 255, 225);
    TOptionDlg dialog;
    dialog.SetSampleColor(Qt::red);
    dialog.reject();  // a colour chosen and then cancelled is forgotten
    dialog.show();
    EXPECT_EQ(dialog.SampleColor(), QColor(255, 255, 225));
    dialog.hide();
}

}  // namespace
}  // namespace jq
