#pragma once
// The cells of an item view that hold figures (the figures panels, the
// catalogue's grid and record, the month list): a figure shows whole or as
// the overflow mark, where the view would elide it to its first digits.
// The view says which cells those are; every other cell draws as the view
// draws it. A view that paints with the delegate repaints all it shows
// when it scrolls sideways, as its cut figures are laid out at its edge.

#include <QStyledItemDelegate>
#include <functional>

namespace jq {

class TFigureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Whether the cell at an index holds a figure.
    using FigurePlace = std::function<bool(const QModelIndex&)>;
    // Without a place, every cell the delegate draws holds a figure (a
    // delegate set for a column of figures).
    explicit TFigureDelegate(QObject* parent, FigurePlace isFigure = {});

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    FigurePlace isFigure_;
};

}  // namespace jq
