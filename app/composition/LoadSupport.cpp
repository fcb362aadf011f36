#include "app/composition/LoadSupport.h"

#include "platform/PictureLoader.h"
#include "platform/PixelBuffer.h"
#include "platform/Rounding.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <sys/stat.h>

namespace vellora::composition::detail {

document::OleDate FileStamp(const QString& path) {
    if (const std::optional<document::OleDate> stamp = document::FileModificationDate(path))
        return *stamp;
    // The system's own words for why (missing, a loop of links, no permission), as the picture
    // loader gives them.
    struct stat info {};
    const int error = ::stat(QFile::encodeName(path).constData(), &info) != 0 ? errno : ENOENT;
    throw platform::PictureError(std::strerror(error));
}

document::OleDate Now() {
    return document::FromDateTime(QDateTime::currentDateTime());
}

void MakePlaceholder(image::cDIBSection& image, int32_t width, int32_t height, int32_t colour) {
    image.Create(width, height);
    image.DIBSetColour(colour);
}

void MakeQuarterCopy(const image::cDIBSection& source, image::cDIBSection& preview) {
    // A picture narrower than two pixels still gets a one-pixel preview.
    const int32_t w = std::max(1, platform::RoundToInt32(source.Width() / 4.0));
    const int32_t h = std::max(1, platform::RoundToInt32(source.Height() / 4.0));
    preview.Create(w, h);
    preview.DIBReSamplePicStretch(source);
}

bool IsLargePicture(const image::cDIBSection& picture) {
    constexpr int64_t Large = int64_t{256} << 20;
    return platform::DibStride(picture.Width()) * picture.Height() > Large;
}

QString DescriptionOf(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        // The page that needed it is then known to be incomplete.
        platform::PixelBuffer::NoteAllocationFailure();
        return QStringLiteral("Out of memory");
    }
    return QString::fromLocal8Bit(error.what());
}

} // namespace vellora::composition::detail
