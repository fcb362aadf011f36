// The vector forms of the kernels against plain per-pixel models, over row widths round the
// vector group sizes (16 and 32 pixels), clipped positions, buffers that share bytes and every
// weight extreme. CTest runs this file twice: with the AVX2 forms where the processor has them
// and with RASTREL_ISA=baseline (the SSE2 and scalar forms).
#include "rastrel.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using rastrel_test::StrideOf;

// Widths on each side of 16, 32, 48, 64 and 96, so a row is a whole number of vector groups, one
// pixel short of one, or one over. 1000 and 1031 leave 8 and 7 pixels past the last group of 32.
const int kWidths[] = {1,  2,  3,  15, 16, 17, 31, 32, 33,   47,
                       48, 49, 63, 64, 65, 95, 96, 97, 1000, 1031};

// Bytes that hit the branches: 0 and 255 often, their neighbours and the middle sometimes.
uint8_t ExtremeByte(std::mt19937& rng) {
    // The edge values, one of which case 4 picks with equal chance.
    static const uint8_t kEdges[] = {0, 1, 127, 128, 254, 255};
    // Of eight equal outcomes, two give 0, two give 255, one gives an edge value and three give
    // any byte, so 0 and 255 each come up a quarter of the time.
    switch (rng() % 8) {
    case 0:
    case 1:
        return 0;
    case 2:
    case 3:
        return 255;
    case 4:
        return kEdges[rng() % 6];
    default:
        return static_cast<uint8_t>(rng());
    }
}

// Several images in one buffer, so that they can share bytes. Every byte random, padding and
// gaps included.
struct Arena {
    std::vector<uint8_t> bytes;
    // Filling the whole buffer means a write past an image's last pixel, into padding or into a
    // gap, changes bytes that the model leaves alone and makes the comparison fail.
    explicit Arena(size_t size, std::mt19937& rng) : bytes(size) {
        for (auto& b : bytes)
            b = ExtremeByte(rng);
    }
    // A width and height of 0 are passed where the model takes the sizes from the other image of
    // the call.
    DibInfo at(size_t offset, int w, int h) { return DibInfo{bytes.data() + offset, w, h}; }
};

// Computed in size_t, so the product of stride and rows for the widest images cannot overflow an
// int.
size_t ImageSize(int w, int h) {
    return static_cast<size_t>(StrideOf(w)) * static_cast<size_t>(h);
}

// Row 0 starts at the image's first byte and each pixel takes 3 bytes; the row offset is formed in
// ptrdiff_t before it is added to the pointer.
uint8_t* Px(const DibInfo& image, int stride, int x, int y) {
    return image.Bits + static_cast<std::ptrdiff_t>(y) * stride + 3 * x;
}

// Channel 0 takes bits 16 to 23, channel 1 bits 8 to 15 and channel 2 bits 0 to 7. For 0x123456
// the bytes are 0x12, 0x34 and 0x56, and the top byte is never used.
uint8_t ColourByte(int32_t colour, int c) {
    return static_cast<uint8_t>(static_cast<uint32_t>(colour) >> (8 * (2 - c)));
}

// Keeps the low 32 bits, so the models work in 64 bits, with no signed overflow of their own, and
// still end with the value that 32-bit wrapping arithmetic gives.
int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Half plain black or 0xFFFFFF, half any 32-bit value, top byte included.
int32_t RandomColour(std::mt19937& rng) {
    switch (rng() % 4) {
    case 0:
        return 0;
    case 1:
        return 0xFFFFFF;
    default:
        return static_cast<int32_t>(rng());
    }
}

// The same image in a copy of the arena.
DibInfo Moved(const DibInfo& image, Arena& from, Arena& to) {
    // The image at the same offset in another arena, so the model's copy has the same overlaps as
    // the kernel's.
    return DibInfo{to.bytes.data() + (image.Bits - from.bytes.data()), image.Width, image.Height};
}

// ---- models: the rules pixel by pixel, in memory order, reading each byte when its turn comes
// ----

