#pragma once
// Where the program's files live: read-only files ship in the executable's
// folder; files the program writes live in the per-user data folder and
// start as a copy of the shipped one.

#include <QString>

namespace jq {

// The folder of the running executable.
QString ExecutableFolder();
// The per-user data folder (QStandardPaths::AppDataLocation).
QString UserDataFolder();
// The per-user file of that name. On first use, when it does not exist yet,
// the executable folder's copy (if any) is copied there, so the shipped
// contents are where the user's edits start; a failed copy leaves the file
// missing, which readers take as empty.
QString SeededUserFile(const QString& fileName);
// The executable's name with the extension replaced by ext (".INI").
QString ProgramFileName(const QString& ext);

}  // namespace jq
