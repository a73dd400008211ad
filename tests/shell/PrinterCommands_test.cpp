// The printer set-up chooses a printer and prints nothing, so its confirm
// button must not read "Print".

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "ModalAnswer.h"
#include "PrinterCommands.h"
#include "QtTranslations.h"
#include "ShellTestSupport.h"

namespace jq {
namespace {

// The confirm button's text of the next modal dialog once it is shown,
// then the dialog is cancelled; while the answer lives.
std::unique_ptr<test::ModalAnswer> ReadConfirmButton(QString& text)
{
    return std::make_unique<test::ModalAnswer>(20, [&text](QWidget& modal) {
        auto* dialog = qobject_cast<QDialog*>(&modal);
        if (!dialog)
            return false;
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                text = ok->text();
        dialog->reject();
        return true;
    });
}

TEST(PrinterCommands, SetUpConfirmsWithOkAndThePrintDialogWithPrint)
{
    test::EnsureQtApplication();
    InstallQtTranslations(*QCoreApplication::instance());
    const struct {
        bool (*run)(QWidget*);
        const char* confirm;
    } cases[] = {
        {RunPrinterSetup, "OK"},
        {RunMainPrintDialog, "印刷(&P)"},
    };
    for (const auto& c : cases) {
        QString text;
        const auto answer = ReadConfirmButton(text);
        EXPECT_FALSE(c.run(nullptr)) << "cancelled";
        EXPECT_EQ(text, QString::fromUtf8(c.confirm));
    }
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace
}  // namespace jq
