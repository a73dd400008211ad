#pragma once
// A label that holds a figure (a month's bill, a cover's amounts): its
// figure shows whole or as the overflow mark.

#include <QLabel>

namespace jq {

class TFigureLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace jq
