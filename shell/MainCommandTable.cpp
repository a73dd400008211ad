#include "MainCommandTable.h"

#include <cstring>

namespace jq {

namespace {
using R = EnableRule;
}

std::span<const CommandItem> CommandItems()
{
    static const CommandItem kItems[] = {
        // File
        {"dxBarFileNew", "新規作成(&N)...", "Ctrl+N"},
        {"dxBarFileNewHenko", "変更契約の作成(&H)..."},
        {"dxBarFileOpen", "開く(&O)...", "Ctrl+O"},
        {"dxBarFileSave", "上書き保存(&S)", "Ctrl+S"},
        {"dxBarFileSaveAs", "名前をつけて保存(&A)..."},
        {"dxBarExportExcelMitsumori", "見積書のExcelへ書き出し...", nullptr, R::Window},
        {"dxBarExportExcelSeikyu", "請求書のEXCELへ書き出し", nullptr, R::BillingWindow},
        {"dxBarExportExcelTsukibetsu", "月別表のEXCELへ書き出し", nullptr, R::Window},
        {"dxBarExportCSV", "見積書をCSVで書き出し(BCS.CSV)", nullptr, R::Never, nullptr, nullptr, false, true},
        {"dxBarFilePreview", "プレビュー(&V)...", nullptr, R::Window},
        {"dxBarFilePrint", "印刷(&P)...", "Ctrl+P", R::Window},
        {"dxBarFilePrinterSetup", "プリンターの設定(&R)...", nullptr, R::Window},
        {"dxBarFileExit", "終了(&X)"},
        {"dxBarListHisrty", "ﾋｽﾄﾘｰ", nullptr, R::Always, nullptr, nullptr, false, false, true},
        // Edit
        {"dxBarEditUndo", "元に戻す(&U)", "Ctrl+Z", R::Undo},
        {"dxBarEditCut", "切り取り(&T)", "Ctrl+X", R::EditableSelection},
        {"dxBarEditCopy", "コピー(&C)", "Ctrl+C", R::Window},
        {"dxBarEditPaste", "貼り付け(&P)", "Ctrl+V", R::ClipboardText},
        {"dxBarEditPasteAs", "形式を選択して貼り付け(&S)...", nullptr, R::ClipboardText},
        {"dxBarEditClear", "削除(&K)", "Del", R::EditableSelection},
        {"dxBarMultiLineEdit", "2行編集", nullptr, R::TextColumn},
        {"dxBarEditDeleteLine", "行の削除(&D)", "Ctrl+Del", R::EstimateWindow},
        {"dxBarEditChangeNode", "項目の種類の変更(&H)...", nullptr, R::EstimateWindow},
        {"dxBarMoveLeft", "左へコピー(&L)", nullptr, R::EstimateWindow},
        {"dxBarMoveRight", "右へコピー(&R)", nullptr, R::EstimateWindow},
        {"dxBarEditSelectAll", "すべて選択(&A)", "Ctrl+A", R::Window},
        {"dxBarEditFind", "検索(&F)...", "Ctrl+F", R::Window},
        // Insert
        {"dxBarInsertLine", "行の挿入(&L)", "Ins", R::InsertNode},
        {"dxBarInsSelect", "項目の種類を選択して挿入(&A)...", nullptr, R::InsertByDialog},
        {"dxBarInsertUtiwake", "内訳書(&U)", nullptr, R::InsertUtiwake},
        {"dxBarInsertTytle", "タイトルと小計(&G)", nullptr, R::InsertTytle},
        {"dxBarInsertNode", "単価付き項目(&T)", nullptr, R::InsertNode},
        {"dxBarInsertIssiki", "一式項目(&I)", nullptr, R::InsertIssiki},
        {"dxBarInsertKeihi", "経費(&K)", nullptr, R::InsertKeihi},
        {"dxBarInsertSyokei", "小計(&S)", nullptr, R::InsertSyokei},
        {"dxBarInsertRuikei", "累計(&R)", nullptr, R::InsertRuikei},
        {"dxBarInsertVoid", "空白行(&B)", nullptr, R::InsertVoid},
        {"dxBarInsertNewPage", "改ページ切替(&P)", nullptr, R::PageBreak},
        {"dxBarLoadFromDB", "データベースから挿入(&D)...", nullptr, R::EstimateWindow},
        {"dxBarAppendDB", "データベースへ保存(&O)...", nullptr, R::EstimateWindow},
        {"dxBarInsertTytleOnly", "挿入-ﾀｲﾄﾙ", nullptr, R::InsertTytle},
        // View
        {"dxBarZoomZoomIn", "ズームイン(&I)", nullptr, R::Window},
        {"dxBarZoomout", "ズームアウト(&O)", nullptr, R::Window},
        {"dxBarZoomDefault", "ズーム標準(&D)", nullptr, R::Window},
        {"dxBarZoomPercentCombo", "ｽﾞｰﾑ", nullptr, R::Window},
        {"dxBarWindowKotei", "ウィンドウ枠の固定・解除(&F)", nullptr, R::FixCols, nullptr, nullptr, true},
        {"dxBarViewHyoshi", "表紙の編集(&H)...", nullptr, R::Window},
        {"dxBarWindowTukibetsuCreate", "新規月別表画面(&T)", nullptr, R::BillMode},
        {"dxBarDispGraph", "グラフ(&G)...", nullptr, R::Window},
        {"dxBarTani", "単位(&T)..."},
        // Options
        {"dxBarOptionChangeMode", "モートの切り替え（見積り⇔請求書）(&M)..."},
        {"dxBarOptionCreateHenkoMitsumori", "変更項目のみの見積書を作成(&N)...", nullptr, R::EstimateWindow},
        {"dxBarOptionKankyo", "環境設定(&K)..."},
        {"dxBarOptionToolBar", "ツールバーの変更(&T)..."},
        // Window
        {"dxBarWindowMitsumoriCreate", "新規見積り画面(&M)", nullptr, R::EstimateMode},
        {"dxBarWindowSeikyuCreate", "新規請求書画面(&S)", nullptr, R::BillMode},
        {"dxBarWindowCascade", "重ねて表示(&C)", nullptr, R::Window},
        {"dxBarWindowTileH", "左右に並べて表示(&H)", nullptr, R::Window},
        {"dxBarWindowTileV", "上下に並べて表示(&V)", nullptr, R::Window},
        {"dxBarWindowAllClose", "すべてのウィンドウを閉じる(&A)", nullptr, R::Window},
        {"dxBarListWindows", "ｳﾝﾄﾞｳのﾘｽﾄ", nullptr, R::Always, nullptr, nullptr, false, false, true},
        // Help
        {"dxBarHelpIndex", "目次(C)...", "F1"},
        {"dxBarHelpFind", "キーワード検索(&N)..."},
        {"dxBarHomePage", "ケルドラン組ホームページを見る"},
        {"dxBarHelpAbout", "バージョン情報(A)..."},
        // Calculator
        {"dxBarDentakuClear", "電卓の式のｸﾘｱｰ"},
        {"dxDentakuCombo", "計算式"},
        {"dxDentakuAfterEdit", "計算結果"},
        {"dxBarDentakuPaste", "電卓の計算の貼り付け"},
        {"dxBarDentakuToValue", "電卓に数値を送る(&S)"},
        // Change of a row's kind
        {"dxBarChangeToNode", "単価付き項目行へ属性変更", nullptr, R::ChangeKind},
        {"dxBarChangeToIssiki", "一式項目行へ属性変更", nullptr, R::ChangeKind},
        {"dxBarChangeToSyokei", "小計行へ属性変更", nullptr, R::ChangeKind},
        {"dxBarChangeToRuikei", "累計行へ属性変更", nullptr, R::ChangeKind},
        {"dxBarChangeToTytle", "タイトル行へ属性変更", nullptr, R::ChangeKind},
        {"dxBarChangeToVoid", "空白行へ属性変更", nullptr, R::ChangeKind},
        {"dxBarChangeToKeihi", "経費行へ属性変更", nullptr, R::ChangeKind},
        // Others
        {"dxBarVR", "VR用ﾃﾞｰﾀ抽出(&M)", nullptr, R::BillingWindow},
        {"dxBarExport", "エクスポート(&C)...", nullptr, R::Never, nullptr, nullptr, false, true},
        // Large buttons
        {"dxBarFileOpen2", "開く", nullptr, R::AsTwin, "dxBarFileOpen"},
        {"dxBarFileSave2", "上書保存", nullptr, R::AsTwin, "dxBarFileSave"},
        {"dxBarFilePreview2", "プレビュー", nullptr, R::AsTwin, "dxBarFilePreview"},
        {"dxBarEditCopy2", "コピー", nullptr, R::AsTwin, "dxBarEditCopy"},
        {"dxBarEditPaste2", "貼り付け", nullptr, R::AsTwin, "dxBarEditPaste"},
        {"dxBarEditCut2", "切り取り", nullptr, R::AsTwin, "dxBarEditCut"},
        {"dxBarZoom2", "ズーム", nullptr, R::AsTwin, "dxBarZoomDefault", "dxBarPopupMenuZoom"},
        {"dxBarBigInsert", "行の挿入と削除", nullptr, R::EstimateWindow, nullptr, "dxBarPopupMenuInsertDelete"},
        {"dxBarLargeZoomIn", "拡大", nullptr, R::Always, "dxBarZoomZoomIn"},
        {"dxBarLargeZoomOut", "縮小", nullptr, R::Always, "dxBarZoomout"},
        {"dxBarLargeZoomDefault", "標準", nullptr, R::Always, "dxBarZoomDefault"},
        {"dxBarViewHyoshi2", "表紙", nullptr, R::AsTwin, "dxBarViewHyoshi"},
        {"dxBarlargeTsukibetsu", "月別表", nullptr, R::AsTwin, "dxBarWindowTukibetsuCreate"},
        {"dxBarOptionChangeMode2", "モードの切替", nullptr, R::AsTwin, "dxBarOptionChangeMode"},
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
