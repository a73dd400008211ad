#pragma once
// The indent ruler above the cover editor: a bar at every tab stop and three
// markers, the first-line indent (top), the left indent and the right
// indent (bottom), dragged with the mouse. Indents are in the editor's
// units from its text's left and right edges.

#include <QWidget>

namespace jq {

class TRulerBar : public QWidget {
    Q_OBJECT
public:
    enum Marker { FirstInd, LeftInd, RightInd, None };

    explicit TRulerBar(QWidget* parent = nullptr);

    void SetIndents(double firstIndent, double leftIndent, double rightIndent);
    double FirstIndent() const { return first_; }
    double LeftIndent() const { return left_; }
    double RightIndent() const { return right_; }
    // Where a marker stands, in the ruler's pixels.
    int MarkerX(Marker marker) const;

    QSize sizeHint() const override;

signals:
    // After a marker was dropped: the new first-line, left and right indents.
    void indentsChanged(double firstIndent, double leftIndent, double rightIndent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double first_ = 0, left_ = 0, right_ = 0;
    Marker dragging_ = None;
    int dragX_ = 0;
};

}  // namespace jq
