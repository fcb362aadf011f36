// Recently freed large pixel blocks, kept mapped for the next image of a similar size. Every
// page of a print re-creates its work images at the same sizes; a fresh mapping costs a page
// fault and a kernel zeroing per 4 KiB, and its unmapping a TLB flush.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vellora::platform {

class PixelBlockCache {
public:
    struct Block {
        uint8_t* data = nullptr;
        std::size_t length = 0; // of the mapping
    };

    PixelBlockCache(std::size_t maxBlocks, std::size_t maxBytes);
    ~PixelBlockCache(); // unmaps the blocks it holds
    PixelBlockCache(const PixelBlockCache&) = delete;
    PixelBlockCache& operator=(const PixelBlockCache&) = delete;

    // The smallest held block of at least `bytes` that wastes no more than an eighth of them,
    // no longer held; an empty block when there is none. Its content is what it was freed with.
    Block Take(std::size_t bytes);
    // Holds the block; unmaps the oldest blocks beyond the limits (the block itself when it
    // alone exceeds them).
    void Put(Block block);

    // Unmaps every held block: memory is short.
    void Release();

    std::size_t HeldBlocks() const;
    std::size_t HeldBytes() const;

private:
    const std::size_t maxBlocks_;
    const std::size_t maxBytes_;
    mutable std::mutex mutex_;
    std::vector<Block> blocks_; // oldest first
    std::size_t heldBytes_ = 0;
};

} // namespace vellora::platform
