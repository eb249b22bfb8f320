// Mission data (library 7) laid out by hand for the scene tests: a 'be' header with its thirteen counts, then
// the four sections. The counts are taken from the records given; a test that needs a header that disagrees
// patches the count at its offset (HeaderCountOffset).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "io/TestFiles.h"

namespace missiontest {

struct Waypoint {
    int16_t id = 0;
    int16_t script = -1;
    int16_t type = 30;  // a plain position
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int16_t flags = 0;
    int16_t shape = 0;
    float radius = 0.0f;
    float depth = 0.0f;
    std::vector<int16_t> params{};
    std::vector<int16_t> links{};
    struct Point {
        int16_t value = 0;
        float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    };
    std::vector<Point> points{};
};

struct Action {
    int16_t code = 0;
    std::vector<int16_t> params{};
};

struct Script {
    std::vector<Action> actions{};
};

enum HeaderCount {
    COUNT_WAYPOINTS = 0,
    COUNT_WAYPOINT_PARAMS = 1,
    COUNT_WAYPOINT_LINKS = 2,
    COUNT_CATEGORIES = 4,
    COUNT_ITEMS_PER_CATEGORY = 5,
    COUNT_SCRIPTS = 7,
    COUNT_ACTION_PARAMS = 9,
};
constexpr size_t HeaderCountOffset(int count) { return 2 + 4 + 5 * 4 + 2 * static_cast<size_t>(count); }

inline Bytes& F32(Bytes& b, float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return b.I32(u);
}

// One category {id 7, items 1, 2} in every block: the categories are read and kept, never used.
inline std::vector<uint8_t> Block(const std::vector<Waypoint>& waypoints, const std::vector<Script>& scripts) {
    int params = 0, links = 0, points = 0, actions = 0, actionParams = 0;
    for (const Waypoint& w : waypoints) {
        params += static_cast<int>(w.params.size());
        links += static_cast<int>(w.links.size());
        points += static_cast<int>(w.points.size());
    }
    for (const Script& s : scripts) {
        actions += static_cast<int>(s.actions.size());
        for (const Action& a : s.actions) actionParams += static_cast<int>(a.params.size());
    }
    Bytes b;
    b.U8('b').U8('e').I32(4096).I32s({0, 0, 0, 0, 0});
    for (int c : {static_cast<int>(waypoints.size()), params, links, points, 1, 2, 2, static_cast<int>(scripts.size()),
                  actions, actionParams, 0, 0, 0})
        b.I16(c);
    b.I16(0);
    b.U8('w').U8('p');
    for (const Waypoint& w : waypoints) {
        b.I16(w.id).I16(w.script).I16(w.type);
        F32(F32(F32(b, w.x), w.y), w.z);
        b.I16(w.flags).I16(w.shape);
        F32(F32(b, w.radius), w.depth);
        b.I16(static_cast<int>(w.params.size()));
        for (int16_t p : w.params) b.I16(p);
        b.I16(static_cast<int>(w.links.size()));
        for (int16_t l : w.links) b.I16(l);
        b.I16(static_cast<int>(w.points.size()));
        for (const Waypoint::Point& p : w.points) F32(F32(F32(b.I16(p.value), p.dx), p.dy), p.dz);
    }
    b.U8('c').U8('a').I16(7).I16(0).I16(1).I16(2);
    b.U8('s').U8('c');
    for (size_t i = 0; i < scripts.size(); ++i) {
        b.I16(static_cast<int>(100 + i)).I16(0).I16(0).I16(0).I16(static_cast<int>(scripts[i].actions.size()));
        for (const Action& a : scripts[i].actions) {
            b.I16(a.code).I16(static_cast<int>(a.params.size()));
            for (int16_t p : a.params) b.I16(p);
        }
    }
    b.U8('c').U8('s');
    return b.data();
}

inline void SetHeaderCount(std::vector<uint8_t>& block, int count, int16_t value) {
    const size_t at = HeaderCountOffset(count);
    block[at] = static_cast<uint8_t>(value & 0xff);
    block[at + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

}  // namespace missiontest
