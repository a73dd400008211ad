#include "PrinterCommands.h"

#include <QPrintDialog>
#include <QPrinter>

#include "Dqrsetting.h"

namespace jq {

bool RunPrinterSetup(QWidget* parent)
{
    return RunPrinterSetupDialog(ApplicationPrinter(), parent);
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
