// The shared vertex and index storage: exact allocations for the static world, growing reservations for callers
// that add chunk by chunk.
#include "Lib3D/render/BigBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Lib3D/render/Lib3D.h"

namespace {

// Vertex bytes and indices live in two separate heap arrays, each with a used count and a
// capacity. InitAlloc sizes both at once and marks them full, while AllocChunk and AllocIdxChunk
// go through the one Reserve template and hand out offsets, not pointers. SendToGPU then passes
// addresses inside the vertex array to OpenGL ES. Allocation failures come back as a code, not as
// an exception.
constexpr int k_PositionComponents = 3;
constexpr int k_ColorComponents = 4;
constexpr int k_TexCoordComponents = 2;

// Storage of `capacity` elements holding the first `used` of `old`; null when it cannot be had.
template <typename T>
std::unique_ptr<T[]> Regrown(const std::unique_ptr<T[]>& old, int32_t used, int32_t capacity) {
    // The elements are left uninitialised, so whatever lies past the copied part must be written
    // by the caller before it is drawn.
    std::unique_ptr<T[]> grown(new (std::nothrow) T[static_cast<size_t>(capacity)]);
    if (grown && old && used > 0) {
        std::memcpy(grown.get(), old.get(), static_cast<size_t>(used) * sizeof(T));
    }
    return grown;
}

// Room for `count` more elements after `used`, growing to `first` on the first use and to the exact need later.
template <typename T>
int Reserve(std::unique_ptr<T[]>& data, int32_t& used, int32_t& capacity, int32_t count, int32_t first,
            int32_t& offset) {
    // A first request for 3200 bytes allocates 2048000 and gives offset 0. A second one for
    // 2048000 needs 2051200, so the array is reallocated to exactly that and the offset is 3200.
    const int32_t needed = used + count;
    if (count < 0 || needed < used) {
        return k_BigBufferAllocFailed;
    }
    if (needed > capacity) {
        const int32_t size = data ? needed : std::max(needed, first);
        std::unique_ptr<T[]> grown = Regrown(data, used, size);
        if (!grown) {
            return k_BigBufferAllocFailed;
        }
        // Growth frees the old array, so pointers taken earlier from Vertices() or Indices() are
        // stale from here on, while offsets stay valid.
        data = std::move(grown);
        capacity = size;
    }
    offset = used;
    used = needed;
    return 0;
}

}  // namespace

void CBigBuffer::Init() {
    m_vertexBytesUsed = 0;
    m_indicesUsed = 0;
}

void CBigBuffer::Clean() {
    m_vertices.reset();
    m_indices.reset();
    m_vertexBytesUsed = 0;
    m_indicesUsed = 0;
    m_vertexCapacity = 0;
    m_indexCapacity = 0;
}

int CBigBuffer::InitAlloc(int32_t vertexBytes, int32_t indices) {
    Clean();
    if (vertexBytes < 0 || indices < 0) {
        return k_BigBufferAllocFailed;
    }
    // The trailing () zero-fills the arrays. A size of 0 still gives a non-null pointer, so it
    // counts as success.
    m_vertices.reset(new (std::nothrow) uint8_t[static_cast<size_t>(vertexBytes)]());
    m_indices.reset(new (std::nothrow) uint16_t[static_cast<size_t>(indices)]());
    if (!m_vertices || !m_indices) {
        Clean();
        return k_BigBufferAllocFailed;
    }
    m_vertexBytesUsed = m_vertexCapacity = vertexBytes;
    m_indicesUsed = m_indexCapacity = indices;
    return 0;
}

int CBigBuffer::AllocChunk(int32_t bytes, int32_t& offset) {
    return Reserve(m_vertices, m_vertexBytesUsed, m_vertexCapacity, bytes, k_BigBufferFirstChunkBytes, offset);
}

int CBigBuffer::AllocIdxChunk(int32_t count, int32_t& offset) {
    return Reserve(m_indices, m_indicesUsed, m_indexCapacity, count, k_BigBufferFirstChunkIndices, offset);
}

void CBigBuffer::SendToGPU() const {
    Lib3D& lib = *g_pLib3D;
    // OpenGL keeps only these addresses and reads the vertices at draw time, so the buffer must
    // not grow or be freed before the draw.
    const uint8_t* base = m_vertices.get();
    lib.EnableClientStateVertexArray(true);
    glVertexPointer(k_PositionComponents, m_positionType, m_stride, base);
    lib.EnableClientStateColorArray(true);
    glColorPointer(k_ColorComponents, GL_UNSIGNED_BYTE, m_stride, base + k_BigBufferColorOffset);
    const struct {
        GLenum unit;
        int32_t offset;
    } sets[] = {{GL_TEXTURE0, k_BigBufferTexCoord0Offset}, {GL_TEXTURE1, k_BigBufferTexCoord1Offset}};
    for (const auto& set : sets) {
        // glTexCoordPointer acts on the selected client unit, so the unit has to be chosen first.
        lib.SetClientActiveTextureARB(static_cast<int>(set.unit));
        lib.EnableClientStateTextureCoordArray(true);
        glTexCoordPointer(k_TexCoordComponents, GL_FIXED, m_stride, base + set.offset);
    }
}
