/*
 * File helpers that treat an empty path as absent, and open and save dialogs routed to
 * platform::ui().
 */
#include "app/settings/FileUtility.h"

#include "platform/Dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace vellora::settings {

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DeleteFile(const QString& path) {
    return !path.isEmpty() && QFile::remove(path);
}

QString ShowOpenDialog(const QString& title, const QString& filter, const QString& initialFile) {
    // value_or turns a cancelled dialog (no value) into an empty string.
    return platform::ui().OpenFile({title, filter, initialFile}).value_or(QString());
}

QString ShowSaveDialog(const QString& title, const QString& filter, const QString& initialFile) {
    return platform::ui().SaveFile({title, filter, initialFile}).value_or(QString());
}

} // namespace vellora::settings
