#pragma once
// The main window's commands, menus and toolbars as data: every command is
// one entry with its caption, key and the rule that enables it; menus and
// bars list command names. The main window builds its QActions from this
// and binds the handlers it has.

#include <Qt>

#include <span>

namespace jq {

// When a command is enabled. "Window" is the active document window.
enum class EnableRule {
    Always,
    Window,             // a document window is active
    EstimateWindow,     // the active window is an estimate window
    BillingWindow,      // the active window is a billing window
    Undo,               // the active window has something to undo
    EditableSelection,  // the active window's selection may be cut or cleared
    ClipboardText,      // a window is active and the clipboard holds text
    TextColumn,         // the current column of the active window holds text
    FixCols,            // the active window can fix its columns
    PageBreak,          // the active window shows the page-break command
    EstimateMode,       // the document is in estimate mode
    BillMode,           // the document is in bill mode
    // An estimate window whose current table takes a row of the kind, or
    // whose current row may change its kind.
    InsertByDialog,
    InsertNode,
    InsertIssiki,
    InsertUtiwake,
    InsertTytle,
    InsertSyokei,
    InsertRuikei,
    InsertVoid,
    InsertKeihi,
    ChangeKind,
    AsTwin,  // a large button: enabled as the item it runs
    Never,
};

struct CommandItem {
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
// The main menu's menus in order, then the sub-menus and drop-downs.
std::span<const MenuLayout> MainMenus();
std::span<const MenuLayout> SubMenus();
std::span<const BarLayout> ToolBars();

}  // namespace jq
