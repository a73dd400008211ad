#pragma once
// The figures a place shows on the screen of its window: what it paints in
// each cell that holds a figure (the figure whole or the mark), and
// whether the screen shows each figure as the place paints it, so that a
// figure cut off by a widget around the place, or left stale on the screen,
// shows as not whole.

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <vector>

#include "DrawnTexts.h"
#include "FigureFit.h"

namespace jq::test {

// What the screen shows of a window: its last painted picture.
inline QImage ScreenOf(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of a widget inside each widget around it up to its window, in
// the widget's coordinates: what the window can show of it.
inline QRect InsideItsWindow(const QWidget& widget)
{
    const QWidget* window = widget.window();
    QRect inside(widget.mapTo(window, QPoint(0, 0)), widget.size());
    for (const QWidget* up = widget.parentWidget(); up && up != window; up = up->parentWidget())
        inside &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    inside &= window->rect();
    return inside.translated(-widget.mapTo(window, QPoint(0, 0)));
}

// A part of a figure place and the figure it holds.
struct FigureCell {
    QRect rect;
    QString figure;
};

// The cells of a column of a tree's items that hold a figure, each as far
// as it is in the tree's view (rows scrolled out of view are left out).
inline std::vector<FigureCell> FigureCells(QTreeWidget& view, int column)
{
    std::vector<FigureCell> cells;
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        const QRect row = view.visualItemRect(*it);
        const QRect cell =
            QRect(view.columnViewportPosition(column), row.top(), view.columnWidth(column), row.height()) &
            view.viewport()->rect();
        if (!(*it)->text(column).trimmed().isEmpty() && !cell.isEmpty())
            cells.push_back({cell, (*it)->text(column)});
    }
    return cells;
}

struct ScreenFigures {
    QStringList wrong;  // what is not shown as it should be, and how
    int figures = 0;    // figures shown whole
    int marks = 0;      // overflow marks shown
};

// Adds what the place shows in its cells to read; screen is ScreenOf the
// place's window.
inline void ReadScreenFigures(QWidget& place, const std::vector<FigureCell>& cells, const QImage& screen,
                              ScreenFigures& read)
{
    const QImage painted = place.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = place.mapTo(place.window(), QPoint(0, 0));
    // A viewport paints for its view.
    const QWidget* owner =
        place.metaObject() == &QWidget::staticMetaObject && place.parentWidget() ? place.parentWidget() : &place;
    const QRect inside = InsideItsWindow(place);
    for (const FigureCell& cell : cells) {
        const QString where =
            QString::fromLatin1(owner->metaObject()->className()) + QStringLiteral(": ") + cell.figure;
        for (const PlacedPiece& piece : PlacedPieces(place, cell.rect)) {
            // A glyph's advance may reach past its last pixel.
            const QRect box = piece.box.adjusted(0.5, 0, -0.5, 0).toAlignedRect() & place.rect();
            const bool mark = piece.text == FigureOverflowText();
            if (!mark && (piece.text != cell.figure || !piece.whole))
                read.wrong << where + QStringLiteral(" painted as ") + piece.text;
            else if (!mark && !inside.contains(box))
                read.wrong << where + QStringLiteral(" cut off by its window");
            else if (screen.copy((box & inside).translated(at)) != painted.copy(box & inside))
                read.wrong << where + QStringLiteral(" not as painted on the screen");
            else
                ++(mark ? read.marks : read.figures);
        }
    }
}

}  // namespace jq::test
