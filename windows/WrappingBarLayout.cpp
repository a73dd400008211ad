/*
 * Lays out a bar's controls in lines, moving whole runs to a new line when the width runs out.
 * Lines() decides the breaks and line heights, and the height queries and setGeometry() both rely
 * on it, so the height promised for a width matches what is drawn at that width. PlaceLine() then
 * settles the widths within one line: base widths first, then shrinking or stretching, then
 * positions. Hidden controls stay in the list but take no width or gap.
 */
#include "WrappingBarLayout.h"

#include <QWidget>
#include <algorithm>

namespace jq {

namespace {

// Between controls of a run; runs on one line stand twice as far apart.
int Spacing(const QLayout& layout)
{
    // A negative spacing means that none is set or available from the style, and 6 pixels stand in
    // for it.
    return layout.spacing() >= 0 ? layout.spacing() : 6;
}

int ItemHeight(const QLayoutItem& item, int lineHeight)
{
    // The upper bound is raised to at least the minimum because std::clamp requires its bounds in
    // order. A control whose maximum is below its minimum thus gets the minimum.
    return std::clamp(lineHeight, item.minimumSize().height(),
                      std::max(item.minimumSize().height(), item.maximumSize().height()));
}

}  // namespace

WrappingBarLayout::WrappingBarLayout(QWidget* parent) : QLayout(parent) {}

WrappingBarLayout::~WrappingBarLayout()
{
    // The layout owns its items, so they are deleted here. Deleting a QWidgetItem leaves its
    // widget alone; that belongs to the parent widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrappingBarLayout::addWidget(QWidget* widget, int stretch, Placement placement)
{
    // The widget must become a child of the bar's widget before it is placed, since item geometry
    // is relative to that parent. invalidate() makes Qt ask for the sizes again.
    addChildWidget(widget);
    entries_.push_back({new QWidgetItem(widget), stretch, placement});
    invalidate();
}

void WrappingBarLayout::SetMinimumLineHeight(int height)
{
    minimumLineHeight_ = height;
    invalidate();
}

void WrappingBarLayout::addItem(QLayoutItem* item)
{
    // Items that come through the generic QLayout interface have no placement of their own, so
    // they join the current run and do not stretch.
    entries_.push_back({item, 0, SameRun});
    invalidate();
}

int WrappingBarLayout::count() const
{
    return static_cast<int>(entries_.size());
}

QLayoutItem* WrappingBarLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index out of range must
    // return null.
    return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item : nullptr;
}

QLayoutItem* WrappingBarLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // Ownership passes to the caller with the returned item. The items after it move down one
    // index, which is why the destructor can keep taking index 0.
    QLayoutItem* item = entries_[static_cast<std::size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    invalidate();
    return item;
}

Qt::Orientations WrappingBarLayout::expandingDirections() const
{
    return {};
}

bool WrappingBarLayout::hasHeightForWidth() const
{
    return true;
}

int WrappingBarLayout::BaseWidth(const QLayoutItem& item)
{
    if (item.isEmpty())
        return 0;
    const int minimum = item.minimumSize().width();
    return std::clamp(item.sizeHint().width(), minimum, std::max(minimum, item.maximumSize().width()));
}

int WrappingBarLayout::LeastWidth(const QLayoutItem& item)
{
    return item.isEmpty() ? 0 : item.minimumSize().width();
}

std::size_t WrappingBarLayout::RunEnd(std::size_t first) const
{
    // Starting one past first takes that entry whatever its placement, so a bar whose first
    // control was added as SameRun still forms a run, and loops over the runs always advance.
    std::size_t end = first + 1;
    while (end < entries_.size() && entries_[end].placement == SameRun)
        ++end;
    return end;
}

int WrappingBarLayout::RunWidth(std::size_t first, std::size_t end, int (*width)(const QLayoutItem&)) const
{
    int total = 0;
    bool any = false;
    for (std::size_t i = first; i < end; ++i) {
        const Entry& entry = entries_[i];
        if (entry.item->isEmpty())
            continue;
        // The gap goes in only after a visible control has been counted, so hidden controls at
        // either end or in the middle leave no double gap. The width function chooses between base
        // and least widths.
        total += (any ? Spacing(*this) : 0) + width(*entry.item);
        any = true;
    }
    return total;
}

std::vector<WrappingBarLayout::Line> WrappingBarLayout::Lines(int width) const
{
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    std::vector<Line> lines;
    int used = 0;
    for (std::size_t first = 0; first < entries_.size();) {
        const std::size_t end = RunEnd(first);
        const int run = RunWidth(first, end, BaseWidth);
        // With spacing 6, runs of 100 and 80 need 100 + 12 + 80 = 192, so a room of 190 breaks the
        // line and 192 does not. A run with nothing visible never starts a line except the first,
        // and a line with nothing visible so far accepts the next run however wide it is.
        if (lines.empty() || (run > 0 && used > 0 && used + 2 * Spacing(*this) + run > room)) {
            lines.push_back({first, end, 0});
            used = run;
        } else {
            lines.back().end = end;
            if (run > 0)
                used += (used > 0 ? 2 * Spacing(*this) : 0) + run;
        }
        first = end;
    }
    for (Line& line : lines) {
        // Heights come after the breaks are known, as each line is as high as its highest visible
        // control or the set minimum, whichever is greater.
        line.height = minimumLineHeight_;
        for (std::size_t i = line.first; i < line.end; ++i) {
            const QLayoutItem& item = *entries_[i].item;
            if (!item.isEmpty())
                line.height = std::max(line.height, ItemHeight(item, item.sizeHint().height()));
        }
    }
    return lines;
}

int WrappingBarLayout::LinesHeight(const std::vector<Line>& lines) const
{
    int height = 0;
    for (const Line& line : lines)
        height += line.height;
    const QMargins margins = contentsMargins();
    // Spacing stands only between lines. The max() keeps a bar without entries, which has no
    // lines, from subtracting a gap.
    return height + Spacing(*this) * std::max(0, static_cast<int>(lines.size()) - 1) + margins.top() + margins.bottom();
}

int WrappingBarLayout::LineCount(int width) const
{
    return static_cast<int>(Lines(width).size());
}

int WrappingBarLayout::heightForWidth(int width) const
{
    return LinesHeight(Lines(width));
}

QSize WrappingBarLayout::minimumSize() const
{
    // As narrow as the widest run, every run on a line of its own and each
    // control at its least width.
    int widest = 0;
    for (std::size_t first = 0; first < entries_.size(); first = RunEnd(first))
        widest = std::max(widest, RunWidth(first, RunEnd(first), LeastWidth));
    const QMargins margins = contentsMargins();
    // The height is that of a single line, as an unlimited width never breaks one. The extra
    // height of a narrow bar is reported by heightForWidth() instead.
    return {widest + margins.left() + margins.right(), LinesHeight(Lines(QWIDGETSIZE_MAX))};
}

QSize WrappingBarLayout::sizeHint() const
{
    int width = 0;
    for (std::size_t first = 0; first < entries_.size(); first = RunEnd(first)) {
        const int run = RunWidth(first, RunEnd(first), BaseWidth);
        // The hint is the width at which everything fits on one line, with the same doubled gap
        // between visible runs that Lines() counts.
        if (run > 0)
            width += (width > 0 ? 2 * Spacing(*this) : 0) + run;
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), LinesHeight(Lines(QWIDGETSIZE_MAX))};
}

void WrappingBarLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    int top = area.top();
    // Lines() takes the margins off by itself, so it gets the full width; passing the reduced
    // area's width would subtract them twice and could break lines earlier than heightForWidth()
    // said.
    for (const Line& line : Lines(rect.width())) {
        PlaceLine(line, area.left(), area.width(), top);
        top += line.height + Spacing(*this);
    }
}

void WrappingBarLayout::PlaceLine(const Line& line, int left, int width, int top)
{
    const std::size_t n = line.end - line.first;
    std::vector<int> widths(n);
    std::vector<int> gaps(n);
    int used = 0;
    bool any = false;
    for (std::size_t k = 0; k < n; ++k) {
        const Entry& entry = entries_[line.first + k];
        if (entry.item->isEmpty())
            continue;
        widths[k] = BaseWidth(*entry.item);
        // gaps[k] is the space before a control, kept apart from its width so that a right-hand
        // run can be pushed over later without widening anything.
        gaps[k] = any ? (entry.placement == SameRun ? 1 : 2) * Spacing(*this) : 0;
        used += gaps[k] + widths[k];
        any = true;
    }
    // A run too wide for the line on its own: the controls that may be
    // narrower than their texts give way, down to their least widths.
    for (std::size_t k = 0; k < n && used > width; ++k) {
        const Entry& entry = entries_[line.first + k];
        // Controls give way from left to right, each as far as it can before the next is touched.
        // At 230 used in a width of 200, a first control of 150 that may shrink to 100 gives all
        // 30.
        const int give = std::min(used - width, widths[k] - LeastWidth(*entry.item));
        if (give > 0) {
            widths[k] -= give;
            used -= give;
        }
    }
    // The room left goes to the controls that stretch, up to their maximum
    // widths, and what remains before a run kept at the right.
    int room = std::max(0, width - used);
    // Further passes hand out what controls at their maximum could not take. With room 100 and two
    // stretches of 1, a control that can grow by only 20 leaves 30 of its 50, and the second pass
    // gives that to the other.
    for (int pass = 0; pass < 3 && room > 0; ++pass) {
        int stretch = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const Entry& entry = entries_[line.first + k];
            if (!entry.item->isEmpty() && entry.stretch > 0 && widths[k] < entry.item->maximumSize().width())
                stretch += entry.stretch;
        }
        if (stretch == 0)
            break;
        // The shares are worked out from this fixed amount while room falls, otherwise later
        // controls would get less than their proportion. Integer division may leave a few pixels
        // over.
        const int shared = room;
        for (std::size_t k = 0; k < n; ++k) {
            const Entry& entry = entries_[line.first + k];
            if (entry.item->isEmpty() || entry.stretch <= 0)
                continue;
            const int grown = std::min(entry.item->maximumSize().width(), widths[k] + shared * entry.stretch / stretch);
            room -= grown - widths[k];
            widths[k] = grown;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Entry& entry = entries_[line.first + k];
        if (entry.placement == NewRunRight && !entry.item->isEmpty()) {
            // All the remaining room goes before the first visible right-hand control; whatever
            // follows it on the line moves along, because x accumulates.
            gaps[k] += room;
            break;
        }
    }
    int x = left;
    for (std::size_t k = 0; k < n; ++k) {
        QLayoutItem& item = *entries_[line.first + k].item;
        if (item.isEmpty())
            continue;
        x += gaps[k];
        const int height = ItemHeight(item, line.height);
        // A control lower than its line is centred: 24 high in a line of 30, it starts 3 pixels
        // down.
        item.setGeometry(QRect(x, top + (line.height - height) / 2, widths[k], height));
        x += widths[k];
    }
}

}  // namespace jq
