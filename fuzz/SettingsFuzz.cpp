// The settings file and the install-data file on arbitrary bytes: reading never crashes, a
// setting written replaces the key's lines and reads back, and lines of other keys stay as they
// were; an install record that decodes writes back to bytes that decode to the same record.
#include "app/settings/IniFile.h"
#include "app/settings/InstallData.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace vellora::settings;

namespace {

QByteArrayList LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    QByteArrayList lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

void Settings(const QByteArray& bytes) {
    // In memory-backed storage where there is one: every write syncs.
    static QTemporaryDir folder(QFile::exists("/dev/shm") ? "/dev/shm/vellora-fuzz-XXXXXX"
                                                          : QString());
    const IniFile ini(folder.path());
    QFile file(ini.Path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();

    const QByteArray prefix = "[Main][ComboWhichYear]";
    (void)ini.ReadSetting("Main", "ComboWhichYear");
    (void)ini.ReadSetting("", "");
    QByteArrayList others;
    for (const QByteArray& line : LinesOf(ini.Path()))
        if (!line.startsWith(prefix)) others << line;

    if (!ini.WriteSetting("Main", "ComboWhichYear", "2030")) std::abort();
    if (ini.ReadSetting("Main", "ComboWhichYear") != QStringLiteral("2030")) std::abort();
    QByteArrayList after;
    for (const QByteArray& line : LinesOf(ini.Path()))
        if (!line.startsWith(prefix)) after << line;
    if (after != others) std::abort();
}

void InstallRecord(const QByteArray& bytes) {
    const std::optional<InstallData> record = DecodeInstallData(bytes);
    if (!record) return;
    const std::optional<QByteArray> again = EncodeInstallData(*record);
    if (!again) return; // replacement characters may grow past what the format holds
    const std::optional<InstallData> back = DecodeInstallData(*again);
    if (!back || back->InstallPath != record->InstallPath) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    InstallRecord(bytes);
    Settings(bytes);
    return 0;
}
