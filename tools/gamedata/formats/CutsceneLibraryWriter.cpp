/*
 * Encodes each cut-scene into its own byte block and hands the blocks to a wide table with the id
 * as tag. The dummy must be added last, and one bad track fails the whole library.
 */
#include "formats/CutsceneLibraryWriter.h"

#include <cstdio>

#include "formats/BarWriter.h"

namespace {

constexpr uint16_t k_DummyId = 0xffff;  // never opened: the last entry is not searched

bool WriteCutscene(const Cutscene& c, Bytes& out) {
    ByteWriter w;
    w.I32(0);
    w.I16(c.frames);
    w.I16(static_cast<int16_t>(c.actions.size()));
    int16_t mask = 0;
    for (int t = 0; t < k_CutsceneTracks; ++t) {
        const size_t n = c.tracks[static_cast<size_t>(t)].size();
        if (n == 0) continue;
        if (n != static_cast<size_t>(c.frames)) {
            std::fprintf(stderr, "cut-scene %u: track %d has %zu frames of %d\n", c.id, t, n, c.frames);
            return false;
        }
        // Tracks 0 and 2 present give 1 | 4 = 5.
        mask = static_cast<int16_t>(mask | (1 << t));
    }
    w.I16(mask);
    for (const CutsceneAction& a : c.actions) {
        w.I16(a.frame);
        w.I16(a.code);
        w.I16(a.p1);
        w.I16(a.p2);
    }
    // Empty tracks add nothing, so the frames follow the set bits of the mask.
    for (const auto& track : c.tracks)
        for (const CutsceneFrame& f : track)
            for (const float v : f) w.F32(v);
    out = w.Take();
    return true;
}

}  // namespace

bool WriteCutsceneLibrary(const std::vector<Cutscene>& cutscenes, Bytes& out) {
    BarTable table(BarKind::Wide);
    for (const Cutscene& c : cutscenes) {
        Bytes record;
        if (!WriteCutscene(c, record)) return false;
        table.Add(std::move(record), static_cast<int16_t>(c.id));
    }
    Bytes dummy;
    // The result can be ignored: a default cut-scene has no tracks, so the length check cannot
    // fail. The record is 10 bytes of zeros.
    WriteCutscene(Cutscene{}, dummy);
    table.Add(std::move(dummy), static_cast<int16_t>(k_DummyId));
    return table.Serialise(out);
}
