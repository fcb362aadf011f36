// Made-up photos and masks for the program-level benchmarks: a smooth plasma with a little
// grain, and an oval mask, written as JPEG files.
#pragma once
#include <QString>

#include <cstdint>
#include <vector>

namespace vellora::bench {

// B, G, R rows bottom-up, as images hold them.
std::vector<uint8_t> Plasma(int w, int h, uint32_t seed);
// The plasma encoded at quality 90; throws std::runtime_error when it cannot be written.
void WriteJpeg(const QString& path, int w, int h, uint32_t seed);
// The plasma with the fine detail of a camera photo (foliage, gravel, fabric) over it, encoded at
// quality 92: files and decoding times about those of real photos of the size, some three
// times the plain plasma's.
void WritePhotoJpeg(const QString& path, int w, int h, uint32_t seed);
// An oval mask, white inside.
void WriteMask(const QString& path, int w, int h);

} // namespace vellora::bench
