// The program's allocator. Every operator new of the program goes through one replaceable allocation pair
// (malloc and free by default) and hands out zero-filled memory; a request the allocator cannot meet ends the
// program with a line on standard error instead of running a constructor on null. The texture loaders take
// their pixel blocks from MAlloc_MEM2. Memory.cpp is linked into each executable as an object, because it
// replaces the global operator new.
#pragma once

#include <cstddef>
#include <cstdint>

using AllocFunction = void* (*)(size_t size);
using FreeFunction = void (*)(void* block);

extern AllocFunction g_fAllocator;   // behind operator new; M_Alloc_Heap unless changed
extern FreeFunction g_fDeallocator;  // behind operator delete; M_Free_Heap unless changed
extern int32_t g_pAllocator;         // bump offset of the buffer allocator, bytes from the start of its arena

void* M_Alloc_Heap(size_t size);
void M_Free_Heap(void* block);

// The buffer allocator: hands out consecutive pieces of one fixed arena and never frees them one by one; null
// when the arena cannot hold the request. Nothing uses it today.
constexpr int32_t k_BufferArenaBytes = 64 * 1024;
void* M_Alloc_Buffer(size_t size);
void M_Free_Buffer(void* block);

// Resets the buffer allocator and makes malloc and free the allocation pair again. The argument is not used;
// callers pass 0 or 1.
void SetAllocator(unsigned char* unused);

// A zero-filled block of bytes for pixel data; the alignment is not used (malloc's is enough for the loaders).
void* MAlloc_MEM2(size_t size);
void* MAlloc_MEM2(size_t size, int alignment);
// Frees a block of MAlloc_MEM2 (nothing for null); always 1.
int Free_MEM2(void* block);
