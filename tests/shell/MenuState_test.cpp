#include "MenuState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jq {
namespace {

// The moments the command state is worked out for.
MenuStateInput NoWindow()
{
    MenuStateInput in;
    in.documentMode = 0;
    return in;
}

// An estimate window that enables copying, deleting and a few inserts.
MenuStateInput Estimate()
{
    MenuStateInput in = NoWindow();
    in.window = true;
    in.kind = DocumentWindowKind::Estimate;
    in.windowEnabled = {CommandId::EditCopy,   CommandId::DeleteRows,    CommandId::InsertRow,
                        CommandId::InsertItem, CommandId::InsertExpense, CommandId::ChangeToLumpSum};
    return in;
}

MenuStateInput Billing()
{
    MenuStateInput in;
    in.window = true;
    in.kind = DocumentWindowKind::Billing;
    in.documentMode = 1;
    in.windowEnabled = {CommandId::EditCopy};
    return in;
}

TEST(MenuStateTest, EnableMatrix)
{
    MenuStateInput withClipboard = Estimate();
    for (CommandId id : {CommandId::EditPaste, CommandId::EditPasteSpecial, CommandId::EditUndo, CommandId::EditCut,
                         CommandId::EditClear, CommandId::EditTwoLines})
        withClipboard.windowEnabled.insert(id);
    MenuStateInput pageBreak = Billing();
    pageBreak.windowEnabled.insert({CommandId::ExtractVrData, CommandId::TogglePageBreak, CommandId::FixColumns});
    MenuStateInput noDocument;
    // What a window enables counts only while it is the active window.
    MenuStateInput noActiveWindow = Estimate();
    noActiveWindow.window = false;

    const struct {
        const char* moment;
        MenuStateInput input;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    } kCases[] = {
        {"no window",
         NoWindow(),
         {"dxBarFileNew", "dxBarFileOpen", "dxBarFileSave", "dxBarFileSaveAs", "dxBarFileExit", "dxBarFileNewHenko",
          "dxBarOptionChangeMode", "dxBarOptionKankyo", "dxBarOptionToolBar", "dxBarTani", "dxBarHelpIndex",
          "dxBarDentakuClear", "dxBarListWindows", "dxBarLargeZoomIn", "dxBarLargeZoomOut", "dxBarLargeZoomDefault",
          "dxBarFileOpen2", "dxBarWindowMitsumoriCreate", "dxBarListHisrty"},
         {"dxBarFilePreview",
          "dxBarFilePrint",
          "dxBarFilePrinterSetup",
          "dxBarExportExcelMitsumori",
          "dxBarExportExcelTsukibetsu",
          "dxBarEditCopy",
          "dxBarEditUndo",
          "dxBarInsertNode",
          "dxBarChangeToNode",
          "dxBarZoomZoomIn",
          "dxBarZoomPercentCombo",
          "dxBarZoom2",
          "dxBarViewHyoshi",
          "dxBarDispGraph",
          "dxBarWindowCascade",
          "dxBarWindowTileH",
          "dxBarWindowAllClose",
          "dxBarWindowSeikyuCreate",
          "dxBarlargeTsukibetsu",
          "dxBarFilePreview2",
          "dxBarEditCopy2",
          "dxBarBigInsert",
          "dxBarExportCSV"}},
        {"estimate window, clipboard empty",
         Estimate(),
         {"dxBarEditCopy", "dxBarEditDeleteLine", "dxBarOptionCreateHenkoMitsumori", "dxBarInsertNode",
          "dxBarInsertLine", "dxBarInsertKeihi", "dxBarChangeToIssiki", "dxBarBigInsert", "dxBarZoom2",
          "dxBarWindowCascade", "dxBarEditCopy2"},
         {"dxBarEditPaste", "dxBarEditPasteAs", "dxBarEditPaste2", "dxBarEditUndo", "dxBarEditCut", "dxBarEditClear",
          "dxBarMultiLineEdit", "dxBarInsertIssiki", "dxBarInsSelect", "dxBarInsertTytleOnly", "dxBarVR",
          "dxBarExportExcelSeikyu", "dxBarInsertNewPage", "dxBarWindowKotei", "dxBarWindowSeikyuCreate",
          "dxBarLoadFromDB", "dxBarChangeToNode"}},
        {"estimate window, clipboard text, undo",
         withClipboard,
         {"dxBarEditPaste", "dxBarEditPasteAs", "dxBarEditPaste2", "dxBarEditUndo", "dxBarEditCut", "dxBarEditCut2",
          "dxBarEditClear", "dxBarMultiLineEdit"},
         {}},
        {"billing window",
         pageBreak,
         {"dxBarVR", "dxBarExportExcelSeikyu", "dxBarInsertNewPage", "dxBarWindowKotei", "dxBarEditCopy",
          "dxBarWindowSeikyuCreate", "dxBarWindowTukibetsuCreate", "dxBarlargeTsukibetsu"},
         {"dxBarInsertLine", "dxBarInsertNode", "dxBarInsSelect", "dxBarEditDeleteLine", "dxBarChangeToNode",
          "dxBarBigInsert", "dxBarOptionCreateHenkoMitsumori", "dxBarWindowMitsumoriCreate", "dxBarEditPaste"}},
        {"no active window",
         noActiveWindow,
         {"dxBarFileNew"},
         {"dxBarInsertNode", "dxBarInsertLine", "dxBarEditCopy", "dxBarEditDeleteLine"}},
        {"no document",
         noDocument,
         {"dxBarFileNew", "dxBarLargeZoomIn"},
         {"dxBarWindowMitsumoriCreate", "dxBarWindowTukibetsuCreate", "dxBarlargeTsukibetsu"}},
    };
    for (const auto& c : kCases) {
        const auto states = MenuStates(c.input);
        for (const char* name : c.enabled)
            EXPECT_TRUE(states.at(name)) << c.moment << ": " << name << " should be enabled";
        for (const char* name : c.disabled)
            EXPECT_FALSE(states.at(name)) << c.moment << ": " << name << " should be disabled";
    }
}

TEST(MenuStateTest, EveryCommandIsFoundByItsId)
{
    for (const CommandItem& item : CommandItems()) {
        EXPECT_EQ(&FindCommandItem(item.id), &item) << item.name;
        EXPECT_EQ(FindCommandItem(item.name), &item) << item.name;
    }
}

TEST(MenuStateTest, EveryItemHasAStateAndLargeButtonsFollowTheirTwins)
{
    for (const MenuStateInput& input : {NoWindow(), Estimate(), Billing()}) {
        const auto states = MenuStates(input);
        for (const CommandItem& item : CommandItems()) {
            ASSERT_TRUE(states.count(item.name)) << item.name;
            if (item.rule == EnableRule::AsTwin) {
                EXPECT_EQ(states.at(item.name), states.at(item.twin)) << item.name;
            }
        }
    }
}

}  // namespace
}  // namespace jq
