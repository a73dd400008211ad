#include "WholeLinesMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace jq {

WholeLinesMessageBox::WholeLinesMessageBox(Icon icon, const QString& caption, const QString& text,
                                           StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, caption, text, buttons, parent)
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
    // Qt sizes the box here, wrapping the label when its text is wide.
    QMessageBox::showEvent(event);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : INT_MAX;
    QSize size = this->size();
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label && label->wordWrap() && layout()) {
        label->setWordWrap(false);
        layout()->activate();
        const QSize needed = layout()->totalMinimumSize();
        if (needed.width() > room) {
            label->setWordWrap(true);
            layout()->activate();
        } else {
            size = {std::max(needed.width(), size.width()), needed.height()};
        }
    }
    size.setWidth(std::max(size.width(), std::min(WholeTitleWidth(*this), room)));
    if (size == this->size())
        return;
    // Widened about its middle, where Qt placed it, and kept on the screen.
    int left = x() - (size.width() - this->width()) / 2;
    if (screen) {
        const QRect area = screen->availableGeometry();
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    }
    setFixedSize(size);
    move(left, y());
}

}  // namespace jq
