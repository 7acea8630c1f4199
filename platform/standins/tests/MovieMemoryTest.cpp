#include "platform/gtest/WineGTest.h"

#include "platform/standins/MovieToolbox.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// A packet or picture buffer of a large clip.
const size_t kBlock = 512 * 1024;

void* Touched(size_t size) {
    void* block = std::malloc(size);
    if (block)
        std::memset(block, 1, size);
    return block;
}

} // namespace

// Once the movie services run, a large block freed does not keep the next
// one of its size in a heap: each is mapped on its own and given back when
// freed, so the blocks of a long conversion do not pile up.
TEST(MovieServicesMemory, LargeBlocksGoBackWhenFreed) {
    ASSERT_EQ(noErr, InitializeQTML(0));
    std::free(Touched(kBlock));
    const size_t mapped = mallinfo2().hblkhd;
    void* next = Touched(kBlock);
    ASSERT_NE(nullptr, next);
    EXPECT_GE(mallinfo2().hblkhd, mapped + kBlock);
    std::free(next);
    EXPECT_LE(mallinfo2().hblkhd, mapped);
    TerminateQTML();
}
