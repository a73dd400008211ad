#pragma once
// Qt's own texts (message-box buttons, the open and save dialogs, the line
// edits' menus) in Japanese: the program speaks Japanese whatever language
// the desktop is set to.

class QCoreApplication;

namespace jq {

// Loads Qt's Japanese translation (qtbase_ja.qm from Qt's translations
// folder, Debian package qt6-translations-l10n) into the application, then
// ours for the print dialogs' texts Qt's leaves in English. False when Qt's
// is not installed; Qt's texts then stay English.
bool InstallQtTranslations(QCoreApplication& application);

}  // namespace jq
