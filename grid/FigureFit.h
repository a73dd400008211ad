#pragma once
// The one rule for figures on screen. A place that holds a figure (a grid
// column or cell, a view's column or row, a bar's section, a figure label
// or box) says so where it is made; there a figure shows whole or, when it
// is wider than its place, as a row of asterisks, never cut to the digits
// that happen to fit (those would read as another figure). A place cut by
// the edge of its view is as wide as the part in view; where that part is
// too narrow for even one digit, it shows nothing. A place of text shows
// its text as it always did, whatever characters the text holds.

#include <QFontMetrics>
#include <QString>

namespace jq {

// The text shown in place of a figure that does not fit.
const QString& FigureOverflowText();
// Whether the text shows in room pixels.
bool FigureFits(const QFontMetrics& metrics, const QString& figure, int room);
// The text a figure place shows in room pixels: the figure, or the
// overflow mark when it does not fit.
QString FittedFigure(const QFontMetrics& metrics, const QString& figure, int room);
// The width of one digit in the font: the widest of 0 to 9.
int DigitWidth(const QFontMetrics& metrics);
// The text a figure place shows in room pixels where the edge of its view
// may cut it; cut says that room is only the part in view. A cut part too
// narrow for one digit shows nothing: a sliver of the mark down a column
// at the window's edge reads as an error, and the view's header shows that
// the column goes on. Otherwise as FittedFigure; a place narrower than a
// digit that is not cut still shows that its figure does not fit.
QString FittedFigureInView(const QFontMetrics& metrics, const QString& figure, int room, bool cut);

}  // namespace jq
