/*
 * Checks PixelBlockCache against real anonymous mappings: which held block Take hands back for a
 * request, which blocks Put keeps under the cache's limits, and that Clear empties it. Each test
 * then reads HeldBlocks and HeldBytes to see what the cache still holds.
 */
#include "platform/PixelBlockCache.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

namespace vellora::platform {
namespace {

PixelBlockCache::Block Map(std::size_t length) {
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(p, MAP_FAILED);
    return {static_cast<uint8_t*>(p), length};
}

constexpr std::size_t MiB = std::size_t{1} << 20;

TEST(PixelBlockCache, HandsOutTheSmallestFittingBlockWithLittleWaste) {
    // The tests below show that the first argument caps the number of held blocks and the second
    // caps their total bytes.
    PixelBlockCache cache(4, 512 * MiB);
    const PixelBlockCache::Block big = Map(10 * MiB), fits = Map(8 * MiB), small = Map(4 * MiB);
    cache.Put(big);
    cache.Put(fits);
    cache.Put(small);
    // 10 MiB serves 9 MiB because it wastes 1 MiB, within an eighth of 9 MiB (1.125 MiB), and the
    // cache gives the block up.
    EXPECT_EQ(cache.Take(9 * MiB).data, big.data);
    EXPECT_EQ(cache.Take(9 * MiB).data, nullptr) << "too small, or wasting over an eighth";
    EXPECT_EQ(cache.Take(3 * MiB).data, nullptr) << "4 MiB would waste a third of 3 MiB";
    // 8 MiB serves 7.5 MiB: the 0.5 MiB of waste is under 7.5 / 8 = 0.9375 MiB.
    EXPECT_EQ(cache.Take(7 * MiB + MiB / 2).data, fits.data);
    EXPECT_EQ(cache.HeldBlocks(), 1u);
    EXPECT_EQ(cache.HeldBytes(), 4 * MiB);
    ::munmap(big.data, big.length);
    ::munmap(fits.data, fits.length);
}

TEST(PixelBlockCache, KeepsTheNewestWithinItsLimits) {
    PixelBlockCache cache(2, 20 * MiB);
    const PixelBlockCache::Block a = Map(8 * MiB), b = Map(8 * MiB), c = Map(8 * MiB);
    cache.Put(a);
    cache.Put(b);
    cache.Put(c); // over two blocks: a goes
    EXPECT_EQ(cache.HeldBlocks(), 2u);
    EXPECT_EQ(cache.HeldBytes(), 16 * MiB);
    // 16 + 13 = 29 MiB is over 20; dropping b still leaves 21 MiB, so c goes as well, oldest
    // first.
    cache.Put(Map(13 * MiB)); // over 20 MiB: b and c go
    EXPECT_EQ(cache.HeldBlocks(), 1u);
    EXPECT_EQ(cache.HeldBytes(), 13 * MiB);
    // The held 13 MiB block is gone as well, so nothing is left.
    cache.Put(Map(30 * MiB)); // alone over the limit: not kept
    EXPECT_EQ(cache.HeldBlocks(), 0u);
    EXPECT_EQ(cache.HeldBytes(), 0u);
}

TEST(PixelBlockCache, ClearGivesEveryBlockBack) {
    PixelBlockCache cache(4, 64 * MiB);
    cache.Put(Map(8 * MiB));
    cache.Put(Map(5 * MiB));
    cache.Clear();
    EXPECT_EQ(cache.HeldBlocks(), 0u);
    EXPECT_EQ(cache.HeldBytes(), 0u);
    EXPECT_EQ(cache.Take(5 * MiB).data, nullptr);
}

} // namespace
} // namespace vellora::platform
