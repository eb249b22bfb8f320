/*
 * Stores each multi-byte value into a small local array through the little-endian helpers, then
 * appends that array. The layout therefore follows neither the host's byte order nor struct
 * padding, and fields land back to back.
 */
#include "formats/ByteWriter.h"

#include "core/LittleEndian.h"

void ByteWriter::U16(uint16_t v) {
    uint8_t bytes[2] = {};
    le::StoreU16(bytes, v);
    m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof bytes);
}

void ByteWriter::U32(uint32_t v) {
    uint8_t bytes[4] = {};
    le::StoreU32(bytes, v);
    m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof bytes);
}

void ByteWriter::F32(float v) {
    uint8_t bytes[4] = {};
    le::StoreF32(bytes, v);
    m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof bytes);
}

void ByteWriter::Append(const Bytes& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

void ByteWriter::Zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
