#pragma once
// A label for a figure beside a sheet: a figure too wide for it shows as a
// row of asterisks, as a number cell of the grid does, never cut to the
// digits that happen to fit.

#include <QLabel>
#include <QStyledItemDelegate>

namespace jq {

// The text shown in place of a figure that does not fit.
const QString& FigureOverflowText();
// Whether the figure shows in room pixels; else the asterisks show.
bool FigureFits(const QFontMetrics& metrics, const QString& figure, int room);

class TFigureLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The same rule for the figures of an item view's column (the figures
// panels): a view would elide a wide figure to its first digits.
class TFigureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace jq
