// The undo slot: the library's only state, one for the whole process. Not exported.
#pragma once

#include "rastrel.h"

namespace rastrel {

// Puts the saved pixels (if any) back into the image they were taken from, then empties the slot.
void RestoreUndo();

// Restores whatever the slot held, then records the image and the rectangle that the mask covers
// at the position (clamped to the image), and saves that rectangle's pixels. An empty rectangle,
// or a failed allocation, leaves the slot empty.
void SaveUndo(const DibInfo& image, const DibInfo& mask, const DibPoint& position);

} // namespace rastrel
