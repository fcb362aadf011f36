// The colour kernels: AdjustRGB, AddRGB, InvertRGB, SetColour.
//
// AdjustRGB and AddRGB change each byte by a rule of that byte alone, so each call first builds
// one 256-entry table per channel straight from the rule (AdjustChannel, AddChannel) and then
// maps every byte through its channel's table. On x86-64 a 16-byte form of the same mapping runs
// instead, but only after it has been checked, for all 256 values of each channel, to give the
// table's byte; the bytes are therefore always the tables'.
#include "colour.h"

#include "pixel.h"
#include "rastrel.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rastrel {
namespace {

// One channel of AdjustRGB: f x v / 255, the product a 32-bit signed integer, the division
// truncating, a quotient above 255 (as unsigned, so a negative one too) stored as 255.
uint8_t AdjustChannel(int32_t factor, uint8_t v) {
    return Saturate255(Div255(Wrap32(static_cast<int64_t>(factor) * v)));
}

// One channel of AddRGB: v + a as a 32-bit signed integer, above 255 (as unsigned) stored as 255.
uint8_t AddChannel(int32_t amount, uint8_t v) {
    return Saturate255(Wrap32(static_cast<int64_t>(v) + amount));
}

using Table = uint8_t[256];

// Maps byte 0, 1 and 2 of each pixel from column `from` on through its channel's table.
void MapPixels(uint8_t* row, int32_t from, int32_t width, const Table (&t)[3]) {
    uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(from);
    for (int32_t x = from; x < width; ++x, p += 3) {
        if ((x & 15) == 0) PrefetchAhead(p);
        p[0] = t[0][p[0]];
        p[1] = t[1][p[1]];
        p[2] = t[2][p[2]];
    }
}

// The reference loop: every row, every pixel, through the tables; padding left alone.
void MapChannels(const DibInfo& image, const Table (&t)[3]) {
    const std::ptrdiff_t stride = Stride(image.Width);
    for (int32_t y = 0; y < image.Height; ++y)
        MapPixels(Row(image.Bits, stride, y), 0, image.Width, t);
}

#if defined(__SSE2__)
// ---- The 16-byte forms (SSE2 is part of x86-64). ----
// A row is taken 16 pixels (48 bytes, three 16-byte blocks) at a time; the pixels left at the
// row's end go through MapPixels. Lane values repeat with the channel pattern: a block or half
// block starting at byte offset o begins with channel o mod 3.

template <class T, int N> __m128i ChannelLanes(const T (&perChannel)[3], int firstChannel) {
    alignas(16) T lanes[N];
    for (int i = 0; i < N; ++i)
        lanes[i] = perChannel[(firstChannel + i) % 3];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

// AdjustRGB in 16-bit lanes: p = f16 x v (mod 2^16); q = p / 255 as the exact multiply-shift
// (p x 0x8081) >> 23; r = max(q, 255 if v >= t); the byte stored is min(r, 255). Plan and
// model of one channel:
struct AdjustLane {
    uint16_t f16;
    uint16_t t; // the first byte value from which the result is 255; 256: none
};

uint8_t AdjustLaneModel(AdjustLane l, int v) {
    const uint16_t p = static_cast<uint16_t>(l.f16 * v);
    const uint16_t q = static_cast<uint16_t>((static_cast<uint32_t>(p) * 0x8081u) >> 23);
    const uint16_t s = v >= l.t ? 255 : 0;
    const uint16_t r = q > s ? q : s;
    return r > 255 ? 255 : static_cast<uint8_t>(r);
}

// The lane for a factor. This is a proposal only: AdjustFast checks it against the table.
AdjustLane PlanAdjust(int32_t factor) {
    if (factor >= 0 && factor <= 257) return {static_cast<uint16_t>(factor), 256}; // p < 2^16
    if (factor > 257 && factor <= 65535) // saturated once f x v >= 65280 (quotient >= 256)
        return {static_cast<uint16_t>(factor),
                static_cast<uint16_t>((65280 + factor - 1) / factor)};
    if (factor < 0 && factor > -255) // 255 once the negative product reaches -255
        return {0, static_cast<uint16_t>((255 - factor - 1) / -factor)};
    return {0, 1}; // every non-zero byte gives 255 (until the product wraps)
}

inline __m128i AdjustHalf(__m128i v16, __m128i f16, __m128i t) {
    const __m128i p = _mm_mullo_epi16(v16, f16);
    const __m128i q =
        _mm_srli_epi16(_mm_mulhi_epu16(p, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
    const __m128i below = _mm_srli_epi16(_mm_cmpgt_epi16(t, v16), 8); // 255 where v < t
    return _mm_max_epi16(q, _mm_xor_si128(below, _mm_set1_epi16(255)));
}

bool AdjustFast(const DibInfo& image, const int32_t (&factors)[3], const Table (&t)[3]) {
    uint16_t f16[3], th[3];
    for (int c = 0; c < 3; ++c) {
        const AdjustLane lane = PlanAdjust(factors[c]);
        for (int v = 0; v < 256; ++v)
            if (AdjustLaneModel(lane, v) != t[c][v]) return false;
        f16[c] = lane.f16;
        th[c] = lane.t;
    }
    __m128i f[3], thr[3]; // by the channel of the first lane
    for (int c = 0; c < 3; ++c) {
        f[c] = ChannelLanes<uint16_t, 8>(f16, c);
        thr[c] = ChannelLanes<uint16_t, 8>(th, c);
    }
    const __m128i zero = _mm_setzero_si128();
    const std::ptrdiff_t stride = Stride(image.Width);
    const int32_t blocks = image.Width / 16;
    for (int32_t y = 0; y < image.Height; ++y) {
        uint8_t* row = Row(image.Bits, stride, y);
        for (int32_t b = 0; b < blocks; ++b) {
            uint8_t* p = row + 48 * static_cast<std::ptrdiff_t>(b);
            PrefetchAhead(p);
            for (int k = 0; k < 3; ++k) { // halves start at byte offsets 16k and 16k + 8
                auto* q = reinterpret_cast<__m128i*>(p + 16 * k);
                const __m128i v = _mm_loadu_si128(q);
                const int lo = (16 * k) % 3, hi = (16 * k + 8) % 3;
                const __m128i r0 = AdjustHalf(_mm_unpacklo_epi8(v, zero), f[lo], thr[lo]);
                const __m128i r1 = AdjustHalf(_mm_unpackhi_epi8(v, zero), f[hi], thr[hi]);
                _mm_storeu_si128(q, _mm_packus_epi16(r0, r1)); // packus: min(r, 255)
            }
        }
        MapPixels(row, 16 * blocks, image.Width, t);
    }
    return true;
}

// AddRGB as unsigned saturating byte addition of a8, the amount limited to 0..255.
uint8_t AddLaneModel(uint8_t a8, int v) {
    return v + a8 > 255 ? 255 : static_cast<uint8_t>(v + a8);
}

bool AddFast(const DibInfo& image, const int32_t (&amounts)[3], const Table (&t)[3]) {
    uint8_t a8[3];
    for (int c = 0; c < 3; ++c) {
        a8[c] = static_cast<uint8_t>(amounts[c] < 0 ? 0 : amounts[c] > 255 ? 255 : amounts[c]);
        for (int v = 0; v < 256; ++v)
            if (AddLaneModel(a8[c], v) != t[c][v]) return false; // a negative amount
    }
    __m128i add[3]; // 16-byte blocks start with channels 0, 1, 2
    for (int c = 0; c < 3; ++c)
        add[c] = ChannelLanes<uint8_t, 16>(a8, c);
    const std::ptrdiff_t stride = Stride(image.Width);
    const int32_t blocks = image.Width / 16;
    for (int32_t y = 0; y < image.Height; ++y) {
        uint8_t* row = Row(image.Bits, stride, y);
        for (int32_t b = 0; b < blocks; ++b) {
            uint8_t* p = row + 48 * static_cast<std::ptrdiff_t>(b);
            PrefetchAhead(p);
            for (int k = 0; k < 3; ++k) {
                auto* q = reinterpret_cast<__m128i*>(p + 16 * k);
                _mm_storeu_si128(q, _mm_adds_epu8(_mm_loadu_si128(q), add[k]));
            }
        }
        MapPixels(row, 16 * blocks, image.Width, t);
    }
    return true;
}
#endif

} // namespace

bool IsEmptyImage(const DibInfo& image) {
    return image.Width <= 0 || image.Height <= 0;
}

void FillColour(const DibInfo& image, int32_t colour) {
    const Triple k = SplitColour(colour);
    const std::ptrdiff_t stride = Stride(image.Width);
    if (image.Height <= 0) return;
    uint8_t* first = Row(image.Bits, stride, 0);
    for (int32_t x = 0; x < image.Width; ++x)
        PutTriple(first + 3 * static_cast<std::ptrdiff_t>(x), k);
    // Every row's pixels are the first row's; the padding stays.
    const auto pixelBytes = 3 * static_cast<std::size_t>(image.Width);
    for (int32_t y = 1; y < image.Height; ++y)
        std::memcpy(Row(image.Bits, stride, y), first, pixelBytes);
}

namespace {

using FastMap = bool (*)(const DibInfo&, const int32_t (&)[3], const Table (&)[3]);

#if defined(__SSE2__)
constexpr FastMap FastAdjust = AdjustFast;
constexpr FastMap FastAdd = AddFast;
#else
constexpr FastMap FastAdjust = nullptr;
constexpr FastMap FastAdd = nullptr;
#endif

// Builds one table per channel from the rule and its three parameters, then maps every pixel
// through them: the vector loop when it can reproduce the tables, else the table loop.
void MapByRule(const DibInfo& image, const int32_t (&params)[3], uint8_t (*rule)(int32_t, uint8_t),
               FastMap fast) {
    if (IsEmptyImage(image)) return;
    Table t[3];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            t[c][v] = rule(params[c], static_cast<uint8_t>(v));
    if (fast && fast(image, params, t)) return;
    MapChannels(image, t);
}

} // namespace

} // namespace rastrel

using namespace rastrel;

extern "C" {

int32_t AdjustRGB(const DibInfo* image, int32_t f0, int32_t f1, int32_t f2) {
    MapByRule(*image, {f0, f1, f2}, AdjustChannel, FastAdjust);
    return 999;
}

int32_t AddRGB(const DibInfo* image, int32_t a0, int32_t a1, int32_t a2) {
    MapByRule(*image, {a0, a1, a2}, AddChannel, FastAdd);
    return 999;
}

int32_t InvertRGB(const DibInfo* image) {
    if (IsEmptyImage(*image)) return 999;
    const std::ptrdiff_t stride = Stride(image->Width);
    const std::size_t rowBytes = static_cast<std::size_t>(image->Width) * 3;
    for (int32_t y = 0; y < image->Height; ++y) {
        uint8_t* row = Row(image->Bits, stride, y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = static_cast<uint8_t>(255 - row[i]);
    }
    return 999;
}

int32_t SetColour(const DibInfo* image, int32_t colour) {
    if (IsEmptyImage(*image)) return 999;
    FillColour(*image, colour);
    return 999;
}

} // extern "C"
