// Finding and following positions on the road: the section that holds a point, the three section indices every
// car keeps as it drives (switching into and out of shortcuts through their gates), section differences and the
// main-track place of a shortcut section.
#include <array>
#include <cmath>

#include "Lib3D/render/Lib3D.h"
#include "vehicle/Car.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

using namespace Lib3D_NameSpace;

namespace {

constexpr int k_ShortcutLookSteps = 4;    // sections looked ahead and behind for a junction
constexpr int k_RescanBehindHint = 3;     // a lost hint is searched for from three sections behind it
constexpr int k_ShortcutEntryReach = 4;   // sections past a shortcut's first that still map to the main track
constexpr int k_EntrySearchSections = 5;  // main sections tried from the entry crossing
constexpr float k_RecomputeStartDistance = 99999.0f;
constexpr int k_GateShift = 3;
constexpr int k_DebugStripVertices = 18;
constexpr std::array<float, 4> k_DebugStripGrey = {0.5f, 0.5f, 0.5f, 1.0f};

// Drops the height, so the side tests work in the ground plane.
Vector2s Ground(const Vector4s& v) { return {v.x, v.z}; }

// The signed value behind CheckPoint2DPosition: positive on side 1, negative on side 0, zero on the line a-b.
int32_t SideValue(const Vector4s& p, const Vector4s& a, const Vector4s& b) {
    // With a = (0, 0) and b = (10, 0), a point at z 5 gives 50 and one at z −5 gives −50. Swapping
    // a and b flips the sign, so callers must keep one order of the edge points.
    return Sub32(Mul32(Sub32(p.x, b.x), Sub32(a.z, b.z)), Mul32(Sub32(p.z, b.z), Sub32(a.x, b.x)));
}

int Side(const Vector4s& p, const Vector4s& a, const Vector4s& b) {
    return CCollideCar::CheckPoint2DPosition(Ground(p), Ground(a), Ground(b));
}

float Distance3(const Vector4s& a, const Vector4s& b) {
    const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
    const float dz = static_cast<float>(a.z) - static_cast<float>(b.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The number returned also indexes m_gates, which runs parallel to the shortcut arrays; −1 means
// no shortcut starts at that section.
int FindShortcutByFirst(const RoadStruct& road, int first) {
    for (int k = 0; k < road.m_shortcutCount; ++k)
        if (road.m_shortcutFirst[static_cast<size_t>(k)] == first) return k;
    return -1;
}

int FindShortcutByLast(const RoadStruct& road, int last) {
    for (int k = 0; k < road.m_shortcutCount; ++k) {
        const size_t s = static_cast<size_t>(k);
        // A shortcut from 200 with 12 sections ends at 200 + 12 − 1 = 211.
        if (road.m_shortcutFirst[s] + road.m_shortcutCounts[s] - 1 == last) return k;
    }
    return -1;
}

// The quadrangle of four points tested by PointInPoly in the ground plane (x, z).
bool QuadHolds(int x, int z, const Vector4s& a, const Vector4s& b, const Vector4s& c, const Vector4s& d) {
    // The corners must be passed in order round the outline. Swapping two neighbours would make
    // the edges cross and leave parts of the road outside.
    const int xs[4] = {a.x, b.x, c.x, d.x};
    const int zs[4] = {a.z, b.z, c.z, d.z};
    return PointInPoly(x, z, xs, zs, 4) != 0;
}

// The race's shortcut rule for a switch from section `current` to `e`; the player's car marks every section it
// is tracked into.
int ApplyShortcutPolicy(CCarBase& car, int e, int current) {
    // Returning `current` refuses the switch. The rule does not look at direction, so it covers
    // leaving a shortcut as well as entering one. The player's car is never refused.
    const CCar* player = g_carRace.playerCar;
    std::vector<uint8_t>& marks = g_carRace.sectionMarks;
    if (&car == player) {
        // The marks grow on demand, which is why the follow-player rule below checks the size
        // first and takes a section past the end as unmarked.
        if (e >= 0 && static_cast<size_t>(e) >= marks.size()) marks.resize(static_cast<size_t>(e) + 1, 0);
        if (e >= 0) marks[static_cast<size_t>(e)] = 1;
        return e;
    }
    switch (g_carRace.shortcutPolicy) {
        case SHORTCUT_POLICY_NONE:
        case SHORTCUT_POLICY_CLOSED:
            return current;
        case SHORTCUT_POLICY_FOLLOW_PLAYER:
            return e >= 0 && static_cast<size_t>(e) < marks.size() && marks[static_cast<size_t>(e)] != 0 ? e : current;
        case SHORTCUT_POLICY_LATE_LAPS: {
            // Traffic cars are exempt from the lap threshold; a car that is neither traffic nor a
            // CCar stays where it is.
            if (car.CastToCTrafficCar() != nullptr) return e;
            const CCar* driven = car.CastToCCar();
            return driven != nullptr && driven->m_laps >= g_carRace.shortcutLapThreshold ? e : current;
        }
        default:
            return e;
    }
}

}  // namespace

// --- Differences and the main track ----------------------------------------------------------------------------

int RoadStruct::GetSectionDiff(int a, int b) const {
    // A shortcut section is placed on the main track by its distance from the shortcut's start.
    // With the first section 200 crossing at 50, section 203 counts as 50 + 1 + 3 = 54, and its
    // difference to main section 60 is −6. The result is not wrapped round the loop.
    const auto mainPlace = [this](int s) {
        if (IsMainTrack(s)) return s;
        const int first = GetSectionRef(s).shortcutFirst;
        return GetSectionRef(first).crossing + 1 + (s - first);
    };
    return mainPlace(a) - mainPlace(b);
}

int RoadStruct::GetSectionDiffEx(int a, int b) const {
    const int d = GetSectionDiff(a, b);
    // On a loop of 400, sections 390 and 10 differ by 380, which is returned as 20. Negative
    // differences pass through unchanged.
    return d > m_mainCount / 2 ? m_mainCount - d : d;
}

int RoadStruct::ConvertIndexToMainTrack(int i) const {
    if (IsMainTrack(i)) return i;
    // A shortcut whose first section has no crossing cannot be placed by distance, so the index is
    // only shifted down by the main count.
    const int c = GetSectionRef(GetSectionRef(i).shortcutFirst).crossing;
    if (c == -1) return i - m_mainCount;
    // The next junction past the entry crossing, scanning on in index order: past the end of the main loop the
    // scan runs into the shortcut sections, whose first and last sections are junctions too.
    int j = c + 1;
    while (j < m_totalCount - 1 && GetSectionRef(j).crossing == -1) ++j;
    const Vector4s& junction = GetSectionRef(j).Centre();
    const float f = Distance3(GetSectionRef(i).Centre(), junction);
    if (f > 0.0f) {
        // Walks back along the main track until a section is at least as far from the junction as
        // the shortcut section is. With junction 80, sections 10 apart and f = 30, the walk passes
        // 80, 79 and 78 and stops at 77. The step count ends the walk if no section is that far
        // away, and stepping below 0 continues at the end of the loop.
        for (int n = 0; n < m_mainCount && Distance3(GetSectionRef(j).Centre(), junction) < f; ++n)
            j = j - 1 < 0 ? m_mainCount - 1 : j - 1;
    }
    return j >= m_mainCount ? j - m_mainCount : j;
}

// Maps by index offset alone, without distances: section 203 of a shortcut starting at 200 and
// crossing at 50 becomes 53, one less than the place GetSectionDiff uses. With the crossing at 398
// of 400, section 204 gives 402 and wraps to 2.
int RoadStruct::ConvertIndexToMainTrack2(int i) const {
    if (IsMainTrack(i)) return i;
    const int first = GetSectionRef(i).shortcutFirst;
    const int j = i + GetSectionRef(first).crossing - first;
    return j >= m_mainCount ? j - m_mainCount : j;
}

// Moves n sections from i, backwards when n is negative, and adjusts lap on crossing the start.
// The wrap is applied once, so n must stay below one loop.
int RoadStruct::GetSectionIndexAndLap(int i, int& lap, int n) const {
    if (n >= 0) {
        int from = i;
        int steps = n;
        if (!IsMainTrack(from)) {
            const int last = GetSectionRef(from).shortcutLast;
            // r is what remains after the shortcut's last section, which counts as the same place
            // as its crossing. From 205 with n = 10, last 211 and exit crossing 90, r is 4 and the
            // walk ends at 94; with r = 0 it ends on 90 itself.
            const int r = from + steps - last;
            if (r < 0) return from + steps;
            from = GetSectionRef(last).crossing;
            steps = r;
        }
        int j = from + steps;
        if (j >= m_mainCount) {
            j -= m_mainCount;
            // Section 0 still belongs to the lap that ends there. On a loop of 400, 395 + 5 lands
            // on 0 with the lap unchanged, while 395 + 6 lands on 1 and adds a lap. The backward
            // branch agrees: reaching 0 already takes a lap off.
            if (j > 0) ++lap;
        }
        return j;
    }
    int from = i;
    int steps = -n;
    if (!IsMainTrack(from)) {
        const int first = GetSectionRef(from).shortcutFirst;
        // Backwards the shortcut's first section can itself be the result. From 203 with first
        // 200, n = −3 returns 200, and n = −5 leaves r = 2, which is counted back from the entry
        // crossing.
        const int r = steps + first - from;
        if (r <= 0) return from - steps;
        from = GetSectionRef(first).crossing;
        steps = r;
    }
    int j = from - steps;
    if (j <= 0) {
        --lap;
        if (j < 0) j += m_mainCount;
    }
    return j;
}

// --- Switching into and out of shortcuts ----------------------------------------------------------------------

int RoadStruct::CheckShortcutSwitch(Vector4s pos, int i) const {
    // Looks up to four sections ahead for a shortcut's exit, then as far behind for an entry. s
    // records the distance to the junction, so that a switch can land equally far from it on the
    // other track. An exit found ahead decides the result alone, and the entry is not tried.
    int x = GetSectionRef(i).crossing;
    int s = 0;
    while (x < 0 && s < k_ShortcutLookSteps) {
        ++s;
        x = GetNextSection(i, s)->crossing;
    }
    if (x >= 0) {
        // Crossings link both ways. Seen from a shortcut, the crossing is a main section, so one
        // more hop brings x back to the shortcut's own end section.
        if (IsMainTrack(x)) x = GetSectionRef(x).crossing;
        if (x >= 0 && GetSectionRef(x).shortcutLast == x) return CheckShortcutEnd(pos, i, x, s);
    }
    x = GetSectionRef(i).crossing;
    s = 0;
    while (x < 0 && s < k_ShortcutLookSteps) {
        ++s;
        x = GetPrevSection(i, s)->crossing;
    }
    if (x < 0) return i;
    if (IsMainTrack(x)) x = GetSectionRef(x).crossing;
    if (x >= 0 && GetSectionRef(x).shortcutFirst == x) return CheckShortcutStart(pos, i, x, s);
    return i;
}

int RoadStruct::CheckShortcutStart(Vector4s& pos, int i, int first, int n) const {
    const int k = FindShortcutByFirst(*this, first);
    if (k < 0) return i;
    const ShortcutGate& g = m_gates[static_cast<size_t>(k)];
    const int side = CCollideCar::CheckPoint2DPositionEx(Ground(pos), Ground(g.entryP), Ground(g.entryQ), k_GateShift);
    // A result of 2 leaves the side undecided, and the car keeps its section.
    if (side == 2) return i;
    // On the inside a main-track car moves into the shortcut, n sections past its first: with
    // first 200 and crossing 50, section 52 becomes 202. On the outside 202 goes back to 52. A
    // one-sided gate blocks only the way in.
    if (side == g.entryInsideSide) {
        if (!IsMainTrack(i) || g.entryOneSided != 0) return i;
        return GetNextSectionIndex(first, n);
    }
    if (IsMainTrack(i)) return i;
    return GetNextSectionIndex(GetSectionRef(first).crossing, n);
}

int RoadStruct::CheckShortcutEnd(Vector4s& pos, int i, int last, int n) const {
    const int k = FindShortcutByLast(*this, last);
    if (k < 0) return i;
    const ShortcutGate& g = m_gates[static_cast<size_t>(k)];
    const int side = CCollideCar::CheckPoint2DPositionEx(Ground(pos), Ground(g.exitP), Ground(g.exitQ), k_GateShift);
    if (side == 2) return i;
    // Mirrors the entry gate, but counts back from the junction: with last 211 and crossing 90,
    // section 87 is three before the exit and becomes 208.
    if (side == g.exitInsideSide) {
        if (!IsMainTrack(i) || g.exitOneSided != 0) return i;
        return GetPrevSectionIndex(last, n);
    }
    if (IsMainTrack(i)) return i;
    return GetPrevSectionIndex(GetSectionRef(last).crossing, n);
}

// --- Point in a section -----------------------------------------------------------------------------------------

bool CMap::IsPointInRoadSection(Vector4s& pos, int index, unsigned char strict) const {
    const RoadSection& s = m_road.GetSectionRef(index);
    const RoadSection& n = *m_road.GetNextSection(index, 1);
    const Vector4s& s7 = s.points[k_PointRightEdge];
    const Vector4s& s1 = s.points[k_PointLeftEdge];
    const Vector4s& n7 = n.points[k_PointRightEdge];
    const Vector4s& n1 = n.points[k_PointLeftEdge];
    // A section reaches from its own boundary to that of the next one. Both lines are taken from
    // right to left, so a point between them lies on opposite sides of the two.
    if (Side(pos, s7, s1) != 0 || Side(pos, n7, n1) != 1) return false;
    // Without strict the section is a band with no limit sideways, which can also hold points on a
    // distant part of the track. Strict adds the left and right road edges.
    if (strict == 0) return true;
    return Side(pos, s7, n7) == 1 && Side(pos, s1, n1) == 0;
}

int CMap::GetRoadSectionForPosition(Vector4s pos, int hint, unsigned char strict) const {
    const int total = m_road.m_totalCount;
    // Without a hint the first match in index order wins. 0 is also the answer when nothing
    // matches, so it does not prove that section 0 holds the point.
    if (hint == -1) {
        for (int i = 0; i < total; ++i)
            if (IsPointInRoadSection(pos, i, strict)) return i;
        return 0;
    }
    if (IsPointInRoadSection(pos, hint, strict)) return hint;
    // The rescan starts just behind the hint, where a slightly displaced point is found soonest:
    // hint 1 of 400 starts at 398. It tests strictly whatever the caller asked for, and keeps the
    // hint if no section matches.
    int i = hint - k_RescanBehindHint;
    while (i < 0) i += total;
    for (int n = 0; n < total; ++n) {
        if (IsPointInRoadSection(pos, i, 1)) return i;
        i = i + 1 >= total ? 0 : i + 1;
    }
    return hint;
}

int CMap::GetRoadSectionForPositionMainTrack(Vector4s pos, int hint, unsigned char strict) const {
    (void)hint;
    // Shortcut sections are numbered from m_mainCount on, so stopping there leaves them out. As
    // above, 0 also stands for no match.
    for (int i = 0; i < m_road.m_mainCount; ++i)
        if (IsPointInRoadSection(pos, i, strict)) return i;
    return 0;
}

void CMap::InterpolationModulo(int& a, int& b, int n) {
    // Brings two loop indices within half a loop of each other for interpolation. With n = 400, a
    // = 5 and b = 395, b becomes −5, so the blend crosses the start rather than running round the
    // track. Callers must expect a negative index.
    if (a < b && b - a > (n >> 1))
        b -= n;
    else if (a >= b && a - b > (n >> 1))
        a -= n;
}

// --- Shortcut queries ------------------------------------------------------------------------------------------

int CMap::GetShortcutStartSectionIdx(int k) const { return m_road.m_shortcutFirst[static_cast<size_t>(k)]; }

int CMap::GetShortcutEndSectionIdx(int k) const {
    return m_road.m_shortcutFirst[static_cast<size_t>(k)] + m_road.m_shortcutCounts[static_cast<size_t>(k)] - 1;
}

int CMap::GetShortcutCenterSection(int k) const {
    // Halving truncates: 12 sections from 200 give 206.
    return m_road.m_shortcutFirst[static_cast<size_t>(k)] + m_road.m_shortcutCounts[static_cast<size_t>(k)] / 2;
}

int CMap::GetShortcutForSection(int i) const {
    if (m_road.IsMainTrack(i)) return -1;
    for (int k = 0; k < m_road.m_shortcutCount; ++k)
        if (i >= GetShortcutStartSectionIdx(k) && i <= GetShortcutEndSectionIdx(k)) return k;
    return -1;
}

int CMap::PointShortcutSectionOnMainTrack(int i, Vector4s pos) const {
    if (m_road.IsMainTrack(i)) return i;
    const int first = m_road.GetSectionRef(i).shortcutFirst;
    // Only sections near the entry are mapped. With first 200, sections 200 to 204 are searched
    // for on the main track, while 205 is returned as it is. The caller can therefore still
    // receive a shortcut index, also when none of the tried sections holds the point.
    if (i - first > k_ShortcutEntryReach) return i;
    const int found = GetCarRoadSectionForPosition(pos, m_road.GetSectionRef(first).crossing, k_EntrySearchSections);
    return found == -1 ? i : found;
}

// The render-space point (x, y) is the ground point (−x, y) of the road.
int CMap::GetCarRoadSectionForPosition(Vector4s pos, int start, int maxCount) const {
    const int total = m_road.m_totalCount;
    if (total <= 0) return -1;
    // A maxCount of zero or less, or one of at least the total, searches every section.
    const int tries = maxCount > 0 && maxCount < total ? maxCount : total;
    int s = start < 0 ? 0 : start % total;
    for (int n = 0; n < tries; ++n) {
        const RoadSection& cur = m_road.GetSectionRef(s);
        const RoadSection& prev = *m_road.GetPrevSection(s, 1);
        // A section is the area from the previous section's walls to its own, whereas
        // IsPointInRoadSection measures from its own boundary to the next. The two can differ by
        // one for the same spot, so their indices should not be mixed.
        if (QuadHolds(-pos.x, pos.y, prev.points[k_PointRightWall], prev.points[k_PointLeftWall],
                      cur.points[k_PointLeftWall], cur.points[k_PointRightWall]))
            return s;
        s = s + 1 >= total ? 0 : s + 1;
    }
    return -1;
}

int CMap::GetRoadLaneForPosition(Vector4s pos, int i) const {
    const RoadSection& cur = m_road.GetSectionRef(i);
    const RoadSection& prev = *m_road.GetPrevSection(i, 1);
    // Lanes are the strips between neighbouring points, measured over the same stretch as
    // GetCarRoadSectionForPosition, whose result is the fitting index to pass. A point outside all
    // strips gives −1.
    for (size_t k = 0; k < k_SectionStrips; ++k) {
        if (QuadHolds(-pos.x, pos.y, prev.points[k], prev.points[k + 1], cur.points[k + 1], cur.points[k]))
            return static_cast<int>(k);
    }
    return -1;
}

void CMap::GetLanePosition(Vector4s& out, int section, int lane) const {
    const RoadSection& s = m_road.GetSectionRef(section);
    // A lane number outside the strips falls back to the strip between points 3 and 4.
    const bool strip = lane >= 0 && lane < k_SectionStrips;
    const Vector4s& a = s.points[static_cast<size_t>(strip ? lane : 3)];
    const Vector4s& b = s.points[static_cast<size_t>(strip ? lane + 1 : 4)];
    // The midpoint is converted from physics to render space: x is negated, and y and z change
    // places.
    out = Vector4s(-((a.x + b.x) / 2), (a.z + b.z) / 2, (a.y + b.y) / 2);
}

// A debugging aid: every section and the next one as a grey strip over the nine points, in render space.
void CMap::DrawDebug() const {
    if (g_pLib3D == nullptr) return;
    std::array<float, k_DebugStripVertices * 3> strip{};
    for (int i = 0; i < m_road.m_totalCount; ++i) {
        const RoadSection& a = m_road.GetSectionRef(i);
        const RoadSection& b = *m_road.GetNextSection(i, 1);
        for (int k = 0; k < k_SectionPoints; ++k) {
            const RoadSection* rows[2] = {&a, &b};
            for (int r = 0; r < 2; ++r) {
                const Vector4s& p = rows[r]->points[static_cast<size_t>(k)];
                // The strip alternates between the two sections, three floats a vertex: point 4 of
                // the next section is vertex 9 and starts at float 27.
                const size_t v = (static_cast<size_t>(k) * 2 + static_cast<size_t>(r)) * 3;
                strip[v] = static_cast<float>(-p.x);
                strip[v + 1] = static_cast<float>(p.z);
                strip[v + 2] = static_cast<float>(p.y);
            }
        }
        g_pLib3D->DrawFlatStrip(strip.data(), k_DebugStripVertices, k_DebugStripGrey);
    }
}

// --- Tracking a car's section ---------------------------------------------------------------------------------

int CCollideCar::UpdateSection(CCarBase* car, const RoadStruct* road, const Vector4s& p, int& section,
                               bool allowShortcuts) {
    // Kept so that a call without shortcuts can serve as a query that leaves the car's indices as
    // they were.
    const int savedCurrent = car->m_section;
    const int savedPrev = car->m_prevSection;
    const int savedNext = car->m_nextSection;
    const auto v = [&](int s) {
        const RoadSection& r = road->GetSectionRef(s);
        return SideValue(p, r.points[k_PointLeftEdge], r.points[k_PointRightEdge]);
    };
    // A car lies between the boundary of its previous section and that of its current one; the walk is capped
    // so that a position off every boundary cannot loop.
    for (int n = 0; n < road->m_totalCount; ++n) {
        const int cur = car->m_section;
        const int prev = car->m_prevSection;
        const int next = car->m_nextSection;
        // A negative value means the point is still short of a boundary. Short of the previous
        // one, the three indices slide back by one; past the current one, they slide forward;
        // between the two, the walk ends. The old values were copied first because each slide
        // overwrites what the next assignment needs.
        if (v(prev) < 0) {
            car->m_section = prev;
            car->m_nextSection = cur;
            car->m_prevSection = road->GetPrevSectionIndex(prev, 1);  // the car's second previous index
        } else if (v(cur) >= 0) {
            car->m_section = next;
            car->m_prevSection = cur;
            car->m_nextSection = road->GetNextSectionIndex(next, 1);  // the car's second next index
        } else {
            break;
        }
    }
    if (!allowShortcuts) {
        // The car's indices go back first: the out value may be the car's own current index.
        const int reached = car->m_section;
        car->m_section = savedCurrent;
        car->m_prevSection = savedPrev;
        car->m_nextSection = savedNext;
        section = reached;
        return section;
    }
    Vector4s pos = p;
    // The gates propose a section and the race's rule accepts or refuses it. `section` is written
    // only when the section changes, so the walk's own result reaches the caller through it only
    // if it refers to car->m_section.
    const int e = ApplyShortcutPolicy(*car, road->CheckShortcutSwitch(pos, car->m_section), car->m_section);
    if (e != car->m_section) {
        section = e;
        car->m_section = e;
        // After a switch the old neighbours belong to the other track, so both are looked up again
        // from the new section.
        car->m_nextSection = road->GetNextSectionIndex(e, 1);
        car->m_prevSection = road->GetPrevSectionIndex(e, 1);
    }
    return section;
}

void CCollideCar::RecomputeSection(CCarBase* car, const RoadStruct* road, const Vector4s& pos, int& section,
                                   bool allowShortcuts) {
    // Finds a car's place without using its old indices, by the nearest right edge point on the
    // ground, shortcuts included. If no point is closer than the start distance, section 0 is
    // taken.
    float best = k_RecomputeStartDistance;
    int nearest = 0;
    for (int i = 0; i < road->m_totalCount; ++i) {
        const Vector4s& p7 = road->GetSectionRef(i).points[k_PointRightEdge];
        const float dx = static_cast<float>(pos.x) - static_cast<float>(p7.x);
        const float dz = static_cast<float>(pos.z) - static_cast<float>(p7.z);
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    section = nearest;
    // The section after the nearest is taken along the road, so that the last section of the loop or of a
    // shortcut is followed by a real one.
    car->m_section = road->GetNextSectionIndex(nearest, 1);
    car->m_prevSection = road->GetPrevSectionIndex(nearest, 1);
    car->m_nextSection = road->GetNextSectionIndex(nearest, 1);
    // The nearest edge point is only a first guess, and the walk refines it. Without shortcuts the
    // car keeps the indices set above, and the refined result goes to `section` alone.
    UpdateSection(car, road, pos, section, allowShortcuts);
}

// --- Polygons ----------------------------------------------------------------------------------------------------

int PointInPoly(int x, int y, const int* xs, const int* ys, int count) {
    // Counts the edges crossed by a ray towards growing x; an odd count means inside. For a square
    // from 0 to 10, the point (5, 5) crosses only the edge at x = 10. j starts at the last point,
    // which closes the outline.
    if (count < 1) return 0;
    int inside = 0;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        // Treating each edge as half open counts a corner at exactly y once where the outline
        // passes through it. Level edges never pass the test, so the division below has a non-zero
        // divisor.
        if ((y < ys[i]) != (y < ys[j])) {
            // The product is formed in 64 bits, since 100000 × 100000 would not fit in 32.
            const int64_t cross =
                xs[i] + static_cast<int64_t>(y - ys[i]) * (xs[j] - xs[i]) / static_cast<int64_t>(ys[j] - ys[i]);
            if (x < cross) inside ^= 1;
        }
    }
    return inside;
}
