// The 32-byte (AVX2) forms of the page scaler's two passes, for processors that have them.
// Each gives the bytes of the 16-byte form: the same products and sums in the same order, lane
// for lane, and no fused multiply-add.
#pragma once

#include <QRgb>

#include <cstddef>
#include <cstdint>

namespace vellora::platform::detail {

// True when the processor has AVX2 and the environment variable RASTREL_ISA is not "baseline"
// (which keeps the 16-byte forms, as for the pixel kernels, so that tests can run both).
bool ScaleWithAvx2();

// out[i] = 0 + w[0] x rows[0][i] + ... + w[count - 1] x rows[count - 1][i] for the first
// multiple of 16 values of n; returns how many were done.
std::size_t MixRowsAvx2(const uint8_t* const* rows, const float* w, int count, float* out,
                        std::size_t n);

// Target pixels 0, 1, ... of a row, two at a time: pixel x sums `count` B, G, R, spare floats
// from mixed + 3 x first[x] with the weights in pairWeights, which holds for each pair and tap
// the first pixel's weight four times, then the second's. Returns how many pixels were done
// (a multiple of four).
int TapRowAvx2(const float* mixed, const int* first, const float* pairWeights, int count, QRgb* out,
               int tw);

} // namespace vellora::platform::detail
