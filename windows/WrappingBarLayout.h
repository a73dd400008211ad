#pragma once
// The bar above a sheet: its controls on one line while the bar is wide
// enough; narrower, whole runs of controls move to the next line, so no
// control is drawn over another or cut. A run too wide for a line of its
// own narrows the controls that may be narrower than their size hint (a
// name shown shortened) to their minimum widths. A run starts at a control added as
// NewRun (or NewRunRight, which also keeps the run at the line's right end)
// and holds the controls added after it as SameRun.

#include <QLayout>
#include <vector>

namespace jq {

class WrappingBarLayout : public QLayout {
public:
    enum Placement { SameRun, NewRun, NewRunRight };

    explicit WrappingBarLayout(QWidget* parent = nullptr);
    ~WrappingBarLayout() override;

    // A stretch above 0 lets the control grow, in that proportion, into the
    // room its line leaves, up to its maximum width.
    void addWidget(QWidget* widget, int stretch = 0, Placement placement = SameRun);
    // No line is lower than this (the bar's design height less its margins).
    void SetMinimumLineHeight(int height);
    // The lines the bar takes at that width, margins included.
    int LineCount(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        int stretch;
        Placement placement;
    };
    struct Line {
        std::size_t first;
        std::size_t end;
        int height;
    };
    // The width a control takes before its line's room is shared out: its
    // size hint, within its minimum and maximum widths.
    static int BaseWidth(const QLayoutItem& item);
    // The narrowest it may be, where its run alone is too wide for a line:
    // its minimum width.
    static int LeastWidth(const QLayoutItem& item);
    // The index after the run that starts at first.
    std::size_t RunEnd(std::size_t first) const;
    int RunWidth(std::size_t first, std::size_t end, int (*width)(const QLayoutItem&)) const;
    std::vector<Line> Lines(int width) const;
    int LinesHeight(const std::vector<Line>& lines) const;
    void PlaceLine(const Line& line, int left, int width, int top);

    std::vector<Entry> entries_;
    int minimumLineHeight_ = 0;
};

}  // namespace jq
