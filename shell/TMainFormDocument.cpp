// The main window's document commands: New, Open in the four formats, Save
// with the backup, Save As, the recent files and the command-line open.

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

#include <exception>

#include "DocumentFiles.h"
#include "FileDialogColumns.h"
#include "RecentFiles.h"
#include "SettingsStore.h"
#include "TFileNewDialog.h"
#include "TMainForm.h"
#include "TWaitCursor.h"

namespace jq {

namespace {

constexpr char kReadErrorCaption[] = "読込エラー";
constexpr char kFileErrorText[] = "ファイルのエラーにより読み込むことができませんでした。";
constexpr char kWriteErrorText[] =
    "書き込むことができませんでした。\nディスクの容量が十分か、\n書込み禁止でないか確認してください";

}  // namespace

bool TMainForm::MayReplaceDocument()
{
    // A value still being typed counts as a change to save.
    CommitPendingEdits();
    if (!IsModified())
        return true;
    switch (AskSave()) {
        case QMessageBox::Yes:
            SaveDocument();
            return false;
        case QMessageBox::No:
            return true;
        default:
            return false;
    }
}

void TMainForm::CloseDocumentWindows()
{
    mdiArea_->closeAllSubWindows();
}

void TMainForm::TakeDocument(std::unique_ptr<JobDocument> document)
{
    // Windows hold pointers into the document: they go first.
    CloseDocumentWindows();
    document_ = std::move(document);
    documentMessages_.Watch(document_ ? document_->Data() : nullptr);
    // Every document follows the undo setting, not only the first one.
    if (document_)
        document_->SetNoUndo(CurrentSettings().noUndo);
    convertedName_ = false;
}

std::unique_ptr<JobDocument> TMainForm::ReadDocumentFile(const QString& path, DocumentFileKind kind,
                                                         const QString& failureText)
{
    if (!services_.createDocument)
        return nullptr;
    std::unique_ptr<JobDocument> opened = services_.createDocument(path);
    bool read = false;
    QString errorText = failureText;
    try {
        TWaitCursor hourglass;
        if (kind == DocumentFileKind::DosEdition)
            read = opened->ImportDos(errorText);
        else
            read = opened->Load();
    } catch (const std::exception&) {
        // Whatever stopped the reading, the file was not read.
        read = false;
    }
    if (!read) {
        // A file that could not be opened, or is no file at all, says why.
        const QString reason = kind == DocumentFileKind::DosEdition ? QString() : opened->FileErrorText();
        if (!reason.isEmpty())
            errorText += QStringLiteral("\n\n") + reason;
        Ask(QMessageBox::Critical, QString::fromUtf8(kReadErrorCaption), errorText, QMessageBox::Ok);
        return nullptr;
    }
    // A converted file is held under the current format's name beside it.
    const QString asCurrent = WithExtension(path, QStringLiteral("JQ6"));
    if (kind == DocumentFileKind::DosEdition) {
        opened->SetFileName(asCurrent);
        Ask(QMessageBox::Information, QStringLiteral("読込結果"),
            QStringLiteral(
                "旧ＪＱデータを読み込みました。\n\r契約額、請求書を確認した上で作業を続けてください。\n\n\n"),
            QMessageBox::Ok);
    } else if (kind == DocumentFileKind::Version1) {
        Ask(QMessageBox::Information, QStringLiteral("JQ2.0"),
            QStringLiteral("ver1.0のデータを2.0へ変更しました。過去の金額と照らし合わせた上で使用してください。\n"
                           "消費税は内訳書から削除されました。"),
            QMessageBox::Ok);
        opened->SetFileName(asCurrent);
        opened->ConvertTaxRow();
    }
    // Whatever wrote the file, the figures shown are worked out here: stored
    // totals may be stale or missing.
    opened->Recompute();
    return opened;
}

void TMainForm::ChangeWithWindowsClosed(const std::function<void()>& change)
{
    CloseDocumentWindows();
    if (change)
        change();
    if (document_)
        document_->SetModified(true);
    UpdateStatusBar();
    OpenDocumentWindow();
}

void TMainForm::OpenDocumentWindow()
{
    if (document_ && services_.createDocumentWindow)
        AddDocumentWindow(services_.createDocumentWindow(document_->Mode()));
}

// After Open and Open Recent: the window of the document's mode (the only
// one, so it fills the area), nothing to save yet.
void TMainForm::ShowOpenedDocument()
{
    OpenDocumentWindow();
    if (document_)
        document_->SetModified(false);
    UpdateStatusBar();
    UpdateCaption();
}

// ---- File New ----

void TMainForm::dxBarFileNewClick()
{
    RunFileNewWizard(false);
}

void TMainForm::dxBarFileNewHenkoClick()
{
    RunFileNewWizard(true);
}

void TMainForm::RunFileNewWizard(bool changeContract)
{
    if (!MayReplaceDocument() || !services_.createDocument)
        return;
    TFileNewDialog wizard(this);
    if (changeContract)
        wizard.PresetChangeContract(document_ ? document_->ChangeNumber() + 1 : 1);
    TFileNewDialog::Hooks hooks;
    hooks.create = services_.createDocument;
    hooks.run = services_.runFileNewWizard;
    hooks.tell = [this](const FileNewNote& note) { Ask(note.icon, note.caption, note.text, QMessageBox::Ok); };
    hooks.take = [this](std::unique_ptr<JobDocument> job) { TakeDocument(std::move(job)); };
    hooks.beforeChange = [this] { CloseDocumentWindows(); };
    // Cancelled, or a template that cannot be read: the open job stays as
    // it was, with its windows and its state.
    const TFileNewDialog::Outcome outcome = wizard.Execute(document_.get(), hooks);
    if (outcome == TFileNewDialog::Outcome::Cancelled) {
        UpdateStatusBar();
        UpdateCaption();
        return;
    }
    // A change contract is a new job under a name no file holds yet:
    // leaving unasked would lose it.
    document_->SetModified(outcome == TFileNewDialog::Outcome::ChangeContract);
    if (document_->Mode() == DocumentMode::Estimate)
        OpenDocumentWindow();
    UpdateStatusBar();
    UpdateCaption();
    UpdateMenuState();
}

// ---- Open ----

void TMainForm::dxBarFileOpenClick()
{
    if (!MayReplaceDocument())
        return;
    const QString proposed = document_ && !IsUntitled(document_->FileName()) ? document_->FileName() : QString();
    QString path;
    if (services_.openFileName) {
        path = services_.openFileName(proposed);
    } else {
        path = MakeFileDialog(this, FileDialogKind::Open, QString(),
                              proposed.isEmpty() ? QString() : QFileInfo(proposed).path(), OpenDialogFilters(),
                              QStringLiteral("JQ6"))
                   ->Choose();
    }
    if (path.isEmpty()) {
        UpdateStatusBar();
        UpdateCaption();
        return;
    }
    std::unique_ptr<JobDocument> opened = ReadDocumentFile(path, FileKindOf(path), QString::fromUtf8(kFileErrorText));
    if (!opened) {
        // The document that was open stays, with its windows and its state.
        UpdateStatusBar();
        UpdateCaption();
        return;
    }
    TakeDocument(std::move(opened));
    convertedName_ = IsConvertedKind(FileKindOf(path));
    ShowOpenedDocument();
}

// ---- recent files ----

bool TMainForm::OpenHistoryFile(int valueName)
{
    if (!MayReplaceDocument())
        return false;
    const QString path = RecentFiles::Value(valueName);
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path)) {
        Ask(QMessageBox::Critical, QString::fromUtf8(kReadErrorCaption),
            path + QStringLiteral("は存在しません。\n\r読み込むことはできませんでした。"), QMessageBox::Ok);
        return false;
    }
    // Only saved files enter the list, so every entry is read as a current
    // data file whatever its extension.
    std::unique_ptr<JobDocument> opened =
        ReadDocumentFile(path, DocumentFileKind::Data, QStringLiteral("読み込むことができませんでした。"));
    if (!opened)
        return false;
    TakeDocument(std::move(opened));
    ShowOpenedDocument();
    return true;
}