void ModelPasteAlphaMask(const DibInfo& d, const DibInfo& m, int32_t colour) {
    // Both images are addressed with the mask's stride and sizes; the destination's own width and
    // height are never read. Each term is truncated on its own: destination 200, weight 128,
    // colour byte 100 gives 200*128/256 = 100 plus 100*127/256 = 49, so 149.
    const int stride = StrideOf(m.Width);
    for (int y = 0; y < m.Height; ++y)
        for (int x = 0; x < m.Width; ++x) {
            // The weight is read before any channel of this pixel is written, which matters when
            // the mask is the destination.
            const int w = Px(m, stride, x, y)[0];
            uint8_t* p = Px(d, stride, x, y);
            for (int c = 0; c < 3; ++c)
                p[c] =
                    static_cast<uint8_t>(p[c] * w / 256 + ColourByte(colour, c) * (255 - w) / 256);
        }
}

void ModelOrAlphaMask(const DibInfo& d, const DibInfo& s) {
    const int stride = StrideOf(s.Width);
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            uint8_t* p = Px(d, stride, x, y);
            const uint8_t* q = Px(s, stride, x, y);
            // The strict comparison leaves a pixel alone on a tie. When the images overlap, a
            // later pixel may read bytes that an earlier one has just written.
            if (p[0] < q[0]) {
                p[0] = q[0];
                p[1] = q[1];
                p[2] = q[2];
            }
        }
}

// The rectangle is half-open, so p1 equal to p2 on either axis paints nothing. An alpha out of
// range still follows the formula: 300 with colour byte 255 over 0 gives 76500 / 255 = 300, which
// the cast to a byte turns into 44.
void ModelPaintRectangle(const DibInfo& image, DibPoint p1, DibPoint p2, int32_t colour,
                         int32_t alpha) {
    const int stride = StrideOf(image.Width);
    for (int y = p1.Y; y < p2.Y; ++y)
        for (int x = p1.X; x < p2.X; ++x)
            for (int c = 0; c < 3; ++c) {
                uint8_t* p = Px(image, stride, x, y) + c;
                const int64_t sum =
                    int64_t{ColourByte(colour, c)} * alpha + int64_t{*p} * (255 - int64_t{alpha});
                *p = static_cast<uint8_t>(Wrap32(sum) / 255);
            }
}

// Places the mask's top-left at pos. Rows above the destination are skipped and the first row at
// or below its bottom ends the walk. In a row, columns left of it are skipped and the first one
// past its right edge ends the row. For pos.X = -2, mask width 5 and destination width 2, mask
// columns 2 and 3 land on x = 0 and 1 and column 4 stops the row.
template <class PixelFn>
void ModelClipped(const DibInfo& dest, const DibInfo& mask, DibPoint pos, PixelFn pixel) {
    const int destStride = StrideOf(dest.Width);
    for (int i = 0; i < mask.Height; ++i) {
        // Formed in 64 bits, so a position near either int32 limit plus a mask index cannot
        // overflow.
        const int64_t y = int64_t{pos.Y} + i;
        if (y < 0) continue;
        if (y >= dest.Height) return;
        for (int j = 0; j < mask.Width; ++j) {
            const int64_t x = int64_t{pos.X} + j;
            if (x < 0) continue;
            if (x >= dest.Width) break;
            pixel(Px(dest, destStride, static_cast<int>(x), static_cast<int>(y)), j, i);
        }
    }
}

void ModelPastePicAlpha(const DibInfo& d, const DibInfo& s, const DibInfo& m, DibPoint pos) {
    // The source is read with the mask's stride and at the mask's coordinates, not at the
    // destination's.
    const int stride = StrideOf(m.Width);
    ModelClipped(d, m, pos, [&](uint8_t* p, int j, int i) {
        const int a = Px(m, stride, j, i)[0];
        const uint8_t* q = Px(s, stride, j, i);
        // Weight 255 copies the source and 0 leaves the destination. Between them, weight 128 with
        // source 255 over 0 gives 32640 / 255 = 128.
        if (a == 255) {
            for (int c = 0; c < 3; ++c)
                p[c] = q[c];
        } else if (a != 0) {
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>((q[c] * a + p[c] * (255 - a)) / 255);
        }
    });
}

