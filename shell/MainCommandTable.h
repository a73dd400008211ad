#pragma once
// The main window's commands, menus and toolbars as data: every command is
// one row with its caption, key, picture, bar widget and the rule that
// enables it; menus and bars list commands and menus by id, so that a wrong
// entry does not compile. The main window builds its QActions from this and
// binds the handlers it has, by id.

#include <QRgb>
#include <Qt>

#include <cstddef>
#include <optional>
#include <span>

#include "CommandId.h"

namespace jq {

// The menus by identity: the main menu's menus, then the sub-menus and
// drop-downs.
enum class MenuId {
    File,
    Edit,
    Insert,
    View,
    Option,
    Window,
    Help,
    Export,
    NewWindow,
    ZoomPopup,
    InsertDeletePopup,
    Import,
};
inline constexpr std::size_t kMenuCount = static_cast<std::size_t>(MenuId::Import) + 1;

constexpr std::size_t IndexOf(MenuId id)
{
    return static_cast<std::size_t>(id);
}

// One place of a menu or bar layout: a command, a separator, a menu, or
// the registered exports in the order they were registered.
class LayoutEntry {
public:
    enum class Kind { Command, Separator, Menu, Exports };

    constexpr LayoutEntry(CommandId command) : kind_(Kind::Command), command_(command) {}
    constexpr LayoutEntry(MenuId menu) : kind_(Kind::Menu), menu_(menu) {}
    static constexpr LayoutEntry Separator() { return LayoutEntry(Kind::Separator); }
    static constexpr LayoutEntry Exports() { return LayoutEntry(Kind::Exports); }

    constexpr Kind kind() const { return kind_; }
    constexpr CommandId command() const { return command_; }
    constexpr MenuId menu() const { return menu_; }

private:
    constexpr explicit LayoutEntry(Kind kind) : kind_(kind) {}
    Kind kind_;
    CommandId command_ = CommandId::FileNew;
    MenuId menu_ = MenuId::File;
};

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
    std::optional<CommandId> twin = std::nullopt;   // a large button runs this item
    std::optional<MenuId> dropDown = std::nullopt;  // a large button that opens this menu
    BarWidget widget = BarWidget::Button;
    Glyph glyph = {};
    bool checkable = false;
    bool hidden = false;
    // The menu a command of the Menu widget stands for.
    std::optional<MenuId> menu = std::nullopt;
    // Why a command of the Never rule is never offered; every such command
    // says why, so that no command is grey without a reason.
    const char* neverBecause = nullptr;
};

// A menu or sub-menu: its object name, caption and entries.
struct MenuLayout {
    MenuId id;
    const char* name;
    const char* caption;
    std::span<const LayoutEntry> items;
};

// The toolbars by identity.
enum class BarId {
    Standard,
    View,
    Calculator,
    Estimate,
    RowKind,
    CatalogueAndUnits,
    Window,
    Option,
    Large,
};

struct BarLayout {
    BarId id;
    const char* name;  // stored layouts refer to it
    const char* caption;
    Qt::ToolBarArea area;
    int row;  // rows of an area from the window edge inwards
    bool visible;
    bool large;
    std::span<const LayoutEntry> items;
};

// Row i has id i.
std::span<const CommandItem, kCommandCount> CommandItems();
const CommandItem& FindCommandItem(CommandId id);
// The row of a command's object name (as stored layouts name it), or null.
const CommandItem* FindCommandItem(const char* name);
// The item a command runs: a large button runs its twin.
const CommandItem& RunsItem(CommandId id);
// The main menu's menus in order, then the sub-menus and drop-downs.
std::span<const MenuLayout> MainMenus();
std::span<const MenuLayout> SubMenus();
const MenuLayout& FindMenuLayout(MenuId id);
std::span<const BarLayout> ToolBars();

}  // namespace jq
