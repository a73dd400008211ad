#include "TFigureHeader.h"

#include <QStyle>
#include <QStyleOptionHeader>
#include <utility>

#include "FigureFit.h"

namespace jq {

void TFigureHeader::SetFigureSections(std::function<bool(int logicalIndex)> isFigure)
{
    isFigure_ = std::move(isFigure);
    viewport()->update();
}

bool TFigureHeader::IsFigure(int logicalIndex) const
{
    return isFigure_ && isFigure_(logicalIndex);
}

void TFigureHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The bar does not scroll: the part of a section past its edge is never
    // seen, so a figure is laid out in the part that is.
    if (IsFigure(logicalIndex) && orientation() == Qt::Horizontal)
        QHeaderView::paintSection(painter, rect & viewport()->rect(), logicalIndex);
    else
        QHeaderView::paintSection(painter, rect, logicalIndex);
}

void TFigureHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (option->text.isEmpty() || !IsFigure(logicalIndex))
        return;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    int room = viewport()->width() - 2 * margin;
    bool cut = false;
    if (orientation() == Qt::Horizontal) {
        const int start = sectionViewportPosition(logicalIndex);
        const QRect shown = QRect(start, 0, sectionSize(logicalIndex), 1) & viewport()->rect();
        room = shown.width() - 2 * margin;
        cut = shown.width() < sectionSize(logicalIndex);
    }
    option->text = FittedFigureInView(option->fontMetrics, option->text, room, cut);
    if (auto* shown = qstyleoption_cast<QStyleOptionHeaderV2*>(option))
        shown->textElideMode = Qt::ElideNone;
}

}  // namespace jq
