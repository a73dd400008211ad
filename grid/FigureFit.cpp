/*
 * Compares a figure's width in the given font with the room it has and answers with either the
 * figure itself or one shared row of asterisks.
 */
#include "FigureFit.h"

#include <algorithm>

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

int DigitWidth(const QFontMetrics& metrics)
{
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

QString FittedFigureInView(const QFontMetrics& metrics, const QString& figure, int room, bool cut)
{
    // In a cut place of 5 pixels with digits 7 wide nothing shows; uncut, the same 5 pixels give
    // asterisks for "12".
    if (cut && room < DigitWidth(metrics))
        return {};
    return FittedFigure(metrics, figure, room);
}

}  // namespace jq
