// A block of pixel memory in the program's 24-bit layout, and the layout's arithmetic.
// The block's address never changes while it exists, so images and pictures can hand the
// block to each other without copying.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace vellora::platform {

// Row length in bytes: 3 bytes a pixel, rounded up to a multiple of 4.
constexpr int64_t DibStride(int64_t width) {
    return (3 * width + 3) & ~int64_t{3};
}

// Byte offset of pixel (x, y), y counted from the picture's top (rows are stored bottom-up).
constexpr int64_t DibPixelOffset(int64_t x, int64_t y, int64_t width, int64_t height) {
    return (height - 1 - y) * DibStride(width) + 3 * x;
}

namespace detail {
// Small blocks come from the heap, large ones are mappings (recycled through a small cache).
struct PixelRelease {
    std::size_t mapped = 0; // length of a mapping; 0 for a heap block
    void operator()(uint8_t* p) const;
};
} // namespace detail

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(PixelBuffer&& other) noexcept
        : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // A zero-filled block, or an empty buffer when the memory is not there.
    static PixelBuffer Allocate(std::size_t bytes);
    // A block for a width x height image whose every pixel byte the caller writes next: the
    // pixel bytes are unspecified (a recycled block is not cleared), the row padding is zero.
    static PixelBuffer AllocateForOverwrite(int64_t width, int64_t height);
    // A block of any layout whose every byte the caller writes next (not cleared).
    static PixelBuffer AllocateForOverwrite(std::size_t bytes) { return Allocate(bytes, false); }

    // How many allocations of pixel memory (and others noted here) failed since the process
    // started: a page compares it before and after, to know that nothing was left out of it.
    static uint64_t AllocationFailures();
    static void NoteAllocationFailure();

    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    void reset() {
        data_.reset();
        size_ = 0;
    }

private:
    static PixelBuffer Allocate(std::size_t bytes, bool zeroed);

    std::unique_ptr<uint8_t, detail::PixelRelease> data_;
    std::size_t size_ = 0;
};

// Large freed blocks are kept for the next image of a similar size (a print re-creates its
// work images page after page). After the work, this hands them back to the system.
void ReleaseFreedPixelBlocks();
// The bytes of freed blocks held for reuse.
std::size_t HeldFreedPixelBytes();

} // namespace vellora::platform
