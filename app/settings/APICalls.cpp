/*
 * Thin wrappers over the desktop URL handler, the PATH environment variable and the platform
 * layer's pointer position, which is also converted to twips for callers.
 */
#include "app/settings/APICalls.h"

#include "app/settings/DataFolder.h"
#include "platform/Screen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace vellora::settings {

void OpenDocument(const QString& pathOrAddress) {
    const QUrl url = QFileInfo(pathOrAddress).isAbsolute() ? QUrl::fromLocalFile(pathOrAddress)
                                                           : QUrl::fromUserInput(pathOrAddress);
    QDesktopServices::openUrl(url);
}

void AddFolderToPath(const QString& folder) {
    const QByteArray entry = QFile::encodeName(QDir::toNativeSeparators(folder));
    QByteArray path = qgetenv("PATH");
    // Whole colon-separated entries are compared, so /opt/app does not match /opt/app/bin; an
    // entry already present leaves PATH untouched.
    if (path.split(':').contains(entry)) return;
    if (!path.isEmpty()) path += ':';
    qputenv("PATH", path + entry);
}

void AddProgramFolderToPath() {
    AddFolderToPath(ProgramFolder());
}

void GetCursorPixels(int& x, int& y) {
    const QPoint p = platform::CursorPos();
    x = p.x();
    y = p.y();
}

void GetCursorTwips(int& x, int& y) {
    const QPoint p = platform::CursorPos();
    // If TwipsPerPixelX returned 15, pixel 100 would become 1500 - 60 = 1440.
    x = static_cast<int>(std::lround(p.x() * platform::TwipsPerPixelX())) - 60;
    y = static_cast<int>(std::lround(p.y() * platform::TwipsPerPixelY())) - 345;
}

} // namespace vellora::settings
