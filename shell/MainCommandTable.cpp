/*
 * Holds the main window's commands, menus and tool bars as constant tables, with lookups over
 * them. kItems describes each command once; the layouts then arrange commands, submenus and
 * separators by id, so a caption or enabling rule is changed in one place for every menu and bar.
 * The compile-time checks tie the tables to their enumerations, and the lookups rely on them:
 * commands are found by index, and a menu search is taken to succeed. The data is constant, so the
 * references and spans handed out stay valid for the whole run.
 */
#include "MainCommandTable.h"

#include <cstring>

namespace jq {

namespace {

using R = EnableRule;
using C = CommandId;
using W = BarWidget;

// One row per CommandId, in the order of the enumeration, since a row's position is its index. The
// designators must follow the member order of CommandItem, and a member left out takes its
// default. A row alone puts a command on no menu or bar; the layouts below do that. A large button
// has a row of its own with its own caption and names the ordinary command in twin: LargeFileSave
// names FileSave. The name is the text by which FindCommandItem finds the row, so it must stay
// unique.
constexpr CommandItem kItems[] = {
    // File
    {.id = C::FileNew,
     .name = "dxBarFileNew",
     .caption = "新規作成(&N)...",
     .shortcut = "Ctrl+N",
     .glyph = {"新", kFileTile}},
    {.id = C::FileNewChangeContract, .name = "dxBarFileNewHenko", .caption = "変更契約の作成(&H)..."},
    {.id = C::FileOpen,
     .name = "dxBarFileOpen",
     .caption = "開く(&O)...",
     .shortcut = "Ctrl+O",
     .glyph = {"開", kFileTile}},
    {.id = C::FileSave,
     .name = "dxBarFileSave",
     .caption = "上書き保存(&S)",
     .shortcut = "Ctrl+S",
     .glyph = {"保", kFileTile}},
    {.id = C::FileSaveAs, .name = "dxBarFileSaveAs", .caption = "名前をつけて保存(&A)..."},
    {.id = C::ExportEstimateWorkbook,
     .name = "dxBarExportExcelMitsumori",
     .caption = "見積書のExcelへ書き出し...",
     .rule = R::Window},
    {.id = C::ExportBillWorkbook,
     .name = "dxBarExportExcelSeikyu",
     .caption = "請求書のEXCELへ書き出し",
     .rule = R::BillingWindow},
    {.id = C::ExportMonthlyWorkbook,
     .name = "dxBarExportExcelTsukibetsu",
     .caption = "月別表のEXCELへ書き出し",
     .rule = R::Window},
    {.id = C::ExportBcsCsv,
     .name = "dxBarExportCSV",
     .caption = "見積書をCSVで書き出し(BCS.CSV)",
     .rule = R::Never,
     .hidden = true,
     .neverBecause = "the exchange file is written by its export alone; the item is kept out of the menus and off"},
    {.id = C::FilePreview,
     .name = "dxBarFilePreview",
     .caption = "プレビュー(&V)...",
     .rule = R::Window,
     .glyph = {"覧", kFileTile}},
    // The preview window that also prints by page, copies a page and saves
    // the pages as pictures.
    {.id = C::FilePreviewOutput, .name = "dxBarFilePreviewOutput", .caption = "印刷ﾌﾟﾚﾋﾞｭｰ(&W)...", .rule = R::Window},
    {.id = C::FilePrint,
     .name = "dxBarFilePrint",
     .caption = "印刷(&P)...",
     .shortcut = "Ctrl+P",
     .rule = R::Window,
     .glyph = {"印", kFileTile}},
    {.id = C::FilePrinterSetup,
     .name = "dxBarFilePrinterSetup",
     .caption = "プリンターの設定(&R)...",
     .rule = R::Window},
    {.id = C::FileExit, .name = "dxBarFileExit", .caption = "終了(&X)"},
    {.id = C::RecentFileList, .name = "dxBarListHisrty", .caption = "ﾋｽﾄﾘｰ", .widget = W::List},
    // Edit
    {.id = C::EditUndo,
     .name = "dxBarEditUndo",
     .caption = "元に戻す(&U)",
     .shortcut = "Ctrl+Z",
     .rule = R::ActiveWindow,
     .glyph = {"戻", kEditTile}},
    {.id = C::EditCut,
     .name = "dxBarEditCut",
     .caption = "切り取り(&T)",
     .shortcut = "Ctrl+X",
     .rule = R::ActiveWindow,
     .glyph = {"切", kEditTile}},
    {.id = C::EditCopy,
     .name = "dxBarEditCopy",
     .caption = "コピー(&C)",
     .shortcut = "Ctrl+C",
     .rule = R::ActiveWindow,
     .glyph = {"写", kEditTile}},
    {.id = C::EditPaste,
     .name = "dxBarEditPaste",
     .caption = "貼り付け(&P)",
     .shortcut = "Ctrl+V",
     .rule = R::ActiveWindow,
     .glyph = {"貼", kEditTile}},
    {.id = C::EditPasteSpecial,
     .name = "dxBarEditPasteAs",
     .caption = "形式を選択して貼り付け(&S)...",
     .rule = R::ActiveWindow},
    {.id = C::EditClear, .name = "dxBarEditClear", .caption = "削除(&K)", .shortcut = "Del", .rule = R::ActiveWindow},
    {.id = C::EditTwoLines, .name = "dxBarMultiLineEdit", .caption = "2行編集", .rule = R::ActiveWindow},
    {.id = C::DeleteRows,
     .name = "dxBarEditDeleteLine",
     .caption = "行の削除(&D)",
     .shortcut = "Ctrl+Del",
     .rule = R::ActiveWindow,
     .glyph = {"削", kInsertTile}},
    {.id = C::ChangeKindByDialog,
     .name = "dxBarEditChangeNode",
     .caption = "項目の種類の変更(&H)...",
     .rule = R::ActiveWindow,
     .glyph = {"種", kEditTile}},
    {.id = C::CopyToLeft,
     .name = "dxBarMoveLeft",
     .caption = "左へコピー(&L)",
     .rule = R::ActiveWindow,
     .glyph = {"←", kEditTile}},
    {.id = C::CopyToRight,
     .name = "dxBarMoveRight",
     .caption = "右へコピー(&R)",
     .rule = R::ActiveWindow,
     .glyph = {"→", kEditTile}},
    {.id = C::EditSelectAll,
     .name = "dxBarEditSelectAll",
     .caption = "すべて選択(&A)",
     .shortcut = "Ctrl+A",
     .rule = R::ActiveWindow},
    {.id = C::EditFind,
     .name = "dxBarEditFind",
     .caption = "検索(&F)...",
     .shortcut = "Ctrl+F",
     .rule = R::ActiveWindow},
    // Insert
    {.id = C::InsertRow,
     .name = "dxBarInsertLine",
     .caption = "行の挿入(&L)",
     .shortcut = "Ins",
     .rule = R::ActiveWindow,
     .glyph = {"挿", kInsertTile}},
    {.id = C::InsertByDialog,
     .name = "dxBarInsSelect",
     .caption = "項目の種類を選択して挿入(&A)...",
     .rule = R::ActiveWindow,
     .glyph = {"選", kInsertTile}},
    {.id = C::InsertBreakdown,
     .name = "dxBarInsertUtiwake",
     .caption = "内訳書(&U)",
     .rule = R::ActiveWindow,
     .glyph = {"内", kInsertTile}},
    {.id = C::InsertTitleAndSubtotal,
     .name = "dxBarInsertTytle",
     .caption = "タイトルと小計(&G)",
     .rule = R::ActiveWindow,
     .glyph = {"タ", kInsertTile}},
    {.id = C::InsertItem,
     .name = "dxBarInsertNode",
     .caption = "単価付き項目(&T)",
     .rule = R::ActiveWindow,
     .glyph = {"単", kInsertTile}},
    {.id = C::InsertLumpSum,
     .name = "dxBarInsertIssiki",
     .caption = "一式項目(&I)",
     .rule = R::ActiveWindow,
     .glyph = {"一", kInsertTile}},
    {.id = C::InsertExpense,
     .name = "dxBarInsertKeihi",
     .caption = "経費(&K)",
     .rule = R::ActiveWindow,
     .glyph = {"経", kInsertTile}},
    {.id = C::InsertSubtotal,
     .name = "dxBarInsertSyokei",
     .caption = "小計(&S)",
     .rule = R::ActiveWindow,
     .glyph = {"小", kInsertTile}},
    {.id = C::InsertRunningTotal,
     .name = "dxBarInsertRuikei",
     .caption = "累計(&R)",
     .rule = R::ActiveWindow,
     .glyph = {"累", kInsertTile}},
    {.id = C::InsertBlank,
     .name = "dxBarInsertVoid",
     .caption = "空白行(&B)",
     .rule = R::ActiveWindow,
     .glyph = {"空", kInsertTile}},
    {.id = C::TogglePageBreak,
     .name = "dxBarInsertNewPage",
     .caption = "改ページ切替(&P)",
     .rule = R::ActiveWindow,
     .glyph = {"改", kEditTile}},
    {.id = C::InsertFromCatalogue,
     .name = "dxBarLoadFromDB",
     .caption = "データベースから挿入(&D)...",
     .rule = R::ActiveWindow,
     .glyph = {"取", kDataTile}},
    {.id = C::SaveToCatalogue,
     .name = "dxBarAppendDB",
     .caption = "データベースへ保存(&O)...",
     .rule = R::ActiveWindow,
     .glyph = {"登", kDataTile}},
    {.id = C::InsertTitle, .name = "dxBarInsertTytleOnly", .caption = "挿入-ﾀｲﾄﾙ", .rule = R::ActiveWindow},
    // View
    {.id = C::ZoomIn,
     .name = "dxBarZoomZoomIn",
     .caption = "ズームイン(&I)",
     .rule = R::Window,
     .glyph = {"拡", kViewTile}},
    {.id = C::ZoomOut,
     .name = "dxBarZoomout",
     .caption = "ズームアウト(&O)",
     .rule = R::Window,
     .glyph = {"縮", kViewTile}},
    {.id = C::ZoomDefault,
     .name = "dxBarZoomDefault",
     .caption = "ズーム標準(&D)",
     .rule = R::Window,
     .glyph = {"標", kViewTile}},
    {.id = C::ZoomBox, .name = "dxBarZoomPercentCombo", .caption = "ｽﾞｰﾑ", .rule = R::Window, .widget = W::ZoomBox},
    {.id = C::FixColumns,
     .name = "dxBarWindowKotei",
     .caption = "ウィンドウ枠の固定・解除(&F)",
     .rule = R::ActiveWindow,
     .glyph = {"固", kViewTile},
     .checkable = true},
    {.id = C::EditCover,
     .name = "dxBarViewHyoshi",
     .caption = "表紙の編集(&H)...",
     .rule = R::Window,
     .glyph = {"表", kSheetTile}},
    {.id = C::NewMonthlyWindow,
     .name = "dxBarWindowTukibetsuCreate",
     .caption = "新規月別表画面(&T)",
     .rule = R::BillMode,
     .glyph = {"月", kSheetTile}},
    {.id = C::ShowChart,
     .name = "dxBarDispGraph",
     .caption = "グラフ(&G)...",
     .rule = R::Window,
     .glyph = {"グ", kSheetTile}},
    {.id = C::Units, .name = "dxBarTani", .caption = "単位(&T)...", .glyph = {"単", kDataTile}},
    // Options
    {.id = C::ChangeMode,
     .name = "dxBarOptionChangeMode",
     .caption = "モートの切り替え（見積り⇔請求書）(&M)...",
     .glyph = {"替", kOptionTile}},
    {.id = C::ChangeOnlyEstimate,
     .name = "dxBarOptionCreateHenkoMitsumori",
     .caption = "変更項目のみの見積書を作成(&N)...",
     .rule = R::EstimateWindow},
    {.id = C::Settings, .name = "dxBarOptionKankyo", .caption = "環境設定(&K)...", .glyph = {"環", kOptionTile}},
    {.id = C::CustomizeToolBars,
     .name = "dxBarOptionToolBar",
     .caption = "ツールバーの変更(&T)...",
     .glyph = {"ツ", kOptionTile}},
    // Window
    {.id = C::NewEstimateWindow,
     .name = "dxBarWindowMitsumoriCreate",
     .caption = "新規見積り画面(&M)",
     .rule = R::EstimateMode,
     .glyph = {"見", kSheetTile}},
    {.id = C::NewBillingWindow,
     .name = "dxBarWindowSeikyuCreate",
     .caption = "新規請求書画面(&S)",
     .rule = R::BillMode,
     .glyph = {"請", kSheetTile}},
    {.id = C::WindowCascade,
     .name = "dxBarWindowCascade",
     .caption = "重ねて表示(&C)",
     .rule = R::Window,
     .glyph = {"重", kViewTile}},
    {.id = C::WindowTileSideBySide,
     .name = "dxBarWindowTileH",
     .caption = "左右に並べて表示(&H)",
     .rule = R::Window,
     .glyph = {"左", kViewTile}},
    {.id = C::WindowTileStacked,
     .name = "dxBarWindowTileV",
     .caption = "上下に並べて表示(&V)",
     .rule = R::Window,
     .glyph = {"上", kViewTile}},
    {.id = C::WindowCloseAll,
     .name = "dxBarWindowAllClose",
     .caption = "すべてのウィンドウを閉じる(&A)",
     .rule = R::Window},
    {.id = C::WindowList, .name = "dxBarListWindows", .caption = "ｳﾝﾄﾞｳのﾘｽﾄ", .widget = W::List},
    // Help
    {.id = C::HelpContents, .name = "dxBarHelpIndex", .caption = "目次(C)...", .shortcut = "F1"},
    {.id = C::HelpSearch, .name = "dxBarHelpFind", .caption = "キーワード検索(&N)..."},
    {.id = C::HomePage, .name = "dxBarHomePage", .caption = "ケルドラン組ホームページを見る"},
    {.id = C::HelpAbout, .name = "dxBarHelpAbout", .caption = "バージョン情報(A)..."},
    // Calculator
    {.id = C::CalculatorClear, .name = "dxBarDentakuClear", .caption = "電卓の式のｸﾘｱｰ", .glyph = {"消", kOptionTile}},
    {.id = C::CalculatorExpression, .name = "dxDentakuCombo", .caption = "計算式", .widget = W::ExpressionBox},
    {.id = C::CalculatorResult, .name = "dxDentakuAfterEdit", .caption = "計算結果", .widget = W::ResultBox},
    {.id = C::CalculatorPaste,
     .name = "dxBarDentakuPaste",
     .caption = "電卓の計算の貼り付け",
     .glyph = {"貼", kOptionTile}},
    {.id = C::CalculatorTakeValue, .name = "dxBarDentakuToValue", .caption = "電卓に数値を送る(&S)"},
    // Change of a row's kind
    {.id = C::ChangeToItem,
     .name = "dxBarChangeToNode",
     .caption = "単価付き項目行へ属性変更",
     .rule = R::ActiveWindow,
     .glyph = {"単", kEditTile}},
    {.id = C::ChangeToLumpSum,
     .name = "dxBarChangeToIssiki",
     .caption = "一式項目行へ属性変更",
     .rule = R::ActiveWindow,
     .glyph = {"一", kEditTile}},
    {.id = C::ChangeToSubtotal,
     .name = "dxBarChangeToSyokei",
     .caption = "小計行へ属性変更",
     .rule = R::ActiveWindow,
     .glyph = {"小", kEditTile}},
    {.id = C::ChangeToRunningTotal,
     .name = "dxBarChangeToRuikei",
     .caption = "累計行へ属性変更",
     .rule = R::ActiveWindow,
     .glyph = {"累", kEditTile}},
    {.id = C::ChangeToTitle,
     .name = "dxBarChangeToTytle",
     .caption = "タイトル行へ属性変更",
     .rule = R::ActiveWindow,
     .glyph = {"タ", kEditTile}},
    {.id = C::ChangeToBlank,
     .name = "dxBarChangeToVoid",
     .caption = "空白行へ属性変更",
     .rule = R::ActiveWindow,
     .glyph = {"空", kEditTile}},
    {.id = C::ChangeToExpense,
     .name = "dxBarChangeToKeihi",
     .caption = "経費行へ属性変更",
     .rule = R::ActiveWindow,
     .glyph = {"経", kEditTile}},
    // Others
    {.id = C::ExtractVrData, .name = "dxBarVR", .caption = "VR用ﾃﾞｰﾀ抽出(&M)", .rule = R::ActiveWindow},
    {.id = C::Export,
     .name = "dxBarExport",
     .caption = "エクスポート(&C)...",
     .rule = R::Never,
     .hidden = true,
     .neverBecause = "an item with nothing behind it: the exports are the items of 書き出し"},
    // Large buttons
    {.id = C::LargeFileOpen,
     .name = "dxBarFileOpen2",
     .caption = "開く",
     .rule = R::AsTwin,
     .twin = C::FileOpen,
     .glyph = {"開", kFileTile}},
    {.id = C::LargeFileSave,
     .name = "dxBarFileSave2",
     .caption = "上書保存",
     .rule = R::AsTwin,
     .twin = C::FileSave,
     .glyph = {"保", kFileTile}},
    {.id = C::LargeFilePreview,
     .name = "dxBarFilePreview2",
     .caption = "プレビュー",
     .rule = R::AsTwin,
     .twin = C::FilePreview,
     .glyph = {"覧", kFileTile}},
    {.id = C::LargeEditCopy,
     .name = "dxBarEditCopy2",
     .caption = "コピー",
     .rule = R::AsTwin,
     .twin = C::EditCopy,
     .glyph = {"写", kEditTile}},
    {.id = C::LargeEditPaste,
     .name = "dxBarEditPaste2",
     .caption = "貼り付け",
     .rule = R::AsTwin,
     .twin = C::EditPaste,
     .glyph = {"貼", kEditTile}},
    {.id = C::LargeEditCut,
     .name = "dxBarEditCut2",
     .caption = "切り取り",
     .rule = R::AsTwin,
     .twin = C::EditCut,
     .glyph = {"切", kEditTile}},
    {.id = C::LargeZoom,
     .name = "dxBarZoom2",
     .caption = "ズーム",
     .rule = R::AsTwin,
     .twin = C::ZoomDefault,
     .dropDown = MenuId::ZoomPopup,
     .glyph = {"ズ", kViewTile}},
    {.id = C::LargeInsertDelete,
     .name = "dxBarBigInsert",
     .caption = "行の挿入と削除",
     .rule = R::EstimateWindow,
     .dropDown = MenuId::InsertDeletePopup,
     .glyph = {"挿", kInsertTile}},
    {.id = C::LargeZoomIn,
     .name = "dxBarLargeZoomIn",
     .caption = "拡大",
     .twin = C::ZoomIn,
     .glyph = {"拡", kViewTile}},
    {.id = C::LargeZoomOut,
     .name = "dxBarLargeZoomOut",
     .caption = "縮小",
     .twin = C::ZoomOut,
     .glyph = {"縮", kViewTile}},
    {.id = C::LargeZoomDefault,
     .name = "dxBarLargeZoomDefault",
     .caption = "標準",
     .twin = C::ZoomDefault,
     .glyph = {"標", kViewTile}},
    {.id = C::LargeEditCover,
     .name = "dxBarViewHyoshi2",
     .caption = "表紙",
     .rule = R::AsTwin,
     .twin = C::EditCover,
     .glyph = {"表", kSheetTile}},
    {.id = C::LargeNewMonthlyWindow,
     .name = "dxBarlargeTsukibetsu",
     .caption = "月別表",
     .rule = R::AsTwin,
     .twin = C::NewMonthlyWindow,
     .glyph = {"月", kSheetTile}},
    {.id = C::LargeChangeMode,
     .name = "dxBarOptionChangeMode2",
     .caption = "モードの切替",
     .rule = R::AsTwin,
     .twin = C::ChangeMode,
     .glyph = {"替", kOptionTile}},
    // Menus
    {.id = C::InsertMenu, .name = "dxBarSubItem1", .caption = nullptr, .widget = W::Menu, .menu = MenuId::Insert},
};

// A new command needs its row where its id says.
constexpr bool RowsFollowIds()
{
    // Compares each row's position with the index of its id: FileNew must be row 0,
    // FileNewChangeContract row 1, FileOpen row 2. A row put in at the wrong place shifts those
    // after it and stops the build.
    for (std::size_t i = 0; i < std::size(kItems); ++i) {
        if (IndexOf(kItems[i].id) != i)
            return false;
    }
    return true;
}
// A command never offered says why; no other command carries a reason.
constexpr bool NeverRowsSayWhy()
{
    for (const CommandItem& item : kItems) {
        // Comparing the two truth values catches both mistakes, a Never row without a reason and a
        // reason on a command that can be enabled. ExportBcsCsv and Export are the Never rows now.
        if ((item.rule == EnableRule::Never) != (item.neverBecause != nullptr))
            return false;
    }
    return true;
}
// A menu's command stands for its menu, and only such a command names one.
constexpr bool MenuRowsNameTheirMenu()
{
    for (const CommandItem& item : kItems) {
        // InsertMenu is the one row of this kind. A button that opens a popup, such as LargeZoom,
        // names it in dropDown instead, which this check does not look at.
        if ((item.widget == BarWidget::Menu) != item.menu.has_value())
            return false;
    }
    return true;
}
// Needed beside RowsFollowIds, which looks only at the rows present: if the last row were left
// out, the rows before it would still match their ids, and only the count would tell.
static_assert(std::size(kItems) == kCommandCount, "one row per command id");
static_assert(MenuRowsNameTheirMenu(), "a command of the Menu widget names its menu, and only such a command");
static_assert(NeverRowsSayWhy(), "a command never enabled says why, and only such a command");
// FindCommandItem by id indexes kItems directly and would return another command's row if this did
// not hold.
static_assert(RowsFollowIds(), "row i of the command table has id i");

// The layouts. The export menu lists what is registered, so an export is
// one row of the export table and no entry here.
// clang-format off
using M = MenuId;
// Command ids, menu ids and this separator all become a LayoutEntry in the lists below, so one
// list can mix the three. The order of a list is the order of its entries and need not follow the
// ids.
constexpr LayoutEntry S = LayoutEntry::Separator();

// M::Export stands for a whole submenu, laid out in kSubMenus. RecentFileList is a command of the
// List widget and takes a single entry here.
constexpr LayoutEntry kFileMenu[] = {C::FileNew, C::FileNewChangeContract, C::FileOpen, S, C::FileSave, C::FileSaveAs,
    S, M::Export, S, C::FilePreview, C::FilePreviewOutput, C::FilePrint, C::FilePrinterSetup, S, C::RecentFileList, S,
    C::FileExit};
// EditClear and DeleteRows are separate commands with separate shortcuts, Del and Ctrl+Del, and
// stand in different groups.
constexpr LayoutEntry kEditMenu[] = {C::EditUndo, S, C::EditCut, C::EditCopy, C::EditPaste, C::EditPasteSpecial,
    C::EditClear, C::EditTwoLines, S, C::DeleteRows, C::ChangeKindByDialog, S, C::CopyToLeft, C::CopyToRight, S,
    C::EditSelectAll, C::EditFind};
// The insert commands are listed again in kInsertDeletePopup and kManagerBar4. The lists are
// independent, so a new insert command has to be added to each one that should offer it.
constexpr LayoutEntry kInsertMenu[] = {C::InsertRow, C::InsertByDialog, S, C::InsertBreakdown,
    C::InsertTitleAndSubtotal, C::InsertItem, C::InsertLumpSum, C::InsertExpense, C::InsertSubtotal,
    C::InsertRunningTotal, C::InsertBlank, S, C::TogglePageBreak, S, C::InsertFromCatalogue, C::SaveToCatalogue};
// FixColumns is the only checkable row of kItems. It also stands on the first two bars, so its
// checked state has more than one place to show.
constexpr LayoutEntry kViewMenu[] = {C::ZoomIn, C::ZoomOut, C::ZoomDefault, S, C::FixColumns, S, C::EditCover,
    C::NewMonthlyWindow, C::ShowChart, S, C::Units};
constexpr LayoutEntry kOptionMenu[] = {C::ChangeMode, C::ChangeOnlyEstimate, S, C::Settings, C::CustomizeToolBars};
// The commands that open a new window are reached through the NewWindow submenu; the arranging
// commands stand here directly.
constexpr LayoutEntry kWindowMenu[] = {M::NewWindow, S, C::WindowCascade, C::WindowTileSideBySide,
    C::WindowTileStacked, S, C::WindowCloseAll, S, C::WindowList};
constexpr LayoutEntry kHelpMenu[] = {C::HelpContents, C::HelpSearch, S, C::HomePage, S, C::HelpAbout};
// The single entry stands for whatever formats are registered. An export's CommandId still needs
// its row in kItems for the caption and the enabling rule, even though no layout names it.
constexpr LayoutEntry kExportMenu[] = {LayoutEntry::Exports()};
// All three windows are listed whatever the mode. Their rules in kItems tell them apart:
// EstimateMode for the estimate window, BillMode for the billing and monthly ones.
constexpr LayoutEntry kNewWindowMenu[] = {C::NewEstimateWindow, C::NewBillingWindow, C::NewMonthlyWindow};
// Opened from the LargeZoom button through its dropDown. The button also has ZoomDefault as its
// twin.
constexpr LayoutEntry kZoomPopup[] = {C::ZoomIn, C::ZoomOut, C::ZoomDefault};
// The drop-down of LargeInsertDelete. It is the only layout that offers InsertTitle, the title
// without a subtotal; the Insert menu and kManagerBar4 have only the pair.
constexpr LayoutEntry kInsertDeletePopup[] = {C::InsertRow, C::DeleteRows, S, C::InsertByDialog, C::InsertBreakdown,
    C::InsertTitleAndSubtotal, C::InsertTitle, C::InsertItem, C::InsertLumpSum, C::InsertExpense, C::InsertSubtotal,
    C::InsertRunningTotal, C::InsertBlank, S, C::InsertFromCatalogue, S, C::TogglePageBreak};
// Empty, but still needed: the Import id must have a layout in kSubMenus, or EveryMenuLaidOutOnce
// fails.
constexpr std::span<const LayoutEntry> kImportMenu;
// The numbers in the kManagerBar names follow the bars' name strings and are not indexes. There is
// no 5, so kManagerBar6 belongs to the bar at index 4.
constexpr LayoutEntry kManagerBar1[] = {C::FileNew, C::FileOpen, C::FileSave, S, C::FilePrint, C::FilePreview, S,
    C::EditCut, C::EditCopy, C::EditPaste, C::EditUndo, S, C::ZoomBox, S, C::EditCover, C::FixColumns,
    C::NewMonthlyWindow, C::ChangeMode};
constexpr LayoutEntry kManagerBar2[] = {C::ZoomIn, C::ZoomOut, C::ZoomDefault, S, C::FixColumns, S, C::EditCover, S,
    C::ShowChart};
// The expression and result boxes get their widgets from their rows in kItems, ExpressionBox and
// ResultBox; the layout only gives them a place.
constexpr LayoutEntry kManagerBar3[] = {C::CalculatorClear, C::CalculatorExpression, S, C::CalculatorResult,
    C::CalculatorPaste};
constexpr LayoutEntry kManagerBar4[] = {C::InsertByDialog, C::InsertRow, C::DeleteRows, S, C::InsertBreakdown,
    C::InsertTitleAndSubtotal, C::InsertItem, C::InsertLumpSum, C::InsertExpense, C::InsertSubtotal,
    C::InsertRunningTotal, C::InsertBlank, S, C::ChangeKindByDialog, S, C::CopyToLeft, C::CopyToRight, S,
    C::TogglePageBreak};
// Shows that a layout may order commands freely: ChangeToTitle comes second here but fifth among
// the ChangeTo rows of kItems, where the order is fixed by the ids.
constexpr LayoutEntry kManagerBar6[] = {C::ChangeKindByDialog, S, C::ChangeToItem, C::ChangeToTitle,
    C::ChangeToLumpSum, C::ChangeToExpense, C::ChangeToSubtotal, C::ChangeToRunningTotal, C::ChangeToBlank};
constexpr LayoutEntry kManagerBar7[] = {C::Units, S, C::SaveToCatalogue, C::InsertFromCatalogue};
constexpr LayoutEntry kManagerBar8[] = {C::NewEstimateWindow, C::NewBillingWindow, C::NewMonthlyWindow, S,
    C::WindowCascade, C::WindowTileSideBySide, C::WindowTileStacked};
constexpr LayoutEntry kManagerBar9[] = {C::Settings, C::ChangeMode, C::CustomizeToolBars};
// These buttons have rows of their own, and all but LargeInsertDelete name a twin whose command
// they run. LargeInsertDelete has no twin, only its popup.
constexpr LayoutEntry kManagerBar10[] = {C::LargeFileOpen, C::LargeFileSave, C::LargeFilePreview, S, C::LargeEditCopy,
    C::LargeEditPaste, C::LargeEditCut, S, C::LargeInsertDelete, S, C::LargeZoomIn, C::LargeZoomOut,
    C::LargeZoomDefault, S, C::LargeEditCover, C::LargeNewMonthlyWindow, S, C::LargeChangeMode};

// clang-format on

constexpr MenuLayout kMainMenus[] = {
    {M::File, "FileItem", "ファイル(&F)", kFileMenu},      {M::Edit, "Edit1", "編集(&E)", kEditMenu},
    {M::Insert, "dxBarSubItem1", "挿入(&I)", kInsertMenu}, {M::View, "ShowItem", "表示(&V)", kViewMenu},
    {M::Option, "Option1", "オプション(&O)", kOptionMenu}, {M::Window, "WindowItem", "ウィンドウ(&W)", kWindowMenu},
    {M::Help, "HelpItem", "ヘルプ(&H)", kHelpMenu},
};

// Menus reached from somewhere else: Export from the File menu, NewWindow from the Window menu,
// and the two popups through dropDown in kItems. A new MenuId needs its row either here or in
// kMainMenus, not in both.
constexpr MenuLayout kSubMenus[] = {
    {M::Export, "dxBarSubItem2", "書き出し...", kExportMenu},
    {M::NewWindow, "dxBarCreateWindow", "新規画面(&N)", kNewWindowMenu},
    {M::ZoomPopup, "dxBarPopupMenuZoom", "ズーム", kZoomPopup},
    {M::InsertDeletePopup, "dxBarPopupMenuInsertDelete", "行の挿入と削除", kInsertDeletePopup},
    {M::Import, "dxBarInportMenu", "取り込み...", kImportMenu},
};

// Rows stand in the order of BarId, from Standard at 0 to Large at 8, so a new bar goes in where
// its id says and not where it should appear on screen.
constexpr BarLayout kBars[] = {
    {BarId::Standard, "dxBarManagerBar1", "標準", Qt::TopToolBarArea, 2, true, false, kManagerBar1},
    {BarId::View, "dxBarManagerBar2", "表示", Qt::TopToolBarArea, 3, false, false, kManagerBar2},
    {BarId::Calculator, "dxBarManagerBar3", "電卓", Qt::TopToolBarArea, 2, false, false, kManagerBar3},
    {BarId::Estimate, "dxBarManagerBar4", "見積り用", Qt::LeftToolBarArea, 0, true, false, kManagerBar4},
    {BarId::RowKind, "dxBarManagerBar6", "行の属性変更", Qt::TopToolBarArea, 3, false, false, kManagerBar6},
    {BarId::CatalogueAndUnits, "dxBarManagerBar7", "ﾃﾞｰﾀﾍﾞｰｽ&単位", Qt::TopToolBarArea, 2, true, false, kManagerBar7},
    {BarId::Window, "dxBarManagerBar8", "ｳｲﾝﾄﾞｳ", Qt::TopToolBarArea, 3, false, false, kManagerBar8},
    {BarId::Option, "dxBarManagerBar9", "ｵﾌﾟｼｮﾝ", Qt::TopToolBarArea, 3, false, false, kManagerBar9},
    {BarId::Large, "dxBarManagerBar10", "大きなﾂｰﾙﾊﾞｰ", Qt::TopToolBarArea, 1, true, true, kManagerBar10},
};

// Every menu is made once: each id has one layout.
constexpr bool EveryMenuLaidOutOnce()
{
    // Tallies the layouts of each id over both tables, so a menu entered as a main menu and again
    // as a submenu is caught as well.
    std::size_t count[kMenuCount] = {};
    for (const MenuLayout& layout : kMainMenus)
        ++count[IndexOf(layout.id)];
    for (const MenuLayout& layout : kSubMenus)
        ++count[IndexOf(layout.id)];
    // A count of 0 is an id without a layout, for which FindMenuLayout would run past its end; a
    // count of 2 is a second layout that the search would never reach. With 7 main menus and 5
    // submenus, the check passes only when there are 12 ids.
    for (const std::size_t n : count) {
        if (n != 1)
            return false;
    }
    return true;
}
// A layout names a menu's command nowhere: it names the menu itself.
constexpr bool NoLayoutNamesAMenuCommand()
{
    const auto names = [](std::span<const LayoutEntry> items) {
        for (const LayoutEntry& entry : items) {
            // The kind is tested first, so that a separator or a submenu is never asked for a
            // command. At present this rejects C::InsertMenu, where M::Insert is the right entry.
            if (entry.kind() == LayoutEntry::Kind::Command && kItems[IndexOf(entry.command())].menu)
                return true;
        }
        return false;
    };
    for (const MenuLayout& layout : kMainMenus) {
        if (names(layout.items))
            return false;
    }
    for (const MenuLayout& layout : kSubMenus) {
        if (names(layout.items))
            return false;
    }
    // The bars are a table of their own and need their own loop. A further layout table would have
    // to be added here too, or its entries would go unchecked.
    for (const BarLayout& layout : kBars) {
        if (names(layout.items))
            return false;
    }
    return true;
}
// Row i of the bars has bar id i.
constexpr bool BarsFollowIds()
{
    for (std::size_t i = 0; i < std::size(kBars); ++i) {
        if (static_cast<std::size_t>(kBars[i].id) != i)
            return false;
    }
    // The loop cannot see a bar missing from the end, so the size is compared as well: Large is 8,
    // and nine rows are expected. An id added after Large must take its place in this line.
    return std::size(kBars) == static_cast<std::size_t>(BarId::Large) + 1;
}
// FindMenuLayout depends on this one: it has no answer for an id without a layout.
static_assert(EveryMenuLaidOutOnce(), "every menu id has one layout");
static_assert(BarsFollowIds(), "one bar per bar id, in the ids' order");
static_assert(NoLayoutNamesAMenuCommand(), "a layout lists a menu by its MenuId, not by its command");

}  // namespace

// The count is part of the span's type, so a table of another size would not convert. Element i is
// the row of the command with index i.
std::span<const CommandItem, kCommandCount> CommandItems()
{
    return kItems;
}

const CommandItem* FindCommandItem(const char* name)
{
    for (const CommandItem& item : kItems) {
        // An exact, case-sensitive comparison, so the name must be spelled as in kItems and must
        // not be null. Names of menus and bars are not searched: "FileItem" gives null, while
        // "dxBarSubItem1" gives the InsertMenu row, which shares its name with the Insert menu.
        if (std::strcmp(item.name, name) == 0)
            return &item;
    }
    return nullptr;
}

const CommandItem& FindCommandItem(CommandId id)
{
    // A direct index with no range check; the id must be one of the enumeration's commands.
    // RowsFollowIds makes the row found the right one.
    return kItems[IndexOf(id)];
}

const CommandItem& RunsItem(CommandId id)
{
    const CommandItem& item = FindCommandItem(id);
    // LargeFileOpen gives the row of FileOpen, and FileOpen gives its own. Only one step is
    // followed, so a twin must name a command that has no twin itself, as all the present ones do.
    return item.twin ? FindCommandItem(*item.twin) : item;
}

// In the order of kMainMenus, File first and Help last. Unlike the commands and bars, the menus
// are searched by id, so their rows can be moved without breaking a lookup.
std::span<const MenuLayout> MainMenus()
{
    return kMainMenus;
}

std::span<const MenuLayout> SubMenus()
{
    return kSubMenus;
}

// Searches the main menus, then the submenus, so the caller need not know which table holds the
// id. Running past both loops is undefined behaviour, so a number cast to MenuId without being one
// of its ids must not be passed.
const MenuLayout& FindMenuLayout(MenuId id)
{
    for (const MenuLayout& layout : kMainMenus) {
        if (layout.id == id)
            return layout;
    }
    for (const MenuLayout& layout : kSubMenus) {
        if (layout.id == id)
            return layout;
    }
    // Every id has its layout (checked when this compiles).
    __builtin_unreachable();
}

// BarsFollowIds lets a caller index this span by the value of a BarId: element 4 is the RowKind
// bar.
std::span<const BarLayout> ToolBars()
{
    return kBars;
}

}  // namespace jq
