#pragma once
// The one rule for figures on screen. A place that holds a figure (a grid
// column or cell, a view's column or row, a bar's section, a figure label
// or box) says so where it is made; there a figure shows whole or, when it
// is wider than its place, as a row of asterisks, never cut to the digits
// that happen to fit (those would read as another figure). A place cut by
// the edge of its view is as wide as the part in view. A place of text
// shows its text as it always did, whatever characters the text holds.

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

}  // namespace jq
