#include "content/cities/RoadGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/Cities.h"
#include "content/cities/CityRoads.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;
constexpr double k_UnitsPerMetre = k_WorldUnitsPerMetre;
constexpr int k_MinSections = 180;
constexpr int k_MaxSections = 360;
constexpr double k_TargetSpacing = 512.0;
constexpr double k_MaxSpacing = 624.0;  // with the rounding of the points, sections stay within 640
constexpr int k_CurveSamples = 8192;
constexpr double k_HandleShare = 0.3;       // a shortcut's heading at its ends, as a share of its chord
constexpr int k_NeighbourSections = 8;      // sections this close along the road may come close in space
constexpr double k_JunctionReach = 8192.0;  // units from a junction where a shortcut may still run beside the loop
constexpr double k_MinTurnRadiusMetres = 40.0;
constexpr double k_GateHalfWidth = 16.0;
constexpr int32_t k_GateHeight = 2048;   // the gate gantries hang over the road, out of the cars' reach
constexpr double k_LowestRoad = -640.0;  // ten metres below the reference height
constexpr uint8_t k_BoxKindBuilding = 1;
constexpr uint8_t k_BoxKindGate = 2;
constexpr double k_BuildingGap = 384.0;  // from the wall to the building's face
constexpr double k_BuildingHalfLength = 448.0;
constexpr double k_BuildingHalfDepth = 320.0;
constexpr int32_t k_GapDepth = 384;  // a shortcut's gap (canal, landslide) lies this far below its road

struct P2 {
    double x = 0.0;
    double z = 0.0;
};

P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.z + b.z}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.z - b.z}; }
P2 operator*(P2 a, double s) { return {a.x * s, a.z * s}; }
double Length(P2 a) { return std::sqrt(a.x * a.x + a.z * a.z); }
P2 Unit(P2 a) {
    const double l = Length(a);
    return l > 0.0 ? a * (1.0 / l) : P2{};
}
double Dot(P2 a, P2 b) { return a.x * b.x + a.z * b.z; }
// The side direction of a heading t: point 0 of a cross-section lies toward −side, point 8 toward +side.
P2 Side(P2 t) { return {t.z, -t.x}; }

bool Fail(const CityRoad& road, const char* what) {
    std::fprintf(stderr, "road map of %s: %s\n", road.name, what);
    return false;
}

int32_t Snap(double v) { return static_cast<int32_t>(std::lround(v / k_RoadMapPointUnit)) * k_RoadMapPointUnit; }

// The loop's shape: radius 1 + wave · sin(bends · θ + phase), scaled so that its widest reach fills the box.
struct LoopShape {
    P2 centre;
    double radiusX = 0.0;
    double radiusZ = 0.0;
    int bends = 0;
    double phase = 0.0;
    double wave = 0.0;

    double R(double theta) const { return 1.0 + wave * std::sin(bends * theta + phase); }
    P2 At(double theta) const {
        const double r = R(theta) / (1.0 + wave);
        return {centre.x + radiusX * r * std::cos(theta), centre.z + radiusZ * r * std::sin(theta)};
    }
    double Perimeter() const {
        double sum = 0.0;
        P2 prev = At(0.0);
        for (int i = 1; i <= k_CurveSamples; ++i) {
            const P2 p = At(2.0 * k_Pi * i / k_CurveSamples);
            sum += Length(p - prev);
            prev = p;
        }
        return sum;
    }
};

std::array<double, k_RoadMapSectionPoints> Offsets(const CrossSection& c) {
    const double lane = c.lane;
    const double kerb = lane + c.kerb;
    const double shoulder = kerb + c.shoulder;
    const double wall = shoulder + c.verge;
    return {-wall, -shoulder, -kerb, -lane, 0.0, lane, kerb, shoulder, wall};
}

// The main loop resampled at equal spacing: centres and the curve parameter of each.
struct MainLoop {
    std::vector<P2> centres;
    std::vector<double> thetas;
    std::vector<double> heights;
};

