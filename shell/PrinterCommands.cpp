#include "PrinterCommands.h"

#include <QPrintDialog>
#include <QPrinter>

#include "Dqrsetting.h"

namespace jq {

namespace {

// Where a printer's jobs go: a PDF file of its name, or the printer it
// names. Nothing else of the printer is touched.
void CopyPrintDestination(const QPrinter& from, QPrinter& to)
{
    if (from.outputFormat() == QPrinter::PdfFormat) {
        to.setOutputFormat(QPrinter::PdfFormat);
        // An empty name would turn the printer back to the system's.
        if (!from.outputFileName().isEmpty())
            to.setOutputFileName(from.outputFileName());
    } else {
        to.setPrinterName(from.printerName());
        to.setOutputFileName(QString());
    }
}

}  // namespace

bool RunPrinterSetup(QWidget* parent)
{
    return RunPrinterSetupDialog(ApplicationPrinter(), parent);
}

bool RunMainPrintDialog(QWidget* parent)
{
    // The dialog starts at the run's printer and, on OK, makes the printer
    // or file chosen the run's, where the report's own dialog starts. Its
    // pages and copies stay behind: each print chooses those afresh. Cancel
    // leaves the run's printer as it was.
    QPrinter printer(QPrinter::HighResolution);
    CopyPrintDestination(ApplicationPrinter(), printer);
    printer.setFromTo(1, 9999);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, 9999);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CopyPrintDestination(printer, ApplicationPrinter());
    return true;
}

}  // namespace jq
