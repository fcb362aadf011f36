// The main window's decisions that need no window: which months changed on disk, the folder
// rewrite of "Set Folder to:", what a dropped file is, the year list's range.
#pragma once

#include "app/document/CalendarRecord.h"

#include <QString>

namespace vellora::mainwindow {

inline constexpr int FirstYear = 2004;
inline constexpr int LastYear = 2037;
// 2005, the year a new document starts with.
inline constexpr int DefaultYearEntry = 1;

// The home-site label's address. The project has no public site yet, so it names the help page
// beside the program; an address with a scheme ("https://...") would be opened as it is.
// "Full size test view" shows the printed page at this many dots per inch.
inline constexpr int FullSizeViewDpi = 300;
inline const QString HomeSiteAddress = QStringLiteral("help.html");

// True when the month's background-art or source picture changed since its page was drawn: the
// file exists with a modification time other than the remembered one, or it is gone while the
// record still names it.
bool MonthFilesChanged(const document::CalendarRecord& calendar, int month);

// The path with its first "Temp" (case as written) replaced by folder; a path without it stays
// as it is.
QString ReplaceFirstTemp(const QString& path, const QString& folder);

enum class DroppedFile { Other, Picture, Project };
// By the name's extension, in any case: ".jpg", ".jpeg" and ".bmp" are pictures, ".vel" a
// project.
DroppedFile KindOfDroppedFile(const QString& path);

} // namespace vellora::mainwindow
