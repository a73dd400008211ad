#include "WholeLinesMessageBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <algorithm>

#include "WindowCaption.h"

namespace jq {

WholeLinesMessageBox::WholeLinesMessageBox(Icon icon, const QString& caption, const QString& text,
                                           StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, CaptionOrProgram(caption), text, buttons, parent)
{
}

void WholeLinesMessageBox::showEvent(QShowEvent* event)
{
    // Qt sizes the box here, wrapping the label when its text is wide.
    QMessageBox::showEvent(event);
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !label->wordWrap() || !layout())
        return;
    label->setWordWrap(false);
    layout()->activate();
    const QSize needed = layout()->totalMinimumSize();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : needed.width();
    if (needed.width() > room) {
        label->setWordWrap(true);
        layout()->activate();
        return;
    }
    const int width = std::max(needed.width(), this->width());
    // Widened about its middle, where Qt placed it, and kept on the screen.
    int left = x() - (width - this->width()) / 2;
    if (screen) {
        const QRect area = screen->availableGeometry();
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - width));
    }
    setFixedSize(width, needed.height());
    move(left, y());
}

}  // namespace jq
