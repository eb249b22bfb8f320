// The allocator: zero-filled blocks whatever the allocation function leaves in them, and its failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Memory.h"

namespace {

// An allocation function that hands out dirty memory, as a reused heap block would be.
void* DirtyAlloc(size_t size) {
    // The fill is non-zero, so a zero found later was written by the code under test. A failed
    // malloc is passed on as null.
    void* block = std::malloc(size);
    if (block != nullptr) {
        std::memset(block, 0xAB, size);
    }
    return block;
}

void* NoMemory(size_t) { return nullptr; }

void* volatile g_kept = nullptr;

// No member has an initialiser, so new Plain leaves the bytes as operator new returned them. The
// size, 4 + 4 + 40 = 48 bytes, is the figure in the out-of-memory line.
struct Plain {
    int32_t a;
    float b;
    unsigned char bytes[40];
};

bool AllZero(const void* block, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST(Memory, NewZeroFillsEveryForm) {
    g_fAllocator = DirtyAlloc;
    auto* one = new Plain;
    auto* many = new Plain[7];
    auto* quiet = new (std::nothrow) Plain;
    void* pixels = MAlloc_MEM2(333, 32);
    // The heap functions go back in before the checks, which may allocate themselves.
    SetAllocator(nullptr);

    EXPECT_TRUE(AllZero(one, sizeof(Plain)));
    EXPECT_TRUE(AllZero(many, 7 * sizeof(Plain)));
    EXPECT_TRUE(AllZero(quiet, sizeof(Plain)));
    EXPECT_TRUE(AllZero(pixels, 333));
    delete one;
    delete[] many;
    delete quiet;
    EXPECT_EQ(Free_MEM2(pixels), 1);
    EXPECT_EQ(Free_MEM2(nullptr), 1);
    EXPECT_EQ(g_fAllocator, &M_Alloc_Heap);
    EXPECT_EQ(g_fDeallocator, &M_Free_Heap);
}

TEST(Memory, NothrowNewAnswersNullWhenTheAllocatorHasNone) {
    g_fAllocator = NoMemory;
    void* block = operator new(64, std::nothrow);
    SetAllocator(nullptr);
    EXPECT_EQ(block, nullptr);
}

TEST(MemoryDeathTest, FailedNewStopsWithALineInsteadOfConstructingOnNull) {
    // The statement runs in a child process, so the failing allocator does not stay set for the
    // tests that follow.
    EXPECT_DEATH(
        {
            g_fAllocator = NoMemory;
            g_kept = new Plain;  // kept, so the allocation cannot be left out
        },
        "Out of memory: 48 bytes");
}

TEST(Memory, BufferAllocatorHandsOutItsArenaThenNull) {
    SetAllocator(nullptr);
    auto* first = static_cast<unsigned char*>(M_Alloc_Buffer(1000));
    auto* second = static_cast<unsigned char*>(M_Alloc_Buffer(24));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first + 1000);
    EXPECT_EQ(g_pAllocator, 1024);
    // 1000 + 24 = 1024 bytes are used, so this asks for one byte more than is left. The refusal
    // takes nothing: the exact remainder still fits in the next call.
    EXPECT_EQ(M_Alloc_Buffer(k_BufferArenaBytes - 1023), nullptr);
    EXPECT_NE(M_Alloc_Buffer(k_BufferArenaBytes - 1024), nullptr);
    // This rewinds the arena to its start, so the first address is handed out again and blocks
    // taken before must no longer be used.
    SetAllocator(nullptr);
    EXPECT_EQ(g_pAllocator, 0);
    EXPECT_EQ(M_Alloc_Buffer(8), first);
}

}  // namespace
