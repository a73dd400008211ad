#include "PrinterCommands.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>

#include "Dqrsetting.h"

namespace jq {

bool RunPrinterSetup(QWidget* parent)
{
    QPrintDialog dialog(&ApplicationPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("プリンターの設定"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The set-up only chooses; a confirm button reading "Print" would
    // promise a print that never comes.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

bool RunMainPrintDialog(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, 9999);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, 9999);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace jq
