/*
 * Holds checks the main window relies on that need no widget. They compare a month's two files
 * against their remembered modification dates, rewrite a path's first "Temp", and sort a dropped
 * file by its extension; the tests call them directly.
 */
#include "app/main/MainLogic.h"

#include <QFileInfo>

namespace vellora::mainwindow {
namespace {

bool FileChanged(const QString& name, document::OleDate remembered) {
    const std::optional<document::OleDate> stamp = document::FileModificationDate(name);
    if (stamp) return *stamp != remembered;
    // When no date can be read, an empty name counts as unchanged and any other name counts as
    // changed.
    return !name.isEmpty();
}

} // namespace

bool MonthFilesChanged(const document::CalendarRecord& calendar, int month) {
    return FileChanged(calendar.BackArtFile[month], calendar.BackArtFileDate[month]) ||
           FileChanged(calendar.SourceFile[month], calendar.SourceFileDate[month]);
}

QString ReplaceFirstTemp(const QString& path, const QString& folder) {
    static const QString temp = QStringLiteral("Temp");
    const qsizetype at = path.indexOf(temp);
    if (at < 0) return path;
    // For example, "C:/Temp/a.jpg" with "D:/Pics" becomes "C:/" + "D:/Pics" + "/a.jpg".
    return path.left(at) + folder + path.mid(at + temp.size());
}

DroppedFile KindOfDroppedFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
        suffix == QLatin1String("bmp"))
        return DroppedFile::Picture;
    if (suffix == QLatin1String("vel")) return DroppedFile::Project;
    return DroppedFile::Other;
}

} // namespace vellora::mainwindow
