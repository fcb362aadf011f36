// Helpers of the 32-byte (AVX2) kernel forms. Not exported.
#pragma once

#include <cstdint>

#if defined(__x86_64__)
#define RASTREL_X86 1
#include <immintrin.h>

// A function compiled for AVX2; called only when UseAvx2() (cpu.h).
#define RASTREL_AVX2 __attribute__((target("avx2")))

namespace rastrel {

// Two 16-byte loads as the low and high lane of one register.
RASTREL_AVX2 inline __m256i LoadLanes(const uint8_t* lo, const uint8_t* hi) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)), 1);
}

// Byte 0 of each of the 32 pixels at p (96 bytes, all read from p .. p + 93) copied to all
// three bytes of its pixel, as three 32-byte registers in memory order. Each 16-byte lane is
// loaded from the first byte of the pixel it starts in, so it holds every byte 0 it needs.
RASTREL_AVX2 inline void SpreadByte0(const uint8_t* p, __m256i (&out)[3]) {
    // Lane starting r bytes into a pixel: byte i takes byte 3 x ((r + i) / 3) of the load.
    const __m256i c01 = _mm256_setr_epi8(0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, //
                                         0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15);
    const __m256i c20 = _mm256_setr_epi8(0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15, //
                                         0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15);
    const __m256i c12 = _mm256_setr_epi8(0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, //
                                         0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15);
    out[0] = _mm256_shuffle_epi8(LoadLanes(p, p + 15), c01);      // lanes at bytes 0 and 16
    out[1] = _mm256_shuffle_epi8(LoadLanes(p + 30, p + 48), c20); // 32 and 48
    out[2] = _mm256_shuffle_epi8(LoadLanes(p + 63, p + 78), c12); // 64 and 80
}

} // namespace rastrel
#endif
