#include "TFigureLabel.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace jq {

const QString& FigureOverflowText()
{
    static const QString asterisks(48, u'*');
    return asterisks;
}

bool ReadsAsFigure(const QString& text)
{
    // Full-width forms too: a typed figure may show as typed. A Japanese
    // caption joined to it by "=" (別解除=700), its rate after it in
    // brackets (1,000(10%)) or its unit after a space (1.5 m2) leaves the
    // figure to be read; "t=12" is a spec, not a figure.
    static const QRegularExpression figure(
        QStringLiteral("^(?:[^\\x{0}-\\x{7F}=\\s]+=)?\\s*[(（]?\\s*[-+−－＋△▲]?\\s*[¥￥]?\\s*[-+−－＋△▲]?\\s*"
                       "[0-9０-９][0-9０-９,，.．]*(?:[eE][-+]?[0-9]+)?"
                       "\\s*(?:円|%|％)?\\s*[)）]?"
                       "(?:\\s*[(（]\\s*(?:[0-9０-９][0-9０-９,，.．]*\\s*[%％]?)?\\s*[)）])?"
                       "(?:[ 　]+[^\\s0-9０-９][^\\s]{0,7})?\\s*$"));
    return figure.match(text).hasMatch();
}

namespace {

// The mark stands for a figure: shown again, it stays the mark.
bool ShownAsFigure(const QString& text)
{
    return text == FigureOverflowText() || ReadsAsFigure(text);
}

}  // namespace

bool FigureFits(const QFontMetrics& metrics, const QString& figure, int room)
{
    return metrics.horizontalAdvance(figure) <= room;
}

int FigureLeft(int width, int left, int right, Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return right - width;
    if (alignment & Qt::AlignHCenter)
        return left + (right - left - width) / 2;
    return left;
}

bool FigureInView(int width, int left, int right, Qt::Alignment alignment, int inViewRight)
{
    return width <= right - left && FigureLeft(width, left, right, alignment) + width <= inViewRight;
}

QString FittedFigure(const QFontMetrics& metrics, const QString& text, int room)
{
    if (!ShownAsFigure(text) || FigureFits(metrics, text, room))
        return text;
    return FigureOverflowText();
}

void TFigureLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (!ShownAsFigure(text()) || FigureFits(fontMetrics(), text(), room.width())) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(room);
    painter.drawText(room, static_cast<int>(alignment()), FigureOverflowText());
}

void TFigureDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only a painted cell has its room; a size hint wants the figure.
    if (option->rect.isEmpty() || option->text.isEmpty() || !ShownAsFigure(option->text))
        return;
    const QWidget* widget = option->widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
    option->text = FittedFigure(option->fontMetrics, option->text, room);
    option->textElideMode = Qt::ElideNone;
}

void TFigureHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (option->text.isEmpty() || !ShownAsFigure(option->text))
        return;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    bool whole = true;
    if (orientation() == Qt::Horizontal) {
        // The bar does not scroll: a section running past its edge has only
        // the part in view, and the figure stands where its alignment puts it.
        const int start = sectionViewportPosition(logicalIndex);
        whole = FigureInView(option->fontMetrics.horizontalAdvance(option->text), start + margin,
                             start + sectionSize(logicalIndex) - margin, option->textAlignment, viewport()->width());
    } else {
        whole = FigureFits(option->fontMetrics, option->text, viewport()->width() - 2 * margin);
    }
    if (!whole)
        option->text = FigureOverflowText();
    if (auto* shown = qstyleoption_cast<QStyleOptionHeaderV2*>(option))
        shown->textElideMode = Qt::ElideNone;
}

}  // namespace jq
