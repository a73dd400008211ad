#pragma once
// Japanese typed into a grid the way an input method sends it.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QObject>
#include <QString>
#include <utility>

namespace jq::test {

// Stands in for an input method that composes on the focus object as fcitx5
// with Mozc does: every step goes to whatever holds the focus at the time,
// and a change of the focus object resets it, dropping the composition.
class ComposingInputMethod {
public:
    ComposingInputMethod()
    {
        watch_ = QObject::connect(qApp, &QGuiApplication::focusObjectChanged, [this] {
            composition_.clear();
            reset_ = true;
        });
    }
    ~ComposingInputMethod() { QObject::disconnect(watch_); }

    void Compose(const QString& more)
    {
        composition_ += more;
        Send(composition_, {});
    }
    void Convert(const QString& to)
    {
        composition_ = to;
        Send(composition_, {});
    }
    void Commit() { Send({}, std::exchange(composition_, {})); }
    // The first key of the next word commits the converted one and starts a
    // composition of its own, both in one step.
    void CommitAndCompose(const QString& next)
    {
        reset_ = false;
        Commit();
        if (!reset_)
            Compose(next);
    }
    // Escape during a composition: the input method takes the key.
    void Cancel()
    {
        composition_.clear();
        Send({}, {});
    }

private:
    static void Send(const QString& preedit, const QString& commit)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
    }

    QString composition_;
    bool reset_ = false;
    QMetaObject::Connection watch_;
};

}  // namespace jq::test
