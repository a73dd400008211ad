#include "NumberEntry.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "InputMethodGuard.h"

namespace jq {

namespace {

const char* const kNumberEntry = "jqNumberEntry";

void SwitchOff(QWidget* widget, bool tell)
{
    if (!widget->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (tell && widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void AnswerOff(QWidget* widget, QInputMethodQueryEvent* query)
{
    // Answering must not ask the input method again.
    SwitchOff(widget, false);
    AnswerInputMethodOff(widget, query);
}

// Puts the attribute back to off wherever Qt may have turned it on: a line
// edit does on becoming editable (and on an echo-mode change, caught when
// the focus comes).
class Keeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::ReadOnlyChange:
            case QEvent::EnabledChange:
            case QEvent::FocusIn:
            case QEvent::Show:
                SwitchOff(static_cast<QWidget*>(watched), true);
                break;
            case QEvent::InputMethodQuery:
                // A line edit (and a spin box through its own) tells the
                // input method it is on whatever its attribute says, and
                // that answer is what fcitx goes by.
                AnswerOff(static_cast<QWidget*>(watched), static_cast<QInputMethodQueryEvent*>(event));
                return true;
            default:
                break;
        }
        return false;
    }
};

Keeper* TheKeeper()
{
    static QPointer<Keeper> keeper;
    if (!keeper)
        keeper = new Keeper(QCoreApplication::instance());
    return keeper;
}

void Mark(QWidget* widget)
{
    if (!widget || widget->property(kNumberEntry).toBool())
        return;
    widget->setProperty(kNumberEntry, true);
    widget->installEventFilter(TheKeeper());
    SwitchOff(widget, true);
}

}  // namespace

void MarkNumberEntry(QWidget* entry)
{
    Mark(entry);
    // A spin box keeps the focus while its line edit takes the keys; both
    // answer the input method.
    if (qobject_cast<QAbstractSpinBox*>(entry))
        Mark(entry->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly));
    // The input method asks whoever holds the focus: for a spin box's or
    // combo box's own line edit, that is the box.
    if (entry && entry->focusProxy() && !IsNumberEntry(entry->focusProxy()))
        MarkNumberEntry(entry->focusProxy());
}

bool IsNumberEntry(const QWidget* entry)
{
    return entry && entry->property(kNumberEntry).toBool();
}

void SetInputMethodOn(QWidget* widget, bool on)
{
    const bool open = on && !IsNumberEntry(widget);
    if (widget->testAttribute(Qt::WA_InputMethodEnabled) == open)
        return;
    widget->setAttribute(Qt::WA_InputMethodEnabled, open);
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

}  // namespace jq
