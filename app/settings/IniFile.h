// The settings file of control states: one "[section][key]=value" line per setting, CR LF line
// ends, no headers. Every read and write opens the file; nothing is cached.
#pragma once

#include <QString>

#include <optional>

namespace vellora::settings {

class IniFile {
public:
    // The settings file "Vellora.ini" and its work file "Temp.ini" in `folder`.
    explicit IniFile(const QString& folder);

    const QString& Path() const { return path_; }
    const QString& WorkPath() const { return workPath_; }

    // Creates an empty settings file when there is none; true when it existed already.
    bool EnsureSettingsFile() const;

    // Replaces every line of the key (or appends one). The new content is written to the work
    // file, flushed, and renamed over the settings file, so the settings file is whole at every
    // moment. False when the settings file cannot be read or the folder cannot be written (the
    // settings file is then unchanged).
    bool WriteSetting(const QString& section, const QString& key, const QString& value) const;

    // The value of the last line of the key; empty when there is none, nothing when the settings
    // file cannot be read.
    std::optional<QString> ReadSetting(const QString& section, const QString& key) const;

private:
    QString path_;
    QString workPath_;
};

// The program's settings file in the data folder.
const IniFile& SettingsFile();

bool WriteSetting(const QString& section, const QString& key, const QString& value);
std::optional<QString> ReadSetting(const QString& section, const QString& key);

} // namespace vellora::settings
