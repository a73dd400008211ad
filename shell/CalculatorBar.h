#pragma once
// The calculator bar: an expression box whose list is the history of the
// run, the result box, and what fills them (typing, the history, numbers
// sent from the document windows). The calculator itself evaluates.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;

namespace jq {

class CalculatorBar : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistoryLength = 20;

    // The widgets of the bar's expression and result items; resultItem is
    // the result's bar item, whose caption carries a failure's reason.
    CalculatorBar(QComboBox* expression, QLineEdit* result, QAction* resultItem, QObject* parent = nullptr);

    // Evaluates the expression box's text: it enters the history and its
    // value the result; a failure keeps the previous result and tells why.
    void Calculate();
    // Empties the expression and the result; the history stays.
    void Clear();
    // A number (or "a+b+..." of several) from a document window: it starts
    // the expression or is added to it, and the sum is worked out at once.
    void TakeNumber(const QString& text);

    QString Expression() const;
    QString Result() const;
    // Newest first.
    QStringList History() const;
    // The reason the last evaluation failed; empty after a success.
    QString Failure() const { return failure_; }

    // Told the reason of a failed evaluation (empty when one succeeds).
    std::function<void(const QString& failure)> failureShown;

private:
    void EnterHistory(const QString& expression);
    void SetFailure(const QString& failure);

    QComboBox* expression_;
    QLineEdit* result_;
    QAction* resultItem_;
    QString resultCaption_;
    QString failure_;
};

}  // namespace jq
