// The ".bar" container: int16 N, then N offsets, then the entries back to back. A narrow table has 4-byte
// offsets; a wide one 6-byte {int32 offset, int16 tag} pairs (the texture pack gives the tag its meaning).
// Entry k starts at 2 + (4 or 6) × N + offset[k] − offset[0]; offsets here start at 0. A nested table is an
// entry whose bytes are themselves a table.
#pragma once

#include <cstdint>

#include "formats/ByteWriter.h"

enum class BarKind { Narrow, Wide };

class BarTable {
public:
    explicit BarTable(BarKind kind) : m_kind(kind) {}

    void Add(Bytes bytes, int16_t tag = 0);
    int Count() const { return static_cast<int>(m_entries.size()); }
    BarKind Kind() const { return m_kind; }

    // The table's bytes; false (with a line on standard error) when it holds more entries than an int16 counts
    // or more bytes than an int32 offset reaches.
    bool Serialise(Bytes& out) const;

private:
    struct Entry {
        Bytes bytes{};
        int16_t tag = 0;
    };
    BarKind m_kind = BarKind::Narrow;
    std::vector<Entry> m_entries{};
};

constexpr int k_BarNarrowOffsetSize = 4;
constexpr int k_BarWideOffsetSize = 6;
