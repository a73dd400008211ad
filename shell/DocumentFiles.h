#pragma once
// Names and kinds of the files the document commands read and write, and
// the backup of the previous version that every save leaves beside a file.

#include <QString>
#include <QStringList>

class QFileDialog;

namespace jq {

// How a chosen file is read, by its extension compared without case.
enum class DocumentFileKind {
    DosEdition,  // ".JQ3", converted into a new document
    Version1,    // ".JQ5", read and converted
    Backup,      // ".jq6_bak", read as a data file, saved under ".jq6"
    Data,        // ".JQ6" and anything else
};

DocumentFileKind FileKindOf(const QString& path);
// The older formats, read into a document under a ".JQ6" name.
inline bool IsConvertedKind(DocumentFileKind kind)
{
    return kind == DocumentFileKind::DosEdition || kind == DocumentFileKind::Version1;
}

// The path with its extension (after the last dot of the file name)
// replaced by ext, or ext appended when the name has none; ext without dot.
QString WithExtension(const QString& path, const QString& ext);

// The names a document carries before it has a file of its own: the
// start-up document's "無題" and the new document's "無題.Jq6".
bool IsUntitled(const QString& path);
inline constexpr char kUntitledName[] = "無題";
inline constexpr char kNewDocumentName[] = "無題.Jq6";

// "name.jq6_bak" beside "name.jq6".
QString BackupNameOf(const QString& path);

// Keeps the file at path as its backup while leaving it in place, so that
// the save which follows replaces it only once the new version is written.
// The earlier backup is replaced only after the new one stands. Nothing to
// do, and true, when no file is at path or the backup already is that file;
// false with the reason otherwise. At most one temporary file per backup
// can be left by a crash, and the next backup removes it.
bool MakeBackup(const QString& path, QString& errorText);

// The message for the user when the file at path would need a backup whose
// name is too long for its folder; empty when the backup can be made.
QString BackupNameRefusal(const QString& path);
inline constexpr char kBackupNameTooLongText[] =
    "ファイル名が長すぎるため、バックアップファイルを作ることができませんでした。\n"
    "名前をつけて保存で、短いファイル名を付けてください。";

// The filters of the open and save dialogs. Linux names are case-sensitive,
// so each kind lists its extension in both cases.
QStringList OpenDialogFilters();
QStringList SaveDialogFilters();
// A save dialog for data files: its filters, and the extension it appends to
// a name typed without one (".jq6", which a "name.jq6" beside it matches).
void SetUpSaveDialog(QFileDialog& dialog);

}  // namespace jq
