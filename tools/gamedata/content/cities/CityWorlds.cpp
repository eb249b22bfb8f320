/*
 * Builds everything drawn or placed in one city from its road map. BuildCityWorld makes the road
 * map and hands it to a WorldBuilder, which turns the road into sections, describes the track, has
 * its pieces built, and then places objects, lights, emitters and the lightmap along those
 * sections. The steps share member state and run in a fixed order; the visibility lists come last
 * because they number the objects in the order they were placed. The library functions at the end
 * rebuild each city and write one part of its world, so separately written libraries match because
 * the placement uses fixed formulas and no random source.
 */
#include "content/cities/CityWorlds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/Cities.h"
#include "content/cities/CityRoads.h"
#include "content/cities/Missions.h"
#include "content/cities/RoadGeometry.h"
#include "formats/SceneDirectoryWriter.h"
#include "ids/Cities.h"
#include "ids/EffectIds.h"
#include "ids/ObjectIds.h"
#include "ids/SoundIds.h"

namespace {

constexpr float k_Pi = 3.14159265f;

// Placed-object kinds of the track file.
constexpr uint8_t k_KindPlain = 0;
constexpr uint8_t k_KindMovable = 4;  // its own matrix; a car knocks it away
constexpr uint8_t k_KindHiddenA = 5;  // kept out of sight
constexpr uint8_t k_KindHiddenB = 6;

using P3 = std::array<float, 3>;

// --- What each city looks like -----------------------------------------------------------------------------------

// An effect of library 10: where along the lap (a share from the start line) and how far beyond the wall
// (negative: inside the loop).
struct EffectSpot {
    int32_t effect = EFFECT_STEAM;
    float at = 0.0f;
    float beyondWall = 200.0f;
};

// A city names only the fields that differ, so the defaults here are real settings: Midtown sets
// no light colour and gets 255, 250, 240. The initialisers in Looks name the fields in declaration
// order, which the language requires, so moving a field here means moving it there too.
struct CityLook {
    bool dark = false;  // night, dusk or sodium light: street-lamp spots and a highlight
    std::array<uint8_t, 3> sun{255, 250, 235};
    float sunAzimuthDegrees = 40.0f;  // from render +x toward +y
    float sunElevationDegrees = 50.0f;
    LightmapColour shade{90, 95, 110};    // the lightmap's darkest colour
    LightmapColour light{255, 250, 240};  // and its brightest
    float ambient = 0.85f;                // the lightmap over open ground, 0-1
    float pool = 0.3f;                    // what a street lamp adds at its foot
    RoadsideKind foliage = RoadsideKind::Tree;
    bool hasFoliage = true;
    // Used as a loop step, so it must be at least 1 wherever hasFoliage is true.
    int foliageEvery = 5;  // sections
    // Both a loop step and a divisor in PlanLamps, so it must be at least 1 even in a city that
    // should look unlit.
    int lampEvery = 6;
    float heightMin = 700.0f;  // buildings, render units
    float heightMax = 1900.0f;
    // Buildings count from 0, so any value above 0 makes the very first building a glass tower.
    int glassEvery = 0;  // every n-th building a glass tower; 0 none
    // Dealt out in turn along the road and started again from the front when the list runs out. An
    // empty list means no furniture at all.
    std::vector<uint16_t> furniture{};
    std::vector<uint16_t> props{};  // the city's animated props, beyond the wall
    std::vector<EffectSpot> effects{};
    int32_t furnitureEffect = 0;  // started by a particles attribute of one piece of furniture; 0 none
    // Read only when dark is true; a daylight city gets the sun and no spots whatever stands here.
    int spots = 0;                // street lamps that are also spot lights
    // Adds the basin and also keeps skyline towers off that side, so the view to the water stays
    // open.
    bool water = false;
    // Replaces the skyline towers with rock blocks and doubles their number, because they stand on
    // both sides of the loop.
    bool mesas = false;  // the skyline is of red rock
};

using RK = RoadsideKind;

// The table is filled once, on the first call, and lives until the program ends. WorldBuilder
// relies on that: it keeps a reference to one entry instead of a copy.
const std::array<CityLook, k_CityCount>& Looks() {
    static const std::array<CityLook, k_CityCount> k_Looks = [] {
        std::array<CityLook, k_CityCount> l{};
        // Harborline: bright sun over the docks, containers of crates, cranes, steam and a welding yard.
        l[CITY_HARBORLINE] = {.sunAzimuthDegrees = 30.0f,
                              .foliage = RK::Tree,
                              .foliageEvery = 9,
                              .heightMin = 600.0f,
                              .heightMax = 1500.0f,
                              .glassEvery = 11,
                              .furniture = {k_ObjCrate, k_ObjPalletStack, k_ObjBarrel, k_ObjMetalBin},
                              .props = {k_ObjHarbourCrane, k_ObjHarbourCrane},
                              .effects = {{EFFECT_STEAM, 0.2f, 400.0f},
                                          {EFFECT_SPARK_SHOWER, 0.72f, 500.0f},
                                          {EFFECT_STEAM, 0.55f, 650.0f}},
                              .furnitureEffect = EFFECT_STEAM,
                              .water = true};
        // Old Quarter: ochre walls in warm afternoon light, market stalls, benches, fountains and flags.
        l[CITY_OLD_QUARTER] = {.sun = {255, 240, 215},
                               .sunAzimuthDegrees = 210.0f,
                               .sunElevationDegrees = 35.0f,
                               .shade = {95, 80, 70},
                               .light = {255, 240, 215},
                               .ambient = 0.8f,
                               .foliageEvery = 7,
                               .lampEvery = 5,
                               .heightMin = 800.0f,
                               .heightMax = 1400.0f,
                               .furniture = {k_ObjMarketStall, k_ObjBench, k_ObjFencePanel, k_ObjBarrel},
                               .props = {k_ObjTownFlag, k_ObjTownFlag, k_ObjMarketFence},
                               .effects = {{EFFECT_WATER_SPRAY, 0.1f, -350.0f},
                                           {EFFECT_WATER_SPRAY, 0.6f, -350.0f},
                                           {EFFECT_TYRE_SMOKE, 0.35f, 900.0f}},
                               .water = true};
        // Neon Bay: a wet night, neon and steam from the drains, lamp pools on black.
        l[CITY_NEON_BAY] = {
            .dark = true,
            .sun = {90, 100, 150},
            .sunElevationDegrees = 25.0f,
            .shade = {10, 8, 24},
            .light = {255, 200, 255},
            .ambient = 0.12f,
            .pool = 0.85f,
            .hasFoliage = false,
            .lampEvery = 3,
            .heightMin = 1200.0f,
            .heightMax = 2600.0f,
            .glassEvery = 4,
            .furniture = {k_ObjMetalBin, k_ObjNewspaperBox, k_ObjCrate},
            .effects = {{EFFECT_STEAM, 0.12f, -150.0f}, {EFFECT_STEAM, 0.45f, 150.0f}, {EFFECT_STEAM, 0.78f, -150.0f}},
            .furnitureEffect = EFFECT_STEAM,
            .spots = 6,
            .water = true};
        // Canyon Run: hard desert sun on red rock, few buildings, barrels and a ranch chimney.
        l[CITY_CANYON_RUN] = {.sun = {255, 235, 200},
                              .sunAzimuthDegrees = 120.0f,
                              .sunElevationDegrees = 40.0f,
                              .shade = {110, 60, 45},
                              .light = {255, 235, 205},
                              .ambient = 0.9f,
                              .foliage = RK::Bush,
                              .foliageEvery = 3,
                              .lampEvery = 12,
                              .heightMin = 600.0f,
                              .heightMax = 1500.0f,
                              .furniture = {k_ObjBarrel, k_ObjPalletStack, k_ObjFencePanel},
                              .effects = {{EFFECT_TYRE_SMOKE, 0.3f, 1100.0f}, {EFFECT_STEAM, 0.62f, 700.0f}},
                              .mesas = true};
        // Alpine Pass: low winter sun on snow and pines, chalet chimneys, pass flags.
        l[CITY_ALPINE_PASS] = {.sun = {235, 240, 255},
                               .sunAzimuthDegrees = 160.0f,
                               .sunElevationDegrees = 20.0f,
                               .shade = {100, 110, 140},
                               .light = {250, 252, 255},
                               .ambient = 0.88f,
                               .foliage = RK::Pine,
                               .foliageEvery = 3,
                               .lampEvery = 10,
                               .heightMin = 500.0f,
                               .heightMax = 900.0f,
                               .furniture = {k_ObjFencePanel, k_ObjPalletStack, k_ObjBarrel},
                               .props = {k_ObjPassFlag, k_ObjPassFlag},
                               .effects = {{EFFECT_TYRE_SMOKE, 0.15f, 800.0f},
                                           {EFFECT_TYRE_SMOKE, 0.5f, 800.0f},
                                           {EFFECT_TYRE_SMOKE, 0.82f, 800.0f}}};
        // Riverside: grey overcast over stone, a river, a fountain, benches.
        l[CITY_RIVERSIDE] = {.sun = {215, 220, 230},
                             .sunElevationDegrees = 60.0f,
                             .shade = {80, 85, 95},
                             .light = {225, 230, 235},
                             .ambient = 0.78f,
                             .pool = 0.25f,
                             .foliageEvery = 6,
                             .lampEvery = 5,
                             .heightMin = 900.0f,
                             .heightMax = 1700.0f,
                             .furniture = {k_ObjBench, k_ObjMetalBin, k_ObjNewspaperBox},
                             .effects = {{EFFECT_WATER_SPRAY, 0.25f, -400.0f},
                                         {EFFECT_STEAM, 0.6f, 300.0f},
                                         {EFFECT_TYRE_SMOKE, 0.85f, 1000.0f}},
                             .water = true};
        // Industria: rust under sodium lamps, cranes and a fan, chimneys and welding bays.
        l[CITY_INDUSTRIA] = {.dark = true,
                             .sun = {255, 190, 120},
                             .sunAzimuthDegrees = 250.0f,
                             .sunElevationDegrees = 12.0f,
                             .shade = {45, 30, 20},
                             .light = {255, 200, 120},
                             .ambient = 0.35f,
                             .pool = 0.7f,
                             .hasFoliage = false,
                             .lampEvery = 4,
                             .heightMin = 700.0f,
                             .heightMax = 1600.0f,
                             .furniture = {k_ObjMetalBin, k_ObjBarrel, k_ObjPalletStack, k_ObjCrate},
                             .props = {k_ObjDockCrane, k_ObjExhaustFan, k_ObjDockCrane},
                             .effects = {{EFFECT_TYRE_SMOKE, 0.1f, 900.0f},
                                         {EFFECT_SPARK_SHOWER, 0.3f, 450.0f},
                                         {EFFECT_STEAM, 0.5f, 500.0f},
                                         {EFFECT_SPARK_SHOWER, 0.7f, 450.0f},
                                         {EFFECT_TYRE_SMOKE, 0.88f, 900.0f}},
                             .spots = 5};
        // Sunset Strip: pink dusk over palms and billboards, fountains.
        l[CITY_SUNSET_STRIP] = {.dark = true,
                                .sun = {255, 170, 150},
                                .sunAzimuthDegrees = 280.0f,
                                .sunElevationDegrees = 8.0f,
                                .shade = {70, 40, 70},
                                .light = {255, 200, 190},
                                .ambient = 0.55f,
                                .pool = 0.5f,
                                .foliage = RK::Palm,
                                .foliageEvery = 3,
                                .lampEvery = 6,
                                .heightMin = 500.0f,
                                .heightMax = 1200.0f,
                                .glassEvery = 6,
                                .furniture = {k_ObjBench, k_ObjMetalBin, k_ObjNewspaperBox},
                                .effects = {{EFFECT_WATER_SPRAY, 0.2f, -400.0f}, {EFFECT_WATER_SPRAY, 0.7f, -400.0f}},
                                .spots = 3};
        // Fjordholm: fog over slate water, pines, crates on the quay, chimneys.
        l[CITY_FJORDHOLM] = {.sun = {200, 210, 220},
                             .sunAzimuthDegrees = 330.0f,
                             .sunElevationDegrees = 18.0f,
                             .shade = {75, 85, 95},
                             .light = {215, 225, 230},
                             .ambient = 0.72f,
                             .foliage = RK::Pine,
                             .foliageEvery = 4,
                             .lampEvery = 7,
                             .heightMin = 500.0f,
                             .heightMax = 1100.0f,
                             .furniture = {k_ObjCrate, k_ObjBarrel, k_ObjPalletStack},
                             .effects = {{EFFECT_TYRE_SMOKE, 0.2f, 800.0f},
                                         {EFFECT_TYRE_SMOKE, 0.66f, 800.0f},
                                         {EFFECT_STEAM, 0.42f, 500.0f}},
                             .water = true};
        // Midtown: glass towers and deep street shade, newspaper boxes, drains steaming.
        l[CITY_MIDTOWN] = {.sunAzimuthDegrees = 70.0f,
                           .sunElevationDegrees = 55.0f,
                           .shade = {60, 70, 90},
                           .ambient = 0.82f,
                           .foliageEvery = 4,
                           .lampEvery = 4,
                           .heightMin = 1800.0f,
                           .heightMax = 3600.0f,
                           .glassEvery = 2,
                           .furniture = {k_ObjNewspaperBox, k_ObjMetalBin, k_ObjBench},
                           .effects = {{EFFECT_STEAM, 0.15f, -120.0f},
                                       {EFFECT_STEAM, 0.48f, -120.0f},
                                       {EFFECT_STEAM, 0.8f, 150.0f},
                                       {EFFECT_WATER_SPRAY, 0.33f, 400.0f}},
                           .furnitureEffect = EFFECT_STEAM};
        // Vineyard Hills: green rows under a soft sun, a windmill, fences and farm chimneys.
        l[CITY_VINEYARD_HILLS] = {.sun = {255, 245, 220},
                                  .sunAzimuthDegrees = 100.0f,
                                  .sunElevationDegrees = 45.0f,
                                  .shade = {70, 90, 60},
                                  .light = {250, 255, 230},
                                  .foliage = RK::Vines,
                                  .foliageEvery = 2,
                                  .lampEvery = 14,
                                  .heightMin = 400.0f,
                                  .heightMax = 800.0f,
                                  .furniture = {k_ObjFencePanel, k_ObjBarrel, k_ObjMarketStall},
                                  .props = {k_ObjWindmill, k_ObjMarketFence, k_ObjMarketFence},
                                  .effects = {{EFFECT_TYRE_SMOKE, 0.4f, 900.0f}, {EFFECT_TYRE_SMOKE, 0.9f, 900.0f}}};
        // Midnight Loop: a storm at night on the cliff ring, lamp pools and steam.
        l[CITY_MIDNIGHT_LOOP] = {.dark = true,
                                 .sun = {110, 120, 160},
                                 .sunAzimuthDegrees = 200.0f,
                                 .sunElevationDegrees = 30.0f,
                                 .shade = {8, 10, 18},
                                 .light = {220, 230, 255},
                                 .ambient = 0.1f,
                                 .pool = 0.9f,
                                 .foliage = RK::Pine,
                                 .foliageEvery = 8,
                                 .lampEvery = 4,
                                 .heightMin = 800.0f,
                                 .heightMax = 1800.0f,
                                 .glassEvery = 5,
                                 .furniture = {k_ObjMetalBin, k_ObjCrate, k_ObjBarrel},
                                 .effects = {{EFFECT_STEAM, 0.25f, -150.0f},
                                             {EFFECT_SPARK_SHOWER, 0.58f, 500.0f},
                                             {EFFECT_STEAM, 0.8f, 150.0f}},
                                 .spots = 6};
        return l;
    }();
    return k_Looks;
}

// --- The road in render space ------------------------------------------------------------------------------------

P3 Render(const RoadMapPoint& p) {
    // Road map axes to render axes: y was up and becomes z, z becomes y, and x changes sign.
    // Swapping two axes alone would mirror the world; the sign change makes it a pure rotation
    // again. The point (100, 20, 300) becomes (-100, 300, 20).
    return {-static_cast<float>(p[0]), static_cast<float>(p[2]), static_cast<float>(p[1])};
}

// Height is left out on purpose: widths, clearances and slopes are all reckoned on the ground
// plan, so a road on a hill measures as wide as a flat one.
float Distance2D(const P3& a, const P3& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// One section as the placement needs it: its centre, the unit vector across it toward the outside of the loop,
// the unit vector along the road, and how far its walls stand from the centre.
struct Section {
    P3 centre{};
    P3 outward{};
    P3 forward{};
    // This and the two distances below are measured on one side of the road, from the points after
    // the centre point, and then used for both sides. They hold as long as the cross-section is
    // symmetric.
    float wall = 0.0f;
    float shoulderEnd = 0.0f;  // where the verge begins
    // The outer edge of the carriageway, where the kerb begins.
    float laneEnd = 0.0f;
};

// Point 4 is the centre and points 5, 6, 7 and 8 lead outward to the wall. The shoulder width runs
// from point 6 to point 8, so it includes the verge. With those points 560, 624, 816 and 880 from
// the centre, the road half is 560, the kerb 64 and the shoulder 256.
TrackSection TrackSectionOf(const RoadMapSection& s, const P3& forward, bool wall) {
    const P3 c = Render(s.points[4]);
    TrackSection t;
    t.x = c[0];
    t.y = c[1];
    t.z = c[2];
    // Right depends on the driving direction alone, unlike Section's outward, which turns to face
    // away from the loop. A road heading along +y has its right at +x.
    t.rightX = forward[1];  // the heading turned a quarter clockwise about z
    t.rightY = -forward[0];
    t.roadHalfWidth = Distance2D(c, Render(s.points[5]));
    t.kerbWidth = Distance2D(Render(s.points[5]), Render(s.points[6]));
    t.shoulderWidth = Distance2D(Render(s.points[6]), Render(s.points[8]));
    t.wallHeight = wall ? 72.0f : 0.0f;
    // Death-zone sections mark the missing stretch of a shortcut, such as a canal, and are passed
    // on as a gap.
    t.gap = s.kind == k_SectionDeathZone;
    return t;
}

// Works on the ground plan and drops the height. A vector of no length gives +x instead of a
// division by zero, which happens when two neighbouring centres coincide or a strip has a single
// section.
P3 Unit(P3 v) {
    const float l = std::hypot(v[0], v[1]);
    return l > 0.0f ? P3{v[0] / l, v[1] / l, 0.0f} : P3{1.0f, 0.0f, 0.0f};
}

// The sections of one strip (the main loop closed, a shortcut open).
std::vector<Section> SectionsOf(const std::vector<RoadMapSection>& road, bool closed, const P3& loopCentre) {
    std::vector<Section> out;
    const size_t n = road.size();
    for (size_t i = 0; i < n; ++i) {
        // The heading of a section is taken from its neighbours on both sides, which smooths the
        // bends. On a closed loop of 10 sections, section 0 uses 9 and 1; adding n before
        // subtracting keeps the unsigned index from wrapping below zero. An open strip has no
        // neighbour past its ends, so section 0 uses itself and 1.
        const size_t a = closed ? (i + n - 1) % n : (i == 0 ? 0 : i - 1);
        const size_t b = closed ? (i + 1) % n : std::min(i + 1, n - 1);
        Section s;
        s.centre = Render(road[i].points[4]);
        const P3 pa = Render(road[a].points[4]);
        const P3 pb = Render(road[b].points[4]);
        s.forward = Unit({pb[0] - pa[0], pb[1] - pa[1], 0.0f});
        P3 side{s.forward[1], -s.forward[0], 0.0f};
        // The sign of this dot product tells whether the side vector points away from the loop's
        // centre; if it points inward it is turned round. For this reason the centre must be known
        // before any section is made.
        if (side[0] * (s.centre[0] - loopCentre[0]) + side[1] * (s.centre[1] - loopCentre[1]) < 0.0f)
            side = {-side[0], -side[1], 0.0f};
        s.outward = side;
        s.wall = Distance2D(s.centre, Render(road[i].points[8]));
        s.shoulderEnd = Distance2D(s.centre, Render(road[i].points[7]));
        s.laneEnd = Distance2D(s.centre, Render(road[i].points[5]));
        out.push_back(s);
    }
    return out;
}

// A deterministic spread 0-1 of an index and a salt.
float Spread(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so the same index and salt give the same value on
    // every platform. Both 0 and 1 can come out, and index 0 with salt 0 gives exactly 0. Callers
    // use a different salt for each property so that, say, width and depth do not vary together.
    // Changing a constant here moves or resizes things in every city.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// Stored as x, y, z, w with half the angle, as unit quaternions need. A quarter turn gives about
// (0, 0, 0.707, 0.707).
std::array<float, 4> QuatAboutZ(float heading) {
    return {0.0f, 0.0f, std::sin(0.5f * heading), std::cos(0.5f * heading)};
}

// Radians from +x toward +y, between -pi and pi.
float HeadingOf(const P3& v) { return std::atan2(v[1], v[0]); }

// --- Building the world ------------------------------------------------------------------------------------------

constexpr int k_Blocks = 6;                     // building pieces a city
// Measured from the wall, like the other distances with this ending; callers add the section's own
// wall distance.
constexpr float k_SkylineBeyondWall = 2600.0f;  // backdrop towers behind the road's own buildings
// Halfway points between equal shares of the lap are used, one per tower; a mesa city has twice as
// many.
constexpr int k_SkylineTowers = 16;
constexpr float k_PropBeyondWall = 48.0f;
constexpr float k_FoliageBeyondWall = 200.0f;
constexpr float k_BillboardBeyondWall = 300.0f;
// Far enough out for cranes and windmills, which the placing code treats as 1600 units in radius.
constexpr float k_AnimatedPropBeyondWall = 1500.0f;
constexpr float k_LandmarkBeyondWall = 4200.0f;
constexpr float k_LampHeadReach = 96.0f;  // the lamp's arm, toward the road
constexpr float k_LampHeadHeight = 420.0f;
constexpr float k_SightRange = 14000.0f;  // a placed object this near a section's centre may be seen from it
constexpr int k_NavSegments = 16;
constexpr int k_LightmapSide = 128;
constexpr float k_PoolRadius = 220.0f;
constexpr int k_BillboardCount = 4;
constexpr int k_SignCount = 6;
constexpr int k_FurnitureClusters = 8;
constexpr int k_FurnitureInCluster = 3;
constexpr float k_SunDistance = 60000.0f;
// Serves both as the step of the outward walk and as the gap left before another road, so a
// smaller value gives finer but tighter aprons and a slower build.
constexpr float k_ApronStep = 250.0f;
constexpr int k_RampDegrees = 15;
constexpr int k_RockRampDegrees = 45;  // steep enough to fly up the rock step from racing speed
// The ramp object is placed by its middle, so it is moved back by this much to bring its lip onto
// the section line.
constexpr float k_RampHalfLength = 200.0f;
constexpr float k_SteepRise = 1.19f;   // tan 50°: a climb steeper than this cannot be driven
constexpr int k_ObjectHitSound = 201;  // the object sound id whose collision plays the hit sample
constexpr float k_ApronMax = 4000.0f;
// Sections this close along the same strip do not limit each other's aprons. Without the allowance
// a section's neighbours round a bend would cut its apron to nothing.
constexpr size_t k_ApronNeighbours = 12;

// Made for one call of Build on a fresh CityWorld: the steps append to the members and to the
// output without clearing them. The look, the road map and the output are held by reference and
// must outlive the builder.
class WorldBuilder {
public:
    WorldBuilder(int city, const RoadMapData& map, CityWorld& out)
        : m_city(city), m_look(Looks()[static_cast<size_t>(city)]), m_map(map), m_out(out) {}

    // The order carries data from step to step. Tunnels, buildings, water and lamp pools must be
    // in the track description before the track pieces are built from it; the props take the ids
    // after those pieces; and the lightmap needs the buildings and lamp heads. False means a piece
    // could not be built, and the output is then only partly filled.
    bool Build() {
        MakeSections();
        MakeDescription();
        PlanLamps();
        if (!BuildTrackPieces(m_track, TrackPieceFirstOfCity(m_city), m_out.pieces)) return false;
        if (!MakePropPieces()) return false;
        PlacePieces();
        PlaceLamps();
        PlaceFoliage();
        PlaceBillboardsAndLandmark();
        PlaceSigns();
        // The race draws the placed animated objects in this order up to the first one out of sight: the ramps
        // and fences a car meets come first, so that they show as it nears them.
        PlaceRamps();
        PlaceBreakables();
        PlaceFurniture();
        PlaceAnimatedProps();
        PlaceHiddenAndBollards();
        MakeLights();
        MakeNavLine();
        MakeEmitters();
        MakeLightmap();
        // Must follow the last Place call, because it lists objects by their position in m_placed
        // and then moves them into the track file.
        MakeVisibility();
        return true;
    }

private:
    // The object as the track file stores it, with a sphere used only to decide from which
    // sections it can be seen.
    struct Placed {
        PlacedObject object;
        PieceBounds bounds;  // in the world
    };

    // The bounding box comes first, since SectionsOf needs the loop's centre to tell outside from
    // inside. The loop must have at least one section, because later steps divide by their number.
    void MakeSections() {
        P3 lo{1e9f, 1e9f, 0};
        P3 hi{-1e9f, -1e9f, 0};
        for (const RoadMapSection& s : m_map.mainLoop) {
            const P3 c = Render(s.points[4]);
            for (int k = 0; k < 2; ++k) {
                lo[static_cast<size_t>(k)] = std::min(lo[static_cast<size_t>(k)], c[static_cast<size_t>(k)]);
                hi[static_cast<size_t>(k)] = std::max(hi[static_cast<size_t>(k)], c[static_cast<size_t>(k)]);
            }
        }
        // The middle of the box, not the mean of the centres, so a stretch with closely spaced
        // sections does not pull it to one side.
        m_loopCentre = {0.5f * (lo[0] + hi[0]), 0.5f * (lo[1] + hi[1]), 0.0f};
        m_low = lo;
        m_high = hi;
        m_main = SectionsOf(m_map.mainLoop, true, m_loopCentre);
        // The main loop stands first and the shortcuts follow in map order. MakeDescription, Near
        // and the visibility lists all count on this layout.
        m_all = m_main;
        for (const RoadMapShortcut& sc : m_map.shortcuts) {
            const std::vector<Section> part = SectionsOf(sc.sections, false, m_loopCentre);
            m_all.insert(m_all.end(), part.begin(), part.end());
        }
    }

    // Nothing placed here would stand on a road: every road centre is farther than its wall plus the margin.
    bool Clear(const P3& p, float margin) const {
        // Distances go to the section centres, so the test is as fine as the sections are dense.
        // An object placed 48 beyond its own wall and tested with a margin of 40 passes its own
        // section with 8 to spare; what the test really catches is a neighbouring bend, the far
        // side of the loop or a shortcut.
        return std::all_of(m_all.begin(), m_all.end(),
                           [&](const Section& s) { return Distance2D(p, s.centre) >= s.wall + margin; });
    }

    bool ClearOfBuildings(const P3& p, float margin) const {
        // Each building counts as a circle whose radius is half its longer side, so its corners
        // reach a little past it and the margin has to cover them. An 1100 by 1000 building with a
        // margin of 120 keeps things 670 from its middle.
        return std::all_of(m_buildings.begin(), m_buildings.end(), [&](const TrackBuilding& b) {
            return std::hypot(p[0] - b.x, p[1] - b.y) >= 0.5f * std::max(b.width, b.depth) + margin;
        });
    }

    // The distance counts from the road's centre, so callers add the wall distance themselves.
    // Side 1 is outside the loop and -1 inside. The height is that of the road centre, which puts
    // roadside things level with the road.
    P3 Beyond(const Section& s, float distance, float side = 1.0f) const {
        return {s.centre[0] + side * s.outward[0] * distance, s.centre[1] + side * s.outward[1] * distance,
                s.centre[2]};
    }

    // The remainder lets a share run past a full lap: with 200 sections, 1.19 becomes 238 and then
    // section 38. A negative share would turn into a huge index, so callers must not pass one.
    const Section& At(float share) const {
        const int n = static_cast<int>(m_main.size());
        return m_main[static_cast<size_t>(static_cast<int>(share * static_cast<float>(n)) % n)];
    }

    void MakeDescription() {
        m_track.city = m_city;
        m_track.sectionsPerRoadPiece = 24;
        // A narrow verge is taken as the mark of a town road. The default verge of 64 gets walls,
        // and one of 96 or more does not; shortcuts are left without walls in either case.
        const bool walls = CityRoads()[static_cast<size_t>(m_city)].cross.verge < 96;  // town roads have rails
        for (size_t i = 0; i < m_map.mainLoop.size(); ++i) {
            TrackSection t = TrackSectionOf(m_map.mainLoop[i], m_main[i].forward, walls);
            SetAprons(t, i);
            m_track.sections.push_back(t);
        }
        // Runs on through the shortcuts' part of m_all, one step per branch section. It must
        // advance for every section, or the headings and aprons of later branches would come from
        // the wrong place.
        size_t at = m_main.size();
        for (const RoadMapShortcut& sc : m_map.shortcuts) {
            std::vector<TrackSection> branch;
            for (const RoadMapSection& s : sc.sections) {
                TrackSection t = TrackSectionOf(s, m_all[at].forward, false);
                SetAprons(t, at++);
                branch.push_back(t);
            }
            m_track.branches.push_back(std::move(branch));
        }
        MakeTunnels();
        MakeBuildings();
        // Buildings are grouped by the sixth of the lap they stand at, so each piece covers one
        // neighbourhood. Groups without buildings are removed afterwards so that no empty piece is
        // asked for, which means a block's position in the list need not match its sixth.
        m_track.blocks.assign(k_Blocks, {});
        for (size_t k = 0; k < m_buildings.size(); ++k) m_track.blocks[m_buildingBlock[k]].push_back(m_buildings[k]);
        m_track.blocks.erase(std::remove_if(m_track.blocks.begin(), m_track.blocks.end(),
                                            [](const std::vector<TrackBuilding>& b) { return b.empty(); }),
                             m_track.blocks.end());
        if (m_look.water) {
            // A basin beyond the road's south side, past the skyline.
            const float y1 = m_low[1] - k_SkylineBeyondWall - 2400.0f;
            // The near shore lies 5000 units south of the southernmost road centre and the basin
            // runs another 7000 beyond it, with 4000 to spare at both ends of the loop.
            m_track.water.push_back({m_low[0] - 4000.0f, y1 - 7000.0f, m_high[0] + 4000.0f, y1, -40.0f});
        }
    }

    // How far open ground reaches from section i's walls on each side before it would run under or over another
    // part of the road (the sections of another strip, or of this one farther than a few along it).
    void SetAprons(TrackSection& t, size_t i) const {
        // Walks outward from the wall in steps of 250, up to 4000, and keeps the last distance
        // that was still free. If the step at 750 comes too close to another road, the apron is
        // 500; if the first step already does, it is 0. Each step looks at every section of the
        // city, so the work grows with the square of the section count.
        const Section& s = m_all[i];
        const P3 right{t.rightX, t.rightY, 0.0f};
        const auto reach = [&](float side) {
            float free = 0.0f;
            for (float d = k_ApronStep; d <= k_ApronMax; d += k_ApronStep) {
                const P3 p{s.centre[0] + side * right[0] * (s.wall + d), s.centre[1] + side * right[1] * (s.wall + d),
                           0.0f};
                for (size_t j = 0; j < m_all.size(); ++j) {
                    if (Near(i, j)) continue;
                    if (Distance2D(p, m_all[j].centre) < m_all[j].wall + k_ApronStep) return free;
                }
                free = d;
            }
            return free;
        };
        // Right and left follow the track section's own right vector, not the outward side,
        // because the apron belongs to the section as it is driven.
        t.apronRight = reach(1.0f);
        t.apronLeft = reach(-1.0f);
    }

    // Sections i and j lie on one strip within a few sections of each other (their aprons may meet).
    bool Near(size_t i, size_t j) const {
        // A strip is known by the index of its first section: 0 for the main loop, n or more for a
        // shortcut. Two sections on different strips do not count as near even where a shortcut
        // meets the loop, so each strip's apron stops short of the other.
        const size_t n = m_main.size();
        const auto strip = [&](size_t k) {
            if (k < n) return std::pair<size_t, size_t>{0, n};
            size_t first = n;
            for (const RoadMapShortcut& sc : m_map.shortcuts) {
                if (k < first + sc.sections.size()) return std::pair<size_t, size_t>{first, sc.sections.size()};
                first += sc.sections.size();
            }
            return std::pair<size_t, size_t>{first, 0};
        };
        const auto [fi, ni] = strip(i);
        const auto [fj, nj] = strip(j);
        if (fi != fj) return false;
        const size_t d = i > j ? i - j : j - i;
        // Only the main loop closes on itself. With 200 sections, 2 and 195 are 193 apart by index
        // but 7 round the loop, and so count as near; a shortcut uses the plain difference.
        return (fi == 0 ? std::min(d, n - d) : d) <= k_ApronNeighbours;
    }

    // The tunnels stand where the mission data's tunnel areas are: the sections whose centres lie inside the
    // square round the middle section.
    void MakeTunnels() {
        // Starts at each middle section and grows both ways while the centres stay inside the
        // square. Each direction stops at a quarter of the lap, so a small loop that fits in the
        // square does not become one endless tunnel. The middle index is used as it comes and must
        // lie on the loop.
        const int n = static_cast<int>(m_main.size());
        for (const int middle : CityTunnelSections(m_city)) {
            const P3& c = m_main[static_cast<size_t>(middle)].centre;
            const auto inside = [&](int i) {
                // Adding n after the first remainder is needed because the remainder of a negative
                // number is negative in C++.
                const P3& p = m_main[static_cast<size_t>(((i % n) + n) % n)].centre;
                return std::fabs(p[0] - c[0]) <= k_TunnelHalfSize && std::fabs(p[1] - c[1]) <= k_TunnelHalfSize;
            };
            int back = 0;
            int ahead = 0;
            while (inside(middle - back - 1) && back < n / 4) ++back;
            while (inside(middle + ahead + 1) && ahead < n / 4) ++ahead;
            const size_t first = static_cast<size_t>((middle - back + n) % n);  // a section past the last wraps
            // The last index is inclusive and may pass the end of the loop. With 200 sections,
            // middle 3, 5 back and 5 ahead, the tunnel runs from 198 to 208, where 208 means
            // section 8. Readers must take the remainder, as InTunnel does; wrapping the last
            // index here would make it smaller than the first.
            m_track.tunnels.push_back({first, first + static_cast<size_t>(back + ahead)});
        }
    }

    // Treats the tunnel as a row of circles, each as wide as the road from wall to wall, so it
    // follows bends without needing an outline.
    bool InTunnel(float x, float y) const {
        const int n = static_cast<int>(m_main.size());
        for (const auto& [first, last] : m_track.tunnels) {
            for (size_t k = first; k <= last; ++k) {
                const Section& s = m_main[k % static_cast<size_t>(n)];
                if (std::hypot(x - s.centre[0], y - s.centre[1]) <= s.wall) return true;
            }
        }
        return false;
    }

    void MakeBuildings() {
        const int n = static_cast<int>(m_main.size());
        int index = 0;
        for (const RoadMapBox& box : m_map.boxes) {
            if (box.kind != 1 || box.disabled) continue;  // the gates, and the demolished block
            const P3 c0 = Render(box.corners[0]);
            const P3 c1 = Render(box.corners[1]);
            const P3 c2 = Render(box.corners[2]);
            const P3 c3 = Render(box.corners[3]);
            TrackBuilding b;
            // The middle of the footprint is the mean of its four corners, so it does not depend
            // on their order; the heading and sizes below do.
            b.x = 0.25f * (c0[0] + c1[0] + c2[0] + c3[0]);
            b.y = 0.25f * (c0[1] + c1[1] + c2[1] + c3[1]);
            b.z = c0[2];
            // Corners 0 and 2 lie along the width and corners 0 and 1 along the depth, so the
            // corners do not run round the outline. If the box builder changed their order, the
            // building would be measured along a diagonal.
            b.heading = std::atan2(c2[1] - c0[1], c2[0] - c0[0]);
            b.width = Distance2D(c0, c2);
            b.depth = Distance2D(c0, c1);
            // The number rises only for buildings that are really added. It decides height, roof
            // and glass, so one building more or less changes the look of all that follow.
            AddBuilding(b, index++, NearestMain({b.x, b.y, 0}), n);
        }
        const int towers = m_look.mesas ? 2 * k_SkylineTowers : k_SkylineTowers;
        for (int k = 0; k < towers; ++k) {
            // The half step keeps the towers off the start line and the index inside the loop.
            // With 200 sections and 16 towers the sections are 6, 18, 31 and so on up to 193.
            const int i = (k * n) / towers + n / (2 * towers);
            const Section& s = m_main[static_cast<size_t>(i)];
            if (m_look.mesas) {
                AddMesa(s, k, i, n);
                continue;
            }
            const P3 p = Beyond(s, s.wall + k_SkylineBeyondWall);
            // The largest footprint, 1400 by 1300, reaches about 955 from its middle, so this
            // margin keeps the whole tower off every road. A tower that does not fit is left out,
            // not moved.
            if (!Clear(p, 1400.0f)) continue;
            if (m_look.water && p[1] < m_low[1] - 1000.0f) continue;  // the basin's side stays open
            TrackBuilding b;
            b.x = p[0];
            b.y = p[1];
            b.z = s.centre[2];
            b.heading = HeadingOf(s.forward);
            b.width = 1100.0f + 300.0f * Spread(k, 7);
            b.depth = 1000.0f + 300.0f * Spread(k, 8);
            // Skyline towers are 1.4 times as tall as the city's usual range, so that they show
            // above the buildings at the road.
            AddBuilding(b, index++, i, n, 1.4f);
        }
    }

    // A block of red rock beyond the road, on either side of the loop in turn, rising well over the cars.
    void AddMesa(const Section& s, int k, int section, int n) {
        // These blocks bypass AddBuilding: they have their own height range, take no building
        // number and are not made glass or given a set-back roof.
        const float side = k % 2 == 0 ? 1.0f : -1.0f;
        TrackBuilding b;
        b.width = 2600.0f + 1600.0f * Spread(k, 11);
        b.depth = 1800.0f + 1200.0f * Spread(k, 12);
        // Half the depth is added so that the near face, not the middle, keeps about 600 units
        // from the wall.
        const P3 p = Beyond(s, s.wall + 600.0f + 0.5f * b.depth + 800.0f * Spread(k, 13), side);
        // The margin follows the longer side, so a wide, shallow block may be too close even to
        // its own section. At 4200 wide it needs 2300 units of room, while a depth of 1800 with no
        // extra spread puts it only 1500 out. Such a block is dropped.
        if (!Clear(p, 0.5f * std::max(b.width, b.depth) + 200.0f)) return;
        b.x = p[0];
        b.y = p[1];
        // Sunk below road level so that its foot stays buried where the ground is a little lower.
        b.z = s.centre[2] - 64.0f;
        // Turned by at most 0.2 radians either way, so the row does not look lined up with the
        // road.
        b.heading = HeadingOf(s.forward) + 0.4f * (Spread(k, 14) - 0.5f);
        b.height = 900.0f + 1500.0f * Spread(k, 15);
        b.rock = true;
        m_buildings.push_back(b);
        // Both lists must grow together: MakeDescription reads the block of building k from the
        // same position here. Section 70 of 200 gives 420 / 200, so block 2; a section below n
        // stays below the number of blocks.
        m_buildingBlock.push_back(static_cast<size_t>((section * k_Blocks) / n));
    }

    void AddBuilding(TrackBuilding b, int index, int section, int n, float tall = 1.0f) {
        // The city number is the salt, so building 3 is not the same height in every city.
        b.height = tall * (m_look.heightMin + (m_look.heightMax - m_look.heightMin) * Spread(index, m_city));
        b.setBackRoof = index % 2 == 1;
        // The first test also guards the remainder against a division by zero. With 4, buildings
        // 0, 4, 8 and so on are glass.
        b.glassTower = m_look.glassEvery > 0 && index % m_look.glassEvery == 0;
        m_buildings.push_back(b);
        m_buildingBlock.push_back(static_cast<size_t>((section * k_Blocks) / n));
    }

    // A plain search over the loop; if two sections are equally near, the earlier one wins.
    int NearestMain(const P3& p) const {
        int best = 0;
        float bestDistance = 1e30f;
        for (size_t i = 0; i < m_main.size(); ++i) {
            const float d = Distance2D(p, m_main[i].centre);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    bool MakePropPieces() {
        // The props take the ids straight after the track pieces, which assumes those pieces used
        // one id per record without gaps. The order of the list below therefore fixes each prop's
        // id, with the foliage last because some cities have none.
        uint16_t id = static_cast<uint16_t>(TrackPieceFirstOfCity(m_city) + m_out.pieces.records.size());
        std::vector<RoadsideKind> kinds = {RK::Lamp, RK::Bollard, RK::Billboard, RK::Sign, RK::Ramp, RK::Landmark};
        if (m_look.hasFoliage) kinds.push_back(m_look.foliage);
        for (RoadsideKind kind : kinds) {
            // Checked before each prop is built, so no id runs into the next city's range.
            if (id > TrackPieceLastOfCity(m_city)) {
                std::fprintf(stderr, "city %d: more track pieces than its %d ids\n", m_city, k_TrackPiecesPerCity);
                return false;
            }
            if (!BuildPropPiece(kind, m_city, id, m_out.pieces)) return false;
            m_propIds.push_back({kind, id++});
        }
        return true;
    }

    // A kind that this city did not build gives 0, so callers such as PlaceFoliage must first
    // check that the city has it.
    uint16_t PropId(RoadsideKind kind) const {
        for (const auto& [k, id] : m_propIds)
            if (k == kind) return id;
        return 0;
    }

    PieceBounds PropBounds(RoadsideKind kind) const {
        const uint16_t id = PropId(kind);
        for (size_t r = 0; r < m_out.pieces.records.size(); ++r)
            if (m_out.pieces.records[r].id == id) return m_out.pieces.bounds[r];
        return {};
    }

    void Place(uint16_t objectId, const P3& p, float heading, uint8_t kind, uint8_t flags, std::string attributes,
               PieceBounds local) {
        // The order of the calls is the order in the track file, and the position reached here
        // becomes the object's number in the visibility lists. The bounds are turned by the same
        // heading as the object and then moved to its place; the radius does not change. With a
        // quarter turn, a local centre of (10, 0) ends up at (0, 10) from the position.
        Placed o;
        o.object.objectId = objectId;
        o.object.position = p;
        o.object.orientation = QuatAboutZ(heading);
        o.object.kind = kind;
        o.object.flags = flags;
        o.object.attributes = std::move(attributes);
        const float c = std::cos(heading);
        const float s = std::sin(heading);
        o.bounds = {p[0] + c * local.x - s * local.y, p[1] + s * local.x + c * local.y, p[2] + local.z, local.radius};
        m_placed.push_back(std::move(o));
    }

    void PlaceProp(RoadsideKind kind, const P3& p, float heading, uint8_t placedKind = 0, uint8_t flags = 0,
                   std::string attributes = "") {
        Place(PropId(kind), p, heading, placedKind, flags, std::move(attributes), PropBounds(kind));
    }

    void PlacePieces() {
        // Track pieces are modelled where they stand in the world, so no position or heading is
        // set and their bounds are used without moving them. They go in first and so hold the
        // lowest object numbers.
        for (const TrackPiecePlacement& p : m_out.pieces.placements) {
            PieceBounds b;
            for (size_t r = 0; r < m_out.pieces.records.size(); ++r)
                if (m_out.pieces.records[r].id == p.id) b = m_out.pieces.bounds[r];
            Placed o;
            o.object.objectId = p.id;
            o.object.kind = p.objectType;
            o.object.flags = p.collides ? k_PlacedFlagStaticCollision : 0;
            o.bounds = b;
            m_placed.push_back(std::move(o));
        }
    }

    // The street lamps, alternating sides, arms over the road; their heads light the pools of the wet-road piece.
    void PlanLamps() {
        // Only works out where the lamps go; PlaceLamps puts them into the world once their piece
        // has an id. The split is needed because the lamp pools are part of the track description,
        // while the lamp piece is numbered after the track pieces.
        const int n = static_cast<int>(m_main.size());
        for (int i = 0; i < n; i += m_look.lampEvery) {
            const Section& s = m_main[static_cast<size_t>(i)];
            // The side comes from the section number, not from the lamps kept so far, so a lamp
            // that is skipped does not swap the sides of those after it.
            const float side = (i / m_look.lampEvery) % 2 == 0 ? 1.0f : -1.0f;
            const P3 p = Beyond(s, s.wall + k_PropBeyondWall, side);
            if (!Clear(p, k_PropBeyondWall - 8.0f)) continue;
            const P3 toRoad{-side * s.outward[0], -side * s.outward[1], 0.0f};
            m_lamps.push_back({p, HeadingOf(toRoad)});
            // The post stands 48 beyond the wall and the arm reaches 96 back, so the head hangs 48
            // inside the wall.
            const P3 head{p[0] + toRoad[0] * k_LampHeadReach, p[1] + toRoad[1] * k_LampHeadReach,
                          p[2] + k_LampHeadHeight};
            m_lampHeads.push_back(head);
            m_track.lampPools.push_back({head[0], head[1]});
        }
    }

    void PlaceLamps() {
        for (size_t k = 0; k < m_lamps.size(); ++k) {
            // Every fourth lamp post stands in a concrete foot that blocks a car leaving the road.
            const bool solid = k % 4 == 0;
            // The count runs over the lamps actually kept, so skipped places do not change how
            // often a solid foot comes.
            PlaceProp(RK::Lamp, m_lamps[k].first, m_lamps[k].second, 0, solid ? k_PlacedFlagStaticCollision : 0);
        }
    }

    void PlaceFoliage() {
        if (!m_look.hasFoliage) return;
        const int n = static_cast<int>(m_main.size());
        // Starting half a step in keeps the plants from lining up with the start line and most
        // lamps. With 5 the sections are 2, 7, 12 and so on.
        for (int i = m_look.foliageEvery / 2; i < n; i += m_look.foliageEvery) {
            const Section& s = m_main[static_cast<size_t>(i)];
            for (const float side : {1.0f, -1.0f}) {
                // Plants stand 200 to 320 beyond the wall, and each side has its own salt so that
                // the two rows do not mirror each other.
                const float reach = s.wall + k_FoliageBeyondWall + 120.0f * Spread(i, side > 0 ? 3 : 4);
                const P3 p = Beyond(s, reach, side);
                // A plant too near a road or a building is left out, which thins the row in
                // built-up parts.
                if (!Clear(p, k_FoliageBeyondWall - 40.0f) || !ClearOfBuildings(p, 120.0f)) continue;
                const std::string attributes = m_look.foliage == RK::Palm ? "billboard=true" : "";
                PlaceProp(m_look.foliage, p, 2.0f * k_Pi * Spread(i, 5), 0, 0, attributes);
            }
        }
    }

    void PlaceBillboardsAndLandmark() {
        for (int k = 0; k < k_BillboardCount; ++k) {
            // The four places are at 15, 40, 65 and 90 percent of the lap. One that is blocked
            // stays empty, so a city may have fewer.
            const Section& s = At(0.15f + 0.25f * static_cast<float>(k));
            const P3 p = Beyond(s, s.wall + k_BillboardBeyondWall);
            if (!Clear(p, k_BillboardBeyondWall - 60.0f) || !ClearOfBuildings(p, 300.0f)) continue;
            PlaceProp(RK::Billboard, p, HeadingOf(s.forward));
        }
        // The landmark looks over the far side of the loop from the start, past the road's own buildings.
        for (const float share : {0.5f, 0.42f, 0.58f, 0.3f, 0.7f}) {
            // The shares are tried in this order and the first with enough room wins. If all are
            // blocked the city has no landmark.
            const Section& s = At(share);
            const P3 p = Beyond(s, s.wall + k_LandmarkBeyondWall);
            if (!Clear(p, 2000.0f)) continue;
            PlaceProp(RK::Landmark, p, HeadingOf(s.forward));
            break;
        }
    }

    // Road signs at the sharpest bends, on the verge inside the walls: a car that runs wide knocks them flying.
    void PlaceSigns() {
        const int n = static_cast<int>(m_main.size());
        std::vector<std::pair<float, int>> bends;
        for (int i = 0; i < n; ++i) {
            // Compares the heading two sections before with the heading two sections after. The
            // cross product of two unit vectors is the sine of the angle between them, so a
            // straight scores 0 and a right angle scores 1; taking the absolute value treats left
            // and right bends alike.
            const P3& a = m_main[static_cast<size_t>((i + n - 2) % n)].forward;
            const P3& b = m_main[static_cast<size_t>((i + 2) % n)].forward;
            bends.push_back({std::fabs(a[0] * b[1] - a[1] * b[0]), i});
        }
        std::sort(bends.begin(), bends.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        std::vector<int> chosen;
        for (const auto& [turn, i] : bends) {
            if (static_cast<int>(chosen.size()) == k_SignCount) break;
            const bool apart = std::all_of(chosen.begin(), chosen.end(), [&](int j) {
                const int d = std::abs(i - j);
                // Keeps the signs from crowding into one bend whose sections all score high. The
                // distance goes the shorter way round the loop: with 200 sections, two signs must
                // be more than 16 apart. This can leave fewer than six signs.
                return std::min(d, n - d) > n / (2 * k_SignCount);
            });
            if (!apart) continue;
            const Section& s = m_main[static_cast<size_t>(i)];
            // The middle of the verge, on the outside of the loop.
            const P3 p = Beyond(s, 0.5f * (s.shoulderEnd + s.wall));
            chosen.push_back(i);
            PlaceProp(RK::Sign, p, HeadingOf(s.forward), k_KindMovable, 0,
                      "sounds=" + std::to_string(SOUND_METAL_OBJECT) + "\nignore_in_flight=true\nbillboard=true");
        }
    }

    void PlaceFurniture() {
        if (m_look.furniture.empty()) return;
        const int n = static_cast<int>(m_main.size());
        int item = 0;
        for (int k = 0; k < k_FurnitureClusters; ++k) {
            // Puts each group a third of the way into its eighth of the lap. With 240 sections the
            // groups begin at 10, 40, 70 and so on, and their pieces stand on consecutive
            // sections.
            const int first = (k * n) / k_FurnitureClusters + n / (3 * k_FurnitureClusters);
            for (int j = 0; j < k_FurnitureInCluster; ++j, ++item) {
                const Section& s = m_main[static_cast<size_t>((first + j) % n)];
                // A little over halfway across the strip between carriageway and verge, within
                // reach of a car that leaves its lane. With the lane ending at 560 and the
                // shoulder at 816, the piece stands about 714 from the centre.
                const float reach = s.laneEnd + 0.6f * (s.shoulderEnd - s.laneEnd);
                const uint16_t id = m_look.furniture[static_cast<size_t>(item) % m_look.furniture.size()];
                std::string attributes = FurnitureAttributes(id);
                if (item == 0 && m_look.furnitureEffect != 0)
                    attributes += "\nparticles=" + std::to_string(m_look.furnitureEffect);
                // The item number counts on through the groups, so this is the middle piece of the
                // second group and the next line picks the middle piece of the third. Both are
                // fixed places, whatever object the city's list puts there.
                if (item == 4) attributes += "\ncollision=static";  // bolted down: the car stops against it
                if (item == 7) attributes += "\nignore_in_flight=true";
                Place(id, Beyond(s, reach), HeadingOf(s.forward) + 0.6f * Spread(item, 9), k_KindMovable, 0, attributes,
                      FurnitureBounds(id));
            }
        }
    }

    // Everything but these two counts as wood, so a new metal object must be added here to get the
    // metal sound.
    static bool Wooden(uint16_t id) { return id != k_ObjMetalBin && id != k_ObjNewspaperBox; }

    static std::string FurnitureAttributes(uint16_t id) {
        return "sounds=" + std::to_string(Wooden(id) ? SOUND_WOODEN_OBJECT : SOUND_METAL_OBJECT);
    }

    // A rough sphere, used only to judge visibility; the stall is larger than the rest.
    static PieceBounds FurnitureBounds(uint16_t id) {
        return {0.0f, 0.0f, 48.0f, id == k_ObjMarketStall ? 260.0f : 120.0f};
    }

    void PlaceAnimatedProps() {
        // Counts the attempts over all props, so each search starts somewhere new. Since the try
        // number rises with it, a failed attempt moves on by 0.42 of the lap: the first prop tries
        // 0.08, then 0.50, then 0.92. Shares past a full lap are wrapped by At. After eight
        // failures the prop is left out.
        int k = 0;
        for (const uint16_t id : m_look.props) {
            for (int tries = 0; tries < 8; ++tries, ++k) {
                const Section& s = At(0.08f + 0.37f * static_cast<float>(k) + 0.05f * static_cast<float>(tries));
                const P3 p = Beyond(s, s.wall + k_AnimatedPropBeyondWall);
                if (!Clear(p, 900.0f) || !ClearOfBuildings(p, 500.0f)) continue;
                const bool smashable = id == k_ObjMarketFence;
                Place(id, p, HeadingOf(s.forward), k_KindPlain, 0,
                      smashable ? "destroyable=all\nsounds=" + std::to_string(k_ObjectHitSound) + ",-1" : "",
                      {0.0f, 0.0f, 600.0f, 1600.0f});
                // The break skips the loop's own increment. Without this one the next prop would
                // start its search at the place just taken and could land on top of this prop.
                ++k;
                break;
            }
        }
    }

    // Beside the start line: the survey peg the track hides, a spare crate and barrel kept out of sight, a crate
    // whose attribute hides it.
    void PlaceHiddenAndBollards() {
        // These few objects exercise the different ways an object can be hidden: by its kind or by
        // its attribute. They sit inside the loop next to the first section and are placed without
        // a clearance test.
        const Section& start = m_main[0];
        const P3 inside = Beyond(start, start.wall + 120.0f, -1.0f);
        const PieceBounds small{0.0f, 0.0f, 32.0f, 80.0f};
        Place(k_ObjSurveyMarker, inside, 0.0f, k_KindPlain, 0, "", small);
        Place(k_ObjCrate, {inside[0] + 100.0f, inside[1], inside[2]}, 0.0f, k_KindHiddenA, 0, "", small);
        Place(k_ObjBarrel, {inside[0] - 100.0f, inside[1], inside[2]}, 0.0f, k_KindHiddenB, 0, "", small);
        Place(k_ObjCrate, {inside[0], inside[1] + 100.0f, inside[2]}, 0.0f, k_KindMovable, 0, "invisible=true", small);
        // Bollards guard the start line's verges; they stand firm.
        for (int k = 0; k < 3; ++k) {
            // Uses the first three sections on both sides, six bollards in all, so the loop must
            // have at least three sections.
            const Section& s = m_main[static_cast<size_t>(k)];
            for (const float side : {1.0f, -1.0f}) {
                PlaceProp(RK::Bollard, Beyond(s, 0.5f * (s.shoulderEnd + s.wall), side), 0.0f, 0, 0,
                          "collision=static");
            }
        }
    }

    // The jump ramps: one on the with-road half of the carriageway a third of the way round; and where the road
    // climbs a rock step too steep to drive, a steeper pair across the whole carriageway at its foot, so that a car
    // at racing speed takes off over them and flies up onto the rock.
    void PlaceRamps() {
        // Goes over the loop looking for the first climb steeper than the limit, and stops there,
        // so at most one rock step gets its pair of ramps.
        const int n = static_cast<int>(m_main.size());
        PlaceRamp(static_cast<int>(0.3f * static_cast<float>(n)) % n, true, k_RampDegrees);
        for (int i = 0; i < n; ++i) {
            const P3 a = Render(m_map.mainLoop[static_cast<size_t>(i)].points[4]);
            const P3 b = Render(m_map.mainLoop[static_cast<size_t>((i + 1) % n)].points[4]);
            // Rise against distance on the plan: over 100 units the road may climb 119 and still
            // count as drivable. The last section is compared with the first, so a step across the
            // start line is found too.
            if (b[2] - a[2] <= k_SteepRise * Distance2D(a, b)) continue;
            PlaceRamp(i, true, k_RockRampDegrees);
            PlaceRamp(i, false, k_RockRampDegrees);
            break;
        }
    }

    // A ramp over one half of main section i's carriageway, its lip on the section's cross-line.
    void PlaceRamp(int i, bool withRoad, int degrees) {
        // Points 3 and 5 are the carriageway's edges on either side of the centre, and withRoad
        // picks the half at point 3. The ramp sits midway between centre and edge and takes its
        // height from the section at its lip, not from the road 200 units back where its middle
        // stands.
        const RoadMapSection& road = m_map.mainLoop[static_cast<size_t>(i)];
        const Section& s = m_main[static_cast<size_t>(i)];
        const P3 centre = Render(road.points[4]);
        const P3 edge = Render(road.points[withRoad ? 3 : 5]);
        const P3 p{0.5f * (centre[0] + edge[0]) - s.forward[0] * k_RampHalfLength,
                   0.5f * (centre[1] + edge[1]) - s.forward[1] * k_RampHalfLength, 0.5f * (centre[2] + edge[2])};
        // Taking off a quarter turn makes the object's own +y axis point along the road, with its
        // x axis across it.
        Place(k_ObjJumpRamp, p, HeadingOf(s.forward) - 0.5f * k_Pi, k_KindPlain, 0,
              "jump_object=true\njump_angle=" + std::to_string(degrees) + "\nactivate_crash_on_landing=true",
              {0.0f, 0.0f, 60.0f, 370.0f});
    }

    // Breakable fences across each shortcut of a city that has them, a third and two thirds along: a car taking
    // the shortcut smashes through.
    void PlaceBreakables() {
        // The market fence in the city's prop list doubles as the switch for this step, so adding
        // it to a city also closes off that city's shortcuts with fences.
        const auto& props = m_look.props;
        if (std::find(props.begin(), props.end(), k_ObjMarketFence) == props.end()) return;
        for (const RoadMapShortcut& sc : m_map.shortcuts) {
            const std::vector<Section> part = SectionsOf(sc.sections, false, m_loopCentre);
            // With fewer than three sections the two fences would crowd together at the ends.
            if (part.size() < 3) continue;
            for (const float share : {1.0f / 3.0f, 2.0f / 3.0f}) {
                // Ten sections give 3 and 6. The share stays below 1, so the index stays inside
                // the strip.
                const Section& s = part[static_cast<size_t>(share * static_cast<float>(part.size()))];
                Place(k_ObjMarketFence, s.centre, HeadingOf(s.forward) - 0.5f * k_Pi, k_KindPlain, 0,
                      "destroyable=all\nsounds=" + std::to_string(k_ObjectHitSound) + ",-1",
                      {0.0f, 0.0f, 60.0f, 260.0f});
            }
        }
    }

    void MakeLights() {
        // The sun is a point light set so far away that its rays arrive almost parallel over the
        // whole city. At an elevation of 0 it would lie on the horizon, at 90 straight overhead.
        const float az = m_look.sunAzimuthDegrees * k_Pi / 180.0f;
        const float el = m_look.sunElevationDegrees * k_Pi / 180.0f;
        const P3 toSun{std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
        TrackLight sun;
        sun.type = TrackLightType::Omni;
        sun.color = {m_look.sun[0], m_look.sun[1], m_look.sun[2], 255};
        sun.position = {m_loopCentre[0] + toSun[0] * k_SunDistance, m_loopCentre[1] + toSun[1] * k_SunDistance,
                        toSun[2] * k_SunDistance};
        m_out.track.lights.push_back(sun);
        if (!m_look.dark) return;
        const size_t step = std::max<size_t>(1, m_lampHeads.size() / std::max(1, m_look.spots));
        // Spreads the spots evenly over the lamps. With 50 lamps and 6 spots the step is 8 and
        // lamps 0, 8, 16, 24, 32 and 40 are taken; the second condition stops lamp 48 from
        // becoming a seventh. The limits of 1 in the step keep it from dividing by zero when a
        // city has no spots, or from standing still when it has fewer lamps than spots.
        for (size_t k = 0; k < m_lampHeads.size() && static_cast<int>(k / step) < m_look.spots; k += step) {
            TrackLight spot;
            spot.type = TrackLightType::Spot;
            spot.color = {m_look.light.r, m_look.light.g, m_look.light.b, 255};
            spot.position = m_lampHeads[k];
            spot.direction = {0.0f, 0.0f, -1.0f};
            spot.cutoffDegrees = 55.0f;
            spot.attenuationA = {1.0f, 0.0f, 0.0f};
            spot.attenuationD = {1.0f, 0.0015f, 0.0f};
            m_out.track.lights.push_back(spot);
        }
        TrackLight highlight;
        highlight.type = TrackLightType::Specular;
        highlight.color = {m_look.light.r, m_look.light.g, m_look.light.b, 255};
        // Points from the sun toward the ground, the reverse of the vector used to place the sun.
        highlight.direction = {-toSun[0], -toSun[1], -toSun[2]};
        highlight.attenuationA = {0.4f, 0.0f, 0.6f};
        m_out.track.lights.push_back(highlight);
    }

    // Cubic segments through sixteen points of the main loop, their handles along the loop's own heading.
    void MakeNavLine() {
        const int n = static_cast<int>(m_main.size());
        const auto point = [&](int k) {
            // Wraps both ways, because the first segment asks for point -1 and the last ones for
            // 16 and 17. This is what closes the line: the last segment ends exactly where the
            // first begins.
            const int i = ((k % k_NavSegments + k_NavSegments) % k_NavSegments) * n / k_NavSegments;
            return m_main[static_cast<size_t>(i)].centre;
        };
        for (int k = 0; k < k_NavSegments; ++k) {
            const P3 a = point(k);
            const P3 b = point(k + 1);
            const P3 before = point(k - 1);
            const P3 after = point(k + 2);
            NavSegment seg{};
            seg[0] = a;
            seg[3] = b;
            for (size_t c = 0; c < 3; ++c) {
                // The usual change from a Catmull-Rom curve to Bezier handles: each handle lies
                // along the line between the neighbouring points, at a sixth of its length. The
                // handles on either side of a shared point are mirror images, so the line has no
                // kink there.
                seg[1][c] = a[c] + (b[c] - before[c]) / 6.0f;
                seg[2][c] = b[c] - (after[c] - a[c]) / 6.0f;
            }
            m_out.track.navLine.push_back(seg);
        }
    }

    void MakeEmitters() {
        for (const EffectSpot& e : m_look.effects) {
            const Section& s = At(e.at);
            // The sign chooses the side and the size gives the distance, so -350 is 350 beyond the
            // wall on the inside. Zero counts as outside.
            const float side = e.beyondWall < 0.0f ? -1.0f : 1.0f;
            const P3 p = Beyond(s, s.wall + std::fabs(e.beyondWall), side);
            m_out.emitters.push_back({e.effect, p});
        }
    }

    // Sunlight over open ground, the shade of every building cast away from the sun, and a pool under every lamp.
    void MakeLightmap() {
        // The map covers the city's extent, not the loop's bounding box. The x centre changes sign
        // and z becomes y, the same change of axes as in Render; without it the shadows would lie
        // mirrored under the buildings.
        const CityContent& city = Cities()[static_cast<size_t>(m_city)];
        const float extentX = city.extentXMetres * k_WorldUnitsPerMetre;
        const float extentY = city.extentZMetres * k_WorldUnitsPerMetre;
        const float centreX = -city.centreXMetres * k_WorldUnitsPerMetre;
        const float centreY = city.centreZMetres * k_WorldUnitsPerMetre;
        const float az = m_look.sunAzimuthDegrees * k_Pi / 180.0f;
        // Shadows grow without limit as the sun sinks, so the lightmap treats it as at least 10
        // degrees high. Sunset Strip's sun stands at 8: a 1200-unit building casts about 6800
        // units here instead of about 8500, while the light itself keeps the true angle. InShade
        // also needs the angle above zero, since it divides by its tangent.
        const float el = std::max(m_look.sunElevationDegrees, 10.0f) * k_Pi / 180.0f;
        Lightmap& map = m_out.lightmap;
        map.width = k_LightmapSide;
        map.height = k_LightmapSide;
        for (int i = 0; i < 256; ++i) {
            const float t = static_cast<float>(i) / 255.0f;
            const auto mix = [t](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
            };
            // The palette runs evenly from the shade colour at 0 to the light colour at 255, so an
            // index is simply a brightness and the loops below need to work out only one number
            // per texel.
            map.palette[static_cast<size_t>(i)] = {mix(m_look.shade.r, m_look.light.r),
                                                   mix(m_look.shade.g, m_look.light.g),
                                                   mix(m_look.shade.b, m_look.light.b)};
        }
        map.indices.assign(static_cast<size_t>(k_LightmapSide) * k_LightmapSide, 0);
        for (int row = 0; row < k_LightmapSide; ++row) {
            for (int col = 0; col < k_LightmapSide; ++col) {
                // The half texel samples the middle of each cell. Column 0 therefore lies 1/256 of
                // the extent inside the edge, and the samples are symmetric about the centre.
                const float x = centreX + extentX * ((static_cast<float>(col) + 0.5f) / k_LightmapSide - 0.5f);
                const float y = centreY + extentY * ((static_cast<float>(row) + 0.5f) / k_LightmapSide - 0.5f);
                float level = m_look.ambient;
                // Shade and tunnel multiply, so a shaded spot in a tunnel gets both. Lamps are
                // added afterwards and light a tunnel as brightly as open ground. With an ambient
                // of 0.85, plain shade gives 0.3825 and palette index 97.
                if (InShade(x, y, az, el)) level *= 0.45f;
                if (InTunnel(x, y)) level *= 0.3f;
                for (const P3& h : m_lampHeads) {
                    const float d2 = (x - h[0]) * (x - h[0]) + (y - h[1]) * (y - h[1]);
                    // A soft round pool: full strength under the lamp head and about 61 percent of
                    // it at 220 units. Neighbouring pools add up and may pass 1, which the clamp
                    // below cuts off.
                    level += m_look.pool * std::exp(-d2 / (2.0f * k_PoolRadius * k_PoolRadius));
                }
                map.indices[static_cast<size_t>(row * k_LightmapSide + col)] =
                    static_cast<uint8_t>(std::clamp(level, 0.0f, 1.0f) * 255.0f);
            }
        }
    }

    // Whether a building stands between (x, y) and the sun: the point walked toward the sun over the length of
    // the tallest building's shadow falls inside a footprint lower than the line to the sun.
    bool InShade(float x, float y, float az, float el) const {
        // Works on the plan and ignores ground height, as if every building stood level with the
        // point. The building's heading is undone for each sample, so the footprint test becomes a
        // simple comparison with half its width and depth.
        const float dx = std::cos(az);
        const float dy = std::sin(az);
        const float rise = std::tan(el);
        for (const TrackBuilding& b : m_buildings) {
            const float c = std::cos(b.heading);
            const float s = std::sin(b.heading);
            const float reach = b.height / rise;
            // Half the sum of the sides is at least half the diagonal, so this quick test cannot
            // reject a building that matters, however it is turned. It spares most buildings the
            // walk below.
            const float footprint = 0.5f * (b.width + b.depth);
            if (std::fabs(x - b.x) > reach + footprint || std::fabs(y - b.y) > reach + footprint) continue;
            // Starts at the point itself, so ground under a building is dark too. The walk is as
            // long as this building's own shadow, and the step is small against footprints of a
            // thousand units, though it can pass over a thin corner.
            for (float d = 0.0f; d <= reach; d += 160.0f) {
                const float px = x + dx * d - b.x;
                const float py = y + dy * d - b.y;
                const float u = c * px + s * py;
                const float v = -s * px + c * py;
                if (std::fabs(u) <= 0.5f * b.width && std::fabs(v) <= 0.5f * b.depth && d * rise <= b.height)
                    return true;
            }
        }
        return false;
    }

    // Every road section, main loop then shortcuts: the placed objects whose sphere comes within sight of it.
    void MakeVisibility() {
        // Lists come in the order of m_all and their entries in placing order, which keeps the
        // drawing order chosen in Build. The sphere's radius is taken off the distance, so a large
        // landmark is seen from farther away than a crate.
        for (const Section& s : m_all) {
            VisibilityList list;
            for (size_t o = 0; o < m_placed.size(); ++o) {
                const PieceBounds& b = m_placed[o].bounds;
                if (std::hypot(b.x - s.centre[0], b.y - s.centre[1]) - b.radius <= k_SightRange)
                    list.push_back(static_cast<int16_t>(o));
            }
            m_out.visibility.push_back(std::move(list));
        }
        // Comes after the lists, because moving the objects out leaves m_placed of no further use.
        // The order must not change here, since the lists hold positions; as they are 16-bit, a
        // city can number objects up to 32767.
        for (Placed& p : m_placed) m_out.track.objects.push_back(std::move(p.object));
    }

    int m_city = 0;
    // Refers to the static table in Looks.
    const CityLook& m_look;
    const RoadMapData& m_map;
    CityWorld& m_out;
    TrackDescription m_track;
    std::vector<Section> m_main;
    // The main loop's sections and then those of each shortcut, in map order.
    std::vector<Section> m_all;
    P3 m_loopCentre{};
    // The lowest and highest x and y of the main loop's centres; walls and shortcuts may reach
    // beyond them.
    P3 m_low{};
    P3 m_high{};
    std::vector<TrackBuilding> m_buildings;
    // The block of each building, in step with m_buildings.
    std::vector<size_t> m_buildingBlock;
    std::vector<std::pair<RoadsideKind, uint16_t>> m_propIds;
    std::vector<std::pair<P3, float>> m_lamps;  // foot and heading
    // In step with m_lamps: the same position is the same lamp.
    std::vector<P3> m_lampHeads;
    // The position in this list is the object's number in the visibility lists.
    std::vector<Placed> m_placed;
};

using SceneRecord = bool (*)(const CityWorld&, Bytes&);

// Builds each city's whole world and keeps only the bytes of the part that record writes, so one
// world is in memory at a time. The scene's position in the directory is the city number. The
// first failure ends the run before out is written.
bool EveryCity(SceneRecord record, Bytes& out) {
    std::vector<Bytes> scenes;
    for (int c = 0; c < k_CityCount; ++c) {
        CityWorld world;
        Bytes bytes;
        if (!BuildCityWorld(c, world) || !record(world, bytes)) return false;
        scenes.push_back(std::move(bytes));
    }
    return WriteSceneDirectory(scenes, out);
}

}  // namespace

bool BuildCityWorld(int city, CityWorld& out) {
    // Clears the result first, so a refused city number leaves an empty world and not the previous
    // city's. The number is checked before the road map is built and before the builder uses it as
    // an index. If the builder itself fails, the world stays partly filled.
    out = CityWorld{};
    RoadMapData map;
    if (city < 0 || city >= k_CityCount || !BuildCityRoadMap(city, map)) return false;
    return WorldBuilder(city, map, out).Build();
}

// Adds to whatever out already holds, in city order. If a later city fails, the records of the
// earlier ones remain in it.
bool CityTrackPieceRecords(std::vector<ObjectRecord>& out) {
    for (int c = 0; c < k_CityCount; ++c) {
        CityWorld world;
        if (!BuildCityWorld(c, world)) return false;
        for (ObjectRecord& r : world.pieces.records) out.push_back(std::move(r));
    }
    return true;
}

// The writer is a lambda without captures, which is what lets it pass as the plain function
// pointer EveryCity expects.
bool TrackFileLibrary(Bytes& out) {
    return EveryCity([](const CityWorld& w, Bytes& b) { return WriteTrackFile(w.track, b); }, out);
}

bool LightmapLibrary(Bytes& out) {
    return EveryCity([](const CityWorld& w, Bytes& b) { return WriteLightmap(w.lightmap, b); }, out);
}

bool EmitterLibrary(Bytes& out) {
    return EveryCity([](const CityWorld& w, Bytes& b) { return WriteEmitterPlacements(w.emitters, b); }, out);
}

// The lists name objects by their position in the track file library. That library comes from a
// separate build of the same cities, so the two belong together and must be written again together
// after any change to the placing code.
bool VisibilityLibrary(Bytes& out) {
    return EveryCity([](const CityWorld& w, Bytes& b) { return WriteVisibilityLists(w.visibility, b); }, out);
}
