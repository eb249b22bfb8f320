// The roads of the twelve cities, each described once: the shape of its closed main loop, its hills, its
// cross-section, its surfaces, its shortcuts and the features along it (crests, humps, the steep rock step,
// roadworks, buildings). The road map is built from this description; the road meshes, placed objects, ramps,
// waypoints, lightmap and visibility lists are to be drawn from the same one, so that the road a player sees is
// the road the cars drive on.
//
// Places along the loop are given as a share of the lap from the start line (0.0) in the direction of driving;
// the builder turns them into section indices. Heights are world units (64 a metre) above the city's ground.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ids/Cities.h"

// Surface bytes of a section (the first is read by braking, sliding and the road particles).
enum RoadSurface : uint8_t {
    SURFACE_ASPHALT = 0,
    SURFACE_GRASS = 1,
    SURFACE_SAND = 3,
    SURFACE_GRAVEL = 4,
};

// Attribute bits that close lanes at roadworks.
constexpr int8_t k_LaneClosedLeft = 0x1;
constexpr int8_t k_LaneClosedCentre = 0x2;
constexpr int8_t k_LaneClosedRight = 0x4;

constexpr uint8_t k_SectionDeathZone = 2;

// The half of the road from the centre line outward, world units: the carriageway of one direction, the kerb,
// the shoulder and the verge up to the wall.
struct CrossSection {
    int32_t lane = 560;
    int32_t kerb = 64;
    int32_t shoulder = 192;
    int32_t verge = 64;
};

enum class HeightFeatureKind {
    Crest,     // the road falls `amount` in one section just past a top, then climbs back over the rest of the lap
    Hump,      // up `amount` in one section, flat for `length` sections, down `amount` in one section
    RockStep,  // up `amount` in one section, too steep to drive; the lap falls back gently afterwards
};

struct HeightFeature {
    HeightFeatureKind kind = HeightFeatureKind::Crest;
    float at = 0.0f;
    int32_t amount = 0;
    int32_t length = 0;
};

struct SectionRun {
    float at = 0.0f;
    int32_t count = 0;
};

struct SurfaceStretch {
    SectionRun run;
    RoadSurface surface = SURFACE_ASPHALT;
};

struct Roadworks {
    SectionRun run;
    int8_t closedLanes = 0;
};

enum class ShortcutFeature {
    None,
    Gap,       // a gap in the middle (canal, collapsed cliff road): a drop, `gapSections` death-zone sections
    Downhill,  // falls `drop` units more than the main loop between its ends
};

// A shortcut cuts across one lobe of the loop: it leaves the main loop at the inward bend before lobe `lobe`
// (counted from the start line) and rejoins it at the next one, so its first and last centres lie on the main
// loop's.
struct ShortcutPlan {
    int32_t lobe = 0;
    int32_t sections = 0;  // 6-40
    ShortcutFeature feature = ShortcutFeature::None;
    int32_t gapSections = 0;
    int32_t drop = 0;
};

struct CityRoad {
    const char* name = "";
    // The loop: a closed curve of radius 1 + wave · sin(bends · θ + phase) around the track's centre, with the
    // proportions of the track's bounding box, scaled to the lap length (it must then fit inside the box).
    int32_t bends = 0;
    float phase = 0.0f;
    float wave = 0.0f;
    // The land: the sum of two slow waves along the lap, metres.
    float hillMetres = 0.0f;
    int32_t hillWaves = 1;
    float valleyMetres = 0.0f;
    int32_t valleyWaves = 3;
    CrossSection cross;
    std::vector<HeightFeature> heights;
    std::vector<SurfaceStretch> surfaces;
    std::vector<Roadworks> roadworks;
    std::vector<ShortcutPlan> shortcuts;
    int32_t buildings = 0;  // boxes beside the road, one of them disabled (a demolished block)
};

const std::array<CityRoad, k_CityCount>& CityRoads();
