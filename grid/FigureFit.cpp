#include "FigureFit.h"

namespace jq {

const QString& FigureOverflowText()
{
    static const QString asterisks(48, u'*');
    return asterisks;
}

bool FigureFits(const QFontMetrics& metrics, const QString& figure, int room)
{
    return metrics.horizontalAdvance(figure) <= room;
}

QString FittedFigure(const QFontMetrics& metrics, const QString& figure, int room)
{
    return FigureFits(metrics, figure, room) ? figure : FigureOverflowText();
}

}  // namespace jq
