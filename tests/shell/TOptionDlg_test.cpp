#include "TOptionDlg.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>

#include <gtest/gtest.h>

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

    template <typename T>
    static T* Control(const TOptionDlg& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static void Store(const std::vector<std::pair<const char*, QVariant>>& values)
    {
        auto settings = OpenAppSettings();
        settings->beginGroup(kEnvGroup);
        for (const auto& [key, value] : values)
            settings->setValue(key, value);
    }

    static QVariant Stored(const char* key)
    {
        auto settings = OpenAppSettings();
        return settings->value(QLatin1String(kEnvGroup) + QLatin1Char('/') + QLatin1String(key));
    }

    static bool Exists(const char* key)
    {
        return OpenAppSettings()->contains(QLatin1String(kEnvGroup) + QLatin1Char('/') + QLatin1String(key));
    }

    static void ExpectDefaults(const TOptionDlg& dialog)
    {
        EXPECT_EQ(dialog.GetMitsumoriStyle(), 1);
        EXPECT_FALSE(dialog.GetNoMoneyPrint());
        EXPECT_TRUE(dialog.GetMitsumoriPrint());
        EXPECT_TRUE(dialog.GetKaiteiPrint());
        EXPECT_FALSE(dialog.GetNoUndo());
        EXPECT_FALSE(dialog.GetNoTreeCopy());
        EXPECT_FALSE(dialog.GetEnterMove());
        EXPECT_FALSE(dialog.GetSeikyuDispKikaku());
        EXPECT_EQ(SuryoFormat, "0.000");
        EXPECT_EQ(MSuryoFormat, "0.0");
        EXPECT_EQ(MoneyFormat, "#,##0");
    }
};

TEST_F(TOptionDlgTest, FirstRunStoresTheDesignDefaults)
{
    ASSERT_FALSE(OpenAppSettings()->childGroups().contains(kEnvGroup));
    SuryoFormat = MSuryoFormat = MoneyFormat = "?";
    {
        TOptionDlg dialog;
        EXPECT_EQ(OptionDlg, &dialog);
        ExpectDefaults(dialog);
    }
    EXPECT_EQ(OptionDlg, DefaultOptions());

    const struct {
        const char* key;
        QString value;
    } kExpected[] = {
        {"MitsumoriForm", "1"},    {"NoMoneyPrint", "0"},     {"MitsumoriPrint", "1"},  {"KaiteiPrint", "1"},
        {"GridColor", "1"},        {"NoUndo", "0"},           {"NoTreeCopy", "0"},      {"EnterMove", "0"},
        {"SuryoFormat", "0.000"},  {"MSuryoFormat", "0.0"},   {"MoneyFormat", "#,##0"}, {"UseStanderPrinter", "0"},
        {"SeikyuDispKikaku", "0"}, {"PrintScaleCheck", "0"},
    };
    for (const auto& e : kExpected)
        EXPECT_EQ(Stored(e.key).toString(), e.value) << e.key;
    auto settings = OpenAppSettings();
    settings->beginGroup(kEnvGroup);
    EXPECT_EQ(ReadBinaryDouble(*settings, "PrintScale"), 98.5);
}

TEST_F(TOptionDlgTest, ConfirmedValuesComeBackAtTheNextStart)
{
    {
        TOptionDlg dialog;
        Control<QRadioButton>(dialog, "HanyoRadio")->click();
        for (const char* name : {"NoMoneyPrintChk", "NoUndoChk", "NoTreeCopyChk", "EnterMoveChk", "SeikyuDispKikakuChk"})
            Control<QCheckBox>(dialog, name)->setChecked(true);
        Control<QCheckBox>(dialog, "KaiteiPrintChk")->setChecked(false);
        Control<QCheckBox>(dialog, "GridColorChk")->setChecked(false);
        Control<QComboBox>(dialog, "SuryoFormatEdit")->setEditText("0.00");
        Control<QComboBox>(dialog, "MSuryoFormatEdit")->setEditText("#,##0.000");
        Control<QComboBox>(dialog, "MoneyFormatEdit")->setEditText("#,##0.0");
        dialog.SetSampleColor(QColor(200, 220, 255));
        dialog.accept();
        EXPECT_EQ(GridInputColor, QColor(200, 220, 255));
        EXPECT_FALSE(GridColorEnabled);
        EXPECT_EQ(MoneyFormat, "#,##0.0");
    }
    SuryoFormat = MSuryoFormat = MoneyFormat = "?";
    GridColorEnabled = true;
    TOptionDlg dialog;
    EXPECT_EQ(dialog.GetMitsumoriStyle(), 0);
    EXPECT_TRUE(dialog.GetNoMoneyPrint());
    EXPECT_TRUE(dialog.GetMitsumoriPrint());
    EXPECT_FALSE(dialog.GetKaiteiPrint());
    EXPECT_TRUE(dialog.GetNoUndo());
    EXPECT_TRUE(dialog.GetNoTreeCopy());
    EXPECT_TRUE(dialog.GetEnterMove());
    EXPECT_TRUE(dialog.GetSeikyuDispKikaku());
    EXPECT_EQ(SuryoFormat, "0.00");
    EXPECT_EQ(MSuryoFormat, "#,##0.000");
    EXPECT_EQ(MoneyFormat, "#,##0.0");
    // A stored "GridColor" of 0 takes effect from start-up on.
    EXPECT_FALSE(GridColorEnabled);
}

