/*
 * Validates sprite sheets and writes them as binary records, then packs records into one table.
 * WriteSpriteRecord runs CheckSheet and CheckNesting before it writes a byte, so the narrowing
 * casts that follow rely on those checks. Parts and steps are stored as flat lists across the
 * whole sheet, and each frame or animation refers to its run by a count and a first index.
 * WriteSpritePack takes finished records and doesn't look inside them.
 */
#include "formats/SpriteWriter.h"

#include <cstdio>
#include <limits>

#include "formats/BarWriter.h"

namespace {

constexpr uint8_t k_PartNamesFrame = 0x10;
constexpr int k_IndexLowBits = 8;
constexpr int k_IndexHighShift = 6;  // index bits 8-9 go to flag bits 6-7
constexpr uint8_t k_TransformMask = 0x0f;
constexpr int k_FrameTailBytes = 4;

bool FitsI16(int v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

// Holds what doesn't fit in the index's low byte, next to the transform in bits 0-3. Index 677
// (0x2a5) is written as 0xa5, with 2 << 6 = 0x80 in the flags. Bit 4 stays clear for the mark of a
// part that names a frame.
uint8_t IndexFlags(int index, uint8_t transform) {
    return static_cast<uint8_t>((transform & k_TransformMask) | ((index >> k_IndexLowBits) << k_IndexHighShift));
}

bool Refuse(int spriteId, const char* what, int at) {
    std::fprintf(stderr, "sprite %d: %s (%d)\n", spriteId, what, at);
    return false;
}

bool CheckSheet(const SpriteSheet& s, int id) {
    const int modules = static_cast<int>(s.modules.size());
    const int frames = static_cast<int>(s.frames.size());
    if (modules == 0) return Refuse(id, "no module", 0);
    if (modules > k_SpriteMaxIndex + 1 || frames > k_SpriteMaxIndex + 1)
        return Refuse(id, "too many modules or frames", 0);
    for (int m = 0; m < modules; ++m) {
        const SpriteModuleRect& r = s.modules[static_cast<size_t>(m)];
        // With x not negative and w positive, a right edge that fits int16 means that both fit on
        // their own; the same goes for y and h.
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || !FitsI16(r.x + r.w) || !FitsI16(r.y + r.h))
            return Refuse(id, "module rectangle", m);
    }
    for (int f = 0; f < frames; ++f) {
        const SpriteFrameDef& frame = s.frames[static_cast<size_t>(f)];
        if (frame.parts.size() > static_cast<size_t>(k_SpriteMaxParts)) return Refuse(id, "frame parts", f);
        for (const SpritePart& p : frame.parts) {
            // A part's index counts frames or modules depending on its flag, so the bound changes
            // with it.
            const int limit = p.namesFrame ? frames : modules;
            if (p.index < 0 || p.index >= limit) return Refuse(id, "frame part index", f);
            // Catches only a frame that places itself directly; longer loops are left to
            // CheckNesting.
            if (p.namesFrame && p.index == f) return Refuse(id, "frame names itself", f);
            if (!FitsI16(p.ox) || !FitsI16(p.oy)) return Refuse(id, "frame part offset", f);
        }
    }
    for (size_t a = 0; a < s.anims.size(); ++a) {
        const SpriteAnimDef& anim = s.anims[a];
        if (anim.steps.size() > static_cast<size_t>(k_SpriteMaxParts))
            return Refuse(id, "animation steps", static_cast<int>(a));
        for (const SpriteStep& st : anim.steps) {
            // A sheet without frames can't have animation steps, since no frame number passes this
            // test.
            if (st.frame < 0 || st.frame >= frames) return Refuse(id, "animation frame", static_cast<int>(a));
            if (st.ticks < 0 || st.ticks > std::numeric_limits<uint8_t>::max() || !FitsI16(st.ox) || !FitsI16(st.oy))
                return Refuse(id, "animation step", static_cast<int>(a));
        }
    }
    return true;
}

// The deepest chain of frames that frame f places, or −1 when one leads back to a frame still being walked.
int NestingDepth(const SpriteSheet& s, int f, std::vector<int>& depth) {
    constexpr int k_OnPath = -2;
    constexpr int k_Unknown = -1;
    // The reference stays valid through the recursion because the vector is not resized there.
    int& d = depth[static_cast<size_t>(f)];
    // Meeting a frame that is still on the path means the chain has come back to it.
    if (d == k_OnPath) return -1;
    // A finished frame is answered from the table, so shared frames are walked once.
    if (d != k_Unknown) return d;
    // Marked before its parts are visited, or a loop would recurse without end.
    d = k_OnPath;
    // A frame that places only modules has depth 0. If frame 0 places 1 and frame 1 places 2,
    // their depths are 2, 1 and 0.
    int deepest = 0;
    for (const SpritePart& p : s.frames[static_cast<size_t>(f)].parts) {
        if (!p.namesFrame) continue;
        const int inner = NestingDepth(s, p.index, depth);
        if (inner < 0) return -1;
        if (inner + 1 > deepest) deepest = inner + 1;
    }
    d = deepest;
    return d;
}

// Frames that place frames: no loop, and no deeper than the game's loader takes.
bool CheckNesting(const SpriteSheet& s, int id) {
    // The starting value must match k_Unknown in NestingDepth.
    std::vector<int> depth(s.frames.size(), -1);
    // Starts from each frame in turn, as a loop may lie among frames that frame 0 doesn't reach.
    for (size_t f = 0; f < s.frames.size(); ++f) {
        const int d = NestingDepth(s, static_cast<int>(f), depth);
        if (d < 0) return Refuse(id, "frames that place each other", static_cast<int>(f));
        if (d > k_SpriteMaxNesting) return Refuse(id, "frames nested too deep", static_cast<int>(f));
    }
    return true;
}

size_t CountParts(const SpriteSheet& s) {
    size_t n = 0;
    for (const SpriteFrameDef& f : s.frames) n += f.parts.size();
    return n;
}

size_t CountSteps(const SpriteSheet& s) {
    size_t n = 0;
    for (const SpriteAnimDef& a : s.anims) n += a.steps.size();
    return n;
}

}  // namespace

