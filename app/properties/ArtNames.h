// The names under which library slots are shown.
#pragma once

#include <QString>

namespace vellora::properties {

// What a slot's caption and the verify step show for a file without a usable name.
inline const QString UnSetName = QStringLiteral("UnSet");

// The part of the path after its last separator, "/" or "\" (a library made on another system
// stores "\"); the whole path when it has none.
QString ArtFileNamePart(const QString& path);

// ArtFileNamePart less its last four characters (the dot and a three-letter extension);
// "UnSet" when that part is shorter than four characters.
QString ArtDisplayName(const QString& path);

} // namespace vellora::properties
