// Small file helpers shared by the windows.
#pragma once

#include <QString>

namespace vellora::settings {

// True when a file (not a folder) of that path exists.
bool FileExists(const QString& path);

// Deletes the file; false when that failed (missing, not allowed). Never throws.
bool DeleteFile(const QString& path);

// The open and save dialogs of the dialog service; the chosen path, or empty when cancelled.
// `filter` is "description|pattern" pairs joined by "|". The save dialog asks before
// overwriting.
QString ShowOpenDialog(const QString& title, const QString& filter, const QString& initialFile);
QString ShowSaveDialog(const QString& title, const QString& filter, const QString& initialFile);

} // namespace vellora::settings
