/*
 * A filter on the application object sees events before their widgets do, and works on them in
 * three ways. Queries to a read-only widget are answered here and end here; input-method events
 * that would change its text are swallowed; a change of the read-only state makes the input method
 * query again, so that it gets the new answer. Whether a widget is read-only is asked of it by a
 * direct inputMethodQuery call, which sends no event and so does not come back through the filter.
 */
#include "InputMethodGuard.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QWidget>

namespace jq {

namespace {

// A replacement length alone counts, since it deletes text even when nothing is committed.
bool CarriesText(const QInputMethodEvent& event)
{
    return !event.commitString().isEmpty() || !event.preeditString().isEmpty() || event.replacementLength() > 0;
}

// Sees every event of the application; only the input method's are looked at.
class Guard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::InputMethodQuery:
            case QEvent::InputMethod:
            case QEvent::ReadOnlyChange:
                break;
            default:
                return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::InputMethodQuery:
                if (!IsReadOnlyText(widget))
                    return false;
                AnswerInputMethodOff(widget, static_cast<QInputMethodQueryEvent*>(event));
                return true;
            case QEvent::InputMethod: {
                auto* im = static_cast<QInputMethodEvent*>(event);
                if (!CarriesText(*im) || !IsReadOnlyText(widget))
                    return false;
                // Nothing lands; a composition shown from before the text
                // became read-only goes with an empty one.
                QInputMethodEvent nothing;
                // This event passes through the filter again; with all its parts empty it fails
                // CarriesText and reaches the widget instead of recursing.
                QCoreApplication::sendEvent(widget, &nothing);
                im->accept();
                return true;
            }
            case QEvent::ReadOnlyChange: {
                // The input method asks again only when told; the focus may
                // sit on the box around the edit (a spin or combo box).
                QWidget* focus = QApplication::focusWidget();
                if (focus && (focus == widget || focus->isAncestorOf(widget)))
                    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
                return false;
            }
            default:
                return false;
        }
    }
};

}  // namespace

void InstallInputMethodGuard()
{
    // The application owns the guard; the pointer turns null when that deletes it, so a later
    // application gets a new one.
    static QPointer<Guard> guard;
    if (guard || !QCoreApplication::instance())
        return;
    guard = new Guard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

bool IsReadOnlyText(const QWidget* widget)
{
    return widget && widget->inputMethodQuery(Qt::ImReadOnly).toBool();
}

void AnswerInputMethodOff(const QWidget* widget, QInputMethodQueryEvent* query)
{
    const Qt::InputMethodQueries queries = query->queries();
    // One query can ask several things as a bit mask: ImEnabled with ImCursorRectangle sets bits 0
    // and 1, answered with false and the widget's own rectangle.
    for (unsigned bit = 0; bit < 32; ++bit) {
        const auto asked = static_cast<Qt::InputMethodQuery>(static_cast<int>(queries & (1u << bit)));
        if (asked)
            query->setValue(asked, asked == Qt::ImEnabled ? QVariant(false) : widget->inputMethodQuery(asked));
    }
    query->accept();
}

}  // namespace jq
