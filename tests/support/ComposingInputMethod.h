#pragma once
// Japanese typed into a grid the way an input method sends it.

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QObject>
#include <QString>
#include <QTest>
#include <utility>

namespace jq::test {

// Stands in for an input method that composes on the focus object as fcitx5
// with Mozc does: every step goes to whatever holds the focus at the time,
// and a change of the focus object resets it, dropping the composition.
// Like fcitx, it composes only on a focus object that accepts an input
// method (a widget answers so only with WA_InputMethodEnabled set); on any
// other the keys go to the widget as plain key events, and a composition
// step sent there is lost.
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

    // Whether the focus object takes compositions now.
    static bool Accepting()
    {
        QObject* focus = QGuiApplication::focusObject();
        if (!focus)
            return false;
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(focus, &query);
        return query.value(Qt::ImEnabled).toBool();
    }

    // How Mozc's hiragana mode writes a minus and digits: the long-vowel
    // mark with half-width digits ("ー1000"), or all full-width ("－１０００").
    enum class Width { LongVowelMark, FullWidth };
    static QString AsMozcWrites(const QString& keys, Width width)
    {
        QString written;
        for (const QChar key : keys) {
            if (key == u'-')
                written += width == Width::LongVowelMark ? QChar(u'ー') : QChar(u'－');
            else if (width == Width::FullWidth && key.unicode() > 0x20 && key.unicode() < 0x7F)
                written += QChar(char16_t(key.unicode() - 0x20 + 0xFF00));
            else
                written += key;
        }
        return written;
    }
    // Keys typed with Mozc on: composed one key at a time and committed by
    // an Enter the input method takes. Where the focus takes no composition
    // the keys arrive as they are typed. True when they were composed.
    bool TypeWithInputMethodOn(const QString& keys, Width width)
    {
        if (!Accepting()) {
            // Each key goes where the focus is by then (a grid hands it to
            // the editor its first key opened).
            for (const QChar key : keys)
                if (QWidget* focus = QApplication::focusWidget())
                    QTest::keyClick(focus, key.toLatin1());
            return false;
        }
        const QString written = AsMozcWrites(keys, width);
        for (const QChar c : written)
            Compose(QString(c));
        Commit();
        return true;
    }

private:
    static void Send(const QString& preedit, const QString& commit)
    {
        if (!Accepting())
            return;
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
    }

    QString composition_;
    bool reset_ = false;
    QMetaObject::Connection watch_;
};

}  // namespace jq::test
