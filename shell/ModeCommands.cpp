/*
 * Runs the commands that depend on the document's mode, each starting from the form's current
 * document and doing nothing without one. The two that change data first commit pending edits,
 * then get the user's consent, then go through the form's ChangeWithWindowsClosed, and refresh the
 * form's displays last. The monthly window changes no data and only needs bill mode.
 */
#include "ModeCommands.h"

#include <QMdiArea>

#include "ChangeOnlyEstimate.h"
#include "DocumentWindow.h"
#include "DocumentWindowFactory.h"
#include "ProgramWindowContext.h"
#include "TJQData.h"
#include "TMainForm.h"
#include "TModeChangeDialog.h"

namespace jq {

namespace {

TJQData* DataOf(TMainForm& form)
{
    JobDocument* document = form.Document();
    return document ? document->Data() : nullptr;
}

constexpr const char* kChangeOnlyQuestion =
    "変更項目のみを抽出（変更のないの行を削除）して、新たに見積書を作成します。\n\r\n\r"
    "これは、見積りを取るための一時的なファイルを作るためです。\n\r\n\r注意）\n\r"
    "①経費行を使っている場合で、現契約と変更契約で経費率が違う場合は計算が合いません。\n\r"
    "　　　　　　　　　操作を行った後で、一式項目に変更して計算をあわせてください。\n\r"
    "②現契約で既に請求がある項目は、変更契約で単価を変更することはできません。\n\r"
    "　　　　　　　　　２行に分けてください。\n\r\n\r"
    "　　上記のエラーがある場合は、規格の列に注意が書かれます。\n\r\n\r\n\r"
    "この操作を行えばデータは元に戻りません\n\r操作を実行しますか？ ";

}  // namespace

void ModeCommands::ChangeMode(TMainForm& form)
{
    TJQData* data = DataOf(form);
    if (!data)
        return;
    // Edits still open in a window must reach the data before the dialog works on it.
    form.CommitPendingEdits();
    bool switched = false;
    {
        // The block destroys the dialog before the windows are closed below.
        TModeChangeDialog dialog(&form);
        switched = dialog.Execute(*data, [&form](QDialog& shown) { return form.RunDialog(shown); });
    }
    if (!switched) {
        form.UpdateStatusBar();
        return;
    }
    // Clears the undo steps only after a confirmed switch; a cancelled dialog returns above and
    // keeps them.
    data->ClearUndo();
    // The mode is stored in the file.
    form.ChangeWithWindowsClosed({});
    // The mode is read again after the switch, so the message names the new one.
    if (data->GetMode() == DocumentMode::Estimate) {
        form.Ask(QMessageBox::Information, QStringLiteral("モード変更"), QStringLiteral("見積りモードへ変更しました"),
                 QMessageBox::Ok);
    } else {
        const TBaseFormInterface* window = form.ActiveDocumentWindow();
        // Month 0 stands in when no document window is active after the change.
        const int month = window ? window->GetMonth() : 0;
        form.Ask(QMessageBox::Information, QStringLiteral("モード変更"),
                 QStringLiteral(
                     "請求書モードへ変更しました。\n\r（繰り越しを忘れずに）毎月の出来高を入力してください。\r\n\r\n") +
                     QString::fromStdString(data->MonthCaption(month)) +
                     QStringLiteral("の請求書が表示されています。\n\n\n\n"),
                 QMessageBox::Ok);
    }
    form.UpdateStatusBar();
    form.UpdateCaption();
    form.UpdateMenuState();
}

void ModeCommands::ChangeOnlyEstimate(TMainForm& form)
{
    TJQData* data = DataOf(form);
    if (!data)
        return;
    form.CommitPendingEdits();
    // With unsaved changes only No goes on to the extraction. Yes saves and ends the command, so
    // it has to be started again, and any other answer ends it with nothing saved.
    if (form.IsModified()) {
        switch (form.AskSave()) {
            case QMessageBox::Yes:
                form.SaveDocument();
                return;
            case QMessageBox::No:
                break;
            default:
                return;
        }
    }
    // The extraction replaces the data in place and cannot be undone, so any answer but Yes leaves
    // here.
    if (form.Ask(QMessageBox::Question, QStringLiteral("行の削除"), QString::fromUtf8(kChangeOnlyQuestion),
                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A new untitled job that no file holds yet: leaving unasked would
    // lose it.
    form.ChangeWithWindowsClosed([data] { MakeChangeOnlyEstimate(*data); });
    form.UpdateStatusBar();
    form.UpdateCaption();
    form.Ask(QMessageBox::Question, QStringLiteral("作成終了"),
             QStringLiteral("変更項目のみの抽出して新しいデータを作成しました。\nなお、経費など正しく抽出できないものが"
                            "ありますので、必ずチェックしてください。"),
             QMessageBox::Ok);
    form.UpdateMenuState();
}

void ModeCommands::NewMonthlyWindow(TMainForm& form)
{
    TJQData* data = DataOf(form);
    // The monthly table belongs to bill mode.
    if (!data || data->GetMode() != DocumentMode::Bill)
        return;
    form.AddDocumentWindow(CreateDocumentWindow(DocumentWindowKind::Monthly, data, ProgramWindowContext()));
}

}  // namespace jq
