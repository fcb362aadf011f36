/* rastrel: the pixel kernels of Vellora.
 *
 * Images are 24-bit, 3 bytes a pixel in the order blue, green, red; a row is 3 x Width bytes
 * rounded up to a multiple of 4; row 0 (the lowest address) is the picture's bottom row.
 * Colours are red + 256 x green + 65536 x blue. Every kernel returns a status that callers may
 * ignore. Kernels trust their arguments: callers keep sizes and positions inside the images
 * except where a kernel says it clips.
 */
#ifndef RASTREL_H
#define RASTREL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(RASTREL_BUILDING)
#define RASTREL_API __attribute__((visibility("default")))
#else
#define RASTREL_API
#endif

typedef struct DibInfo {
    uint8_t* Bits; /* first byte of memory row 0 */
    int32_t Width;
    int32_t Height;
} DibInfo;

typedef struct DibPoint {
    int32_t X, Y;
} DibPoint;

typedef struct DibPointF {
    float X, Y;
} DibPointF;

/* Colour kernels and the undo slot. */
RASTREL_API int32_t AdjustRGB(const DibInfo* image, int32_t factor0, int32_t factor1,
                              int32_t factor2);
RASTREL_API int32_t AddRGB(const DibInfo* image, int32_t amount0, int32_t amount1,
                           int32_t amount2);
RASTREL_API int32_t InvertRGB(const DibInfo* image);
RASTREL_API int32_t SetColour(const DibInfo* image, int32_t colour);
RASTREL_API int32_t DoUndo(void);

/* Alpha and brush kernels. */
RASTREL_API int32_t PasteAlphaMask(const DibInfo* dest, const DibInfo* mask, int32_t colour);
RASTREL_API int32_t OrAlphaMask(const DibInfo* dest, const DibInfo* source);
RASTREL_API int32_t PaintRectangle(const DibInfo* image, const DibPoint* corner,
                                   const DibPoint* opposite, int32_t colour, int32_t alpha);
RASTREL_API int32_t PastePicAlpha(const DibInfo* dest, const DibInfo* source, const DibInfo* mask,
                                  const DibPoint* pos);
RASTREL_API int32_t PasteBrushAlpha(const DibInfo* dest, int32_t colour, int32_t transparency,
                                    const DibInfo* mask, const DibPoint* pos, int32_t saveUndo);

/* Resampling and geometry kernels. */
RASTREL_API int32_t ReSamplePic(const DibInfo* source, const DibInfo* dest);
RASTREL_API int32_t ScalePastePic(const DibInfo* source, const DibPointF* sp, const DibPointF* ss,
                                  const DibInfo* dest, const DibPointF* dp, const DibPointF* ds);
RASTREL_API int32_t Rotate(const DibInfo* source, const DibInfo* dest, int32_t code);
RASTREL_API int32_t CopyArea(const DibInfo* source, const DibInfo* dest, const DibPoint* sp,
                             const DibPoint* size, const DibPoint* dp);

/* Drawing and edge kernels. */
RASTREL_API int32_t DrawLine(const DibInfo* image, const DibPoint* start, const DibPoint* end,
                             int32_t colour);
RASTREL_API int32_t DrawCircle(const DibInfo* image, const DibPoint* centre, int32_t radius,
                               int32_t colour);
RASTREL_API int32_t HighLightEdges(const DibInfo* source, const DibInfo* dest,
                                   const DibInfo* brush);

#ifdef __cplusplus
}
#endif

#endif /* RASTREL_H */
