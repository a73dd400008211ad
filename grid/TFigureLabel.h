#pragma once
// A label that holds a figure (a month's bill, a cover's amounts): its
// figure shows whole or as the overflow mark, in the part of the label its
// window shows.

#include <QLabel>

namespace jq {

// The room a label gives its text: the contents less the margin, and on
// the side the text is aligned to less the indent (half an "x" in a frame
// when no indent is set).
QRect LabelTextRoom(const QLabel& label);

class TFigureLabel : public QLabel {
    Q_OBJECT
public:
    explicit TFigureLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace jq
