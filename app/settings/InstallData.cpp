/*
 * Turns the install record into a length-prefixed byte file and back, and saves or loads either a
 * given record or the process-wide one in the data folder.
 */
#include "app/settings/InstallData.h"

#include "app/settings/DataFolder.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstring>

namespace vellora::settings {

InstallData Install;

QString InstallDataPath() {
    return QDir(DataFolder()).filePath(QStringLiteral("InstallData.bin"));
}

std::optional<QByteArray> EncodeInstallData(const InstallData& data) {
    const QByteArray path = data.InstallPath.toLocal8Bit();
    if (path.size() > 0xFFFF) return std::nullopt;
    const auto length = static_cast<std::uint16_t>(path.size());
    QByteArray bytes;
    // The length goes low byte first: a 300-byte path gives 0x2C, then 0x01.
    bytes.append(static_cast<char>(length & 0xFF));
    bytes.append(static_cast<char>(length >> 8));
    bytes.append(path);
    return bytes;
}

std::optional<InstallData> DecodeInstallData(QByteArrayView bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const auto length = static_cast<qsizetype>(static_cast<std::uint8_t>(bytes[0]) |
                                               static_cast<std::uint8_t>(bytes[1]) << 8);
    // Both missing and trailing bytes reject the record: a 3-byte path needs exactly 5 bytes.
    if (bytes.size() != 2 + length) return std::nullopt;
    return InstallData{QString::fromLocal8Bit(bytes.sliced(2))};
}

bool SaveInstallData(const InstallData& data, const QString& file) {
    const std::optional<QByteArray> bytes = EncodeInstallData(data);
    if (!bytes) return false;
    // The error text from SaveWholeFile is not passed on; callers only see false.
    QString error;
    return platform::SaveWholeFile(file, *bytes, error);
}

bool LoadInstallData(InstallData& data, const QString& file) {
    QFile in(file);
    // A sound record is at most 65537 bytes; anything larger is not one.
    if (!in.open(QIODevice::ReadOnly) || in.size() > 2 + 0xFFFF) return false;
    const std::optional<InstallData> read = DecodeInstallData(in.readAll());
    if (!read) return false;
    data = *read;
    return true;
}

bool SaveInstallData() {
    // The path comes from DataFolder at the time of each call.
    return SaveInstallData(Install, InstallDataPath());
}

bool LoadInstallData() {
    return LoadInstallData(Install, InstallDataPath());
}

} // namespace vellora::settings
