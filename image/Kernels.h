// The pixel kernels of librastrel.so, bound by export name on each one's first call. The
// library is looked for in the program's own folder. When the library or an export is
// missing, one critical message names it and the program ends with status 1: nothing can be
// drawn without the kernels.
#pragma once

#include "kernels/include/rastrel.h"

namespace vellora::image::kernels {

int32_t AdjustRGB(const DibInfo* image, int32_t factor0, int32_t factor1, int32_t factor2);
int32_t AddRGB(const DibInfo* image, int32_t amount0, int32_t amount1, int32_t amount2);
int32_t InvertRGB(const DibInfo* image);
int32_t SetColour(const DibInfo* image, int32_t colour);
int32_t DoUndo();
int32_t PasteAlphaMask(const DibInfo* dest, const DibInfo* mask, int32_t colour);
int32_t OrAlphaMask(const DibInfo* dest, const DibInfo* source);
int32_t PaintRectangle(const DibInfo* image, const DibPoint* corner, const DibPoint* opposite,
                       int32_t colour, int32_t alpha);
int32_t PastePicAlpha(const DibInfo* dest, const DibInfo* source, const DibInfo* mask,
                      const DibPoint* pos);
int32_t PasteBrushAlpha(const DibInfo* dest, int32_t colour, int32_t transparency,
                        const DibInfo* mask, const DibPoint* pos, int32_t saveUndo);
int32_t ReSamplePic(const DibInfo* source, const DibInfo* dest);
int32_t ScalePastePic(const DibInfo* source, const DibPointF* sp, const DibPointF* ss,
                      const DibInfo* dest, const DibPointF* dp, const DibPointF* ds);
int32_t Rotate(const DibInfo* source, const DibInfo* dest, int32_t code);
int32_t CopyArea(const DibInfo* source, const DibInfo* dest, const DibPoint* sp,
                 const DibPoint* size, const DibPoint* dp);
int32_t DrawLine(const DibInfo* image, const DibPoint* start, const DibPoint* end, int32_t colour);
int32_t DrawCircle(const DibInfo* image, const DibPoint* centre, int32_t radius, int32_t colour);
int32_t HighLightEdges(const DibInfo* source, const DibInfo* dest, const DibInfo* brush);

} // namespace vellora::image::kernels
