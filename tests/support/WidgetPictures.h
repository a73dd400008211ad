#pragma once
// What a widget shows, read from its picture: whether a rectangle holds
// anything drawn in a colour other than its background, whether the screen
// shows what a fresh paint of it shows, and a copy of the picture for a
// person to look at (when JQ_SCREENSHOT_DIR names a folder).

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

namespace jq::test {

// Pixels of the rectangle that differ clearly from its most common colour:
// text drawn in its background's colour leaves none.
inline int InkPixels(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const QColor back(background);
    int ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c(it.key());
        const int distance =
            std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) + std::abs(c.blue() - back.blue());
        if (distance > 120)
            ink += it.value();
    }
    return ink;
}

// Saves the widget's picture as NAME.png in JQ_SCREENSHOT_DIR, when set.
inline void KeepScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("JQ_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Lets the windows take in what was done to them and paint what they were
// asked to, as the event loop does between two steps of a user (a window's
// update may wait on a short timer).
inline void LetPaint()
{
    QCoreApplication::processEvents();
    QTest::qWait(20);
}

// What the screen shows of a widget: the pixels last painted there (on the
// offscreen platform, its window's backing store), where QWidget::grab
// paints the widget afresh. A view that moves what it drew and paints only
// what comes into view shows the difference.
inline QImage OnScreen(QWidget& widget)
{
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels in which the screen shows a widget otherwise than a fresh
// paint; when there are any, both pictures are kept as NAME-screen.png and
// NAME-fresh.png in JQ_SCREENSHOT_DIR, when set.
inline int StalePixels(QWidget& widget, const QString& name)
{
    LetPaint();
    const QImage screen = OnScreen(widget);
    const QImage fresh = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.size() != fresh.size())
        return fresh.width() * fresh.height();
    int stale = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            stale += screen.pixel(x, y) != fresh.pixel(x, y);
    const QString folder = qEnvironmentVariable("JQ_SCREENSHOT_DIR");
    if (stale > 0 && !folder.isEmpty() && QDir().mkpath(folder)) {
        screen.save(QDir(folder).filePath(name + QStringLiteral("-screen.png")));
        fresh.save(QDir(folder).filePath(name + QStringLiteral("-fresh.png")));
    }
    return stale;
}

}  // namespace jq::test
