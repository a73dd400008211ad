#pragma once
// The main window's commands by identity. The command table of the shell
// gives each its name, caption, key, picture and menu places; the document
// windows answer for the commands that work on them and name the main
// window's commands by these ids, so a window never needs the shell, the
// shell never needs to know a window's class, and a misspelt command does
// not compile.

#include <cstddef>

namespace jq {

enum class CommandId {
    FileNew,
    FileNewChangeContract,
    FileOpen,
    FileSave,
    FileSaveAs,
    ExportEstimateWorkbook,
    ExportBillWorkbook,
    ExportMonthlyWorkbook,
    ExportBcsCsv,
    FilePreview,
    FilePreviewOutput,
    FilePrint,
    FilePrinterSetup,
    FileExit,
    RecentFileList,
    EditUndo,
    EditCut,
    EditCopy,
    EditPaste,
    EditPasteSpecial,
    EditClear,
    EditTwoLines,
    DeleteRows,
    ChangeKindByDialog,
    CopyToLeft,
    CopyToRight,
    EditSelectAll,
    EditFind,
    InsertRow,
    InsertByDialog,
    InsertBreakdown,
    InsertTitleAndSubtotal,
    InsertItem,
    InsertLumpSum,
    InsertExpense,
    InsertSubtotal,
    InsertRunningTotal,
    InsertBlank,
    TogglePageBreak,
    InsertFromCatalogue,
    SaveToCatalogue,
    InsertTitle,
    ZoomIn,
    ZoomOut,
    ZoomDefault,
    ZoomBox,
    FixColumns,
    EditCover,
    NewMonthlyWindow,
    ShowChart,
    Units,
    ChangeMode,
    ChangeOnlyEstimate,
    Settings,
    CustomizeToolBars,
    NewEstimateWindow,
    NewBillingWindow,
    WindowCascade,
    WindowTileSideBySide,
    WindowTileStacked,
    WindowCloseAll,
    WindowList,
    HelpContents,
    HelpSearch,
    HomePage,
    HelpAbout,
    CalculatorClear,
    CalculatorExpression,
    CalculatorResult,
    CalculatorPaste,
    CalculatorTakeValue,
    ChangeToItem,
    ChangeToLumpSum,
    ChangeToSubtotal,
    ChangeToRunningTotal,
    ChangeToTitle,
    ChangeToBlank,
    ChangeToExpense,
    ExtractVrData,
    Export,
    LargeFileOpen,
    LargeFileSave,
    LargeFilePreview,
    LargeEditCopy,
    LargeEditPaste,
    LargeEditCut,
    LargeZoom,
    LargeInsertDelete,
    LargeZoomIn,
    LargeZoomOut,
    LargeZoomDefault,
    LargeEditCover,
    LargeNewMonthlyWindow,
    LargeChangeMode,
    // The insert menu as one item, so that a popup can list it whole.
    InsertMenu,
};

// The command table has one row per id; it checks this count.
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(CommandId::InsertMenu) + 1;

constexpr std::size_t IndexOf(CommandId id)
{
    return static_cast<std::size_t>(id);
}

}  // namespace jq