void ModelPasteBrushAlpha(const DibInfo& d, int32_t colour, int32_t t, const DibInfo& m,
                          DibPoint pos) {
    const int stride = StrideOf(m.Width);
    ModelClipped(d, m, pos, [&](uint8_t* p, int j, int i) {
        // The transparency scales the mask byte. With a t out of range the product can pass 32
        // bits: INT32_MIN makes 255 - t equal to 2^31 + 255, and that is wrapped before the tests
        // below.
        const int32_t w = Wrap32(int64_t{Px(m, stride, j, i)[0]} * (255 - int64_t{t}));
        // 65025 is 255 times 255: a full mask byte with t 0 paints the plain colour.
        if (w == 65025) {
            for (int c = 0; c < 3; ++c)
                p[c] = ColourByte(colour, c);
        } else if (w != 0) {
            // The weight is truncated to 0 to 255 before the blend: mask 200 with t 55 gives 40000
            // / 255 = 156.
            const int32_t a = w / 255;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(Wrap32(int64_t{p[c]} * (255 - int64_t{a}) +
                                                   int64_t{ColourByte(colour, c)} * a) /
                                            255);
        }
    });
}

// ---- the alpha kernels ----

TEST(PasteAlphaMask, WidthsAndWeightsAgainstModel) {
    std::mt19937 rng(101);
    for (const int w : kWidths)
        for (int round = 0; round < 12; ++round) {
            const int h = 1 + static_cast<int>(rng() % 3);
            const size_t size = ImageSize(w, h);
            // 0: apart; 1: the mask is the destination; 2: the mask a few bytes further on.
            const int sharing = round % 3;
            // Apart puts the mask just past the destination's bytes. The shifted case starts 3 to
            // 42 bytes in, often not on a pixel boundary, so mask bytes fall inside destination
            // pixels.
            const size_t maskAt = sharing == 0 ? size : sharing == 1 ? 0 : 3 + rng() % 40;
            // Room for the mask at its furthest offset, 42 + size, with spare bytes after it.
            Arena arena(2 * size + 64, rng);
            // Both runs start from these bytes, and the comparison covers the whole arena.
            const Arena before = arena;
            const DibInfo d = arena.at(0, 0, 0), m = arena.at(maskAt, w, h);
            const int32_t colour = RandomColour(rng);
            PasteAlphaMask(&d, &m, colour);
            Arena want = before;
            ModelPasteAlphaMask(Moved(d, arena, want), Moved(m, arena, want), colour);
            ASSERT_EQ(arena.bytes, want.bytes) << "width " << w << " round " << round;
        }
}

TEST(OrAlphaMask, WidthsAndSharedBuffersAgainstModel) {
    std::mt19937 rng(102);
    for (const int w : kWidths)
        for (int round = 0; round < 15; ++round) {
            const int h = 1 + static_cast<int>(rng() % 3);
            const size_t size = ImageSize(w, h);
            // 0, 1: apart; 2: the same image; 3: source before the destination; 4: after.
            const int sharing = round % 5;
            // A shift of 1 to 50 bytes, which from position 64 keeps a source placed before the
            // destination inside the buffer.
            const size_t shift = 1 + rng() % 50;
            // Apart, the source starts 16 bytes after the destination's last byte.
            size_t destAt = 64, sourceAt = 64 + size + 16;
            if (sharing == 2) sourceAt = destAt;
            if (sharing == 3) sourceAt = destAt - shift;
            if (sharing == 4) sourceAt = destAt + shift;
            Arena arena(2 * size + 160, rng);
            // Copies byte 0 from source to destination at about a third of the steps of 3 bytes,
            // so the ties that leave a pixel alone come up often.
            if (round % 2 == 0) // byte 0 of the two often equal
                for (size_t i = 0; i < size; i += 3)
                    if (rng() % 3 == 0) arena.bytes[destAt + i] = arena.bytes[sourceAt + i];
            const Arena before = arena;
            const DibInfo d = arena.at(destAt, 0, 0), s = arena.at(sourceAt, w, h);
            OrAlphaMask(&d, &s);
            Arena want = before;
            ModelOrAlphaMask(Moved(d, arena, want), Moved(s, arena, want));
            ASSERT_EQ(arena.bytes, want.bytes) << "width " << w << " sharing " << sharing;
        }
}

