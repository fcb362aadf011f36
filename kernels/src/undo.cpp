// The undo slot: SaveUndo, RestoreUndo and the export DoUndo.
#include "undo.h"

#include "pixel.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace rastrel {
namespace {

struct UndoSlot {
    uint8_t* bits = nullptr; // Bits of the image the rectangle was taken from
    int32_t width = 0;       // that image's Width (gives its stride)
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t* saved = nullptr; // (x2 - x1) x (y2 - y1) packed pixels, lowest row first; none = empty
};

UndoSlot slot;

// v raised to 0 if negative, then lowered to limit if larger.
int32_t Clamp(int64_t v, int32_t limit) {
    if (v < 0) v = 0;
    if (v > limit) v = limit;
    return static_cast<int32_t>(v);
}

} // namespace

void RestoreUndo() {
    if (slot.saved == nullptr) return;
    if (slot.y1 < slot.y2 && slot.x1 < slot.x2) {
        const std::ptrdiff_t stride = Stride(slot.width);
        const std::size_t rowBytes = static_cast<std::size_t>(slot.x2 - slot.x1) * 3;
        const uint8_t* from = slot.saved;
        for (int32_t y = slot.y1; y < slot.y2; ++y, from += rowBytes)
            std::memcpy(Row(slot.bits, stride, y) + 3 * static_cast<std::ptrdiff_t>(slot.x1), from,
                        rowBytes);
    }
    ::operator delete(slot.saved);
    slot.saved = nullptr;
}

void SaveUndo(const DibInfo& image, const DibInfo& mask, const DibPoint& position) {
    RestoreUndo();
    slot.x1 = Clamp(position.X, image.Width);
    slot.y1 = Clamp(position.Y, image.Height);
    // The far corner is a 32-bit sum, wrapping as the position arithmetic always has.
    slot.x2 = Clamp(Wrap32(static_cast<int64_t>(position.X) + mask.Width), image.Width);
    slot.y2 = Clamp(Wrap32(static_cast<int64_t>(position.Y) + mask.Height), image.Height);
    slot.bits = image.Bits;
    slot.width = image.Width;
    if (slot.x2 <= slot.x1 || slot.y2 <= slot.y1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(slot.x2 - slot.x1) * 3;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(slot.y2 - slot.y1);
    auto* saved = static_cast<uint8_t*>(::operator new(bytes, std::nothrow));
    if (saved == nullptr) return; // allocation failed: the slot stays empty
    const std::ptrdiff_t stride = Stride(image.Width);
    uint8_t* to = saved;
    for (int32_t y = slot.y1; y < slot.y2; ++y, to += rowBytes)
        std::memcpy(to, Row(image.Bits, stride, y) + 3 * static_cast<std::ptrdiff_t>(slot.x1),
                    rowBytes);
    slot.saved = saved;
}

} // namespace rastrel

extern "C" int32_t DoUndo(void) {
    rastrel::RestoreUndo();
    return 999;
}
