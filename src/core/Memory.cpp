// The global allocator: zero-filled blocks from a replaceable allocation pair, and the small buffer allocator.
#include "core/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Routes plain new and delete through the function pair held in two pointers, clearing each block
// before it is handed out. Throwing forms abort when no memory comes, nothrow forms return null,
// and over-aligned forms bypass the pair. Both pointers must change together, and only when no
// block of the previous pair is still to be deleted, because delete calls whichever function is
// current. Their initial values are constants, so they are ready before any other file's static
// constructor calls new.
AllocFunction g_fAllocator = M_Alloc_Heap;
FreeFunction g_fDeallocator = M_Free_Heap;
int32_t g_pAllocator = 0;

namespace {

alignas(std::max_align_t) unsigned char s_bufferArena[k_BufferArenaBytes] = {};

// A block from the current allocation pair, zero-filled, or null.
void* AllocateZeroed(size_t size) {
    const size_t bytes = size == 0 ? 1 : size;  // every new gives a distinct block
    void* block = g_fAllocator(bytes);
    if (block != nullptr) {
        // malloc leaves contents undefined, so the clearing is done here for whichever allocation
        // function is current.
        std::memset(block, 0, bytes);
    }
    return block;
}

// A new-expression cannot be given null: the program stops with the size it could not get.
void* AllocateOrAbort(size_t size) {
    void* block = AllocateZeroed(size);
    if (block == nullptr) {
        std::fprintf(stderr, "Out of memory: %zu bytes could not be allocated\n", size);
        std::abort();
    }
    return block;
}

void* AllocateAlignedOrAbort(size_t size, std::align_val_t alignment) {
    const size_t align = static_cast<size_t>(alignment);
    // Rounds up: size 100 at alignment 64 gives (100 + 63) / 64 * 64 = 128, and size 0 gives 64.
    const size_t bytes = ((size == 0 ? 1 : size) + align - 1) / align * align;  // aligned_alloc wants a multiple
    void* block = std::aligned_alloc(align, bytes);
    if (block == nullptr) {
        std::fprintf(stderr, "Out of memory: %zu bytes could not be allocated\n", size);
        std::abort();
    }
    std::memset(block, 0, bytes);
    return block;
}

void Release(void* block) {
    if (block != nullptr) {
        g_fDeallocator(block);
    }
}

}  // namespace

void* M_Alloc_Heap(size_t size) { return std::malloc(size); }
void M_Free_Heap(void* block) { std::free(block); }

void* M_Alloc_Buffer(size_t size) {
    // Subtracting from the arena size avoids the wrap that offset + size could have for a huge
    // request. At offset 65000, 536 bytes remain, so 536 fits and 537 gives null.
    if (size > static_cast<size_t>(k_BufferArenaBytes - g_pAllocator)) {
        return nullptr;
    }
    void* block = s_bufferArena + g_pAllocator;
    g_pAllocator += static_cast<int32_t>(size);
    return block;
}

// Space comes back only when SetAllocator sets the offset to 0; later pieces then overlap earlier
// ones, so none of those may still be in use.
void M_Free_Buffer(void*) {}

void SetAllocator(unsigned char*) {
    g_pAllocator = 0;
    g_fAllocator = M_Alloc_Heap;
    g_fDeallocator = M_Free_Heap;
}

// The array new lands in the replaced operator below, which is what zeroes the block and aborts on
// failure.
void* MAlloc_MEM2(size_t size) { return new unsigned char[size]; }
void* MAlloc_MEM2(size_t size, int) { return new unsigned char[size]; }

int Free_MEM2(void* block) {
    if (block != nullptr) {
        delete[] static_cast<unsigned char*>(block);
    }
    return 1;
}

// The replaced global operators. The aligned forms keep to aligned_alloc and free, whatever pair is current.
void* operator new(size_t size) { return AllocateOrAbort(size); }
void* operator new[](size_t size) { return AllocateOrAbort(size); }
// Being noexcept, a null result here makes the new-expression yield null without running a
// constructor.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateZeroed(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateZeroed(size); }
void* operator new(size_t size, std::align_val_t alignment) { return AllocateAlignedOrAbort(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return AllocateAlignedOrAbort(size, alignment); }

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { std::free(block); }