TEST(PaintRectangle, WidthsAndAlphasAgainstModel) {
    std::mt19937 rng(103);
    // In range and, since the code defines them, out of it.
    const int32_t alphas[] = {0, 1, 127, 128, 254, 255, -1, 256, 300, 1000, -70000, INT32_MIN};
    for (const int w : kWidths)
        for (const int32_t alpha : alphas) {
            const int h = 1 + static_cast<int>(rng() % 3);
            Arena arena(ImageSize(w, h), rng);
            const Arena before = arena;
            const DibInfo image = arena.at(0, w, h);
            // Half the time a random rectangle. Its far corner runs from p1 up to the image's size
            // inclusive, so empty and edge-touching rectangles both occur: for w = 16 and p1.X =
            // 10, p2.X is 10 to 16.
            DibPoint p1{0, 0}, p2{w, h};
            if (rng() % 2) {
                p1 = {static_cast<int32_t>(rng() % w), static_cast<int32_t>(rng() % h)};
                p2 = {p1.X + static_cast<int32_t>(rng() % (w - p1.X + 1)),
                      p1.Y + static_cast<int32_t>(rng() % (h - p1.Y + 1))};
            }
            const int32_t colour = RandomColour(rng);
            PaintRectangle(&image, &p1, &p2, colour, alpha);
            Arena want = before;
            ModelPaintRectangle(want.at(0, w, h), p1, p2, colour, alpha);
            ASSERT_EQ(arena.bytes, want.bytes) << "width " << w << " alpha " << alpha;
        }
}

// Positions inside, clipped on each side, and wholly outside.
DibPoint ClippedPosition(std::mt19937& rng, int destW, int destH, int maskW, int maskH) {
    // One coordinate in five ways: at 0; shifted back by 0 to mask pixels; from dest - mask up to
    // dest; anywhere from -mask - 1 to dest; or one step inside an int32 limit. The shifted cases
    // reach just fully outside, with the mask's last pixel at -1 or its first at dest.
    auto along = [&](int dest, int mask) {
        switch (rng() % 5) {
        case 0:
            return 0;
        case 1:
            return -static_cast<int32_t>(rng() % (mask + 1));
        case 2:
            return dest - static_cast<int32_t>(rng() % (mask + 1));
        case 3:
            return static_cast<int32_t>(rng() % (dest + mask + 2)) - mask - 1;
        default:
            return rng() % 2 ? INT32_MIN + 1 : INT32_MAX - 1;
        }
    };
    return {along(destW, maskW), along(destH, maskH)};
}

TEST(PastePicAlpha, WidthsAndPositionsAgainstModel) {
    std::mt19937 rng(104);
    for (const int w : kWidths)
        for (int round = 0; round < 16; ++round) {
            const int h = 1 + static_cast<int>(rng() % 3);
            // The destination is within 3 pixels of the mask's width and at least 1, so the mask
            // often just fits or overhangs by a pixel or two.
            const int dw = std::max(1, w + static_cast<int>(rng() % 7) - 3),
                      dh = 1 + static_cast<int>(rng() % 4);
            const size_t destSize = ImageSize(dw, dh), maskSize = ImageSize(w, h);
            // Every eighth round the source is the destination's own buffer.
            const bool shared = round % 8 == 7;
            // The destination at 0, the source 16 bytes after it and the mask 16 bytes after the
            // source, with 32 spare bytes at the end.
            Arena arena(destSize + 2 * maskSize + 64, rng);
            const Arena before = arena;
            const DibInfo d = arena.at(0, dw, dh);
            const DibInfo s = shared ? arena.at(0, w, h) : arena.at(destSize + 16, w, h);
            const DibInfo m = arena.at(destSize + maskSize + 32, w, h);
            // The first two rounds in eight are unclipped.
            const DibPoint pos =
                round % 8 < 2 ? DibPoint{0, 0} : ClippedPosition(rng, dw, dh, w, h);
            PastePicAlpha(&d, &s, &m, &pos);
            Arena want = before;
            ModelPastePicAlpha(Moved(d, arena, want), Moved(s, arena, want), Moved(m, arena, want),
                               pos);
            ASSERT_EQ(arena.bytes, want.bytes) << "width " << w << " round " << round;
        }
}

