#include "WholeLinesMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QGridLayout>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <climits>

#include "WindowCaption.h"

namespace jq {

WholeLinesMessageBox::WholeLinesMessageBox(Icon icon, const QString& caption, const QString& text,
                                           StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, CaptionOrProgram(caption), text, buttons, parent)
{
}

namespace {

// The width a window needs for its title to show whole in its title bar:
// the text in the bar's bold face, then the window manager's icon and three
// buttons, each about a bar's height. Qt allows only 50 pixels besides the
// text, which cuts a short box's Japanese title ("エクスポー…るファイル").
int WholeTitleWidth(const QWidget& window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                             QFontMetrics(font).height() + 8);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 4 * bar + 24;
}

}  // namespace

void WholeLinesMessageBox::showEvent(QShowEvent* event)
{
    // Room for the title and the unwrapped lines in the box's own layout:
    // Qt sizes the box by it again each time it lays the box out, after the
    // widening below, so without it a box would shrink back on the desktop.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        auto* room = findChild<QWidget*>(QStringLiteral("jq_title_room"), Qt::FindDirectChildrenOnly);
        if (!room) {
            room = new QWidget(this);
            room->setObjectName(QStringLiteral("jq_title_room"));
            room->setFixedHeight(0);
            room->show();  // made while the box shows, so not shown with it
        }
        if (grid->indexOf(room) < 0)
            grid->addWidget(room, grid->rowCount() - 1, 0, 1, grid->columnCount());
        room->setFixedWidth(0);
        int width = WholeTitleWidth(*this);
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const bool wraps = label->wordWrap();
            label->setWordWrap(false);
            grid->activate();
            width = std::max(width, grid->totalMinimumSize().width());
            label->setWordWrap(wraps);
        }
        // No wider than Qt ever makes a message box.
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->availableGeometry().width() : INT_MAX;
        const int most = std::min(screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000),
                                  screenWidth - 40);
        const QMargins margins = grid->contentsMargins();
        room->setFixedWidth(std::max(0, std::min(width, most) - margins.left() - margins.right()));
    }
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
    const int caption = CaptionRoomOnScreen(*this);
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
