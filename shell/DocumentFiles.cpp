#include "DocumentFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace jq {

namespace {

QString Extension(const QString& path)
{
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
    const QString stem = dot < 0 ? path : path.left(path.size() - (name.size() - dot));
    return stem + QLatin1Char('.') + ext;
}

bool IsUntitled(const QString& path)
{
    return path == QString::fromUtf8(kUntitledName) || path == QString::fromUtf8(kNewDocumentName);
}

QString BackupNameOf(const QString& path)
{
    return WithExtension(path, QStringLiteral("jq6_bak"));
}

bool MakeBackup(const QString& path, QString& errorText)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // The file a symbolic link names is the one the save replaces.
    const QString source = info.canonicalFilePath();
    const QString backup = BackupNameOf(path);
    const QString temp = backup + QStringLiteral(".~") + QString::number(::getpid());
    QFile::remove(temp);
    const QByteArray sourceName = QFile::encodeName(source);
    const QByteArray tempName = QFile::encodeName(temp);
    // A second name for the same file costs nothing; where the file system
    // has no hard links, a copy does the same.
    if (::link(sourceName.constData(), tempName.constData()) != 0) {
        QFile original(source);
        if (!original.copy(temp)) {
            errorText = backup + QStringLiteral(": ") + original.errorString();
            QFile::remove(temp);
            return false;
        }
    }
    if (::rename(tempName.constData(), QFile::encodeName(backup).constData()) != 0) {
        errorText = backup + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        return false;
    }
    return true;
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

}  // namespace jq
