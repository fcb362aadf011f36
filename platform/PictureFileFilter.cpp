/*
 * Builds the "All pictures" open-dialog entry from a fixed table. A type is kept only when Qt's
 * image reader lists its format, except JPEG, which is always kept.
 */
#include "platform/PictureFileFilter.h"

#include <QImageReader>
#include <QStringList>

namespace vellora::platform {

QString AllPicturesFilter() {
    struct Type {
        const char* format; // as QImageReader names it
        const char* name;
        const char* patterns;
    };
    // JPEG is read by our own decoder whatever Qt offers.
    static constexpr Type Types[] = {
        {"jpeg", "JPEG", "*.jpg;*.jpeg;*.jpe;*.jfif"},
        {"png", "PNG", "*.png"},
        {"bmp", "BMP", "*.bmp;*.dib"},
        {"gif", "GIF", "*.gif"},
        {"tiff", "TIFF", "*.tif;*.tiff"},
        {"webp", "WebP", "*.webp"},
    };
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList names, patterns;
    for (const Type& type : Types) {
        if (qstrcmp(type.format, "jpeg") != 0 && !supported.contains(type.format)) continue;
        names << QString::fromLatin1(type.name);
        patterns << QString::fromLatin1(type.patterns);
    }
    // With only JPEG and PNG kept, this gives "All pictures (JPEG,
    // PNG)|*.jpg;*.jpeg;*.jpe;*.jfif;*.png".
    return QStringLiteral("All pictures (%1)|%2").arg(names.join(", "), patterns.join(';'));
}

QString WithAllPicturesFilter(const QString& filter) {
    // An empty filter gets no trailing separator.
    return filter.isEmpty() ? AllPicturesFilter() : AllPicturesFilter() + '|' + filter;
}

} // namespace vellora::platform
