#include "MainCommandTable.h"

#include <cstring>

namespace jq {

namespace {
using R = EnableRule;
using C = CommandId;
}  // namespace

std::span<const CommandItem> CommandItems()
{
    static const CommandItem kItems[] = {
        // File
        {C::FileNew, "dxBarFileNew", "新規作成(&N)...", "Ctrl+N"},
        {C::FileNewChangeContract, "dxBarFileNewHenko", "変更契約の作成(&H)..."},
        {C::FileOpen, "dxBarFileOpen", "開く(&O)...", "Ctrl+O"},
        {C::FileSave, "dxBarFileSave", "上書き保存(&S)", "Ctrl+S"},
        {C::FileSaveAs, "dxBarFileSaveAs", "名前をつけて保存(&A)..."},
        {C::ExportEstimateWorkbook, "dxBarExportExcelMitsumori", "見積書のExcelへ書き出し...", nullptr, R::Window},
        {C::ExportBillWorkbook, "dxBarExportExcelSeikyu", "請求書のEXCELへ書き出し", nullptr, R::BillingWindow},
        {C::ExportMonthlyWorkbook, "dxBarExportExcelTsukibetsu", "月別表のEXCELへ書き出し", nullptr, R::Window},
        {C::ExportBcsCsv, "dxBarExportCSV", "見積書をCSVで書き出し(BCS.CSV)", nullptr, R::Never, nullptr, nullptr,
         false, true},
        {C::FilePreview, "dxBarFilePreview", "プレビュー(&V)...", nullptr, R::Window},
        {C::FilePrint, "dxBarFilePrint", "印刷(&P)...", "Ctrl+P", R::Window},
        {C::FilePrinterSetup, "dxBarFilePrinterSetup", "プリンターの設定(&R)...", nullptr, R::Window},
        {C::FileExit, "dxBarFileExit", "終了(&X)"},
        {C::RecentFileList, "dxBarListHisrty", "ﾋｽﾄﾘｰ", nullptr, R::Always, nullptr, nullptr, false, false, true},
        // Edit
        {C::EditUndo, "dxBarEditUndo", "元に戻す(&U)", "Ctrl+Z", R::ActiveWindow},
        {C::EditCut, "dxBarEditCut", "切り取り(&T)", "Ctrl+X", R::ActiveWindow},
        {C::EditCopy, "dxBarEditCopy", "コピー(&C)", "Ctrl+C", R::ActiveWindow},
        {C::EditPaste, "dxBarEditPaste", "貼り付け(&P)", "Ctrl+V", R::ActiveWindow},
        {C::EditPasteSpecial, "dxBarEditPasteAs", "形式を選択して貼り付け(&S)...", nullptr, R::ActiveWindow},
        {C::EditClear, "dxBarEditClear", "削除(&K)", "Del", R::ActiveWindow},
        {C::EditTwoLines, "dxBarMultiLineEdit", "2行編集", nullptr, R::ActiveWindow},
        {C::DeleteRows, "dxBarEditDeleteLine", "行の削除(&D)", "Ctrl+Del", R::ActiveWindow},
        {C::ChangeKindByDialog, "dxBarEditChangeNode", "項目の種類の変更(&H)...", nullptr, R::ActiveWindow},
        {C::CopyToLeft, "dxBarMoveLeft", "左へコピー(&L)", nullptr, R::ActiveWindow},
        {C::CopyToRight, "dxBarMoveRight", "右へコピー(&R)", nullptr, R::ActiveWindow},
        {C::EditSelectAll, "dxBarEditSelectAll", "すべて選択(&A)", "Ctrl+A", R::ActiveWindow},
        {C::EditFind, "dxBarEditFind", "検索(&F)...", "Ctrl+F", R::ActiveWindow},
        // Insert
        {C::InsertRow, "dxBarInsertLine", "行の挿入(&L)", "Ins", R::ActiveWindow},
        {C::InsertByDialog, "dxBarInsSelect", "項目の種類を選択して挿入(&A)...", nullptr, R::ActiveWindow},
        {C::InsertBreakdown, "dxBarInsertUtiwake", "内訳書(&U)", nullptr, R::ActiveWindow},
        {C::InsertTitleAndSubtotal, "dxBarInsertTytle", "タイトルと小計(&G)", nullptr, R::ActiveWindow},
        {C::InsertItem, "dxBarInsertNode", "単価付き項目(&T)", nullptr, R::ActiveWindow},
        {C::InsertLumpSum, "dxBarInsertIssiki", "一式項目(&I)", nullptr, R::ActiveWindow},
        {C::InsertExpense, "dxBarInsertKeihi", "経費(&K)", nullptr, R::ActiveWindow},
        {C::InsertSubtotal, "dxBarInsertSyokei", "小計(&S)", nullptr, R::ActiveWindow},
        {C::InsertRunningTotal, "dxBarInsertRuikei", "累計(&R)", nullptr, R::ActiveWindow},
        {C::InsertBlank, "dxBarInsertVoid", "空白行(&B)", nullptr, R::ActiveWindow},
        {C::TogglePageBreak, "dxBarInsertNewPage", "改ページ切替(&P)", nullptr, R::ActiveWindow},
        {C::InsertFromCatalogue, "dxBarLoadFromDB", "データベースから挿入(&D)...", nullptr, R::ActiveWindow},
        {C::SaveToCatalogue, "dxBarAppendDB", "データベースへ保存(&O)...", nullptr, R::ActiveWindow},
        {C::InsertTitle, "dxBarInsertTytleOnly", "挿入-ﾀｲﾄﾙ", nullptr, R::ActiveWindow},
        // View
        {C::ZoomIn, "dxBarZoomZoomIn", "ズームイン(&I)", nullptr, R::Window},
        {C::ZoomOut, "dxBarZoomout", "ズームアウト(&O)", nullptr, R::Window},
        {C::ZoomDefault, "dxBarZoomDefault", "ズーム標準(&D)", nullptr, R::Window},
        {C::ZoomBox, "dxBarZoomPercentCombo", "ｽﾞｰﾑ", nullptr, R::Window},
        {C::FixColumns, "dxBarWindowKotei", "ウィンドウ枠の固定・解除(&F)", nullptr, R::ActiveWindow, nullptr, nullptr,
         true},
        {C::EditCover, "dxBarViewHyoshi", "表紙の編集(&H)...", nullptr, R::Window},
        {C::NewMonthlyWindow, "dxBarWindowTukibetsuCreate", "新規月別表画面(&T)", nullptr, R::BillMode},
        {C::ShowChart, "dxBarDispGraph", "グラフ(&G)...", nullptr, R::Window},
        {C::Units, "dxBarTani", "単位(&T)..."},
        // Options
        {C::ChangeMode, "dxBarOptionChangeMode", "モートの切り替え（見積り⇔請求書）(&M)..."},
        {C::ChangeOnlyEstimate, "dxBarOptionCreateHenkoMitsumori", "変更項目のみの見積書を作成(&N)...", nullptr,
         R::EstimateWindow},
        {C::Settings, "dxBarOptionKankyo", "環境設定(&K)..."},
        {C::CustomizeToolBars, "dxBarOptionToolBar", "ツールバーの変更(&T)..."},
        // Window
        {C::NewEstimateWindow, "dxBarWindowMitsumoriCreate", "新規見積り画面(&M)", nullptr, R::EstimateMode},
        {C::NewBillingWindow, "dxBarWindowSeikyuCreate", "新規請求書画面(&S)", nullptr, R::BillMode},
        {C::WindowCascade, "dxBarWindowCascade", "重ねて表示(&C)", nullptr, R::Window},
        {C::WindowTileSideBySide, "dxBarWindowTileH", "左右に並べて表示(&H)", nullptr, R::Window},
        {C::WindowTileStacked, "dxBarWindowTileV", "上下に並べて表示(&V)", nullptr, R::Window},
        {C::WindowCloseAll, "dxBarWindowAllClose", "すべてのウィンドウを閉じる(&A)", nullptr, R::Window},
        {C::WindowList, "dxBarListWindows", "ｳﾝﾄﾞｳのﾘｽﾄ", nullptr, R::Always, nullptr, nullptr, false, false, true},
        // Help
        {C::HelpContents, "dxBarHelpIndex", "目次(C)...", "F1"},
        {C::HelpSearch, "dxBarHelpFind", "キーワード検索(&N)..."},
        {C::HomePage, "dxBarHomePage", "ケルドラン組ホームページを見る"},
        {C::HelpAbout, "dxBarHelpAbout", "バージョン情報(A)..."},
        // Calculator
        {C::CalculatorClear, "dxBarDentakuClear", "電卓の式のｸﾘｱｰ"},
        {C::CalculatorExpression, "dxDentakuCombo", "計算式"},
        {C::CalculatorResult, "dxDentakuAfterEdit", "計算結果"},
        {C::CalculatorPaste, "dxBarDentakuPaste", "電卓の計算の貼り付け"},
        {C::CalculatorTakeValue, "dxBarDentakuToValue", "電卓に数値を送る(&S)"},
        // Change of a row's kind
        {C::ChangeToItem, "dxBarChangeToNode", "単価付き項目行へ属性変更", nullptr, R::ActiveWindow},
        {C::ChangeToLumpSum, "dxBarChangeToIssiki", "一式項目行へ属性変更", nullptr, R::ActiveWindow},
        {C::ChangeToSubtotal, "dxBarChangeToSyokei", "小計行へ属性変更", nullptr, R::ActiveWindow},
        {C::ChangeToRunningTotal, "dxBarChangeToRuikei", "累計行へ属性変更", nullptr, R::ActiveWindow},
        {C::ChangeToTitle, "dxBarChangeToTytle", "タイトル行へ属性変更", nullptr, R::ActiveWindow},
        {C::ChangeToBlank, "dxBarChangeToVoid", "空白行へ属性変更", nullptr, R::ActiveWindow},
        {C::ChangeToExpense, "dxBarChangeToKeihi", "経費行へ属性変更", nullptr, R::ActiveWindow},
        // Others
        {C::ExtractVrData, "dxBarVR", "VR用ﾃﾞｰﾀ抽出(&M)", nullptr, R::ActiveWindow},
        {C::Export, "dxBarExport", "エクスポート(&C)...", nullptr, R::Never, nullptr, nullptr, false, true},
        // Large buttons
        {C::LargeFileOpen, "dxBarFileOpen2", "開く", nullptr, R::AsTwin, "dxBarFileOpen"},
        {C::LargeFileSave, "dxBarFileSave2", "上書保存", nullptr, R::AsTwin, "dxBarFileSave"},
        {C::LargeFilePreview, "dxBarFilePreview2", "プレビュー", nullptr, R::AsTwin, "dxBarFilePreview"},
        {C::LargeEditCopy, "dxBarEditCopy2", "コピー", nullptr, R::AsTwin, "dxBarEditCopy"},
        {C::LargeEditPaste, "dxBarEditPaste2", "貼り付け", nullptr, R::AsTwin, "dxBarEditPaste"},
        {C::LargeEditCut, "dxBarEditCut2", "切り取り", nullptr, R::AsTwin, "dxBarEditCut"},
        {C::LargeZoom, "dxBarZoom2", "ズーム", nullptr, R::AsTwin, "dxBarZoomDefault", "dxBarPopupMenuZoom"},
        {C::LargeInsertDelete, "dxBarBigInsert", "行の挿入と削除", nullptr, R::EstimateWindow, nullptr,
         "dxBarPopupMenuInsertDelete"},
        {C::LargeZoomIn, "dxBarLargeZoomIn", "拡大", nullptr, R::Always, "dxBarZoomZoomIn"},
        {C::LargeZoomOut, "dxBarLargeZoomOut", "縮小", nullptr, R::Always, "dxBarZoomout"},
        {C::LargeZoomDefault, "dxBarLargeZoomDefault", "標準", nullptr, R::Always, "dxBarZoomDefault"},
        {C::LargeEditCover, "dxBarViewHyoshi2", "表紙", nullptr, R::AsTwin, "dxBarViewHyoshi"},
        {C::LargeNewMonthlyWindow, "dxBarlargeTsukibetsu", "月別表", nullptr, R::AsTwin, "dxBarWindowTukibetsuCreate"},
        {C::LargeChangeMode, "dxBarOptionChangeMode2", "モードの切替", nullptr, R::AsTwin, "dxBarOptionChangeMode"},
    };
    return kItems;
}

const CommandItem* FindCommandItem(const char* name)
{
    for (const CommandItem& item : CommandItems()) {
        if (std::strcmp(item.name, name) == 0)
            return &item;
    }
    return nullptr;
}

const CommandItem& FindCommandItem(CommandId id)
{
    // The table lists the commands in the order of their ids.
    return CommandItems()[static_cast<std::size_t>(id)];
}

std::span<const MenuLayout> MainMenus()
{
    static const MenuLayout kMenus[] = {
        {"FileItem", "ファイル(&F)",
         "dxBarFileNew dxBarFileNewHenko dxBarFileOpen / dxBarFileSave dxBarFileSaveAs / dxBarSubItem2 / "
         "dxBarFilePreview dxBarFilePrint dxBarFilePrinterSetup / dxBarListHisrty / dxBarFileExit"},
        {"Edit1", "編集(&E)",
         "dxBarEditUndo / dxBarEditCut dxBarEditCopy dxBarEditPaste dxBarEditPasteAs dxBarEditClear "
         "dxBarMultiLineEdit / dxBarEditDeleteLine dxBarEditChangeNode / dxBarMoveLeft dxBarMoveRight / "
         "dxBarEditSelectAll dxBarEditFind"},
        {"dxBarSubItem1", "挿入(&I)",
         "dxBarInsertLine dxBarInsSelect / dxBarInsertUtiwake dxBarInsertTytle dxBarInsertNode dxBarInsertIssiki "
         "dxBarInsertKeihi dxBarInsertSyokei dxBarInsertRuikei dxBarInsertVoid / dxBarInsertNewPage / "
         "dxBarLoadFromDB dxBarAppendDB"},
        {"ShowItem", "表示(&V)",
         "dxBarZoomZoomIn dxBarZoomout dxBarZoomDefault / dxBarWindowKotei / dxBarViewHyoshi "
         "dxBarWindowTukibetsuCreate dxBarDispGraph / dxBarTani"},
        {"Option1", "オプション(&O)",
         "dxBarOptionChangeMode dxBarOptionCreateHenkoMitsumori / dxBarOptionKankyo dxBarOptionToolBar"},
        {"WindowItem", "ウィンドウ(&W)",
         "dxBarCreateWindow / dxBarWindowCascade dxBarWindowTileH dxBarWindowTileV / dxBarWindowAllClose / "
         "dxBarListWindows"},
        {"HelpItem", "ヘルプ(&H)", "dxBarHelpIndex dxBarHelpFind / dxBarHomePage / dxBarHelpAbout"},
    };
    return kMenus;
}

std::span<const MenuLayout> SubMenus()
{
    static const MenuLayout kMenus[] = {
        {"dxBarSubItem2", "書き出し...",
         "dxBarExportExcelMitsumori dxBarExportExcelSeikyu dxBarExportExcelTsukibetsu dxBarExportCSV"},
        {"dxBarCreateWindow", "新規画面(&N)",
         "dxBarWindowMitsumoriCreate dxBarWindowSeikyuCreate dxBarWindowTukibetsuCreate"},
        {"dxBarPopupMenuZoom", "ズーム", "dxBarZoomZoomIn dxBarZoomout dxBarZoomDefault"},
        {"dxBarPopupMenuInsertDelete", "行の挿入と削除",
         "dxBarInsertLine dxBarEditDeleteLine / dxBarInsSelect dxBarInsertUtiwake dxBarInsertTytle "
         "dxBarInsertTytleOnly dxBarInsertNode dxBarInsertIssiki dxBarInsertKeihi dxBarInsertSyokei "
         "dxBarInsertRuikei dxBarInsertVoid / dxBarLoadFromDB / dxBarInsertNewPage"},
        {"dxBarInportMenu", "取り込み...", ""},
    };
    return kMenus;
}

std::span<const BarLayout> ToolBars()
{
    static const BarLayout kBars[] = {
        {"dxBarManagerBar1", "標準", Qt::TopToolBarArea, 2, true, false,
         "dxBarFileNew dxBarFileOpen dxBarFileSave / dxBarFilePrint dxBarFilePreview / dxBarEditCut "
         "dxBarEditCopy dxBarEditPaste dxBarEditUndo / dxBarZoomPercentCombo / dxBarViewHyoshi dxBarWindowKotei "
         "dxBarWindowTukibetsuCreate dxBarOptionChangeMode"},
        {"dxBarManagerBar2", "表示", Qt::TopToolBarArea, 3, false, false,
         "dxBarZoomZoomIn dxBarZoomout dxBarZoomDefault / dxBarWindowKotei / dxBarViewHyoshi / dxBarDispGraph"},
        {"dxBarManagerBar3", "電卓", Qt::TopToolBarArea, 2, false, false,
         "dxBarDentakuClear dxDentakuCombo / dxDentakuAfterEdit dxBarDentakuPaste"},
        {"dxBarManagerBar4", "見積り用", Qt::LeftToolBarArea, 0, true, false,
         "dxBarInsSelect dxBarInsertLine dxBarEditDeleteLine / dxBarInsertUtiwake dxBarInsertTytle "
         "dxBarInsertNode dxBarInsertIssiki dxBarInsertKeihi dxBarInsertSyokei dxBarInsertRuikei dxBarInsertVoid / "
         "dxBarEditChangeNode / dxBarMoveLeft dxBarMoveRight / dxBarInsertNewPage"},
        {"dxBarManagerBar6", "行の属性変更", Qt::TopToolBarArea, 3, false, false,
         "dxBarEditChangeNode / dxBarChangeToNode dxBarChangeToTytle dxBarChangeToIssiki dxBarChangeToKeihi "
         "dxBarChangeToSyokei dxBarChangeToRuikei dxBarChangeToVoid"},
        {"dxBarManagerBar7", "ﾃﾞｰﾀﾍﾞｰｽ&単位", Qt::TopToolBarArea, 2, true, false,
         "dxBarTani / dxBarAppendDB dxBarLoadFromDB"},
        {"dxBarManagerBar8", "ｳｲﾝﾄﾞｳ", Qt::TopToolBarArea, 3, false, false,
         "dxBarWindowMitsumoriCreate dxBarWindowSeikyuCreate dxBarWindowTukibetsuCreate / dxBarWindowCascade "
         "dxBarWindowTileH dxBarWindowTileV"},
        {"dxBarManagerBar9", "ｵﾌﾟｼｮﾝ", Qt::TopToolBarArea, 3, false, false,
         "dxBarOptionKankyo dxBarOptionChangeMode dxBarOptionToolBar"},
        {"dxBarManagerBar10", "大きなﾂｰﾙﾊﾞｰ", Qt::TopToolBarArea, 1, true, true,
         "dxBarFileOpen2 dxBarFileSave2 dxBarFilePreview2 / dxBarEditCopy2 dxBarEditPaste2 dxBarEditCut2 / "
         "dxBarBigInsert / dxBarLargeZoomIn dxBarLargeZoomOut dxBarLargeZoomDefault / dxBarViewHyoshi2 "
         "dxBarlargeTsukibetsu / dxBarOptionChangeMode2"},
    };
    return kBars;
}

}  // namespace jq
