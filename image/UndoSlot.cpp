#include "image/UndoSlot.h"

#include "image/Kernels.h"

namespace vellora::image::undo {
namespace {

// Mirrors the kernel library's one process-wide undo slot.
const uint8_t*& Holder() {
    static const uint8_t* holder = nullptr;
    return holder;
}

} // namespace

void Saved(const uint8_t* bits) {
    Holder() = bits;
}

void Restored() {
    Holder() = nullptr;
}

void BeforeFree(const uint8_t* bits) {
    if (bits == nullptr || Holder() != bits) return;
    kernels::DoUndo();
    Restored();
}

} // namespace vellora::image::undo
