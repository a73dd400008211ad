// Qt's own texts are Japanese once start-up loaded Qt's translation.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "QtTestEnvironment.h"
#include "QtTranslations.h"

namespace jq {
namespace {

TEST(QtTranslations, StandardButtonsAndPrintDialogReadJapanese)
{
    test::EnsureQtApplication();
    QCoreApplication& application = *QCoreApplication::instance();
    ASSERT_TRUE(InstallQtTranslations(application)) << "qt6-translations-l10n is part of tools/deps.sh";

    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } cases[] = {
        {QMessageBox::Yes, "はい(&Y)"},
        {QMessageBox::No, "いいえ(&N)"},
        {QMessageBox::Cancel, "キャンセル"},
        {QMessageBox::Save, "保存"},
    };
    QMessageBox box;
    for (const auto& c : cases)
        box.addButton(c.button);
    for (const auto& c : cases)
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.text));

    // The print dialogs' texts Qt's translation leaves in English come from
    // ours; what Qt's has stays Qt's.
    const struct {
        const char* context;
        const char* source;
        const char* text;
    } printTexts[] = {
        {"QPrintSettingsOutput", "Pages", "ページ指定"},
        {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
        {"QPrintSettingsOutput", "Off", "オフ"},
        {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
        {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
        {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
        {"QPrintSettingsOutput", "Copies", "印刷部数"},
        {"QPrintDialog", "&Print", "印刷(&P)"},
    };
    for (const auto& c : printTexts)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.text)) << c.source;

    // The other tests of this program keep Qt's own language.
    for (QTranslator* translator : application.findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace
}  // namespace jq
