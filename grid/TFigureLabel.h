#pragma once
// A label that holds a figure (a month's bill, a cover's amounts): its
// figure shows whole or as the overflow mark.

#include <QLabel>

namespace jq {

class TFigureLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The room QLabel gives its text: the contents less the margin, and on
    // the side the text is aligned to less the indent (half an "x" in a
    // frame when no indent is set).
    QRect TextRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace jq
