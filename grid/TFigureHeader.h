#pragma once
// A bar of captions and figures over or under a grid (the estimate's
// totals). The sections it is told hold figures show them whole or as the
// overflow mark, where a header would elide a figure or run it off the
// window's edge; a section cut by the bar's edge shows its figure in the
// part in view, or nothing where that is too narrow for one digit.
// Captions show as a header shows them.

#include <QHeaderView>
#include <functional>

namespace jq {

class TFigureHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TFigureHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Which sections (by logical index) hold figures; none until told.
    void SetFigureSections(std::function<bool(int logicalIndex)> isFigure);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    bool IsFigure(int logicalIndex) const;

    std::function<bool(int)> isFigure_;
};

}  // namespace jq