bool ShapeLoop(const CityRoad& road, const CityContent& city, double lap, LoopShape& shape) {
    shape.centre = {city.centreXMetres * k_UnitsPerMetre, city.centreZMetres * k_UnitsPerMetre};
    shape.bends = road.bends;
    shape.phase = road.phase;
    shape.wave = road.wave;
    const double aspect = static_cast<double>(city.extentZMetres) / city.extentXMetres;
    double lo = 0.0;
    double hi = lap;
    for (int i = 0; i < 60; ++i) {
        const double rx = 0.5 * (lo + hi);
        shape.radiusX = rx;
        shape.radiusZ = rx * aspect;
        (shape.Perimeter() < lap ? lo : hi) = rx;
    }
    shape.radiusX = hi;
    shape.radiusZ = hi * aspect;
    // The loop reaches at most its radii from the centre; the road's walls must stay inside the box too.
    const double halfX = city.extentXMetres * 0.5 * k_UnitsPerMetre;
    const double halfZ = city.extentZMetres * 0.5 * k_UnitsPerMetre;
    const double margin = Offsets(road.cross)[8];
    if (shape.radiusX + margin > halfX || shape.radiusZ + margin > halfZ) {
        std::fprintf(stderr, "road map of %s: the loop needs a box of %.0f x %.0f m\n", road.name,
                     2.0 * (shape.radiusX + margin) / k_UnitsPerMetre,
                     2.0 * (shape.radiusZ + margin) / k_UnitsPerMetre);
        return false;
    }
    return true;
}

void Resample(const LoopShape& shape, int n, MainLoop& loop) {
    std::vector<P2> dense(k_CurveSamples + 1);
    std::vector<double> along(k_CurveSamples + 1, 0.0);
    for (int i = 0; i <= k_CurveSamples; ++i) {
        dense[static_cast<size_t>(i)] = shape.At(2.0 * k_Pi * i / k_CurveSamples);
        if (i > 0)
            along[static_cast<size_t>(i)] = along[static_cast<size_t>(i - 1)] +
                                            Length(dense[static_cast<size_t>(i)] - dense[static_cast<size_t>(i - 1)]);
    }
    const double total = along.back();
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
        const double s = total * i / n;
        while (j + 1 < along.size() && along[j + 1] < s) ++j;
        const double f = along[j + 1] > along[j] ? (s - along[j]) / (along[j + 1] - along[j]) : 0.0;
        loop.centres.push_back(dense[j] + (dense[j + 1] - dense[j]) * f);
        loop.thetas.push_back(2.0 * k_Pi * (static_cast<double>(j) + f) / k_CurveSamples);
    }
}

int SectionAt(float share, int n) { return std::clamp(static_cast<int>(std::lround(share * n)), 0, n - 1); }

void ShapeHeights(const CityRoad& road, MainLoop& loop) {
    const int n = static_cast<int>(loop.centres.size());
    loop.heights.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / n;
        loop.heights[static_cast<size_t>(i)] =
            k_UnitsPerMetre * (road.hillMetres * std::sin(2.0 * k_Pi * road.hillWaves * s + 0.7) +
                               road.valleyMetres * std::sin(2.0 * k_Pi * road.valleyWaves * s + 1.9));
    }
    for (const HeightFeature& f : road.heights) {
        const int at = SectionAt(f.at, n);
        for (int i = 0; i < n; ++i) {
            double add = 0.0;
            const double rest = static_cast<double>(n - at - 1);
            switch (f.kind) {
                case HeightFeatureKind::Crest:  // drop after the top, then back up over the rest of the lap
                    if (i > at) add = -f.amount + f.amount * (i - at - 1) / rest;
                    break;
                case HeightFeatureKind::RockStep:  // a wall of rock up, then down gently over the rest
                    if (i > at) add = f.amount - f.amount * (i - at - 1) / rest;
                    break;
                case HeightFeatureKind::Hump:
                    if (i > at && i <= at + f.length) add = f.amount;
                    break;
            }
            loop.heights[static_cast<size_t>(i)] += add;
        }
    }
    // A car's jump curve counts its first step from a height of −999: over a road lower than that every take-off
    // would land at once, so a hilly loop is lifted until its lowest point lies no lower than k_LowestRoad.
    const double lowest = *std::min_element(loop.heights.begin(), loop.heights.end());
    if (lowest < k_LowestRoad) {
        for (double& h : loop.heights) h += k_LowestRoad - lowest;
    }
}

