// Creation, copies and freeing of images.
#include "image/cDIBSection.h"

#include "image/Kernels.h"
#include "image/UndoSlot.h"
#include "platform/Picture.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace vellora::image {
namespace {

// Narrows a 64-bit result and throws instead of truncating: a row stride of 150000 bytes times
// 20000 rows is 3000000000, which is above 2147483647, so it throws.
int32_t CheckedInt32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<int32_t>(v);
}

} // namespace

// Freeing goes through ClearUp, so the undo slot lets go of this buffer before it is freed.
cDIBSection::~cDIBSection() {
    ClearUp();
}

void cDIBSection::SetHeader(int32_t width, int32_t height, uint32_t imageSize) {
    header_ = {};
    // 40 is the byte size of the eleven header fields: 4+4+4+2+2+4+4+4+4+4+4.
    header_.biSize = 40;
    header_.biWidth = width;
    header_.biHeight = height;
    header_.biPlanes = 1;
    header_.biBitCount = 24;
    header_.biCompression = 0;
    header_.biSizeImage = imageSize;
}

bool cDIBSection::CreateDIB(int32_t lWidth, int32_t lHeight) {
    return CreateSection(lWidth, lHeight, true);
}

bool cDIBSection::CreateSection(int32_t lWidth, int32_t lHeight, bool zeroed) {
    ReleasePixels();
    SetHeader(lWidth, lHeight, 0);
    // The stride is rows of 3 x Width bytes rounded up to a multiple of 4: a width of 10 gives 32
    // bytes, and a height of 5 gives 160 bytes. An overflow throws before the size check below.
    const int64_t bytes = int64_t{CheckedInt32(platform::DibStride(lWidth))} * lHeight;
    header_.biSizeImage = static_cast<uint32_t>(CheckedInt32(bytes));
    // A negative height would describe rows stored top-down, which no operation expects.
    if (lWidth <= 0 || lHeight <= 0) return false;
    pixels_ = zeroed ? platform::PixelBuffer::Allocate(static_cast<std::size_t>(bytes))
                     : platform::PixelBuffer::AllocateForOverwrite(lWidth, lHeight);
    // This is false when the allocation returned an empty buffer.
    return static_cast<bool>(pixels_);
}

bool cDIBSection::Create(int32_t lWidth, int32_t lHeight) {
    ClearUp();
    return CreateDIB(lWidth, lHeight);
}

bool cDIBSection::CreateForOverwrite(int32_t lWidth, int32_t lHeight) {
    ClearUp();
    return CreateSection(lWidth, lHeight, false);
}

void cDIBSection::ClearUp() {
    ReleasePixels();
}

void cDIBSection::ReleasePixels() {
    // The undo slot is handled first so that DoUndo writes into a buffer that still exists.
    undo::BeforeFree(pixels_.data());
    pixels_.reset();
}

platform::PixelBuffer cDIBSection::ReleaseBuffer() {
    undo::BeforeFree(pixels_.data());
    // The header is cleared, so Width and Height read 0 once the buffer has been given away.
    header_ = {};
    return std::move(pixels_);
}

void cDIBSection::AdoptPixels(int32_t width, int32_t height, platform::PixelBuffer pixels) {
    ClearUp();
    // The image size recorded in the header is the buffer's byte size, not a value computed from
    // the stride, so the caller must pass a buffer that matches width and height.
    SetHeader(width, height, static_cast<uint32_t>(pixels.size()));
    pixels_ = std::move(pixels);
}

void cDIBSection::TakePixelsOf(cDIBSection& other) {
    // The size is read before other's header is cleared below.
    const int32_t w = other.Width();
    const int32_t h = other.Height();
    // The buffer moves without being freed, so an undo record of it stays valid.
    platform::PixelBuffer pixels = std::move(other.pixels_);
    other.header_ = {};
    AdoptPixels(w, h, std::move(pixels));
}

int32_t cDIBSection::BytesPerScanLine() const {
    return CheckedInt32(platform::DibStride(header_.biWidth));
}

int32_t cDIBSection::TwipWidth() const {
    return platform::RoundToInt32(Width() * platform::TwipsPerPixelX());
}

int32_t cDIBSection::TwipHeight() const {
    return platform::RoundToInt32(Height() * platform::TwipsPerPixelY());
}

platform::DeviceContext cDIBSection::hdc() {
    return platform::DeviceContext::Dib(pixels_.data(), Width(), Height());
}

std::uintptr_t cDIBSection::hDib() const {
    return reinterpret_cast<std::uintptr_t>(pixels_.data());
}

DibInfo cDIBSection::GetDibInfo() const {
    // Kernels that only read an image still take a mutable record.
    return DibInfo{const_cast<uint8_t*>(pixels_.data()), Width(), Height()};
}

void cDIBSection::CopyNoData(cDIBSection& Dest) const {
    const int32_t w = Width();
    const int32_t h = Height();
    Dest.Create(w, h);
}

void cDIBSection::Copy(cDIBSection& Dest, double rot) const {
    if (&Dest == this) {
        // Creating Dest would free the pixels being copied: copy from a duplicate instead.
        cDIBSection original;
        Copy(original);
        original.Copy(Dest, rot);
        return;
    }
    // A quarter turn swaps the dimensions, so a 300 x 200 image turned by 1 gives a 200 x 300
    // Dest. Any rot outside 0 to 3 also takes the swapped size with a zero-filled buffer, and the
    // kernel receives rot rounded to an integer.
    const bool upright = rot == 0 || rot == 2;
    // A plain copy and each quarter turn write every pixel of Dest.
    const bool overwritten = !IsEmpty() && (rot == 0 || rot == 1 || rot == 2 || rot == 3);
    const int32_t w = upright ? Width() : Height();
    const int32_t h = upright ? Height() : Width();
    if (overwritten)
        Dest.CreateForOverwrite(w, h);
    else
        Dest.Create(w, h);
    // If Dest could not be created, or this image is empty, nothing is copied, and Dest is left
    // empty or zero-filled.
    if (Dest.IsEmpty() || IsEmpty()) return;
    if (rot == 0) {
        // The two buffers have the same byte size here, because rot 0 keeps the width, the height
        // and therefore the stride.
        std::memcpy(Dest.pixels_.data(), pixels_.data(), pixels_.size());
        return;
    }
    const DibInfo from = GetDibInfo();
    const DibInfo to = Dest.GetDibInfo();
    kernels::Rotate(&from, &to, platform::RoundToInt32(rot));
}

// Sizes are compared in bytes: a 10 x 5 image of 160 bytes needs at least 40 elements.
void cDIBSection::CopyDataFromDib(std::span<int32_t> DataArray) const {
    if (IsEmpty()) return;
    // The array must hold every byte: a shorter one is refused rather than overrun.
    if (DataArray.size_bytes() < pixels_.size()) throw std::out_of_range("Subscript out of range");
    std::memcpy(DataArray.data(), pixels_.data(), pixels_.size());
}

void cDIBSection::CopyDataToDib(std::span<const int32_t> DataArray) {
    if (IsEmpty()) return;
    if (DataArray.size_bytes() < pixels_.size()) throw std::out_of_range("Subscript out of range");
    std::memcpy(pixels_.data(), DataArray.data(), pixels_.size());
}

} // namespace vellora::image
