#pragma once
// A label for a figure beside a sheet: a figure too wide for it shows as a
// row of asterisks, as a number cell of the grid does, never cut to the
// digits that happen to fit.

#include <QLabel>

namespace jq {

// The text shown in place of a figure that does not fit.
const QString& FigureOverflowText();

class TFigureLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace jq
