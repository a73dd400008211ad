#pragma once
// The one rule for figures on screen: a text that reads as a figure and is
// too wide for its room shows as a row of asterisks, never cut to the
// digits that happen to fit (those would read as another figure). Any other
// text (a name, a date) draws as it always did. The grid's cells, the
// figure labels, the item views' delegates and the figure bars all ask
// here, whatever type their cells hold.

#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>

namespace jq {

// The text shown in place of a figure that does not fit.
const QString& FigureOverflowText();
// Whether the text is a figure as the program shows one: digits with their
// group separators and decimal point, a sign or the accounts' minus marks
// (△ ▲), a yen mark or 円, a percent sign, brackets round a negative; a
// caption joined to it by "=", a rate after it in brackets and a unit after
// a space too.
bool ReadsAsFigure(const QString& text);
// Whether the text shows in room pixels.
bool FigureFits(const QFontMetrics& metrics, const QString& figure, int room);
// Where a text width pixels wide starts when placed by its alignment
// between left and right.
int FigureLeft(int width, int left, int right, Qt::Alignment alignment);
// Whether a text width pixels wide, placed by its alignment between left
// and right, shows whole with nothing of it past inViewRight (a cell or
// section running past the edge of its view).
bool FigureInView(int width, int left, int right, Qt::Alignment alignment, int inViewRight);
// The text to show in room pixels: the overflow mark for a figure that
// does not fit, else the text itself.
QString FittedFigure(const QFontMetrics& metrics, const QString& text, int room);

class TFigureLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The same rule for the cells of an item view (the figures panels, the
// catalogue's grid): a view would elide a wide figure to its first digits.
class TFigureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A bar of captions and figures over or under a grid (the estimate's
// totals): a figure wider than the part of its section in view shows as
// the mark, where a header would elide it or run it off the window's edge.
class TFigureHeader : public QHeaderView {
    Q_OBJECT
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

}  // namespace jq