TEST(PasteBrushAlpha, WidthsTransparenciesAndPositionsAgainstModel) {
    std::mt19937 rng(105);
    // In range and, since the code defines them, out of it.
    const int32_t transparencies[] = {0, 1, 127, 254, 255, -1, 256, 510, INT32_MIN};
    for (const int w : kWidths)
        for (const int32_t t : transparencies)
            for (int round = 0; round < 3; ++round) {
                const int h = 1 + static_cast<int>(rng() % 3);
                const int dw = std::max(1, w + static_cast<int>(rng() % 7) - 3);
                const int dh = 1 + static_cast<int>(rng() % 4);
                const size_t destSize = ImageSize(dw, dh), maskSize = ImageSize(w, h);
                // Round 2: the mask is the destination's own buffer.
                const bool shared = round == 2;
                // The destination, a 16-byte gap, the mask, then 16 spare bytes.
                Arena arena(destSize + maskSize + 32, rng);
                const Arena before = arena;
                const DibInfo d = arena.at(0, dw, dh);
                const DibInfo m = shared ? arena.at(0, w, h) : arena.at(destSize + 16, w, h);
                const DibPoint pos =
                    round == 0 ? DibPoint{0, 0} : ClippedPosition(rng, dw, dh, w, h);
                const int32_t colour = RandomColour(rng);
                PasteBrushAlpha(&d, colour, t, &m, &pos, 0);
                Arena want = before;
                ModelPasteBrushAlpha(Moved(d, arena, want), colour, t, Moved(m, arena, want), pos);
                ASSERT_EQ(arena.bytes, want.bytes)
                    << "width " << w << " t " << t << " round " << round;
            }
}

// ---- ScalePastePic ----

int32_t Trunc(float v) {
    // Values at or past 2^31 in size, and NaN, which fails both comparisons, all give INT32_MIN.
    // Otherwise it truncates toward zero: 3.9 gives 3 and -0.5 gives 0.
    if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<int32_t>(v);
    return INT32_MIN;
}

