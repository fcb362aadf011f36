// The install record: the program folder of the last run, so the art libraries can tell that
// the program has moved. File "InstallData.bin": a 16-bit length, then the path's bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vellora::settings {

struct InstallData {
    QString InstallPath; // empty when never recorded
};

// The process-wide install record.
extern InstallData Install;

// "InstallData.bin" in the data folder.
QString InstallDataPath();

// The file's bytes; nothing when the path is longer than the 65535 bytes the format allows.
std::optional<QByteArray> EncodeInstallData(const InstallData& data);
// Nothing when the bytes are not exactly one such record.
std::optional<InstallData> DecodeInstallData(QByteArrayView bytes);

// Writes the record (the new file replaces the old one only once it is complete); false when
// it could not be written.
bool SaveInstallData(const InstallData& data, const QString& file);
// Reads the file into `data` when it exists and is sound; otherwise leaves `data` as it is and
// gives false.
bool LoadInstallData(InstallData& data, const QString& file);

// The same for the process-wide record and its file.
bool SaveInstallData();
bool LoadInstallData();

} // namespace vellora::settings