void TMainForm::FillHistoryList()
{
    ClearListEntries(CommandId::RecentFileList);
    const QStringList stored = RecentFiles::Stored();
    for (int i = 0; i < stored.size(); ++i) {
        if (stored.at(i).isEmpty())
            continue;
        // Each entry opens the value it shows, whatever gaps lie before it.
        QAction* entry = AddListEntry(CommandId::RecentFileList, RecentFiles::MenuCaption(stored.at(i), fontMetrics()));
        entry->setToolTip(stored.at(i));
        const int valueName = i + 1;
        connect(entry, &QAction::triggered, this, [this, valueName] { OpenHistoryFile(valueName); });
    }
}

// ---- Save and Save As ----

void TMainForm::dxBarFileSaveClick()
{
    SaveDocument();
}

void TMainForm::dxBarFileSaveAsClick()
{
    if (document_)
        SaveDocumentAs(document_->FileName());
}

bool TMainForm::SaveDocument()
{
    if (!document_)
        return false;
    const QString path = document_->FileName();
    if (IsUntitled(path))
        return SaveDocumentAs(path);
    if (FileKindOf(path) == DocumentFileKind::Backup) {
        // A backup is never written over: its version goes under the data
        // file's name, which the user confirms.
        document_->SetFileName(WithExtension(path, QStringLiteral("jq6")));
        return SaveDocumentAs(document_->FileName());
    }
    if (convertedName_ && QFileInfo::exists(path))
        return SaveDocumentAs(path);
    const bool written = WriteDocument();
    UpdateStatusBar();
    UpdateCaption();
    return written;
}