// Every sample by the checked rule: inside the source it is copied, outside it is black.
void ModelScalePastePic(const DibInfo& s, DibPointF sp, DibPointF ss, const DibInfo& d,
                        DibPointF dp, DibPointF ds) {
    // n output columns from column c0, and rows from r0 up to but not including r1. The end row is
    // truncated from the float sum, not from r0 plus a truncated height.
    const int32_t n = Trunc(ds.X), r0 = Trunc(dp.Y), r1 = Trunc(dp.Y + ds.Y), c0 = Trunc(dp.X);
    // Steps in 16.16 fixed point: 5 source rows over 8 destination rows gives 40960, 0.625 of a
    // row each.
    const int32_t ystep = Trunc(ss.Y * 65536.0f / ds.Y);
    // The column step is cut down to a multiple of 3. 80 source columns over 33 gives 158875, and
    // that becomes 158874.
    const int32_t xstep = Trunc(ss.X * 65536.0f / ds.X) / 3 * 3;
    const int32_t x0 = Trunc(sp.X * 65536.0f), y0 = Trunc(sp.Y * 65536.0f);
    const int inStride = StrideOf(s.Width), outStride = StrideOf(d.Width);
    // A position is inside only when it is not negative and its integer part is below the size, so
    // a start before the edge or a step that wraps negative samples black.
    auto inside = [](int32_t pos, int32_t size) { return pos >= 0 && (pos >> 16) < size; };
    int32_t y = y0;
    // The row position wraps as 32-bit arithmetic would, and the test compares against that
    // wrapped value.
    for (int32_t r = r0; r < r1; ++r, y = Wrap32(int64_t{y} + ystep)) {
        int32_t x = x0;
        for (int32_t k = 0; k < n; ++k, x = Wrap32(int64_t{x} + xstep)) {
            uint8_t* out = Px(d, outStride, c0 + k, r);
            if (inside(x, s.Width) && inside(y, s.Height)) {
                const uint8_t* in = Px(s, inStride, x >> 16, y >> 16);
                for (int c = 0; c < 3; ++c)
                    out[c] = in[c];
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
}

TEST(ScalePastePic, WidthsAndScalesAgainstModel) {
    std::mt19937 rng(106);
    for (const int w : kWidths)
        for (int round = 0; round < 20; ++round) {
            // Enlarging, shrinking and mixed; every tenth round scales the image onto itself.
            const int sw = 1 + static_cast<int>(rng() % 80), sh = 1 + static_cast<int>(rng() % 5);
            const int dh = 1 + static_cast<int>(rng() % 8);
            const bool self = round % 10 == 9;
            // Scaling onto itself, the image is at least as wide as both the columns chosen and
            // the source width drawn.
            const int dw = self ? std::max(w, sw) : w;
            const int srcW = self ? dw : sw, srcH = self ? dh : sh;
            const size_t destSize = ImageSize(dw, dh);
            // The source takes the last bytes of the buffer, so reading past its end leaves the
            // vector.
            Arena arena(destSize + ImageSize(srcW, srcH), rng); // the source ends the buffer
            const Arena before = arena;
            const DibInfo d = arena.at(0, dw, dh);
            const DibInfo s = self ? d : arena.at(destSize, srcW, srcH);
            // Between 1 and w columns, placed so that c0 plus the column count never passes the
            // destination's width.
            const int columns = 1 + static_cast<int>(rng() % w);
            const int c0 = static_cast<int>(rng() % (dw - columns + 1));
            const DibPointF dp{float(c0), float(rng() % dh)};
            // The destination's rows run from dp.Y to at most its last row.
            const DibPointF ds{float(columns), float(1 + rng() % (dh - static_cast<int>(dp.Y)))};
            DibPointF sp{0, 0}, ss{float(srcW), float(srcH)};
            // The start lies inside the source, but the size can reach up to 2 columns and 1 row
            // past the edge, so some samples fall outside and must come out black.
            if (round % 3 == 1) { // a part of the source, now and then reaching past its edge
                sp = {float(rng() % srcW), float(rng() % srcH)};
                ss = {float(1 + rng() % (srcW + 2)), float(1 + rng() % (srcH + 1))};
            }
            ScalePastePic(&s, &sp, &ss, &d, &dp, &ds);
            Arena want = before;
            ModelScalePastePic(Moved(s, arena, want), sp, ss, Moved(d, arena, want), dp, ds);
            ASSERT_EQ(arena.bytes, want.bytes) << "width " << w << " round " << round;
        }
}

// ---- HighLightEdges ----

void ModelHighLightEdges(const DibInfo& s, const DibInfo& d, const DibInfo& b) {
    // The shape is read with the destination's stride, and the whole destination is cleared before
    // any stamp.
    const int stride = StrideOf(d.Width), bStride = StrideOf(b.Width);
    for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
            std::memset(Px(d, stride, x, y), 0, 3);
    int stamps = 0;
    for (int i = 1; i < d.Height - 1; ++i)
        for (int k = 1; k < d.Width - 1; ++k) {
            auto at = [&](int x, int y) { return Px(s, stride, x, y)[0]; };
            // The outer ring of pixels is never tested. An interior pixel is an edge when its byte
            // 0 is non-zero and at least one of its four neighbours is zero.
            if (at(k, i) == 0 || (at(k + 1, i) && at(k - 1, i) && at(k, i + 1) && at(k, i - 1)))
                continue;
            // The brush is centred on the pixel: a brush 5 wide starts 2 columns to its left.
            const DibPoint pos{k - b.Width / 2, i - b.Height / 2};
            ModelClipped(d, b, pos, [&](uint8_t* p, int j, int r) {
                const int g = Px(b, bStride, j, r)[0];
                // A brush byte of 255 is always written. Any other non-zero byte is written only
                // where it is greater than the byte 1 already there, and it goes into all three
                // channels, so overlapping stamps keep the brighter value.
                if (g == 255 || (g != 0 && p[1] < g)) p[0] = p[1] = p[2] = static_cast<uint8_t>(g);
            });
            // Returns right after the 20001st stamp, leaving the rest of the image unstamped.
            if (++stamps > 20000) return;
        }
}

TEST(HighLightEdges, WidthsAndShapesAgainstModel) {
    std::mt19937 rng(107);
    for (const int w : kWidths)
        for (int round = 0; round < 8; ++round) {
            // At least 3 rows, so there is an interior row to test. Widths 1 and 2 have no
            // interior column, and only the clearing is checked.
            const int h = 3 + static_cast<int>(rng() % 6);
            const int bw = 1 + static_cast<int>(rng() % 9), bh = 1 + static_cast<int>(rng() % 9);
            const size_t size = ImageSize(w, h);
            Arena arena(2 * size + ImageSize(bw, bh), rng);
            // Shapes: runs of zero and non-zero byte 0 of random lengths along the rows.
            const DibInfo shape = arena.at(0, w, h);
            int left = 0;
            uint8_t v = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x, --left) {
                    if (left == 0) {
                        // One round in four uses runs of 1 to 3 pixels, which gives many edges.
                        // The others use runs of up to 40. Runs carry on across row ends.
                        left = 1 + static_cast<int>(rng() % (round % 4 == 0 ? 3 : 40));
                        // Half the runs are zero and half are a byte from 1 to 255.
                        v = rng() % 2 ? static_cast<uint8_t>(1 + rng() % 255) : 0;
                    }
                    Px(shape, StrideOf(w), x, y)[0] = v;
                }
            const Arena before = arena;
            // The kernel gets the shape with no sizes, while the model gets it with the
            // destination's.
            const DibInfo s = arena.at(0, 0, 0), d = arena.at(size, w, h);
            const DibInfo b = arena.at(2 * size, bw, bh);
            HighLightEdges(&s, &d, &b);
            Arena want = before;
            ModelHighLightEdges(Moved(arena.at(0, w, h), arena, want), Moved(d, arena, want),
                                Moved(b, arena, want));
            ASSERT_EQ(arena.bytes, want.bytes) << "width " << w << " round " << round;
        }
}

// ---- ReSamplePic's box average ----

void ModelBox(const DibInfo& s, const DibInfo& d) {
    // The 16.16 scale from source to destination columns. A source 3 wide onto 1 gives 21845, and
    // column 2 maps to 43690 >> 16 = 0, so all three columns share one cell.
    const int64_t xstep = int64_t{d.Width} * 65536 / s.Width;
    const int64_t ystep = int64_t{d.Height} * 65536 / s.Height;
    struct Cell {
        // 32-bit sums. The largest box here, 304 columns by 250 rows, holds 76000 pixels, whose
        // sum of 255s fits.
        uint32_t sum[3] = {0, 0, 0};
        uint32_t count = 0;
    };
    std::vector<Cell> cells(static_cast<size_t>(d.Width) * static_cast<size_t>(d.Height));
    const int inStride = StrideOf(s.Width), outStride = StrideOf(d.Width);
    for (int r = 0; r < s.Height; ++r) {
        // Positions are clamped to the last row and column.
        const auto ty = static_cast<int>(std::min<int64_t>((r * ystep) >> 16, d.Height - 1));
        for (int c = 0; c < s.Width; ++c) {
            const auto tx = static_cast<int>(std::min<int64_t>((c * xstep) >> 16, d.Width - 1));
            Cell& cell = cells[static_cast<size_t>(ty) * d.Width + tx];
            for (int b = 0; b < 3; ++b)
                cell.sum[b] += Px(s, inStride, c, r)[b];
            ++cell.count;
        }
    }
    for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
            const Cell& cell = cells[static_cast<size_t>(y) * d.Width + x];
            // A cell that no source pixel maps to keeps its bytes.
            if (cell.count == 0) continue;
            for (int b = 0; b < 3; ++b)
                Px(d, outStride, x, y)[b] = static_cast<uint8_t>(cell.sum[b] / cell.count);
        }
}

TEST(ReSamplePic, WidthsAndBoxSizesAgainstModel) {
    std::mt19937 rng(108);
    // Destination widths from the table; sources 1 to 300 times wider, so box counts run from 1
    // past the 65535 where the means fall back to division.
    for (const int w : kWidths)
        for (const int factor : {1, 2, 3, 7, 300}) {
            // Factor 300 is tried only for widths up to 3, which keeps the images small.
            if (factor == 300 && w > 3) continue;
            const int sw = w * factor + static_cast<int>(rng() % 5);
            const int dh = 1 + static_cast<int>(rng() % 3);
            // For factor 300 each destination row takes 250 source rows, so with 1 column of 300
            // to 304 the boxes hold 75000 or more pixels.
            const int sh = dh * (factor == 300 ? 250 : 1 + static_cast<int>(rng() % 4));
            if (sw == w && sh == dh) continue;
            const size_t inSize = ImageSize(sw, sh);
            Arena arena(inSize + ImageSize(w, dh), rng);
            const Arena before = arena;
            const DibInfo s = arena.at(0, sw, sh), d = arena.at(inSize, w, dh);
            ReSamplePic(&s, &d);
            Arena want = before;
            ModelBox(Moved(s, arena, want), Moved(d, arena, want));
            ASSERT_EQ(arena.bytes, want.bytes) << "width " << w << " source " << sw << " x " << sh;
        }
}

} // namespace
