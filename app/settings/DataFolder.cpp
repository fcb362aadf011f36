/*
 * Picks where the program writes its files and finds the help page. DataFolder calls
 * ChooseDataFolder once, which keeps the program folder only for a non-installed layout where a
 * probe file can really be created, else creates and uses the user's application data folder;
 * FindHelpFile tries fixed locations in order.
 */
#include "app/settings/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vellora::settings {

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

bool IsWritableFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // Permission bits say nothing for root or read-only mounts: try it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    // The temporary file is removed when probe goes out of scope, so the check leaves nothing
    // behind.
    return probe.open();
}

bool IsInstalledLayout(const QString& programFolder) {
    const QDir folder(programFolder);
    return !QFileInfo(folder.filePath(QStringLiteral("help.html"))).exists() &&
           QFileInfo(folder.filePath(QStringLiteral("../share/vellora/help.html"))).isFile();
}

QString ChooseDataFolder(const QString& programFolder, const QString& userFolder) {
    // The layout check runs first so an installed program run as root still writes to the user
    // folder.
    if (!IsInstalledLayout(programFolder) && IsWritableFolder(programFolder)) return programFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

const QString& DataFolder() {
    // A function-local static is initialized once, so the choice and the mkpath happen only on the
    // first call.
    static const QString folder = ChooseDataFolder(
        ProgramFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return folder;
}

QString FindHelpFile(const QString& programFolder) {
    const QString name = QStringLiteral("help.html");
    const QStringList candidates = {
        QDir(programFolder).filePath(name),
        QDir(programFolder).filePath(QStringLiteral("../share/vellora/") + name),
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("vellora/") + name),
    };
    for (const QString& path : candidates) {
        // locate returns empty when nothing is found, hence the isEmpty test; cleanPath turns
        // bin/../share into share.
        if (!path.isEmpty() && QFileInfo(path).isFile()) return QDir::cleanPath(path);
    }
    return {};
}

} // namespace vellora::settings
