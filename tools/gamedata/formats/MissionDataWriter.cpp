/*
 * Turns one scene's mission records into a single byte block in two passes. The first walks the
 * records, adds up totals and checks references, and gives up before a byte is written if
 * something does not hold. The second writes the header from those totals and then the sections in
 * fixed order, with small helpers for tags, counted lists and vectors. The caller's buffer is
 * assigned only at the very end, so a failed call leaves its old content.
 */
#include "formats/MissionDataWriter.h"

#include <cstdio>
#include <limits>

#include "ids/MissionIds.h"

namespace {

bool Fail(const char* what) {
    std::fprintf(stderr, "mission data: %s\n", what);
    return false;
}

// Counts go out as signed int16, so the limit is 32767; 32768 would be written as -32768. The
// argument is 64-bit so that a sum is tested before it is narrowed.
bool FitsShort(int64_t v) { return v >= 0 && v <= std::numeric_limits<int16_t>::max(); }

void Tag(ByteWriter& w, char a, char b) {
    w.U8(static_cast<uint8_t>(a));
    w.U8(static_cast<uint8_t>(b));
}

// The length goes ahead of the values: {5, 9} becomes 2, 5, 9, and an empty list is a lone 0.
void Shorts(ByteWriter& w, const std::vector<int16_t>& v) {
    w.I16(static_cast<int16_t>(v.size()));
    for (const int16_t x : v) w.I16(x);
}

void Floats(ByteWriter& w, const std::array<float, 3>& v) {
    for (const float x : v) w.F32(x);
}

void Track(ByteWriter& w, const MissionCutsceneTrack& t) {
    for (const int16_t f : t.fields) w.I16(f);
    Shorts(w, t.values);
}

}  // namespace

bool WriteMissionData(const MissionData& d, Bytes& out) {
    int64_t params = 0, links = 0, points = 0, items = 0, actions = 0, actionParams = 0, steps = 0, tracks = 0,
            trackValues = 0;
    const int64_t waypoints = static_cast<int64_t>(d.waypoints.size());
    const int64_t scripts = static_cast<int64_t>(d.scripts.size());
    for (const MissionWaypoint& wp : d.waypoints) {
        params += static_cast<int64_t>(wp.params.size());
        links += static_cast<int64_t>(wp.links.size());
        points += static_cast<int64_t>(wp.points.size());
        // -1 passes as a waypoint without a script, so three scripts allow -1 to 2. Links have no
        // such empty value and start at 0.
        if (wp.script < -1 || wp.script >= scripts) return Fail("a waypoint runs a script that is not there");
        for (const int16_t l : wp.links)
            if (l < 0 || l >= waypoints) return Fail("a waypoint links to a waypoint that is not there");
    }
    // Every category must match the first, because items are written below with no length of their
    // own and the header carries one shared length. No categories gives 0 without touching
    // front().
    const int64_t perCategory = d.categories.empty() ? 0 : static_cast<int64_t>(d.categories.front().items.size());
    for (const MissionCategory& c : d.categories) {
        if (static_cast<int64_t>(c.items.size()) != perCategory) return Fail("categories of different lengths");
        items += perCategory;
    }
    for (const MissionScript& s : d.scripts) {
        actions += static_cast<int64_t>(s.actions.size());
        for (const MissionAction& a : s.actions) actionParams += static_cast<int64_t>(a.params.size());
    }
    for (const MissionCutscene& c : d.cutscenes) {
        steps += static_cast<int64_t>(c.steps.size());
        tracks += static_cast<int64_t>(c.tracks1.size() + c.tracks2.size());
        for (const auto* list : {&c.tracks1, &c.tracks2})
            for (const MissionCutsceneTrack& t : *list) trackValues += static_cast<int64_t>(t.values.size());
    }
    // The order is the header's order, and the size sum below picks the category and cut-scene
    // counts by position, 4 and 10, so moving an entry means changing both. Params, links, points,
    // actions, steps and tracks are totals over all their owners: once a total fits, each list
    // counted in it fits too, which keeps the later narrowing of those lengths lossless.
    const int64_t counts[] = {
        waypoints, params,  links,   points,       static_cast<int64_t>(d.categories.size()), perCategory,
        items,     scripts, actions, actionParams, static_cast<int64_t>(d.cutscenes.size()),  steps,
        tracks};
    for (const int64_t c : counts)
        if (!FitsShort(c)) return Fail("a count beyond an int16");
    // Track values have no count in the header and enter only here, at two bytes each.
    const int64_t block = waypoints * k_MissionWaypointBytes + MissionShortListBytes(params) +
                          MissionShortListBytes(links) + points * k_MissionPointBytes +
                          counts[4] * k_MissionCategoryBytes + MissionShortListBytes(items) +
                          scripts * k_MissionScriptBytes + actions * k_MissionActionBytes +
                          MissionShortListBytes(actionParams) + counts[10] * k_MissionCutsceneBytes +
                          steps * k_MissionStepBytes + tracks * k_MissionTrackBytes + trackValues * 2;

    ByteWriter w;
    Tag(w, 'b', 'e');
    w.I32(static_cast<int32_t>(block));
    for (int i = 0; i < k_MissionHeaderSkippedInts; ++i) w.I32(0);
    for (const int64_t c : counts) w.I16(static_cast<int16_t>(c));
    w.I16(0);

    Tag(w, 'w', 'p');
    for (const MissionWaypoint& wp : d.waypoints) {
        w.I16(wp.id);
        w.I16(wp.script);
        w.I16(wp.type);
        Floats(w, wp.position);
        w.I16(wp.flags);
        w.I16(wp.areaShape);
        w.F32(wp.radius);
        w.F32(wp.halfDepth);
        Shorts(w, wp.params);
        Shorts(w, wp.links);
        w.I16(static_cast<int16_t>(wp.points.size()));
        for (const MissionPoint& p : wp.points) {
            w.I16(p.value);
            Floats(w, p.offset);
        }
    }
    Tag(w, 'c', 'a');
    for (const MissionCategory& c : d.categories) {
        w.I16(c.id);
        w.I16(0);
        for (const int16_t item : c.items) w.I16(item);
    }
    Tag(w, 's', 'c');
    for (const MissionScript& s : d.scripts) {
        w.I16(s.id);
        for (const int16_t v : s.values) w.I16(v);
        w.I16(static_cast<int16_t>(s.actions.size()));
        for (const MissionAction& a : s.actions) {
            w.I16(a.code);
            Shorts(w, a.params);
        }
    }
    Tag(w, 'c', 's');
    for (const MissionCutscene& c : d.cutscenes) {
        for (const int16_t f : c.fields) w.I16(f);
        // All three lengths stand before the data; a step is always four values and needs no
        // count.
        w.I16(static_cast<int16_t>(c.steps.size()));
        w.I16(static_cast<int16_t>(c.tracks1.size()));
        w.I16(static_cast<int16_t>(c.tracks2.size()));
        for (const auto& step : c.steps)
            for (const int16_t v : step) w.I16(v);
        for (const MissionCutsceneTrack& t : c.tracks1) Track(w, t);
        for (const MissionCutsceneTrack& t : c.tracks2) Track(w, t);
    }
    out = w.Take();
    return true;
}
