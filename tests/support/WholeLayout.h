#pragma once
// Whether a window, as it stands, shows everything whole: it fits its
// screen and its caption fits its title bar; every control lies inside its
// parent and the window, beside its siblings rather than over them, and is
// as large as its text needs; a window whose content can grow (a grid, a
// list, a text) can be resized. LayoutFaults says what is wrong, one line
// per fault; LayoutFaultsOnEveryPage looks at each page of the window's tab
// widgets and page stacks in turn.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusFrame>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "AppSettings.h"
#include "DrawnTexts.h"
#include "WindowCaption.h"

namespace jq::test {

inline QString Describe(const QWidget* w)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(w))
        text = box->title();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char(' ') + w->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text.left(24) + QLatin1Char('"');
    return name;
}

// Qt's own helpers that float over their neighbours by design.
inline bool Floating(const QWidget* w)
{
    return qobject_cast<const QSizeGrip*>(w) || qobject_cast<const QFocusFrame*>(w) ||
           qobject_cast<const QRubberBand*>(w) || qobject_cast<const QSplitterHandle*>(w) ||
           qobject_cast<const QScrollBar*>(w) || w->inherits("QToolBarExtension") ||
           w->inherits("QTipLabel") || w->inherits("QMenu");
}

// Composite controls whose parts Qt lays out itself: they are looked at as
// a whole, not part by part.
inline bool Composite(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMdiArea*>(w) ||
           (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

inline QString Plain(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain;
}

inline int TextWidth(const QWidget* w, const QString& text)
{
    int width = 0;
    for (QString line : Plain(text).split(QLatin1Char('\n'))) {
        // Spaces at a line's end only line captions up; nothing shows of them.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        width = std::max(width, w->fontMetrics().horizontalAdvance(line));
    }
    return width;
}

// The text a control shows is whole.
inline void TextFaults(const QWidget* w, QStringList& faults)
{
    const QString name = Describe(w);
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || (!label->pixmap().isNull() && label->hasScaledContents()))
            return;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                faults << name + QStringLiteral(": wrapped text taller than the label");
        } else if (label->minimumSizeHint().width() > label->width() + 1 ||
                   label->fontMetrics().height() > room.height() + 1) {
            faults << name + QStringLiteral(": text cut (needs %1 px, has %2)")
                                 .arg(label->minimumSizeHint().width())
                                 .arg(label->width());
        }
        return;
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* button = static_cast<const QAbstractButton*>(w);
        if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
            faults << name + QStringLiteral(": text cut (needs %1 px, has %2)")
                                 .arg(button->sizeHint().width())
                                 .arg(button->width());
        return;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        int needed = TextWidth(button, button->text()) + 8;
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (!button->text().isEmpty() && needed > button->width())
            faults << name + QStringLiteral(": text cut (needs %1 px, has %2)").arg(needed).arg(button->width());
        return;
    }
    if (const auto* button = qobject_cast<const QToolButton*>(w)) {
        const bool hasIcon = !button->icon().isNull() || button->arrowType() != Qt::NoArrow;
        const Qt::ToolButtonStyle style = button->toolButtonStyle();
        if (button->text().isEmpty() || (style == Qt::ToolButtonIconOnly && hasIcon))
            return;
        const int text = TextWidth(button, button->text());
        const int icon = hasIcon && style != Qt::ToolButtonTextOnly ? button->iconSize().width() : 0;
        const int needed = style == Qt::ToolButtonTextUnderIcon ? std::max(text, icon) + 4
                                                                 : text + (icon ? icon + 4 : 0) + 4;
        if (needed > button->width())
            faults << name + QStringLiteral(": text cut (needs %1 px, has %2)").arg(needed).arg(button->width());
        return;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        int needed = TextWidth(box, box->title()) + 12;
        if (box->isCheckable())
            needed += 20;
        if (!box->title().isEmpty() && needed > box->width())
            faults << name + QStringLiteral(": title cut (needs %1 px, has %2)").arg(needed).arg(box->width());
        return;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        const int needed = TextWidth(combo, combo->currentText()) + 28;
        if (!combo->currentText().isEmpty() && needed > combo->width())
            faults << name + QStringLiteral(": choice \"%1\" cut").arg(combo->currentText());
        return;
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && !tabs->rect().contains(tabs->tabRect(i)))
                faults << name + QStringLiteral(": tab \"%1\" out of view").arg(tabs->tabText(i));
        return;
    }
    if (w->inherits("QToolBarExtension") && w->isVisible())
        faults << Describe(w->parentWidget()) + QStringLiteral(": items hidden behind the bar's extension");
}

