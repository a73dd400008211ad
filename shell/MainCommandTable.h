#pragma once
// The main window's commands, menus and toolbars as data: every command is
// one row with its caption, key, picture, bar widget and the rule that
// enables it; menus and bars list command names. The main window builds its
// QActions from this and binds the handlers it has, by id.

#include <QRgb>
#include <Qt>

#include <optional>
#include <span>

#include "CommandId.h"

namespace jq {

// When a command is enabled. "Window" is the active document window.
enum class EnableRule {
    Always,
    Window,          // a document window is active; the main window runs it
    EstimateWindow,  // the active window is an estimate window
    BillingWindow,   // the active window is a billing window
    // The active window's own command: the window tells whether it is
    // enabled now and runs it.
    ActiveWindow,
    EstimateMode,  // the document is in estimate mode
    BillMode,      // the document is in bill mode
    AsTwin,        // a large button: enabled as the item it runs
    Never,
};

// What stands for a command on a bar and in a menu.
enum class BarWidget {
    Button,
    // A list whose entries (recent files, windows) are filled in where the
    // item stands each time its menu opens.
    List,
    Menu,           // the menu of the item's name in the menu layouts
    ZoomBox,        // the zoom percentages
    ExpressionBox,  // the calculator's expression
    ResultBox,      // the calculator's result
};

// The tiles of the pictures, by menu.
inline constexpr QRgb kFileTile = 0x3a6ea5, kEditTile = 0x4a8a4a, kInsertTile = 0xb0702a, kViewTile = 0x7a5a9a,
                      kSheetTile = 0x9a4a4a, kOptionTile = 0x5a5a5a, kDataTile = 0x6a5a3a;

// A command's picture: one character on a coloured tile.
struct Glyph {
    const char* text = nullptr;
    QRgb tile = 0;
};

struct CommandItem {
    CommandId id;
    // The action's object name; stored toolbar layouts refer to it.
    const char* name;
    const char* caption;
    const char* shortcut = nullptr;
    EnableRule rule = EnableRule::Always;
    std::optional<CommandId> twin = std::nullopt;  // a large button runs this item
    const char* dropDown = nullptr;                // a large button that opens this menu
    BarWidget widget = BarWidget::Button;
    Glyph glyph = {};
    bool checkable = false;
    bool hidden = false;
    // Why a command of the Never rule is never offered; every such command
    // says why, so that no command is grey without a reason.
    const char* neverBecause = nullptr;
};

// A menu or sub-menu: its items as names separated by blanks, "/" for a
// separator; a name of another menu inserts that menu.
struct MenuLayout {
    const char* name;
    const char* caption;
    const char* items;
};

struct BarLayout {
    const char* name;
    const char* caption;
    Qt::ToolBarArea area;
    int row;  // rows of an area from the window edge inwards
    bool visible;
    bool large;
    const char* items;
};

// Row i has id i.
std::span<const CommandItem, kCommandCount> CommandItems();
const CommandItem& FindCommandItem(CommandId id);
// The row of the object name a menu or bar layout lists, or null.
const CommandItem* FindCommandItem(const char* name);
// The item a command runs: a large button runs its twin.
const CommandItem& RunsItem(CommandId id);
// The main menu's menus in order, then the sub-menus and drop-downs.
std::span<const MenuLayout> MainMenus();
std::span<const MenuLayout> SubMenus();
std::span<const BarLayout> ToolBars();

}  // namespace jq
