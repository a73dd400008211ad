#pragma once
// The main window's printer commands: the printer set-up and the print
// dialog shown before the active window prints, whose printer the run
// keeps for every later print.

class QWidget;

namespace jq {

// Shows the printer set-up on the run's printer; the chosen printer and
// its settings stay for the run. True when confirmed.
bool RunPrinterSetup(QWidget* parent);

// The main window's print dialog (pages 1 to 9999); true when confirmed.
// The printer or file chosen becomes the run's; its pages and copies are
// not handed on: the window's report asks for those again.
bool RunMainPrintDialog(QWidget* parent);

}  // namespace jq