// Content that can grow, for which the window must be resizable: a text
// the user types, or a list, grid or picture already larger than its view.
inline bool Grows(const QWidget* w)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
    if (!area || qobject_cast<const QScrollArea*>(w))
        return false;
    return area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible();
}

// Controls inside scrolled content are looked at against that content, not
// the window, as scrolling brings them into view.
inline void WalkFaults(const QWidget* root, const QWidget* w, QStringList& faults, bool& grows, bool inScroll = false)
{
    std::vector<const QWidget*> shown;
    for (const QObject* object : w->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisibleTo(root))
            continue;
        if (child->inherits("QToolBarExtension")) {
            TextFaults(child, faults);
            continue;
        }
        if (Floating(child))
            continue;
        // A widget without area (a box's spacer of zero height) shows nothing.
        if (child->geometry().isEmpty())
            continue;
        shown.push_back(child);
    }
    const auto* scrolled = qobject_cast<const QScrollArea*>(w->parentWidget());
    const bool viewport = scrolled && scrolled->viewport() == w;
    for (const QWidget* child : shown) {
        const QString name = Describe(child);
        const QRect place = child->geometry();
        if (viewport) {
            if (place.width() > w->width() || place.height() > w->height())
                faults << name + QStringLiteral(": partly under a scroll bar");
        } else if (!w->rect().contains(place)) {
            faults << name + QStringLiteral(": sticks out of ") + Describe(w);
        } else if (!inScroll && !root->rect().contains(QRect(child->mapTo(root, QPoint(0, 0)), child->size()))) {
            faults << name + QStringLiteral(": sticks out of the window");
        }
        grows = grows || Grows(child);
        TextFaults(child, faults);
        if (!Composite(child))
            WalkFaults(root, child, faults, grows, inScroll || viewport);
    }
    if (viewport)
        return;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << Describe(shown[i]) + QStringLiteral(" overlaps ") + Describe(shown[j]);
}

inline QStringList LayoutFaults(QWidget& window)
{
    QStringList faults;
    if (window.isWindow()) {
        const QString caption = window.windowTitle();
        if (caption.isEmpty() || NamesAClass(caption) || caption.contains(QLatin1String(kSettingsApplication)))
            faults << QStringLiteral("caption \"%1\"").arg(caption);
        else if (window.width() < CaptionRoom(caption))
            faults << QStringLiteral("caption \"%1\" cut: %2 px wide, needs %3")
                          .arg(caption)
                          .arg(window.width())
                          .arg(CaptionRoom(caption));
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        const QRect frame = window.frameGeometry();
        if (frame.width() > area.width() || frame.height() > area.height())
            faults << QStringLiteral("%1 × %2 does not fit the screen's %3 × %4")
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(area.width())
                          .arg(area.height());
        else if (!area.contains(frame))
            faults << QStringLiteral("placed partly off the screen");
    }
    bool grows = false;
    WalkFaults(&window, &window, faults, grows);
    if (grows && window.isWindow() &&
        (window.maximumWidth() <= window.width() || window.maximumHeight() <= window.height()))
        faults << QStringLiteral("holds a list, grid or text but cannot be made larger");
    return faults;
}

inline void Settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// Each page of every tab widget and page stack in turn (one at a time, the
// others on their first page), then the window as it was.
inline QStringList LayoutFaultsOnEveryPage(QWidget& window)
{
    Settle();
    QStringList faults = LayoutFaults(window);
    // Pages is a tab widget or a page stack.
    const auto eachPage = [&](auto* pages, const auto& pageName) {
        const int was = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            if (i == was)
                continue;
            pages->setCurrentIndex(i);
            Settle();
            for (const QString& fault : LayoutFaults(window))
                faults << pageName(i) + QStringLiteral(": ") + fault;
        }
        pages->setCurrentIndex(was);
    };
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        eachPage(tabs, [tabs](int i) { return QStringLiteral("page \"%1\"").arg(tabs->tabText(i)); });
    for (QStackedWidget* stack : window.findChildren<QStackedWidget*>()) {
        // A tab widget's own stack is gone through with its tabs.
        if (!qobject_cast<QTabWidget*>(stack->parentWidget()))
            eachPage(stack, [](int i) { return QStringLiteral("page %1").arg(i + 1); });
    }
    Settle();
    faults.removeDuplicates();
    return faults;
}

}  // namespace jq::test
