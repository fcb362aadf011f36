// Picture bytes (JPEG, BMP or anything else) through our loader into an image: it must never
// crash, read out of bounds or leak, and whatever it accepts must be a picture within the bound
// that an image takes whole.
#include "image/cDIBSection.h"
#include "platform/PictureLoader.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace vellora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::Picture picture = platform::DecodePicture({data, size});
        const int64_t w = picture.Width(), h = picture.Height();
        if (picture.IsEmpty() || w <= 0 || h <= 0 || w * h > platform::MaxPicturePixels)
            std::abort();
        // Every byte must have been written: reading them all lets a memory checker see it.
        unsigned sum = 0;
        for (int64_t i = 0; i < platform::DibStride(w) * h; ++i)
            sum += picture.Bits()[i];
        image::cDIBSection dib;
        dib.CreateFromPicture(std::move(picture));
        if (dib.Width() != w || dib.Height() != h) std::abort();
        return sum == 0xFFFFFFFFu; // keeps the sum from being optimised away
    } catch (const platform::PictureError& e) {
        if (!*e.what()) std::abort(); // every refusal says why
    }
    return 0;
}
