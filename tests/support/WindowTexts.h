#pragma once
// The texts a document window shows, read off the window's widgets without
// its internals: each grid, header bar, label, combo and spin box as painted,
// the tree of tables item by item (collapsed ones too) and the figures
// panel's captions and figures. Two windows showing the same thing give
// equal texts, so a window left stale after an edit differs from a fresh
// one.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTreeWidget>

#include <string>

#include "DrawnTexts.h"

namespace jq::test {

// The size every window is given before it is read: wide and tall enough
// for every column and the rows of a small job, the same for every window.
inline constexpr QSize kReadWindowSize{3200, 1400};

namespace detail {

inline bool InsideItemView(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up))
            return true;
    return false;
}

inline void AddTreeItems(QStringList& texts, const QTreeWidgetItem* item, int depth)
{
    QStringList columns;
    for (int column = 0; column < item->columnCount(); ++column)
        columns << item->text(column);
    texts << QString(depth, QLatin1Char('>')) + columns.join(QLatin1Char('\t'));
    for (int i = 0; i < item->childCount(); ++i)
        AddTreeItems(texts, item->child(i), depth + 1);
}

inline QStringList Painted(QWidget* part)
{
    return DrawnTexts(part->size(), [part](QPainter& painter) { part->render(&painter); });
}

}  // namespace detail

// Gives a document window the size windows are read at, whole in its
// main window's area (a figure shows only in the part of it the main
// window shows), and lets its layout and header bars follow.
inline void ShowAtReadSize(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        if (frame->isMaximized() || frame->isMinimized())
            frame->showNormal();
        if (frame->size() != kReadWindowSize)
            frame->resize(kReadWindowSize);
        frame->move(0, 0);
        if (QWidget* area = frame->parentWidget()) {
            const QSize missing = kReadWindowSize - area->size();
            QWidget* main = frame->window();
            main->resize(main->size() + missing.expandedTo(QSize(0, 0)));
        }
    }
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

// The figures panel follows the current row; it can be left out where
// two windows need not stand on the same row.
enum class FiguresPanel { Read, LeftOut };

// One text a line, each widget's texts under a line naming its kind.
inline std::string WindowTexts(QWidget* window, FiguresPanel figures = FiguresPanel::Read)
{
    ShowAtReadSize(window);
    QStringList texts;
    for (QWidget* part : window->findChildren<QWidget*>()) {
        if (!part->isVisibleTo(window) || detail::InsideItemView(part, window))
            continue;
        const QString kind = QString::fromLatin1(part->metaObject()->className());
        if (auto* tree = qobject_cast<QTreeWidget*>(part)) {
            // The tree of tables has one column; the figures panel two.
            const bool panel = tree->columnCount() != 1;
            if (panel && figures == FiguresPanel::LeftOut)
                continue;
            texts << QString::fromLatin1(panel ? "[figures]" : "[tree]");
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                detail::AddTreeItems(texts, tree->topLevelItem(i), 0);
        } else if (part->inherits("jq::TVRGrid") || qobject_cast<QHeaderView*>(part) || qobject_cast<QLabel*>(part) ||
                   qobject_cast<QComboBox*>(part) || qobject_cast<QAbstractSpinBox*>(part)) {
            texts << QStringLiteral("[%1]").arg(kind);
            texts << detail::Painted(part);
        }
    }
    return texts.join(QLatin1Char('\n')).toStdString();
}

}  // namespace jq::test