RoadMapSection CrossSectionAt(P2 centre, P2 heading, double height, const CrossSection& c) {
    RoadMapSection s;
    const P2 side = Side(Unit(heading));
    const auto offsets = Offsets(c);
    for (int k = 0; k < k_RoadMapSectionPoints; ++k) {
        const P2 p = centre + side * offsets[static_cast<size_t>(k)];
        s.points[static_cast<size_t>(k)] = {Snap(p.x), Snap(height), Snap(p.z)};
    }
    return s;
}

P2 Heading(const std::vector<P2>& c, int i, bool closed) {
    const int n = static_cast<int>(c.size());
    const int a = closed ? (i + n - 1) % n : std::max(i - 1, 0);
    const int b = closed ? (i + 1) % n : std::min(i + 1, n - 1);
    return c[static_cast<size_t>(b)] - c[static_cast<size_t>(a)];
}

double MinTurnRadius(const std::vector<P2>& c) {
    const int n = static_cast<int>(c.size());
    double best = 1e30;
    for (int i = 0; i < n; ++i) {
        const P2 a = c[static_cast<size_t>((i + n - 1) % n)];
        const P2 b = c[static_cast<size_t>(i)];
        const P2 d = c[static_cast<size_t>((i + 1) % n)];
        const double cross = (b.x - a.x) * (d.z - b.z) - (b.z - a.z) * (d.x - b.x);
        const double r = Length(b - a) * Length(d - b) * Length(d - a) / (2.0 * std::fabs(cross) + 1e-9);
        best = std::min(best, r);
    }
    return best / k_UnitsPerMetre;
}

// A box of four corners, paired the way the loader reads them: c0-c1 across the box's length axis, c0-c2 along
// it.
RoadMapBox Box(P2 centre, P2 along, double halfLength, double halfWidth, int32_t y, uint8_t kind) {
    const P2 t = Unit(along);
    const P2 s = Side(t);
    RoadMapBox box;
    const P2 corners[4] = {centre - t * halfLength - s * halfWidth, centre - t * halfLength + s * halfWidth,
                           centre + t * halfLength - s * halfWidth, centre + t * halfLength + s * halfWidth};
    for (int k = 0; k < 4; ++k) box.corners[static_cast<size_t>(k)] = {Snap(corners[k].x), y, Snap(corners[k].z)};
    box.kind = kind;
    return box;
}

// The inward bends of the loop in driving order from the start line: the minima of its radius.
std::vector<int> InwardBends(const LoopShape& shape, const MainLoop& loop) {
    std::vector<int> bends;
    const int n = static_cast<int>(loop.centres.size());
    for (int i = 0; i < n; ++i) {
        const double r = shape.R(loop.thetas[static_cast<size_t>(i)]);
        const double before = shape.R(loop.thetas[static_cast<size_t>((i + n - 1) % n)]);
        const double after = shape.R(loop.thetas[static_cast<size_t>((i + 1) % n)]);
        if (r < before && r <= after) bends.push_back(i);
    }
    return bends;
}

struct ShortcutBuilt {
    std::vector<P2> centres;
    std::vector<double> heights;
};

