// Calls into the desktop and the process environment.
#pragma once

#include <QString>

namespace vellora::settings {

// Opens a file (absolute path) or an address with the desktop's associated application. The
// result is not reported.
void OpenDocument(const QString& pathOrAddress);

// Appends the folder to the process search path (PATH) unless it is already on it.
void AddFolderToPath(const QString& folder);
// Appends the program's folder.
void AddProgramFolderToPath();

// The pointer's position in screen pixels.
void GetCursorPixels(int& x, int& y);
// The pointer's position in twips, less the fixed offsets 60 (x) and 345 (y) that the callers
// expect.
void GetCursorTwips(int& x, int& y);

} // namespace vellora::settings
