/*
 * Derives a slot's shown names from its stored path.
 */
#include "app/properties/ArtNames.h"

#include <algorithm>

namespace vellora::properties {

QString ArtFileNamePart(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString ArtDisplayName(const QString& path) {
    const QString part = ArtFileNamePart(path);
    if (part.size() < 4) return UnSetName;
    return part.first(part.size() - 4);
}

} // namespace vellora::properties
