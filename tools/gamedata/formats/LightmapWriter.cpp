/*
 * Compresses a grid of palette indices row by row into repeat and literal runs, then writes the
 * size header, the palette, the run data and a table of row starts. No run crosses a row, so a row
 * can be decoded from its start alone.
 */
#include "formats/LightmapWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int k_MinRepeat = 3;  // shorter stretches cost less as literals

// Returns at least 1, so from must lie inside the row; the count stops at the row's end or the run
// limit.
int RepeatLength(const uint8_t* row, int from, int width) {
    int n = 1;
    while (from + n < width && n < k_LightmapMaxRun && row[from + n] == row[from]) ++n;
    return n;
}

}  // namespace

Bytes LightmapRowRuns(const uint8_t* row, int width) {
    ByteWriter w;
    int x = 0;
    while (x < width) {
        const int repeat = RepeatLength(row, x, width);
        if (repeat >= k_MinRepeat) {
            // Length and repeat code share one byte, so the run limit must stay clear of the
            // code's bits.
            w.U8(static_cast<uint8_t>(k_LightmapRepeatCode | repeat));
            w.U8(row[x]);
            x += repeat;
            continue;
        }
        // The literal run grows until a repeat worth coding begins: 5 5 7 7 7 gives the literal 2,
        // 5, 5, then a repeat of three 7s.
        int end = x;
        while (end < width && end - x < k_LightmapMaxRun && RepeatLength(row, end, width) < k_MinRepeat) ++end;
        end = std::max(end, x + 1);
        w.U8(static_cast<uint8_t>(end - x));
        for (int i = x; i < end; ++i) w.U8(row[i]);
        x = end;
    }
    return w.Take();
}

bool WriteLightmap(const Lightmap& map, Bytes& out) {
    const size_t cells = static_cast<size_t>(map.width) * map.height;
    if (cells == 0 || map.indices.size() != cells) {
        std::fprintf(stderr, "lightmap: %u x %u cells, %zu indices\n", map.width, map.height, map.indices.size());
        return false;
    }
    ByteWriter data;
    std::vector<int32_t> rowStarts;
    for (int y = 0; y < map.height; ++y) {
        // Row starts count from the first byte of run data, not from the start of the file.
        rowStarts.push_back(static_cast<int32_t>(data.Size()));
        data.Append(LightmapRowRuns(&map.indices[static_cast<size_t>(y) * map.width], map.width));
    }
    ByteWriter w;
    w.Zeros(4);
    w.U16(map.width);
    w.U16(map.height);
    w.I32(static_cast<int32_t>(data.Size()));
    for (const LightmapColour& c : map.palette) {
        w.U8(c.b);
        w.U8(c.g);
        w.U8(c.r);
        w.U8(0);
    }
    w.Append(data.Data());
    for (const int32_t start : rowStarts) w.I32(start);
    out = w.Take();
    return true;
}
