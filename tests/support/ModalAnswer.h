#pragma once
// Answers the next modal dialog once it is up: while the event loop runs,
// the modal widget is handed to the answer every few milliseconds until the
// answer takes it. Polling ends with the object, so an answer a test never
// used cannot reach a dialog of a later test or a variable that is gone.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace jq::test {

class ModalAnswer {
public:
    // `answer` gets each visible modal widget; true when it answered it.
    ModalAnswer(int intervalMs, std::function<bool(QWidget&)> answer)
    {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, answer = std::move(answer)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && answer(*modal))
                timer_.stop();
        });
        timer_.start();
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Answered() const { return !timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace jq::test
