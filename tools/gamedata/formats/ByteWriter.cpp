#include "formats/ByteWriter.h"

#include <bit>

void ByteWriter::U16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v & 0xff));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<uint8_t>((v >> shift) & 0xff));
}

void ByteWriter::F32(float v) { U32(std::bit_cast<uint32_t>(v)); }

void ByteWriter::Append(const Bytes& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

void ByteWriter::Zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