bool WriteSpriteRecord(const SpriteSheet& s, int spriteId, Bytes& out) {
    // The order matters: NestingDepth uses part indices without testing them, so CheckSheet has to
    // accept them first.
    if (!CheckSheet(s, spriteId) || !CheckNesting(s, spriteId)) return false;
    const size_t parts = CountParts(s);
    const size_t steps = CountSteps(s);
    // The limit is on the sheet's totals, because the lists are shared by all frames and
    // animations and their counts are int16.
    if (parts > static_cast<size_t>(std::numeric_limits<int16_t>::max()) ||
        steps > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return Refuse(spriteId, "more parts or steps than a record counts", 0);

    ByteWriter w;
    w.I16(0);
    w.I32(0);
    w.I16(static_cast<int16_t>(s.modules.size()));
    for (const SpriteModuleRect& r : s.modules) {
        w.I16(static_cast<int16_t>(r.x));
        w.I16(static_cast<int16_t>(r.y));
        w.I16(static_cast<int16_t>(r.w));
        w.I16(static_cast<int16_t>(r.h));
    }
    // Parts go out in frame order without separators; the frame table further down tells where
    // each run begins.
    w.I16(static_cast<int16_t>(parts));
    for (const SpriteFrameDef& f : s.frames) {
        for (const SpritePart& p : f.parts) {
            w.U8(static_cast<uint8_t>(p.index & 0xff));
            w.I16(static_cast<int16_t>(p.ox));
            w.I16(static_cast<int16_t>(p.oy));
            w.U8(static_cast<uint8_t>(IndexFlags(p.index, p.transform) | (p.namesFrame ? k_PartNamesFrame : 0)));
        }
    }
    w.I16(static_cast<int16_t>(s.frames.size()));
    // Running start of each frame's parts: frames with 2, 0 and 3 parts start at 0, 2 and 2. An
    // empty frame still gets an entry.
    size_t first = 0;
    for (const SpriteFrameDef& f : s.frames) {
        w.U8(static_cast<uint8_t>(f.parts.size()));
        w.U8(0);
        w.U16(static_cast<uint16_t>(first));
        first += f.parts.size();
    }
    // Four zero bytes for each frame, placed together after the last frame entry rather than
    // inside each one.
    w.Zeros(s.frames.size() * k_FrameTailBytes);
    w.I16(static_cast<int16_t>(steps));
    for (const SpriteAnimDef& a : s.anims) {
        for (const SpriteStep& st : a.steps) {
            // The frame number is split like a part's index, low byte here and bits 8-9 in the
            // flags byte that ends the step.
            w.U8(static_cast<uint8_t>(st.frame & 0xff));
            w.U8(static_cast<uint8_t>(st.ticks));
            w.I16(static_cast<int16_t>(st.ox));
            w.I16(static_cast<int16_t>(st.oy));
            w.U8(IndexFlags(st.frame, st.transform));
        }
    }
    w.I16(static_cast<int16_t>(s.anims.size()));
    // The same running start as for frames, this time into the list of steps.
    size_t firstStep = 0;
    for (const SpriteAnimDef& a : s.anims) {
        w.I16(static_cast<int16_t>(a.steps.size()));
        w.I16(static_cast<int16_t>(firstStep));
        firstStep += a.steps.size();
    }
    out = w.Take();
    return true;
}

bool WriteSpritePack(const std::vector<Bytes>& records, Bytes& out) {
    if (records.empty() || records.size() > static_cast<size_t>(k_SpritePackMaxSprites)) {
        std::fprintf(stderr, "sprite pack: %zu sprites, a pack holds 1 to %d\n", records.size(),
                     k_SpritePackMaxSprites);
        return false;
    }
    BarTable table(BarKind::Narrow);
    for (const Bytes& r : records) table.Add(r);
    // An empty entry follows the last sprite, so a pack of n sprites has n + 1 entries.
    table.Add(Bytes{});
    return table.Serialise(out);
}
