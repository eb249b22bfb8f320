// The library table of a data package as the tests damage it: int16 N, N int32 offsets, the libraries back to
// back after the table, each offset counted from the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/LittleEndian.h"

namespace z5test {

// Start and end of library k in the package's bytes; {0, 0} when the table does not hold it.
inline std::pair<size_t, size_t> LibraryBytes(const std::string& package, int k) {
    if (package.size() < 2) return {0, 0};
    const auto* bytes = reinterpret_cast<const uint8_t*>(package.data());
    const int n = le::LoadI16(bytes);
    const size_t base = 2 + 4 * static_cast<size_t>(n);
    if (k < 0 || k >= n || base > package.size()) return {0, 0};
    const auto offset = [&](int i) { return static_cast<size_t>(le::LoadI32(bytes + 2 + 4 * i)); };
    const size_t start = base + offset(k) - offset(0);
    const size_t end = k + 1 < n ? base + offset(k + 1) - offset(0) : package.size();
    return {start, end};
}

}  // namespace z5test
