// Which image the kernels' undo slot holds pixels of. The slot keeps only a pixel address, so
// an image about to free its buffer first lets the slot put its pixels back and empty itself;
// a later undo then cannot write into freed memory.
#pragma once

#include <cstdint>

namespace vellora::image::undo {

// A brush paste with undo was made on the buffer at bits.
void Saved(const uint8_t* bits);
// The slot was emptied.
void Restored();
// The buffer at bits is about to be freed.
void BeforeFree(const uint8_t* bits);

} // namespace vellora::image::undo
