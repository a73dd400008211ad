/*
 * Resolves the program's folders through Qt and seeds per-user files from the shipped copy. The
 * QCoreApplication object must exist before these calls, since the executable's path comes from
 * it.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace jq {

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString UserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString SeededUserFile(const QString& fileName)
{
    const QString folder = UserDataFolder();
    const QString userFile = QDir(folder).filePath(fileName);
    const QString shipped = QDir(ExecutableFolder()).filePath(fileName);
    // The user folder is created only when there is a shipped file to copy; an existing user file
    // is left alone.
    if (!QFileInfo::exists(userFile) && QFileInfo(shipped).isFile() && QDir().mkpath(folder)) {
        QFile::copy(shipped, userFile);
        // The shipped copy may be read-only; the user's copy is for writing.
        QFile(userFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return userFile;
}

QString ProgramFileName(const QString& ext)
{
    // Only the last extension is cut: "app.v2.exe" with ".INI" gives "app.v2.INI".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ext;
}

}  // namespace jq
