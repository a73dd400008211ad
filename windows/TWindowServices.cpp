/*
 * Fills a table of services with default callables and gives windows three helpers for reaching
 * the main window's commands through it. Windows call the members as plain functions, and whoever
 * holds the table can assign other callables over the defaults. Some defaults show real dialogs,
 * while others do nothing or return null, so the table is usable before a main window supplies its
 * own. The helpers look a command up through mainAction and treat a missing one as an ordinary
 * case.
 */
#include "TWindowServices.h"

#include <QAction>
#include <QDate>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <utility>

#include "GridColors.h"
#include "HelpFile.h"
#include "OwnedDialog.h"
#include "TDataBaseDialog.h"
#include "TMonthChangeDlg.h"
#include "TMultiEditDialog.h"
#include "TPasteSpecialDialog.h"
#include "TVRcopyDialog.h"
#include "TextInputBox.h"
#include "WholeLinesMessageBox.h"
#include "WindowContext.h"

namespace jq {

namespace {

// A small glyph per node kind, so the tree and column 1 read at a glance
// until the main window hands over its own pictures.
QPixmap DrawClassIcon(int index)
{
    struct Look {
        const char* glyph;
        QColor color;
    };
    static const Look looks[11] = {
        {"", QColor(160, 160, 160)},   {"品", QColor(70, 130, 180)}, {"式", QColor(46, 139, 87)},
        {"計", QColor(178, 34, 34)},   {"小", QColor(205, 92, 92)},  {"累", QColor(199, 21, 133)},
        {"題", QColor(110, 110, 110)}, {"", QColor(200, 200, 200)},  {"集", QColor(184, 134, 11)},
        {"表", QColor(218, 165, 32)},  {"経", QColor(106, 90, 205)},
    };
    // Index 14 gives 14 % 11 = 3, so it takes the fourth look with the black outline of a selected
    // kind. In C++ the remainder of a negative index is negative or zero, and the clamp turns that
    // into look 0 instead of reading before the table.
    const bool selected = index >= 11;
    const Look& look = looks[std::clamp(index % 11, 0, 10)];
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(selected ? QPen(Qt::black, 1.5) : QPen(look.color.darker(130)));
    painter.setBrush(selected ? look.color.lighter(120) : look.color);
    // The half-pixel inset centres a one-pixel pen on the outermost pixels, so the outline stays
    // within the 16 by 16 picture.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font("IPAGothic");
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(look.glyph));
    return pixmap;
}

// Each icon is drawn once; the application's pixmap cache keeps it (and
// goes with the application).
QPixmap DefaultClassIcon(int index)
{
    const QString key = QStringLiteral("jq-class-icon-%1").arg(index);
    QPixmap pixmap;
    // The cache has a size limit and may drop an icon, so a miss at any time just draws it again
    // under the same key.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = DrawClassIcon(index);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

void ShowMessageBox(QWidget* parent, const QString& text, const QString& detail, const QString& caption,
                    QMessageBox::Icon icon)
{
    WholeLinesMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Without a detail text the box gets no details button, which lets messageBox share this
    // function by passing an empty string.
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

}  // namespace

// Every member gets a callable here, because calling an empty std::function throws. Code that
// replaces one should assign another callable rather than clear it.
TWindowServices::TWindowServices()
    : messageBox([](QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon) {
          ShowMessageBox(parent, text, {}, caption, icon);
      }),
      detailedMessageBox(ShowMessageBox),
      showHelp(OpenHelp),
      gridInputColor([] { return QColor::fromRgb(kClassicInputColor); }),
      menuAnimations([] { return 0; }),
      classIcon(DefaultClassIcon),
      mainAction([](CommandId) { return static_cast<QAction*>(nullptr); }),
      confirm([](QWidget* parent, const QString& text, const QString& caption) {
          WholeLinesMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
          // Closing the box without an answer counts as No, so the caller goes on only after an
          // explicit Yes.
          return box.exec() == QMessageBox::Yes;
      }),
      pickNodeType([](bool) {}),
      editTwoLines([](QWidget* parent, QString& text) {
          TMultiEditDialog dialog(parent);
          return dialog.Execute(text);
      }),
      choosePasteFormat([](QWidget* parent) {
          TPasteSpecialDialog dialog(parent);
          return dialog.Execute();
      }),
      catalogue([](QWidget* asker, const WindowContext& context) -> TDataBaseDialog& {
          // This dialog's constructor needs the context besides the parent, hence the factory; the
          // other dialogs obtained through OwnedDialog here need none.
          return OwnedDialog<TDataBaseDialog>(
              asker, [&context](QWidget* parent) { return new TDataBaseDialog(context, parent); });
      }),
      today([] {
          const QDate today = QDate::currentDate();
          return TYearMonth(today.year(), today.month(), today.day());
      }),
      chooseBillingMonth([](QWidget* asker, const TJQData* data, int& month) {
          return OwnedDialog<TMonthChangeDlg>(asker).Execute(data, month);
      }),
      extractRow([](QWidget* asker, TJQData* data, int month, TNodeBase* row) {
          // A null row becomes an empty list, not a list holding null, and AddRows is still
          // called.
          std::vector<TNodeBase*> rows;
          if (row)
              rows.push_back(row);
          OwnedDialog<TVRcopyDialog>(asker).AddRows(data, rows, month);
      }),
      printPicture([](QWidget*, const QByteArray&, const QSizeF&, const QString&) {}),
      outputReport([](QWidget*, const TJQData&, const PrintRequest&, bool) {}),
      printerSetup([](QWidget*) {}),
      inputFigure(AskFigure)
{
}

QAction* EnabledMainAction(const TWindowServices& services, CommandId id)
{
    // Both an unset mainAction and a command the main window lacks end as null, as does a disabled
    // action, so callers have one test to make.
    QAction* action = services.mainAction ? services.mainAction(id) : nullptr;
    return action && action->isEnabled() ? action : nullptr;
}

bool RunMainCommand(const TWindowServices& services, CommandId id)
{
    QAction* action = EnabledMainAction(services, id);
    if (action)
        action->trigger();
    // True says the action was triggered, not that its work succeeded.
    return action != nullptr;
}

bool AddMainActions(const TWindowServices& services, QMenu* menu, std::span<const MainMenuEntry> entries)
{
    bool added = false;
    for (const MainMenuEntry& entry : entries) {
        if (!entry) {
            menu->addSeparator();
        } else if (QAction* action = services.mainAction ? services.mainAction(*entry) : nullptr) {
            // The menu shows the main window's own action without owning it, so its text and
            // enabled state stay in step. Disabled commands are listed too, unlike in
            // RunMainCommand, which passes over them. Separators do not set the result: a list of
            // separators and absent commands returns false.
            menu->addAction(action);
            added = true;
        }
    }
    return added;
}

}  // namespace jq
