#pragma once
// Every way a user reaches a number box (a click, Enter, Escape, F2, after
// the box is made editable again), each followed by the question an input
// method asks of the focus: the ways after which it would compose there.

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "ComposingInputMethod.h"

namespace jq::test {

inline QStringList WaysTheInputMethodIsOn(QWidget* box)
{
    auto focus = [box] {
        // A box on a page behind others comes to the front first.
        for (QWidget* w = box; w->parentWidget(); w = w->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
                pages->setCurrentWidget(w);
        box->window()->show();
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a click", [&] { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center()); }},
        {"Enter", [&] { key(Qt::Key_Return); }},
        {"Escape", [&] { key(Qt::Key_Escape); }},
        {"F2", [&] { key(Qt::Key_F2); }},
        {"made editable again",
         [&] {
             if (auto* edit = qobject_cast<QLineEdit*>(box)) {
                 edit->setReadOnly(true);
                 edit->setReadOnly(false);
             }
             box->setEnabled(false);
             box->setEnabled(true);
         }},
    };
    QStringList on;
    for (const auto& [name, reach] : ways) {
        focus();
        // A box a way opens (a button Enter presses) is closed again.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [box] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != box->window())
                modal->close();
        });
        closer.start(20);
        reach();
        closer.stop();
        // Escape may close the dialog, a box made editable has lost the
        // focus: the user opens it again, clicks the box.
        QWidget* now = QApplication::focusWidget();
        if (!box->isVisible() || !(now == box || box->isAncestorOf(now)))
            focus();
        QApplication::processEvents();
        if (ComposingInputMethod::Accepting())
            on << QString::fromUtf8(name);
    }
    return on;
}

}  // namespace jq::test
