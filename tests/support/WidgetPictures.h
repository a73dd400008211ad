#pragma once
// What a widget shows, read from its picture: whether a rectangle holds
// anything drawn in a colour other than its background, and a copy of the
// picture for a person to look at (when JQ_SCREENSHOT_DIR names a folder).

#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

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

}  // namespace jq::test
