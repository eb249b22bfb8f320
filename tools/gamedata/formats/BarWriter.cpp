/*
 * Queues byte blocks with Add; Serialise then writes the count, a running offset for each entry
 * and the blocks in that same order. The caller's buffer is replaced only once the whole table has
 * fitted.
 */
#include "formats/BarWriter.h"

#include <cstdio>
#include <limits>

void BarTable::Add(Bytes bytes, int16_t tag) { m_entries.push_back(Entry{std::move(bytes), tag}); }

bool BarTable::Serialise(Bytes& out) const {
    if (m_entries.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        std::fprintf(stderr, "bar table: %zu entries, more than a table counts\n", m_entries.size());
        return false;
    }
    ByteWriter w;
    w.I16(static_cast<int16_t>(m_entries.size()));
    int64_t offset = 0;
    for (const Entry& e : m_entries) {
        // Tests where an entry starts, not where it ends, so the last entry may run past the int32
        // limit.
        if (offset > std::numeric_limits<int32_t>::max()) {
            std::fprintf(stderr, "bar table: entry offset %lld beyond an int32\n", static_cast<long long>(offset));
            return false;
        }
        w.I32(static_cast<int32_t>(offset));
        if (m_kind == BarKind::Wide) w.I16(e.tag);
        offset += static_cast<int64_t>(e.bytes.size());
    }
    for (const Entry& e : m_entries) w.Append(e.bytes);
    out = w.Take();
    return true;
}
