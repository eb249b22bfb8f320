// CBigBuffer: a growable interleaved vertex buffer with a 16-bit index buffer, in the processor's memory and drawn
// from there. The static world copies every static object of a track into such buffers (StaticWorld.h); Game
// keeps one more that it only makes, resets and cleans.
//
// A vertex is 32 bytes: position x, y, z (floats), colour R, G, B, A (bytes), texture coordinates of set 0 and of
// set 1 (two 16.16 fixed-point values each). Indices are u16, so one buffer holds at most 65536 vertices.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <memory>

constexpr int32_t k_BigBufferStride = 32;
constexpr int32_t k_BigBufferColorOffset = 12;
constexpr int32_t k_BigBufferTexCoord0Offset = 16;
constexpr int32_t k_BigBufferTexCoord1Offset = 24;
constexpr int32_t k_BigBufferMaxVertices = 65536;         // what a u16 index reaches
constexpr int32_t k_BigBufferFirstChunkBytes = 2048000;   // the first AllocChunk's storage
constexpr int32_t k_BigBufferFirstChunkIndices = 100000;  // the first AllocIdxChunk's storage
constexpr int k_BigBufferAllocFailed = -1;

class CBigBuffer {
public:
    CBigBuffer() = default;
    ~CBigBuffer() = default;
    CBigBuffer(const CBigBuffer&) = delete;
    CBigBuffer& operator=(const CBigBuffer&) = delete;
    CBigBuffer(CBigBuffer&&) = default;
    CBigBuffer& operator=(CBigBuffer&&) = default;

    void Init();   // nothing used, nothing held in reserve; the storage stays
    void Clean();  // frees both arrays and resets the sizes

    // Storage of exactly this many vertex bytes and indices, all of them in use; what was held before is freed.
    // 0, or k_BigBufferAllocFailed (the buffer is then empty).
    int InitAlloc(int32_t vertexBytes, int32_t indices);

    // Reserve room at the end of the vertex or index data and give where it starts. The first reservation
    // allocates k_BigBufferFirstChunkBytes or k_BigBufferFirstChunkIndices (more when asked for more); later
    // growth reallocates to the exact size. 0, or k_BigBufferAllocFailed (nothing changed).
    int AllocChunk(int32_t bytes, int32_t& offset);
    int AllocIdxChunk(int32_t count, int32_t& offset);

    void BindBuffer() {}  // the data stays in the processor's memory
    // Points the renderer's vertex, colour and both texture-coordinate arrays at the data and enables them.
    void SendToGPU() const;

    uint8_t* Vertices() const { return m_vertices.get(); }
    uint16_t* Indices() const { return m_indices.get(); }
    int32_t VertexBytesUsed() const { return m_vertexBytesUsed; }
    int32_t IndicesUsed() const { return m_indicesUsed; }
    int32_t VertexCapacity() const { return m_vertexCapacity; }
    int32_t IndexCapacity() const { return m_indexCapacity; }

    GLenum m_positionType = GL_FLOAT;
    int32_t m_stride = k_BigBufferStride;

private:
    std::unique_ptr<uint8_t[]> m_vertices;
    std::unique_ptr<uint16_t[]> m_indices;
    int32_t m_vertexBytesUsed = 0;
    int32_t m_indicesUsed = 0;
    int32_t m_vertexCapacity = 0;  // bytes
    int32_t m_indexCapacity = 0;   // indices
};
