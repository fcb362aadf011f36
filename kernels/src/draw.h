// SetPixel, shared by DrawLine and DrawCircle. Not exported.
#pragma once

#include "rastrel.h"

#include <cstdint>

namespace rastrel {

// If 0 <= x < Width and 0 <= y < Height (memory row), writes the colour's triple into pixel (x, y)
// and reports 999; otherwise writes nothing and reports -1.
int32_t SetPixel(const DibInfo& image, int32_t x, int32_t y, int32_t colour);

} // namespace rastrel

namespace rastrel {

// StampBrushMax (in edges.cpp): stamps the brush into the image at the position with
// the clipping of PastePicAlpha, keeping per pixel the lighter grey (for a white colour), after a
// SaveUndo when saveUndo is non-zero. Reports 999.
int32_t StampBrushMax(const DibInfo& image, int32_t colour, const DibInfo& brush,
                      const DibPoint& position, int32_t saveUndo);

} // namespace rastrel
