/*
 * Keeps recently freed mappings for reuse, guarded by a mutex. Put appends a block and evicts
 * oldest first beyond the count and byte limits. Take removes the best-fitting block, while
 * Release and the destructor unmap everything. Evicted blocks are unmapped only after the lock is
 * dropped.
 */
#include "platform/PixelBlockCache.h"

#include <sys/mman.h>

namespace vellora::platform {
namespace {

void Unmap(const std::vector<PixelBlockCache::Block>& blocks) {
    for (const PixelBlockCache::Block& b : blocks)
        ::munmap(b.data, b.length);
}

} // namespace

PixelBlockCache::PixelBlockCache(std::size_t maxBlocks, std::size_t maxBytes)
    : maxBlocks_(maxBlocks), maxBytes_(maxBytes) {}

PixelBlockCache::~PixelBlockCache() {
    Unmap(blocks_);
}

PixelBlockCache::Block PixelBlockCache::Take(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    // Accepts blocks up to an eighth larger than asked: a request for 8 MiB takes a block of 8 to
    // 9 MiB. The smallest qualifying block wins, and the oldest wins among equals.
    const std::size_t most = bytes + bytes / 8;
    auto best = blocks_.end();
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
        if (it->length >= bytes && it->length <= most &&
            (best == blocks_.end() || it->length < best->length))
            best = it;
    if (best == blocks_.end()) return {};
    const Block block = *best;
    blocks_.erase(best);
    heldBytes_ -= block.length;
    return block;
}

void PixelBlockCache::Put(Block block) {
    std::vector<Block> evicted;
    {
        const std::lock_guard lock(mutex_);
        blocks_.push_back(block);
        heldBytes_ += block.length;
        std::size_t drop = 0;
        // Drops from the front, so eviction is oldest first. A new block larger than maxBytes_ on
        // its own keeps the loop going until it too is dropped, leaving nothing held.
        while (blocks_.size() - drop > maxBlocks_ || heldBytes_ > maxBytes_) {
            heldBytes_ -= blocks_[drop].length;
            ++drop;
        }
        evicted.assign(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(drop));
        blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    // Unmapping flushes TLBs: done outside the lock.
    Unmap(evicted);
}

void PixelBlockCache::Release() {
    std::vector<Block> held;
    {
        const std::lock_guard lock(mutex_);
        held.swap(blocks_);
        heldBytes_ = 0;
    }
    Unmap(held);
}

std::size_t PixelBlockCache::HeldBlocks() const {
    const std::lock_guard lock(mutex_);
    return blocks_.size();
}

std::size_t PixelBlockCache::HeldBytes() const {
    const std::lock_guard lock(mutex_);
    return heldBytes_;
}

} // namespace vellora::platform
