/*
 * Works out from a path how a document is read, what its backup is called and whether that backup
 * can be made, and sets up the file dialogs. MakeBackup and BackupNameRefusal both take the name
 * from BackupNameOf, so the length that is checked belongs to the name that is written. Failures
 * come back as text for the caller to show.
 */
#include "DocumentFiles.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <climits>
#include <string>
#include <unistd.h>

#include "FileDialogColumns.h"
#include "FileIO.h"

namespace jq {

namespace {

QString Extension(const QString& path)
{
    // Only the file name is searched, so a dot in a folder such as "v1.2/job" is not taken for an
    // extension. "a.b.JQ6" gives "JQ6", and "job." gives an empty text.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

DocumentFileKind FileKindOf(const QString& path)
{
    const QString ext = Extension(path);
    if (ext.compare(QLatin1String("JQ3"), Qt::CaseInsensitive) == 0)
        return DocumentFileKind::DosEdition;
    if (ext.compare(QLatin1String("JQ5"), Qt::CaseInsensitive) == 0)
        return DocumentFileKind::Version1;
    if (ext.compare(QLatin1String("jq6_bak"), Qt::CaseInsensitive) == 0)
        return DocumentFileKind::Backup;
    return DocumentFileKind::Data;
}

QString WithExtension(const QString& path, const QString& ext)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Cuts the dot and what follows from the end of the whole path, keeping the folder:
    // "/x/job.jq6" has 10 characters and a tail of 7 - 3 = 4, which leaves "/x/job".
    const QString stem = dot < 0 ? path : path.left(path.size() - (name.size() - dot));
    return stem + QLatin1Char('.') + ext;
}

bool IsUntitled(const QString& path)
{
    // The match is exact, case included: a placeholder name with a folder before it counts as a
    // real file.
    return path == QString::fromUtf8(kUntitledName) || path == QString::fromUtf8(kNewDocumentName);
}

QString BackupNameOf(const QString& path)
{
    return WithExtension(path, QStringLiteral("jq6_bak"));
}

bool MakeBackup(const QString& path, QString& errorText)
{
    std::string reason;
    const QString backup = BackupNameOf(path);
    if (KeepBackup(QFile::encodeName(path).toStdString(), QFile::encodeName(backup).toStdString(), reason))
        return true;
    errorText = backup + QStringLiteral(": ") + QString::fromStdString(reason);
    return false;
}

QString BackupNameRefusal(const QString& path)
{
    // With no file at the path there is nothing to back up, so the name's length does not matter.
    if (!QFileInfo::exists(path))
        return {};
    const QFileInfo backup(BackupNameOf(path));
    // The limit belongs to the folder's file system; pathconf gives -1 when it fails or sets no
    // limit, and NAME_MAX then stands in.
    const long limit = ::pathconf(QFile::encodeName(backup.absolutePath()).constData(), _PC_NAME_MAX);
    // Counted in encoded bytes, not characters. In UTF-8, 83 kanji take 249 bytes: with ".jq6"
    // that is 253 and fits a limit of 255, but with ".jq6_bak" it is 257 and is refused.
    const qsizetype bytes = QFile::encodeName(backup.fileName()).size();
    if (bytes <= (limit > 0 ? limit : NAME_MAX))
        return {};
    return QString::fromUtf8(kBackupNameTooLongText);
}

QStringList OpenDialogFilters()
{
    return {
        QStringLiteral("RErazo ver3(*.JQ6) (*.JQ6 *.jq6)"),
        QStringLiteral("JQﾊﾞｯｸｱｯﾌﾟ(*.JQ6_bak) (*.JQ6_bak *.jq6_bak)"),
        QStringLiteral("RErazo ver1(*.JQ5) (*.JQ5 *.jq5)"),
        QStringLiteral("DOS版 JQ (*.JQ3) (*.JQ3 *.jq3)"),
        QStringLiteral("すべてのﾌｧｲﾙ (*.*) (*)"),
    };
}

QStringList SaveDialogFilters()
{
    return {
        QStringLiteral("RUrezeRazivad uza3(*.JQ6) (*.JQ6 *.jq6)"),
        QStringLiteral("すべてのﾌｧｲﾙ (*.*) (*)"),
    };
}

void SetUpSaveDialog(QFileDialog& dialog)
{
    SetFileDialogFilters(dialog, SaveDialogFilters());
    // AnyFile lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Names are case-sensitive here: "JQ6" would make "job1" a second file
    // beside "job1.jq6" instead of asking to overwrite it.
    dialog.setDefaultSuffix(QStringLiteral("jq6"));
}

}  // namespace jq
