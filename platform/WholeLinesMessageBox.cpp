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
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : this->width();
    int width = this->width();
    int height = this->height();
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label && label->wordWrap() && layout()) {
        label->setWordWrap(false);
        layout()->activate();
        const QSize needed = layout()->totalMinimumSize();
        if (needed.width() > room) {
            label->setWordWrap(true);
            layout()->activate();
        } else {
            width = std::max(needed.width(), width);
            height = needed.height();
        }
    }
    // Wide enough for its caption too, as far as the screen allows. Qt
    // sizes the box again from its layout later on, so the text's label
    // takes the extra width.
    const int caption = std::min(CaptionRoom(windowTitle()), room);
    if (label && caption > width) {
        label->setMinimumWidth(label->width() + caption - width);
        width = caption;
    }
    if (width == this->width() && height == this->height())
        return;
    // Widened about its middle, where Qt placed it, and kept on the screen.
    int left = x() - (width - this->width()) / 2;
    if (screen) {
        const QRect area = screen->availableGeometry();
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - width));
    }
    setFixedSize(width, height);
    move(left, y());
}

}  // namespace jq
