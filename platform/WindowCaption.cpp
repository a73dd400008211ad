#include "WindowCaption.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace jq {

QString CaptionOrProgram(const QString& caption)
{
    return caption.isEmpty() ? QString::fromLatin1(kProgramCaption) : caption;
}

int CaptionRoom(const QString& caption)
{
    // Window managers draw captions bold in about the desktop's font; the
    // icon and the close, minimise and maximise buttons are each about a
    // line and a half square.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() * 3 / 2 + 4;
    return metrics.horizontalAdvance(caption) + 4 * button + 16;
}

int CaptionRoomOnScreen(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const int room = CaptionRoom(window.windowTitle());
    return screen ? std::min(room, screen->availableGeometry().width() - 40) : room;
}

}  // namespace jq
