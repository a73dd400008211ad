/*
 * Opens the per-user settings store and turns its loosely typed values into checked ones. The
 * readers look at the stored variant's type before converting and give nullopt when it does not
 * fit, so the caller picks the default. Doubles are written and read byte by byte in a fixed
 * order, so the stored form does not depend on the machine's own.
 */
#include "AppSettings.h"

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

#include <bit>
#include <cmath>
#include <cstdint>

namespace jq {

QString RegistryRoot()
{
    return QStringLiteral("Software\\%1\\%2")
        .arg(QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication));
}

std::unique_ptr<QSettings> OpenAppSettings()
{
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kSettingsOrganization),
                                    QLatin1String(kSettingsApplication));
    settings->setFallbacksEnabled(false);
    return settings;
}

std::optional<int> ReadInteger(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    // A missing key arrives as an invalid variant and ends in the default branch, as do doubles
    // and booleans, which would otherwise be converted silently.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::QString: {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (ok)
                return number;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<QString> ReadText(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<double> ReadBinaryDouble(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() != 8)
        return std::nullopt;
    // Byte 7 is the most significant, so it goes in first and is shifted up by the rest: 00 00 00
    // 00 00 00 F0 3F becomes 0x3FF0000000000000, which is 1.0.
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<uint8_t>(bytes[i]);
    const double number = std::bit_cast<double>(bits);
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

void WriteBinaryDouble(QSettings& settings, const QString& key, double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    QByteArray bytes(8, '\0');
    // The lowest byte goes first, the mirror of the loop in ReadBinaryDouble; both must change
    // together.
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    settings.setValue(key, bytes);
}

}  // namespace jq
