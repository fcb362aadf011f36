#include "platform/PixelBuffer.h"

#include "platform/PixelBlockCache.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace vellora::platform {
namespace {

constexpr std::size_t MapThreshold = std::size_t{4} << 20;
constexpr std::size_t LargeBlock = std::size_t{256} << 20;

// A page of a print goes through some ten large work images of four or five sizes (the photo,
// its border, crop and turn, the mask, outline and shadow, the page); kept, they serve the next
// page without a page fault per 4 KiB. Never destroyed: images in static storage may free
// their blocks after it would be.
PixelBlockCache& FreedBlocks() {
    static PixelBlockCache* const cache = new PixelBlockCache(16, std::size_t{512} << 20);
    return *cache;
}

std::atomic<uint64_t> allocationFailures{0};

// A mapping of bytes, or null when the memory is not there.
uint8_t* Map(std::size_t bytes) {
    // A fresh mapping is zeroed by the kernel; populating it in one call costs far less than
    // faulting its pages in one by one while a decoder first writes them.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

} // namespace

uint64_t PixelBuffer::AllocationFailures() {
    return allocationFailures.load();
}

void PixelBuffer::NoteAllocationFailure() {
    ++allocationFailures;
}

void ReleaseFreedPixelBlocks() {
    FreedBlocks().Release();
}

std::size_t HeldFreedPixelBytes() {
    return FreedBlocks().HeldBytes();
}

void detail::PixelRelease::operator()(uint8_t* p) const {
    if (mapped)
        FreedBlocks().Put({p, mapped});
    else
        std::free(p);
}

PixelBuffer PixelBuffer::Allocate(std::size_t bytes) {
    return Allocate(bytes, true);
}

PixelBuffer PixelBuffer::AllocateForOverwrite(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return {};
    const auto stride = static_cast<std::size_t>(DibStride(width));
    const auto rows = static_cast<std::size_t>(height);
    PixelBuffer buffer = Allocate(stride * rows, false);
    const auto pixelBytes = 3 * static_cast<std::size_t>(width);
    if (buffer && stride > pixelBytes)
        for (std::size_t r = 0; r < rows; ++r)
            std::memset(buffer.data() + r * stride + pixelBytes, 0, stride - pixelBytes);
    return buffer;
}

PixelBuffer PixelBuffer::Allocate(std::size_t bytes, bool zeroed) {
    PixelBuffer buffer;
    if (bytes == 0) return buffer;
    if (bytes >= MapThreshold) {
        if (const PixelBlockCache::Block reused = FreedBlocks().Take(bytes); reused.data) {
            // New images start zero-filled, as fresh mappings are.
            if (zeroed) std::memset(reused.data, 0, bytes);
            buffer.data_ =
                std::unique_ptr<uint8_t, detail::PixelRelease>(reused.data, {reused.length});
            buffer.size_ = bytes;
            return buffer;
        }
        // Beside a block this large (a huge photo), freed blocks kept for reuse would only
        // raise the peak.
        if (bytes >= LargeBlock) FreedBlocks().Release();
        uint8_t* p = Map(bytes);
        if (!p) {
            // Blocks kept for reuse may be what is missing.
            FreedBlocks().Release();
            p = Map(bytes);
        }
        if (!p) {
            NoteAllocationFailure();
            return buffer;
        }
        buffer.data_ = std::unique_ptr<uint8_t, detail::PixelRelease>(p, {bytes});
    } else {
        buffer.data_.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
        if (!buffer.data_) {
            FreedBlocks().Release();
            buffer.data_.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
        }
        if (!buffer.data_) {
            NoteAllocationFailure();
            return buffer;
        }
    }
    buffer.size_ = bytes;
    return buffer;
}

} // namespace vellora::platform