// The shortcut's line: a cubic from the main loop's centre at a to its centre at b that leaves and joins along
// the main loop's own heading there, so that a car turns off and back on without a kink.
ShortcutBuilt ShapeShortcut(const MainLoop& loop, int a, int b, const ShortcutPlan& plan) {
    ShortcutBuilt cut;
    const int n = static_cast<int>(loop.centres.size());
    const P2 ca = loop.centres[static_cast<size_t>(a)];
    const P2 cb = loop.centres[static_cast<size_t>(b)];
    const double chord = Length(cb - ca);
    const P2 ta =
        Unit(loop.centres[static_cast<size_t>((a + 1) % n)] - loop.centres[static_cast<size_t>((a + n - 1) % n)]) *
        (chord * k_HandleShare);
    const P2 tb =
        Unit(loop.centres[static_cast<size_t>((b + 1) % n)] - loop.centres[static_cast<size_t>((b + n - 1) % n)]) *
        (chord * k_HandleShare);
    const double ha = loop.heights[static_cast<size_t>(a)];
    const double hb = loop.heights[static_cast<size_t>(b)];
    const int s = plan.sections;
    for (int j = 0; j < s; ++j) {
        const double u = static_cast<double>(j) / (s - 1);
        const double u2 = u * u;
        const double u3 = u2 * u;
        const P2 p = ca * (2 * u3 - 3 * u2 + 1) + ta * (u3 - 2 * u2 + u) + cb * (-2 * u3 + 3 * u2) + tb * (u3 - u2);
        cut.centres.push_back(j == 0 ? ca : (j == s - 1 ? cb : p));
        double h = ha + (hb - ha) * u;
        if (plan.feature == ShortcutFeature::Downhill) h -= plan.drop * std::sin(k_Pi * u);
        cut.heights.push_back(h);
    }
    if (plan.feature == ShortcutFeature::Gap) {
        const int first = (s - plan.gapSections) / 2;
        for (int j = first; j < first + plan.gapSections; ++j) cut.heights[static_cast<size_t>(j)] -= k_GapDepth;
    }
    return cut;
}

// The gate of a junction at centre c: a thin line from near the junction to the middle between the main loop's
// centre m and the shortcut's centre s two sections on, so that the two lie on either side of it while the
// junction's walls lie on either side too.
RoadMapBox Gate(P2 c, P2 m, P2 s, int32_t height) {
    const P2 from = c + (s - m) * 0.3;
    const P2 to = (m + s) * 0.5;
    return Box((from + to) * 0.5, to - from, 0.5 * Length(to - from), k_GateHalfWidth, height + k_GateHeight,
               k_BoxKindGate);
}

// The side (as the road navigation reads it, from the line's ends shifted by 3) of p against the long axis of
// a gate box.
int GateSide(const RoadMapBox& gate, const RoadMapPoint& p) {
    const auto mid = [&](int i, int j) {
        return P2{0.5 * (gate.corners[static_cast<size_t>(i)][0] + gate.corners[static_cast<size_t>(j)][0]),
                  0.5 * (gate.corners[static_cast<size_t>(i)][2] + gate.corners[static_cast<size_t>(j)][2])};
    };
    const P2 a = mid(0, 1);
    const P2 b = mid(2, 3);
    const double v = (p[0] - b.x) * (a.z - b.z) - (p[2] - b.z) * (a.x - b.x);
    return v > 0.0 ? 1 : (v < 0.0 ? 0 : 2);
}

double MinClearance(const std::vector<std::vector<P2>>& parts, int mainCount) {
    // Parts: the main loop first, then each shortcut; points of different parts or far apart along one part
    // must keep two road widths apart, except near the junctions (the first and last few of a shortcut).
    double best = 1e30;
    for (size_t p = 0; p < parts.size(); ++p) {
        for (size_t q = p; q < parts.size(); ++q) {
            const std::vector<P2>& a = parts[p];
            const std::vector<P2>& b = parts[q];
            for (size_t i = 0; i < a.size(); ++i) {
                for (size_t j = (p == q ? i + 1 : 0); j < b.size(); ++j) {
                    if (p == q) {
                        const int gap = static_cast<int>(j - i);
                        const int n = p == 0 ? mainCount : static_cast<int>(a.size());
                        if (std::min(gap, p == 0 ? n - gap : gap) <= k_NeighbourSections) continue;
                    } else if (p == 0) {
                        // A shortcut runs beside the main loop as it turns off and on.
                        if (Length(b[j] - b.front()) < k_JunctionReach || Length(b[j] - b.back()) < k_JunctionReach)
                            continue;
                    } else {
                        continue;  // two shortcuts never meet
                    }
                    best = std::min(best, Length(a[i] - b[j]));
                }
            }
        }
    }
    return best;
}

}  // namespace

