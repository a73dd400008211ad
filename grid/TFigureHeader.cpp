#include "TFigureHeader.h"

#include <QStyle>
#include <QStyleOptionHeader>
#include <utility>

#include "FigureFit.h"
#include "ShownPart.h"

namespace jq {

TFigureHeader::TFigureHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // Its figures follow what the window shows of the bar.
    new ShownPartWatch(viewport());
}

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
    // The bar does not scroll: the part of a section past its edge, or cut
    // off by the window, is never seen, so a figure is laid out in the part
    // that is.
    if (IsFigure(logicalIndex) && orientation() == Qt::Horizontal)
        QHeaderView::paintSection(painter, WithinSides(rect, ShownPart(*viewport())), logicalIndex);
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
        const QRect shown = WithinSides(QRect(start, 0, sectionSize(logicalIndex), 1), ShownPart(*viewport()));
        room = shown.width() - 2 * margin;
        cut = shown.width() < sectionSize(logicalIndex);
    }
    option->text = FittedFigureInView(option->fontMetrics, option->text, room, cut);
    if (auto* shown = qstyleoption_cast<QStyleOptionHeaderV2*>(option))
        shown->textElideMode = Qt::ElideNone;
}

}  // namespace jq
