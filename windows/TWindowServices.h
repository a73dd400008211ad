#pragma once
// What the sheet windows need of the main window: the input colour, the
// kind icons, the message boxes, today's date and the dialogs the program
// keeps one of. The defaults keep those dialogs with the asking window's
// top-level window; tests install fakes. A window reaches them through its
// WindowContext. What an edit changed the document itself tells.

#include <QByteArray>
#include <QColor>
#include <QMessageBox>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "CommandId.h"
#include "PrintRequest.h"
#include "YearMonth.h"

class QAction;
class QMenu;
class QWidget;

namespace jq {

class TDataBaseDialog;
class TJQData;
class TNodeBase;
struct WindowContext;

struct TWindowServices {
    TWindowServices();

    // A modal message box; the icon is Warning for the "JQ" notes and
    // Critical for "入力エラー".
    std::function<void(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon)>
        messageBox;
    // The same with a detail kept behind the box's details button (a
    // database's own text, in English), out of the main text.
    std::function<void(QWidget* parent, const QString& text, const QString& detail, const QString& caption,
                       QMessageBox::Icon icon)>
        detailedMessageBox;
    // The program's help at a help context.
    std::function<void(QWidget* asker, int context)> showHelp;

    // The colour of editable cells (whether they get it is a setting).
    std::function<QColor()> gridInputColor;
    std::function<int()> menuAnimations;  // 0 none, 1 random, 2 unfold, 3 slide, 4 fade

    // Picture of a node kind (0..10), or of a selected one (kind + 11).
    std::function<QPixmap(int index)> classIcon;

    // The main window's item of the command (null when it has none): the
    // sheet windows' popup menus list these items and run them.
    std::function<QAction*(CommandId id)> mainAction;

    // ---- the estimate window's editing commands ----
    // A yes/no question with the exclamation icon; true for Yes.
    std::function<bool(QWidget* parent, const QString& text, const QString& caption)> confirm;
    // Runs the program's one item-kind picker in insert or change mode.
    std::function<void(bool changeMode)> pickNodeType;
    // The two-line editor on a cell's text; true on OK with the new text.
    std::function<bool(QWidget* parent, QString& text)> editTwoLines;
    // How to paste text and rows: -1 cancelled, 0 text, 1 rows.
    std::function<int(QWidget* parent)> choosePasteFormat;
    // The unit-price catalogue, to insert records into a table or register
    // rows; the program keeps one.
    std::function<TDataBaseDialog&(QWidget* asker, const WindowContext& context)> catalogue;

    // ---- the billing window's ----
    // Today: the window opens on its month column.
    std::function<TYearMonth()> today;
    // The month chooser: true on OK with month set to the chosen column;
    // false, month untouched, otherwise.
    std::function<bool(QWidget* asker, const TJQData* data, int& month)> chooseBillingMonth;
    // The extraction list's hand-over: the window's month and its current
    // row (null on an empty sheet).
    std::function<void(QWidget* asker, TJQData* data, int month, TNodeBase* row)> extractRow;

    // ---- the charts ----
    // Prints a picture (SVG of the given proportions) on a page of its own
    // through the program's printing; the default prints nothing, as the
    // windows have no printing of their own.
    std::function<void(QWidget* asker, const QByteArray& svg, const QSizeF& size, const QString& title)> printPicture;

    // ---- the cover dialogs' ----
    // Previews the requested form of the job, or prints it after the print
    // set-up; the shell hands it to the reports (none by default: windows
    // know no report).
    std::function<void(QWidget* asker, const TJQData& job, const PrintRequest& request, bool preview)> outputReport;
    // The run's printer set-up.
    std::function<void(QWidget* asker)> printerSetup;
    // A one-line box asking for a figure (the input method off): true on OK
    // with text set; false, text untouched, when cancelled.
    std::function<bool(QWidget* parent, const QString& caption, const QString& prompt, QString& text)> inputFigure;
};

// The main window's item of the command when it has it and it is enabled.
QAction* EnabledMainAction(const TWindowServices& services, CommandId id);
// Runs the main window's command when it is enabled; false when it is not.
bool RunMainCommand(const TWindowServices& services, CommandId id);

// An entry of a popup that lists the main window's commands: a command, or
// the separator between groups.
using MainMenuEntry = std::optional<CommandId>;
inline constexpr MainMenuEntry kMenuSeparator = std::nullopt;
// Adds the items the main window has of these entries to the menu; true
// when it added a command.
bool AddMainActions(const TWindowServices& services, QMenu* menu, std::span<const MainMenuEntry> entries);

}  // namespace jq
