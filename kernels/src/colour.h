// Internal helpers of the colour kernels, shared with the edge kernels. Not exported.
#pragma once

#include "rastrel.h"

#include <cstdint>

namespace rastrel {

// An image of zero or negative width or height: every kernel given one does nothing.
bool IsEmptyImage(const DibInfo& image);

// Every pixel of the image becomes the colour's triple (the body of SetColour); padding kept.
void FillColour(const DibInfo& image, int32_t colour);

} // namespace rastrel
