/*
 * Feeds hand-built moments of the program to MenuStates and checks which commands come out
 * enabled. The builders NoWindow, Estimate and Billing give the basic inputs, and the tests extend
 * copies of them with single commands or take the active window away. No form or widget is
 * involved, so a failure points at the rules or the command table. The other tests check that
 * table itself: lookup by id and by name, and the large buttons that take their state from another
 * command.
 */
#include "MenuState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jq {
namespace {

// The moments the command state is worked out for.
MenuStateInput NoWindow()
{
    // Sets the document mode alone. That is what sets this moment apart from "no document" in the
    // matrix, where even the mode is left at its default.
    MenuStateInput in;
    in.documentMode = DocumentMode::Estimate;
    return in;
}

// An estimate window that enables copying, deleting and a few inserts.
MenuStateInput Estimate()
{
    MenuStateInput in = NoWindow();
    in.window = true;
    in.kind = DocumentWindowKind::Estimate;
    // What the window itself offers. MenuStates combines it with the kind and the mode, so further
    // commands, such as ChangeOnlyEstimate, can be enabled without being listed here.
    in.windowEnabled = {CommandId::EditCopy,   CommandId::DeleteRows,    CommandId::InsertRow,
                        CommandId::InsertItem, CommandId::InsertExpense, CommandId::ChangeToLumpSum};
    return in;
}

MenuStateInput Billing()
{
    MenuStateInput in;
    in.window = true;
    in.kind = DocumentWindowKind::Billing;
    // A billing window goes with a job in bill mode, so the mode is set here instead of being
    // taken from NoWindow.
    in.documentMode = DocumentMode::Bill;
    in.windowEnabled = {CommandId::EditCopy};
    return in;
}

TEST(MenuStateTest, EnableMatrix)
{
    using C = CommandId;
    MenuStateInput withClipboard = Estimate();
    // Adds the commands that the plain estimate window leaves out, so the two estimate cases
    // differ in these alone. LargeEditPaste is not inserted, yet it has to follow EditPaste.
    for (CommandId id : {CommandId::EditPaste, CommandId::EditPasteSpecial, CommandId::EditUndo, CommandId::EditCut,
                         CommandId::EditClear, CommandId::EditTwoLines})
        withClipboard.windowEnabled.insert(id);
    MenuStateInput pageBreak = Billing();
    pageBreak.windowEnabled.insert({CommandId::ExtractVrData, CommandId::TogglePageBreak, CommandId::FixColumns});
    // Default input, with neither a document mode nor a window: NewEstimateWindow has to be
    // disabled here, though it is enabled for "no window".
    MenuStateInput noDocument;
    // What a window enables counts only while it is the active window.
    MenuStateInput noActiveWindow = Estimate();
    // The window's own list is kept, so the test shows that the list is ignored and not merely
    // empty.
    noActiveWindow.window = false;

    // Each case names only the commands that matter for its moment; one that stands in neither
    // list is not checked there.
    const struct {
        const char* moment;
        MenuStateInput input;
        std::vector<CommandId> enabled;
        std::vector<CommandId> disabled;
    } kCases[] = {
        {"no window",
         NoWindow(),
         {C::FileNew, C::FileOpen, C::FileSave, C::FileSaveAs, C::FileExit, C::FileNewChangeContract, C::ChangeMode,
          C::Settings, C::CustomizeToolBars, C::Units, C::HelpContents, C::CalculatorClear, C::WindowList,
          C::LargeZoomIn, C::LargeZoomOut, C::LargeZoomDefault, C::LargeFileOpen, C::NewEstimateWindow,
          C::RecentFileList},
         {C::FilePreview,
          C::FilePreviewOutput,
          C::FilePrint,
          C::FilePrinterSetup,
          C::ExportEstimateWorkbook,
          C::ExportMonthlyWorkbook,
          C::EditCopy,
          C::EditUndo,
          C::InsertItem,
          C::ChangeToItem,
          C::ZoomIn,
          C::ZoomBox,
          C::LargeZoom,
          C::EditCover,
          C::ShowChart,
          C::WindowCascade,
          C::WindowTileSideBySide,
          C::WindowCloseAll,
          C::NewBillingWindow,
          C::LargeNewMonthlyWindow,
          C::LargeFilePreview,
          C::LargeEditCopy,
          C::LargeInsertDelete,
          C::ExportBcsCsv}},
        {"estimate window, clipboard empty",
         Estimate(),
         {C::EditCopy, C::DeleteRows, C::ChangeOnlyEstimate, C::InsertItem, C::InsertRow, C::InsertExpense,
          C::ChangeToLumpSum, C::LargeInsertDelete, C::LargeZoom, C::WindowCascade, C::LargeEditCopy},
         {C::EditPaste, C::EditPasteSpecial, C::LargeEditPaste, C::EditUndo, C::EditCut, C::EditClear, C::EditTwoLines,
          C::InsertLumpSum, C::InsertByDialog, C::InsertTitle, C::ExtractVrData, C::ExportBillWorkbook,
          C::TogglePageBreak, C::FixColumns, C::NewBillingWindow, C::InsertFromCatalogue, C::ChangeToItem}},
        {"estimate window, clipboard text, undo",
         withClipboard,
         {C::EditPaste, C::EditPasteSpecial, C::LargeEditPaste, C::EditUndo, C::EditCut, C::LargeEditCut, C::EditClear,
          C::EditTwoLines},
         {}},
        {"billing window",
         pageBreak,
         {C::ExtractVrData, C::ExportBillWorkbook, C::TogglePageBreak, C::FixColumns, C::EditCopy, C::NewBillingWindow,
          C::NewMonthlyWindow, C::LargeNewMonthlyWindow},
         {C::InsertRow, C::InsertItem, C::InsertByDialog, C::DeleteRows, C::ChangeToItem, C::LargeInsertDelete,
          C::ChangeOnlyEstimate, C::NewEstimateWindow, C::EditPaste}},
        {"no active window", noActiveWindow, {C::FileNew}, {C::InsertItem, C::InsertRow, C::EditCopy, C::DeleteRows}},
        {"no document",
         noDocument,
         {C::FileNew, C::LargeZoomIn},
         {C::NewEstimateWindow, C::NewMonthlyWindow, C::LargeNewMonthlyWindow}},
    };
    // The moment and the command's name go into each message, as the loop's line number alone
    // would not tell which entry failed.
    for (const auto& c : kCases) {
        const CommandStates states = MenuStates(c.input);
        for (CommandId id : c.enabled)
            EXPECT_TRUE(states[IndexOf(id)]) << c.moment << ": " << FindCommandItem(id).name << " should be enabled";
        for (CommandId id : c.disabled)
            EXPECT_FALSE(states[IndexOf(id)]) << c.moment << ": " << FindCommandItem(id).name << " should be disabled";
    }
}

TEST(MenuStateTest, EveryCommandIsFoundByItsIdAndName)
{
    for (const CommandItem& item : CommandItems()) {
        // Addresses are compared, not contents. Two entries sharing an id or a name would fail,
        // since the lookup can return only one of them.
        EXPECT_EQ(&FindCommandItem(item.id), &item) << item.name;
        EXPECT_EQ(FindCommandItem(item.name), &item) << item.name;
    }
    // An unknown name gives null, so callers that look up by name have to check the result.
    EXPECT_EQ(FindCommandItem("dxBarNoSuchItem"), nullptr);
}

TEST(MenuStateTest, LargeButtonsFollowTheirTwins)
{
    // Several moments are tried, because a twin's state could agree by chance in a single one.
    for (const MenuStateInput& input : {NoWindow(), Estimate(), Billing()}) {
        const CommandStates states = MenuStates(input);
        for (const CommandItem& item : CommandItems()) {
            if (item.rule == EnableRule::AsTwin) {
                // Has to be an ASSERT, since the twin is dereferenced in the next lines.
                ASSERT_TRUE(item.twin) << item.name;
                EXPECT_EQ(states[IndexOf(item.id)], states[IndexOf(*item.twin)]) << item.name;
                // The state is not enough: choosing the large button must also run the very entry
                // of its twin.
                EXPECT_EQ(&RunsItem(item.id), &FindCommandItem(*item.twin)) << item.name;
            }
        }
    }
}

}  // namespace
}  // namespace jq
