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

MenuStateInput Estimate()
{
    MenuStateInput in = NoWindow();
    in.window = true;
    in.kind = DocumentWindowKind::Estimate;
    in.estimate.insertNode = true;
    in.estimate.insertKeihi = true;
    in.estimate.changeKind = true;
    return in;
}

MenuStateInput Billing()
{
    MenuStateInput in;
    in.window = true;
    in.kind = DocumentWindowKind::Billing;
    in.documentMode = 1;
    return in;
}

TEST(MenuStateTest, EnableMatrix)
{
    MenuStateInput withClipboard = Estimate();
    withClipboard.clipboardText = true;
    withClipboard.undoCaption = QStringLiteral(" -行の削除");
    withClipboard.canEditSelection = true;
    withClipboard.textColumn = true;
    MenuStateInput pageBreak = Billing();
    pageBreak.pageBreak = true;
    pageBreak.canFixCols = true;
    MenuStateInput noDocument;
    // Estimate queries answered for a billing window count for nothing.
    MenuStateInput billingWithQueries = Billing();
    billingWithQueries.estimate.insertNode = true;

    const struct {
        const char* moment;
        MenuStateInput input;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    } kCases[] = {
        {"no window", NoWindow(),
         {"dxBarFileNew", "dxBarFileOpen", "dxBarFileSave", "dxBarFileSaveAs", "dxBarFileExit", "dxBarFileNewHenko",
          "dxBarOptionChangeMode", "dxBarOptionKankyo", "dxBarOptionToolBar", "dxBarTani", "dxBarHelpIndex",
          "dxBarDentakuClear", "dxBarListWindows", "dxBarLargeZoomIn", "dxBarLargeZoomOut", "dxBarLargeZoomDefault",
          "dxBarFileOpen2", "dxBarWindowMitsumoriCreate", "dxBarListHisrty"},
         {"dxBarFilePreview", "dxBarFilePrint", "dxBarFilePrinterSetup", "dxBarExportExcelMitsumori",
          "dxBarExportExcelTsukibetsu", "dxBarEditCopy", "dxBarEditUndo", "dxBarInsertNode", "dxBarChangeToNode",
          "dxBarZoomZoomIn", "dxBarZoomPercentCombo", "dxBarZoom2", "dxBarViewHyoshi", "dxBarDispGraph",
          "dxBarWindowCascade", "dxBarWindowTileH", "dxBarWindowAllClose", "dxBarWindowSeikyuCreate",
          "dxBarlargeTsukibetsu", "dxBarFilePreview2", "dxBarEditCopy2", "dxBarBigInsert", "dxBarExportCSV"}},
        {"estimate window, clipboard empty", Estimate(),
         {"dxBarEditCopy", "dxBarEditDeleteLine", "dxBarOptionCreateHenkoMitsumori", "dxBarInsertNode",
          "dxBarInsertLine", "dxBarInsertKeihi", "dxBarChangeToIssiki", "dxBarBigInsert", "dxBarZoom2",
          "dxBarWindowCascade", "dxBarLoadFromDB", "dxBarEditCopy2"},
         {"dxBarEditPaste", "dxBarEditPasteAs", "dxBarEditPaste2", "dxBarEditUndo", "dxBarEditCut", "dxBarEditClear",
          "dxBarMultiLineEdit", "dxBarInsertIssiki", "dxBarInsSelect", "dxBarInsertTytleOnly", "dxBarVR",
          "dxBarExportExcelSeikyu", "dxBarInsertNewPage", "dxBarWindowKotei", "dxBarWindowSeikyuCreate"}},
        {"estimate window, clipboard text, undo", withClipboard,
         {"dxBarEditPaste", "dxBarEditPasteAs", "dxBarEditPaste2", "dxBarEditUndo", "dxBarEditCut", "dxBarEditCut2",
          "dxBarEditClear", "dxBarMultiLineEdit"},
         {}},
        {"billing window", pageBreak,
         {"dxBarVR", "dxBarExportExcelSeikyu", "dxBarInsertNewPage", "dxBarWindowKotei", "dxBarEditCopy",
          "dxBarWindowSeikyuCreate", "dxBarWindowTukibetsuCreate", "dxBarlargeTsukibetsu"},
         {"dxBarInsertLine", "dxBarInsertNode", "dxBarInsSelect", "dxBarEditDeleteLine", "dxBarChangeToNode",
          "dxBarBigInsert", "dxBarOptionCreateHenkoMitsumori", "dxBarWindowMitsumoriCreate", "dxBarEditPaste"}},
        {"billing window answering estimate queries", billingWithQueries, {}, {"dxBarInsertNode", "dxBarInsertLine"}},
        {"no document", noDocument, {"dxBarFileNew", "dxBarLargeZoomIn"},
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
