/*
 * Stores settings as "[section][key]=value" lines in one text file, reading the whole file on each
 * call and rewriting it whole on each write. WriteSetting reads the lines, swaps in the key's new
 * line, writes everything to the work file, forces it to disk and renames it over the settings
 * file. ReadSetting scans the same lines for the key. Both first create an empty settings file if
 * none exists.
 */
#include "app/settings/IniFile.h"

#include "app/settings/DataFolder.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace vellora::settings {
namespace {

// The closing bracket ends the prefix, so "[Main][Check1]" never matches a line of
// "[Main][Check1(1)]" or "[Main][Check]".
QByteArray Prefix(const QString& section, const QString& key) {
    return (QLatin1Char('[') + section + QStringLiteral("][") + key + QLatin1Char(']'))
        .toLocal8Bit();
}

// The file's lines without their line ends, or nothing when it cannot be read (a write must
// then not replace it). Lines are kept as bytes so that lines of other keys are copied exactly.
std::optional<QByteArrayList> Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    QByteArrayList lines = content.split('\n');
    // Dropping the empty piece after a final newline turns "a\r\nb\r\n" into two lines; a last
    // line without a newline is kept and gains CR LF on the next write.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    return lines;
}

bool WriteWholeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool ok =
        file.write(content) == content.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

} // namespace

IniFile::IniFile(const QString& folder)
    : path_(QDir(folder).filePath(QStringLiteral("Vellora.ini"))),
      workPath_(QDir(folder).filePath(QStringLiteral("Temp.ini"))) {}

bool IniFile::EnsureSettingsFile() const {
    if (QFileInfo::exists(path_)) return true;
    QFile file(path_);
    file.open(QIODevice::WriteOnly);
    return false;
}

bool IniFile::WriteSetting(const QString& section, const QString& key, const QString& value) const {
    const QByteArray prefix = Prefix(section, key);
    const QByteArray newLine = prefix + '=' + value.toLocal8Bit();
    // Creating the file first lets the very first write read it as empty instead of failing.
    EnsureSettingsFile();

    const std::optional<QByteArrayList> lines = Lines(path_);
    if (!lines) return false;
    QByteArray content;
    bool replaced = false;
    for (const QByteArray& line : *lines) {
        const bool ours = line.startsWith(prefix);
        // Every matching line is replaced, not only the first; all other lines are copied byte for
        // byte.
        content += (ours ? newLine : line) + "\r\n";
        replaced = replaced || ours;
    }
    if (!replaced) content += newLine + "\r\n";

    if (!WriteWholeFile(workPath_, content)) {
        QFile::remove(workPath_);
        return false;
    }
    // rename() replaces the old file in one step; there is no moment without a settings file.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(workPath_).toStdString(),
                            QFile::encodeName(path_).toStdString(), error);
    if (error) {
        QFile::remove(workPath_);
        return false;
    }
    return true;
}

std::optional<QString> IniFile::ReadSetting(const QString& section, const QString& key) const {
    const QByteArray prefix = Prefix(section, key);
    EnsureSettingsFile();
    const std::optional<QByteArrayList> lines = Lines(path_);
    if (!lines) return std::nullopt;
    QString result;
    for (const QByteArray& line : *lines) {
        // Later lines overwrite earlier ones, so the last line of a key wins; the +1 skips the '='
        // so a value may hold its own '='.
        if (line.startsWith(prefix)) result = QString::fromLocal8Bit(line.mid(prefix.size() + 1));
    }
    return result;
}

const IniFile& SettingsFile() {
    // Built on the first call from the folder DataFolder gives then; later calls share this one
    // object.
    static const IniFile file(DataFolder());
    return file;
}

bool WriteSetting(const QString& section, const QString& key, const QString& value) {
    return SettingsFile().WriteSetting(section, key, value);
}

std::optional<QString> ReadSetting(const QString& section, const QString& key) {
    return SettingsFile().ReadSetting(section, key);
}

} // namespace vellora::settings
