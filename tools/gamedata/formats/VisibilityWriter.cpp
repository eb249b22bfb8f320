/*
 * Checks and serialises the lists in one pass into a local buffer, which replaces `out` only when
 * the whole input has passed, so a failed call leaves `out` as it was.
 */
#include "formats/VisibilityWriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

bool WriteVisibilityLists(const std::vector<VisibilityList>& sections, Bytes& out) {
    if (sections.size() > std::numeric_limits<uint16_t>::max()) {
        std::fprintf(stderr, "visibility lists: %zu sections, more than a uint16 counts\n", sections.size());
        return false;
    }
    ByteWriter w;
    w.U16(static_cast<uint16_t>(sections.size()));
    for (size_t s = 0; s < sections.size(); ++s) {
        const VisibilityList& list = sections[s];
        const bool negative = std::any_of(list.begin(), list.end(), [](int16_t i) { return i < 0; });
        // Counts are written signed, so 32767 entries is the longest list; an empty one passes as
        // a lone zero count.
        if (list.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()) || negative) {
            std::fprintf(stderr, "visibility lists: section %zu holds a bad list\n", s);
            return false;
        }
        w.I16(static_cast<int16_t>(list.size()));
        for (const int16_t index : list) w.I16(index);
    }
    out = w.Take();
    return true;
}
