#pragma once
// Every way a user reaches a number entry (a click, Enter, Escape, F2, F2
// and Escape, after the entry is made editable again), and the question an
// input method then asks of the focus.

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ComposingInputMethod.h"

namespace jq::test {

struct EntryWay {
    const char* name;
    std::function<void()> reach;
};

// click: how the entry is clicked (a grid's cell, a box).
inline std::vector<EntryWay> NumberEntryWays(QWidget* entry, std::function<void()> click)
{
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    return {
        {"a click", std::move(click)},
        {"Enter", [key] { key(Qt::Key_Return); }},
        {"Escape", [key] { key(Qt::Key_Escape); }},
        {"F2", [key] { key(Qt::Key_F2); }},
        {"F2 and Escape",
         [key] {
             key(Qt::Key_F2);
             key(Qt::Key_Escape);
         }},
        {"made editable again",
         [entry] {
             if (auto* edit = qobject_cast<QLineEdit*>(entry)) {
                 edit->setReadOnly(true);
                 edit->setReadOnly(false);
             }
             entry->setEnabled(false);
             entry->setEnabled(true);
         }},
    };
}

// Brings the entry's page to the front, its window up and the focus to it.
inline void FocusEntry(QWidget* entry)
{
    for (QWidget* w = entry; w->parentWidget(); w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pages->setCurrentWidget(w);
    entry->window()->show();
    QApplication::setActiveWindow(entry->window());
    entry->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Runs the way. A box it opens (a button Enter presses) is closed again;
// where it took the focus away (Escape closed the dialog, the entry was
// disabled for a while) the user comes back with refocus.
inline void Reach(const EntryWay& way, QWidget* entry, const std::function<void()>& refocus)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [entry] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != entry->window())
            modal->close();
    });
    closer.start(20);
    way.reach();
    closer.stop();
    QWidget* now = QApplication::focusWidget();
    if (!entry->isVisible() || !(now == entry || entry->isAncestorOf(now)))
        refocus();
    QApplication::processEvents();
}

// The ways after which an input method would compose in the box.
inline QStringList WaysTheInputMethodIsOn(QWidget* box)
{
    QStringList on;
    const auto click = [box] { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center()); };
    for (const EntryWay& way : NumberEntryWays(box, click)) {
        FocusEntry(box);
        Reach(way, box, [box] { FocusEntry(box); });
        if (ComposingInputMethod::Accepting())
            on << QString::fromUtf8(way.name);
    }
    return on;
}

}  // namespace jq::test
