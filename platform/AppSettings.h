#pragma once
// Where the user's settings live and how typed values are read from them.
// Stored values may have been edited by hand or written by another build,
// so every reader checks the type and tells the caller when it is unusable.

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace jq {

inline constexpr char kSettingsOrganization[] = "KELDORAN.CORP";
inline constexpr char kSettingsApplication[] = "DIdorere vir urivuva 3.0";
// "Software\KELDORAN.CORP\DIdorere vir urivuva 3.0": also the name of the
// private clipboard format.
QString RegistryRoot();

inline constexpr char kEnvGroup[] = "Env";
inline constexpr char kHistoryGroup[] = "History";
inline constexpr char kToolBarGroup[] = "Env/Menu&ToolBar";

// The per-user settings store of the program, without fallbacks to the
// system-wide scope so that only what this user stored is read.
std::unique_ptr<QSettings> OpenAppSettings();

// A whole number stored as an integer or as the text of one.
std::optional<int> ReadInteger(const QSettings& settings, const QString& key);
// A stored text; other types (binary, lists) do not count as text.
std::optional<QString> ReadText(const QSettings& settings, const QString& key);
// An IEEE 754 double stored as exactly 8 little-endian bytes; a value of
// another size or type, or one that is not finite, gives nothing.
std::optional<double> ReadBinaryDouble(const QSettings& settings, const QString& key);
void WriteBinaryDouble(QSettings& settings, const QString& key, double value);

}  // namespace jq
