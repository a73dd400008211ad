#include "CalculatorBar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

#include "Calc.h"
#include "Values.h"

namespace jq {

namespace {

// The widest text a result can be: sign, fifteen digits, the point and a
// signed three-digit exponent, in the widest digit and sign.
constexpr char kWidestResult[] = "-8.88888888888888E+888";

// As wide as the edit must be to show the widest result whole, worked out
// as the edit works out its own size hint.
int WholeResultWidth(const QLineEdit& edit)
{
    constexpr int kTextMargin = 2;  // the edit's own gap at each end of the text
    const QMargins margins = edit.textMargins() + edit.contentsMargins();
    const int text = edit.fontMetrics().horizontalAdvance(QLatin1String(kWidestResult)) + 2 * kTextMargin +
                     margins.left() + margins.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.state |= QStyle::State_Sunken;
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, edit.sizeHint().height()), &edit)
        .width();
}

}  // namespace

CalculatorBar::CalculatorBar(QComboBox* expression, QLineEdit* result, QAction* resultItem, QObject* parent)
    : QObject(parent), expression_(expression), result_(result), resultItem_(resultItem)
{
    resultCaption_ = resultItem_ ? resultItem_->text() : QString();
    // A long result must not lose its leading digits off the box's edge.
    result_->setFixedWidth(WholeResultWidth(*result_));
    // The history is kept here, newest first; the box must neither add
    // entries itself nor complete a typed expression from them.
    expression_->setInsertPolicy(QComboBox::NoInsert);
    expression_->setCompleter(nullptr);
    // Enter confirms a typed expression; a pick from the list evaluates it.
    connect(expression_->lineEdit(), &QLineEdit::returnPressed, this, &CalculatorBar::Calculate);
    connect(expression_, &QComboBox::textActivated, this, &CalculatorBar::Calculate);
}

QString CalculatorBar::Expression() const
{
    return expression_->currentText();
}

QString CalculatorBar::Result() const
{
    return result_->text();
}

QStringList CalculatorBar::History() const
{
    QStringList entries;
    for (int i = 0; i < expression_->count(); ++i)
        entries << expression_->itemText(i);
    return entries;
}

void CalculatorBar::Calculate()
{
    const QString expression = Expression();
    if (expression.isEmpty()) {
        Clear();
        return;
    }
    EnterHistory(expression);
    const CalcResult value = Calc(expression.toStdString());
    if (!value.ok) {
        SetFailure(QString::fromStdString(value.message));
        return;
    }
    // A complex value shows its real part only.
    result_->setText(QString::fromStdString(FormatCalcValue(value.value.real())));
    SetFailure(QString());
}

void CalculatorBar::Clear()
{
    const QSignalBlocker quiet(expression_);
    expression_->setEditText(QString());
    result_->clear();
}

void CalculatorBar::TakeNumber(const QString& text)
{
    if (text.isEmpty())
        return;
    const QString expression = Expression();
    const QString number = QString::fromStdString(NumericText(text.toStdString()));
    {
        const QSignalBlocker quiet(expression_);
        expression_->setEditText(expression.isEmpty() ? number : expression + QLatin1Char('+') + text);
    }
    Calculate();
}

void CalculatorBar::EnterHistory(const QString& expression)
{
    // The box's current entry is the expression, so that the box itself
    // finds nothing to pick when the edit ends (it would evaluate again).
    const QSignalBlocker quiet(expression_);
    if (expression_->count() == 0 || expression_->itemText(0) != expression) {
        expression_->insertItem(0, expression);
        while (expression_->count() > kHistoryLength)
            expression_->removeItem(expression_->count() - 1);
    }
    expression_->setCurrentIndex(0);
}

void CalculatorBar::SetFailure(const QString& failure)
{
    failure_ = failure;
    if (resultItem_)
        resultItem_->setText(failure.isEmpty() ? resultCaption_ : failure);
    result_->setToolTip(failure);
    if (failureShown)
        failureShown(failure);
}

}  // namespace jq
