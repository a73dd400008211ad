#pragma once
// What the main window asks of a document window (estimate, billing or
// monthly table). The windows implement it; the main window drives the
// active window, or every window, through it and never looks inside.

#include <QString>

#include <vector>

#include "CommandId.h"
#include "PrintRequest.h"

class QWidget;

namespace jq {

class TNodeBase;

enum class DocumentWindowKind { Estimate, Billing, Monthly };

class TBaseFormInterface {
public:
    virtual ~TBaseFormInterface() = default;

    // The window's class; commands meant for one kind of window test this,
    // so every window of a kind gets them.
    virtual DocumentWindowKind Kind() const = 0;

    // The commands that work on the window (those of the command table whose
    // rule is "the active window answers", and the zoom steps): whether the
    // command is enabled now, and running it; Run gives false for a command
    // the window does not have.
    virtual bool Enabled(CommandId id) const = 0;
    virtual bool Run(CommandId id) = 0;
    // Whether the command is the window's at all, whatever its state now:
    // Enabled may then give true and Run runs it.
    virtual bool Answers(CommandId id) const = 0;

    // The text the current cell's editor would start with, and a text put
    // into the current cell as if typed there (the units list hands over
    // its choice this way). A window without such a cell ignores both.
    virtual QString CurrentCellText() const { return {}; }
    virtual void TypeIntoCurrentCell(const QString& text) { (void)text; }
    // The numbers of the selected cells joined by "+", for the calculator;
    // empty when the selection holds none.
    virtual QString GetCellNumberText() const { return {}; }
    // The control that takes the keys of the window (its sheet), or null.
    virtual QWidget* InputControl() const { return nullptr; }

    // Rebuild the rows, captions and headers of the current table;
    // RefreshAll first rebuilds the tree of tables.
    virtual void RefreshView() = 0;
    virtual void RefreshAll() = 0;
    // After figures changed and nothing else (no row inserted, removed or
    // renamed): what is on screen is drawn again, nothing is rebuilt.
    virtual void RefreshFigures() { RefreshView(); }
    // After rows were put into or taken out of these tables (and figures
    // changed): the tree of tables changes only their branches.
    virtual void RefreshTables(const std::vector<TNodeBase*>& tables)
    {
        (void)tables;
        RefreshAll();
    }
    // Idle-time refresh of the figures panel when something marked it dirty.
    virtual void UpdateInfoPanel() = 0;
    // Ends in-place cell editing, committing the edited text.
    virtual void EndEdit() = 0;

    // What the window's preview and print put out; the main window hands
    // it to the reports layer.
    virtual PrintRequest RequestedPrint() const = 0;

    // The zoom box: the point size chosen there, and the percentage it
    // shows for the window's zoom. Zooming in, out and back to the default
    // are commands (Run).
    virtual void SetZoom(int pointSize) = 0;
    virtual QString GetZoomText() const = 0;

    // " -変更", " -行の挿入", ... or empty when nothing can be undone; the
    // undo item's caption ends with it.
    virtual QString GetUndoCaption() const = 0;
    virtual int GetMonth() const = 0;  // 0..59, 0 the carry-over column
};

}  // namespace jq