bool TMainForm::SaveDocumentAs(const QString& proposed)
{
    if (!document_)
        return false;
    QString path;
    if (services_.saveFileName) {
        path = services_.saveFileName(proposed);
    } else {
        const auto dialog = MakeFileDialog(this, FileDialogKind::Save, QString(), proposed);
        SetUpSaveDialog(*dialog);
        path = dialog->Choose();
    }
    bool written = false;
    if (!path.isEmpty()) {
        const QString oldPath = document_->FileName();
        document_->SetFileName(path);
        written = WriteDocument();
        if (!written)
            document_->SetFileName(oldPath);
    }
    UpdateStatusBar();
    UpdateCaption();
    return written;
}

bool TMainForm::WriteDocument()
{
    const QString path = document_->FileName();
    bool written = false;
    QString backupRefusal;
    {
        TWaitCursor hourglass;
        // The file stays in place until the new version is complete: the
        // backup is a second name for it, and the write goes through a
        // temporary file renamed over it. Without a backup nothing is written.
        // The document and the file are checked before the backup is made,
        // so a refused save leaves the backup of the save before.
        QString reason;
        written = document_->SaveWith([&] {
            backupRefusal = BackupNameRefusal(path);
            return backupRefusal.isEmpty() && MakeBackup(path, reason);
        });
        if (!written)
            qWarning("%s", qUtf8Printable(reason.isEmpty() ? document_->FileErrorText() : reason));
    }
    if (!written) {
        const QString refusal = backupRefusal.isEmpty() ? document_->SaveRefusalText() : backupRefusal;
        if (refusal.isEmpty())
            ShowWriteFailure();
        else
            Ask(QMessageBox::Critical, QString(), refusal, QMessageBox::Ok);
        return false;
    }
    RecentFiles::Add(path);
    document_->SetModified(false);
    convertedName_ = false;
    return true;
}

void TMainForm::ShowWriteFailure()
{
    Ask(QMessageBox::Critical, QString(), QString::fromUtf8(kWriteErrorText), QMessageBox::Ok);
}

}  // namespace jq
