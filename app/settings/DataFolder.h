// Where the program's own files live. The program reads what it ships from its own folder; the
// files it writes (settings, install data, the art libraries) go to the program folder when
// that can be written (a build tree, a portable copy) and otherwise to the user's data folder.
#pragma once

#include <QString>

namespace vellora::settings {

// The folder of the running program.
QString ProgramFolder();

// True when a file can really be created in the folder (not only by its permission bits).
bool IsWritableFolder(const QString& folder);

// True for a program installed with its shared files under ../share/vellora (and none beside
// it): its folder is the system's, even when the user may write there (root).
bool IsInstalledLayout(const QString& programFolder);

// `userFolder` (created when missing) for an installed program or a folder that cannot be
// written, else `programFolder`.
QString ChooseDataFolder(const QString& programFolder, const QString& userFolder);

// The folder for the files the program writes, chosen on the first call and kept for the run.
const QString& DataFolder();

// "help.html" beside the program, else in the installed share folder; empty when neither has it.
QString FindHelpFile(const QString& programFolder);

} // namespace vellora::settings