TEST_F(TOptionDlgTest, DamagedOrMissingValuesFallBackToTheirDefaults)
{
    Store({
        {"MitsumoriForm", "abc"},
        {"NoMoneyPrint", "yes"},
        {"MitsumoriPrint", QByteArray("\x00", 1)},
        {"KaiteiPrint", QStringList{"1", "0"}},
        {"NoUndo", ""},
        // NoTreeCopy, EnterMove and GridColor missing
        {"SuryoFormat", QByteArray("0.00")},
        {"MSuryoFormat", QStringList{"0.0", "0.00"}},
        {"MoneyFormat", 5},
        {"PrintScale", "98.5"},
    });
    SuryoFormat = MSuryoFormat = MoneyFormat = "?";
    TOptionDlg dialog;
    ExpectDefaults(dialog);
    EXPECT_EQ(Control<QLineEdit>(dialog, "PrintScaleEdit")->text(), "100.0");
}

TEST_F(TOptionDlgTest, StyleOutsideTheTwoFormsIsTheContractorsForm)
{
    for (const QVariant& stored : {QVariant(7), QVariant(-1), QVariant("1.5"), QVariant(0)}) {
        Store({{"MitsumoriForm", stored}});
        TOptionDlg dialog;
        EXPECT_EQ(dialog.GetMitsumoriStyle(), stored == QVariant(0) ? 0 : 1) << stored.toString().toStdString();
    }
}

TEST_F(TOptionDlgTest, PrintScaleIsKeptWithinItsBoundsWhenStored)
{
    const struct {
        double stored;
        const char* shown;
        double written;
    } kCases[] = {{5.0, "5.0", 10.0}, {1000.0, "1000.0", 400.0}, {98.5, "98.5", 98.5}};
    for (const auto& c : kCases) {
        {
            auto settings = OpenAppSettings();
            settings->beginGroup(kEnvGroup);
            WriteBinaryDouble(*settings, "PrintScale", c.stored);
        }
        TOptionDlg dialog;
        EXPECT_EQ(Control<QLineEdit>(dialog, "PrintScaleEdit")->text(), c.shown);
        dialog.accept();
        auto settings = OpenAppSettings();
        settings->beginGroup(kEnvGroup);
        EXPECT_EQ(ReadBinaryDouble(*settings, "PrintScale"), c.written) << c.stored;
    }
}

TEST_F(TOptionDlgTest, CancelRestoresTheStoredValues)
{
    TOptionDlg dialog;
    Control<QRadioButton>(dialog, "HanyoRadio")->click();
    Control<QCheckBox>(dialog, "NoUndoChk")->setChecked(true);
    Control<QCheckBox>(dialog, "EnterMoveChk")->setChecked(true);
    Control<QComboBox>(dialog, "SuryoFormatEdit")->setEditText("#,##0");
    dialog.ResetFormats();
    Control<QComboBox>(dialog, "MoneyFormatEdit")->setEditText("0.0");
    EXPECT_EQ(MoneyFormat, "#,##0") << "the shared texts change only on OK";
    dialog.reject();
    ExpectDefaults(dialog);
    EXPECT_EQ(Control<QComboBox>(dialog, "MoneyFormatEdit")->currentText(), "#,##0");
    EXPECT_EQ(Stored("NoUndo").toString(), "0");
}

TEST_F(TOptionDlgTest, DependentPrintControlsFollowTheirMasters)
{
    TOptionDlg dialog;
    auto* noMoney = Control<QCheckBox>(dialog, "NoMoneyPrintChk");
    auto* estimate = Control<QCheckBox>(dialog, "MitsumoriPrintChk");
    auto* revised = Control<QCheckBox>(dialog, "KaiteiPrintChk");

    estimate->setChecked(false);
    noMoney->click();
    EXPECT_TRUE(estimate->isChecked()) << "printing without money prints the estimate columns";
    noMoney->click();
    EXPECT_TRUE(estimate->isChecked()) << "unchecking changes nothing else";

    Control<QRadioButton>(dialog, "HanyoRadio")->click();
    EXPECT_FALSE(estimate->isEnabled());
    EXPECT_FALSE(revised->isEnabled());
    EXPECT_TRUE(dialog.GetMitsumoriPrint() && dialog.GetKaiteiPrint()) << "greyed-out choices still count";
    Control<QRadioButton>(dialog, "KeldoranRadio")->click();
    EXPECT_TRUE(estimate->isEnabled() && revised->isEnabled());

    // The hidden scale edit is normalised when left.
    auto* scale = Control<QLineEdit>(dialog, "PrintScaleEdit");
    scale->setText("abc");
    emit scale->editingFinished();
    EXPECT_EQ(scale->text(), "100.0");
}

TEST_F(TOptionDlgTest, FormatPreviewShowsTheSampleInTheTypedFormat)
{
    TOptionDlg dialog;
    Control<QComboBox>(dialog, "MoneyFormatEdit")->setEditText("#,##0.0");
    QStringList previews;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().startsWith("12345.5678 → "))
            previews << label->text();
    }
    EXPECT_TRUE(previews.contains("12345.5678 → 12,345.6")) << previews.join(" | ").toStdString();
    EXPECT_TRUE(previews.contains("12345.5678 → 12345.568")) << previews.join(" | ").toStdString();
}

TEST_F(TOptionDlgTest, HistoryPageListsAndClearsTheRecentFiles)
{
    {
        auto settings = OpenAppSettings();
        settings->beginGroup(kHistoryGroup);
        settings->setValue("1", "/data/東棟.jq6");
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
        EXPECT_TRUE(settings->contains(key)) << key;
        EXPECT_EQ(settings->value(key).toString(), "") << key;
    }
    dialog.hide();
}

TEST_F(TOptionDlgTest, ShowingTakesTheSampleColourInForce)
{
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