bool BuildCityRoadMap(int cityIndex, RoadMapData& out, RoadFigures* figures) {
    const CityContent& city = Cities()[static_cast<size_t>(cityIndex)];
    const CityRoad& road = CityRoads()[static_cast<size_t>(cityIndex)];
    const double lapWanted = city.lapLengthMetres * k_UnitsPerMetre;
    const int n = std::clamp(static_cast<int>(std::lround(lapWanted / k_TargetSpacing)), k_MinSections, k_MaxSections);
    const double spacing = std::min(lapWanted / n, k_MaxSpacing);

    LoopShape shape;
    if (!ShapeLoop(road, city, spacing * n, shape)) return false;
    MainLoop loop;
    Resample(shape, n, loop);
    ShapeHeights(road, loop);

    out = RoadMapData();
    for (int i = 0; i < n; ++i) {
        RoadMapSection s = CrossSectionAt(loop.centres[static_cast<size_t>(i)], Heading(loop.centres, i, true),
                                          loop.heights[static_cast<size_t>(i)], road.cross);
        out.mainLoop.push_back(s);
    }
    for (const SurfaceStretch& st : road.surfaces) {
        const int first = SectionAt(st.run.at, n);
        for (int i = first; i < first + st.run.count; ++i) {
            RoadMapSection& s = out.mainLoop[static_cast<size_t>(i % n)];
            s.surfaceA = st.surface;
            s.surfaceB = st.surface;
        }
    }
    for (const Roadworks& w : road.roadworks) {
        const int first = SectionAt(w.run.at, n);
        for (int i = first; i < first + w.run.count; ++i)
            out.mainLoop[static_cast<size_t>(i % n)].attribute = w.closedLanes;
    }

    std::vector<std::vector<P2>> parts = {loop.centres};
    const std::vector<int> bends = InwardBends(shape, loop);
    RoadFigures f;
    for (const ShortcutPlan& plan : road.shortcuts) {
        if (plan.lobe < 0 || plan.lobe + 1 >= static_cast<int>(bends.size()))
            return Fail(road, "a shortcut names a lobe the loop does not have");
        const int a = bends[static_cast<size_t>(plan.lobe)];
        const int b = bends[static_cast<size_t>(plan.lobe) + 1];
        const ShortcutBuilt cut = ShapeShortcut(loop, a, b, plan);
        RoadMapShortcut sc;
        for (int j = 0; j < plan.sections; ++j) {
            // The junction sections lie across the main loop as its own sections there do, so that the walls
            // run on smoothly from the main loop into the shortcut and back.
            const P2 heading = j == 0                   ? Heading(loop.centres, a, true)
                               : j == plan.sections - 1 ? Heading(loop.centres, b, true)
                                                        : Heading(cut.centres, j, false);
            RoadMapSection s = CrossSectionAt(cut.centres[static_cast<size_t>(j)], heading,
                                              cut.heights[static_cast<size_t>(j)], road.cross);
            if (plan.feature == ShortcutFeature::Gap) {
                const int first = (plan.sections - plan.gapSections) / 2;
                if (j >= first && j < first + plan.gapSections) s.kind = k_SectionDeathZone;
            }
            sc.sections.push_back(s);
        }
        // Junction sections stand for the same place on both roads.
        sc.sections.front().points[4] = out.mainLoop[static_cast<size_t>(a)].points[4];
        sc.sections.back().points[4] = out.mainLoop[static_cast<size_t>(b)].points[4];

        const RoadMapBox entry =
            Gate(loop.centres[static_cast<size_t>(a)], loop.centres[static_cast<size_t>((a + 2) % n)], cut.centres[2],
                 Snap(loop.heights[static_cast<size_t>(a)]));
        const RoadMapBox exit =
            Gate(loop.centres[static_cast<size_t>(b)], loop.centres[static_cast<size_t>((b + n - 2) % n)],
                 cut.centres[static_cast<size_t>(plan.sections - 3)], Snap(loop.heights[static_cast<size_t>(b)]));
        // The shortcut's second section past each end and the main loop's must lie on opposite sides of the
        // gate, and the junction's walls on both: otherwise cars would switch roads where they should not.
        const RoadMapSection& f2 = sc.sections[2];
        const RoadMapSection& l2 = sc.sections[static_cast<size_t>(plan.sections - 3)];
        const auto& mainA = out.mainLoop[static_cast<size_t>((a + 2) % n)];
        const auto& mainB = out.mainLoop[static_cast<size_t>((b + n - 2) % n)];
        if (GateSide(entry, f2.points[4]) == GateSide(entry, mainA.points[4]) ||
            GateSide(exit, l2.points[4]) == GateSide(exit, mainB.points[4]))
            return Fail(road, "a shortcut does not leave the main loop far enough to be told from it");
        if (GateSide(entry, sc.sections.front().points[0]) == GateSide(entry, sc.sections.front().points[8]) ||
            GateSide(exit, sc.sections.back().points[0]) == GateSide(exit, sc.sections.back().points[8]))
            return Fail(road, "a gate does not cross its junction");
        out.boxes.push_back(entry);
        out.boxes.push_back(exit);
        sc.gateBoxes = {static_cast<int32_t>(out.boxes.size() - 1), static_cast<int32_t>(out.boxes.size())};
        out.shortcuts.push_back(sc);
        parts.push_back(cut.centres);
        f.shortcutFrom.push_back(a);
        f.shortcutTo.push_back(b);
    }

    // Buildings on the outside of the loop, clear of every road.
    const double wall = Offsets(road.cross)[8];
    const double reach = wall + k_BuildingGap + k_BuildingHalfDepth;
    int placed = 0;
    for (int k = 0; k < road.buildings; ++k) {
        const int i = (k * n) / road.buildings + n / (2 * road.buildings);
        const P2 c = loop.centres[static_cast<size_t>(i)];
        const P2 t = Unit(Heading(loop.centres, i, true));
        P2 side = Side(t);
        if (Dot(side, c - shape.centre) < 0.0) side = side * -1.0;
        const P2 centre = c + side * reach;
        bool clear = true;
        for (const std::vector<P2>& part : parts)
            for (const P2& p : part)
                if (Length(p - centre) < reach - 1.0) clear = false;
        if (!clear) continue;
        RoadMapBox box = Box(centre, t, k_BuildingHalfLength, k_BuildingHalfDepth,
                             Snap(loop.heights[static_cast<size_t>(i)]), k_BoxKindBuilding);
        box.disabled = placed == road.buildings / 2;  // the demolished block
        out.boxes.push_back(box);
        ++placed;
    }

    f.mainSections = n;
    f.spacing = spacing;
    f.lapMetres = spacing * n / k_UnitsPerMetre;
    f.minTurnRadius = MinTurnRadius(loop.centres);
    f.minClearance = MinClearance(parts, n);
    if (figures != nullptr) *figures = f;
    if (f.minTurnRadius < k_MinTurnRadiusMetres) return Fail(road, "a bend of the loop is too tight to drive");
    if (f.minClearance < 2.0 * wall) return Fail(road, "two parts of the road run into each other");
    return true;
}

bool RoadMapLibrary(Bytes& out) {
    std::vector<Bytes> variants;
    for (int c = 0; c < k_CityCount; ++c) {
        RoadMapData map;
        Bytes bytes;
        if (!BuildCityRoadMap(c, map) || !WriteRoadMap(map, bytes)) return false;
        variants.push_back(std::move(bytes));
    }
    return WriteRoadMapLibrary(variants, out);
}
