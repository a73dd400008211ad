// Qt's own texts are Japanese once start-up loaded Qt's translation.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "QtTestEnvironment.h"
#include "QtTranslations.h"

namespace jq {
namespace {

TEST(QtTranslations, StandardButtonsReadJapanese)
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

    // The other tests of this program keep Qt's own language.
    for (QTranslator* translator : application.findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace
}  // namespace jq
