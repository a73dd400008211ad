#pragma once
// A user's steps through a scrolled view, each followed by a look at the
// screen: after every step it must show what a fresh paint shows, which a
// view that moves the pixels it drew and paints only the strip that comes
// into view can fail to do.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <vector>

#include "WidgetPictures.h"

namespace jq::test {

struct ScrollStep {
    QString name;
    std::function<void()> take;
};

// A click on the scroll bar's arrow that adds (right or down).
inline void ClickForwardArrow(QScrollBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect arrow = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, arrow.center());
}

// Clicks on the right arrow to the end and single steps back, a column
// left of the cut one widened and narrowed, the same at the end, and
// clicks on the down arrow. resizeColumn changes that column's width by
// its argument.
inline std::vector<ScrollStep> SidewaysSteps(QAbstractScrollArea& area, const std::function<void(int)>& resizeColumn,
                                             int arrowClicks = 8)
{
    std::vector<ScrollStep> steps;
    QScrollBar* across = area.horizontalScrollBar();
    QScrollBar* down = area.verticalScrollBar();
    for (int i = 0; i < arrowClicks; ++i)
        steps.push_back({QStringLiteral("right arrow %1").arg(i + 1), [across] { ClickForwardArrow(*across); }});
    for (int i = 0; i < arrowClicks; ++i)
        steps.push_back({QStringLiteral("one step back %1").arg(i + 1),
                         [across] { across->setValue(across->value() - across->singleStep()); }});
    for (const int delta : {37, -60, 23})
        steps.push_back({QStringLiteral("a column by %1").arg(delta), [=] { resizeColumn(delta); }});
    steps.push_back({QStringLiteral("to the end"), [across] { across->setValue(across->maximum()); }});
    for (const int delta : {-45, 45})
        steps.push_back({QStringLiteral("at the end, a column by %1").arg(delta), [=] { resizeColumn(delta); }});
    for (int i = 0; i < 3; ++i)
        steps.push_back({QStringLiteral("down arrow %1").arg(i + 1), [down] { ClickForwardArrow(*down); }});
    return steps;
}

// Takes each step and looks at the shown widget (a view's viewport), which
// must show what a fresh paint shows; a stale one is painted afresh before
// the next step, which is then looked at by itself. Pictures of the faults
// are kept as NAME-<step>-screen.png and -fresh.png in JQ_SCREENSHOT_DIR.
inline void ExpectEachStepShownAsPaintedAfresh(QWidget& shown, const std::vector<ScrollStep>& steps,
                                               const QString& name)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window()->windowHandle()));
    EXPECT_EQ(StalePixels(shown, name + QStringLiteral("-opened")), 0) << "as it opens";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].take();
        const int stale = StalePixels(shown, name + QStringLiteral("-%1").arg(i));
        EXPECT_EQ(stale, 0) << "after " << steps[i].name.toStdString();
        if (stale > 0)
            shown.repaint();
    }
}

}  // namespace jq::test
