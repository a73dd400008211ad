#pragma once
// A dialog kept for the life of the window that uses it: one of each class
// per top-level window, made on first use. The main window thus owns the
// program's one month chooser, extraction list and catalogue, and a test's
// window its own, so nothing outlives what it serves.

#include <QApplication>
#include <QWidget>

namespace jq {

// Marks the dialogs made here on their owner, which may let them go early
// (a closing main window frees what they hold); the next use makes anew.
inline constexpr char kOwnedDialogProperty[] = "jqOwnedDialog";

// The dialog of that class owned by the asker's top-level window, made by
// make(parent) when there is none. Without an asker the dialog stands alone
// and goes when the application quits.
template <class Dialog, class Make>
Dialog& OwnedDialog(QWidget* asker, Make make)
{
    QWidget* owner = asker ? asker->window() : nullptr;
    if (owner) {
        if (auto* dialog = owner->findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly))
            return *dialog;
        Dialog* dialog = make(owner);
        dialog->setProperty(kOwnedDialogProperty, true);
        return *dialog;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(top); dialog && !dialog->parentWidget())
            return *dialog;
    Dialog* dialog = make(nullptr);
    // The event loop has ended by then: a later deletion would never run.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, [dialog] { delete dialog; });
    return *dialog;
}

template <class Dialog>
Dialog& OwnedDialog(QWidget* asker)
{
    return OwnedDialog<Dialog>(asker, [](QWidget* parent) { return new Dialog(parent); });
}

}  // namespace jq
