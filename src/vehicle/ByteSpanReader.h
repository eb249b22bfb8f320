// A reader over bytes held in memory that never reads past their end: a read beyond the end gives 0 and marks
// the reader failed, so a loader reads a whole block and then asks once whether it was all there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/LittleEndian.h"

class ByteSpanReader {
public:
    ByteSpanReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Seek(size_t pos) {
        if (pos > m_size) return Fail();
        m_pos = pos;
        return true;
    }
    void Skip(size_t n) {
        if (Has(n)) m_pos += n;
    }
    bool Has(size_t n) {
        if (m_size - m_pos < n) return Fail();
        return true;
    }
    uint8_t U8() { return Has(1) ? m_data[m_pos++] : 0; }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() { return Take<uint16_t>(2, le::LoadU16); }
    int16_t I16() { return Take<int16_t>(2, le::LoadI16); }
    int32_t I32() { return Take<int32_t>(4, le::LoadI32); }
    float F32() { return Take<float>(4, le::LoadF32); }

    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool Failed() const { return m_failed; }

private:
    bool Fail() {
        m_failed = true;
        m_pos = m_size;
        return false;
    }
    template <class T, class Load>
    T Take(size_t n, Load load) {
        if (!Has(n)) return T{};
        const T v = load(m_data + m_pos);
        m_pos += n;
        return v;
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_failed = false;
};
