#pragma once
// The main window's commands, menus and toolbars as data: every command is
// one entry with its caption, key and the rule that enables it; menus and
// bars list command names. The main window builds its QActions from this
// and binds the handlers it has.

#include <Qt>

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

struct CommandItem {
    CommandId id;
    // The action's object name; stored toolbar layouts refer to it.
    const char* name;
    const char* caption;
    const char* shortcut = nullptr;
    EnableRule rule = EnableRule::Always;
    const char* twin = nullptr;      // a large button that runs this item
    const char* dropDown = nullptr;  // a large button that opens this menu
    bool checkable = false;
    bool hidden = false;
    // A list whose entries (recent files, windows) are filled in where the
    // item stands each time its menu opens.
    bool list = false;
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

std::span<const CommandItem> CommandItems();
// The entry of the named item, or null.
const CommandItem* FindCommandItem(const char* name);
const CommandItem& FindCommandItem(CommandId id);
// The main menu's menus in order, then the sub-menus and drop-downs.
std::span<const MenuLayout> MainMenus();
std::span<const MenuLayout> SubMenus();
std::span<const BarLayout> ToolBars();

}  // namespace jq
