#include "content/cities/Missions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "content/cities/RoadGeometry.h"
#include "content/textures/Scenery.h"
#include "formats/CutsceneLibraryWriter.h"
#include "formats/SceneDirectoryWriter.h"
#include "ids/Cities.h"
#include "ids/MissionIds.h"
#include "ids/ObjectIds.h"
#include "ids/StringIds.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;
constexpr int k_CentrePoint = 4;    // of a section's nine points, left wall 0 to right wall 8
constexpr int k_LeftLanePoint = 3;  // the carriageway's edges; the lanes run midway between them and the centre
constexpr int k_RightLanePoint = 5;
constexpr int k_GridSlots = 6;
constexpr float k_CheckpointRadius = 1400.0f;
constexpr float k_TriggerRadius = 1000.0f;
constexpr float k_ZoneRadius = 1200.0f;
constexpr int16_t k_SpeedTriggerKmh = 100;
constexpr int16_t k_ShortcutFoundText = 1526;
constexpr int16_t k_IntroCutscene = 0;  // cut-scene k of a scene is 100 × scene id + k
constexpr int16_t k_BikeIntroCutscene = 1;
constexpr int16_t k_RespawnCutscene = 2;

// What the start-up script and the triggers of a city set; the road gives every position.
struct CityMissionLook {
    int16_t skyDome = 999;
    std::array<int16_t, 3> clearFog{200, 200, 200};
    std::array<int16_t, 3> badFog{80, 80, 80};
    int16_t fogDensity = 1;  // × 0.00001 when drawn
    int16_t fogRollsIn = 0;  // steps for the thick fog to build up from the start; 0 keeps the clear haze
    int16_t shortcutMode = 3;
    int16_t shortcutLap = 0;
    bool roadBank = true;
    bool dark = false;      // car lights, materials and a deep shadow
    bool flipBook = false;  // the neon sign's flip-book
    bool bloom = false;
    bool bikeIntro = false;  // separate intros for cars and bikes
    int checkpoints = 3;     // 2-7
    std::vector<float> tunnels;
    int roadBlocks = 0;  // escape cities: 12-16
};

// Sky domes as the object library paints them (content/objects/SkyDomes.cpp).
const std::array<CityMissionLook, k_CityCount> k_Looks = {{
    {.skyDome = 999, .clearFog = {196, 214, 232}, .shortcutMode = 1, .checkpoints = 3, .tunnels = {0.62f}},
    {.skyDome = 996,
     .clearFog = {206, 190, 160},
     .shortcutMode = 2,
     .shortcutLap = 1,
     .checkpoints = 4,
     .tunnels = {0.40f}},
    {.skyDome = 998,
     .clearFog = {40, 20, 60},
     .badFog = {30, 30, 50},
     .fogDensity = 3,
     .dark = true,
     .flipBook = true,
     .bloom = true,
     .checkpoints = 3,
     .tunnels = {0.30f, 0.70f}},
    {.skyDome = 993,
     .clearFog = {226, 170, 120},
     .shortcutMode = 0,
     .checkpoints = 2,
     .tunnels = {0.55f},
     .roadBlocks = 12},
    {.skyDome = 995,
     .clearFog = {230, 236, 244},
     .badFog = {200, 205, 215},
     .fogDensity = 4,
     .checkpoints = 5,
     .tunnels = {0.35f}},
    {.skyDome = 996,
     .clearFog = {150, 156, 164},
     .badFog = {90, 96, 104},
     .fogDensity = 2,
     .checkpoints = 4,
     .tunnels = {0.25f, 0.50f, 0.80f},
     .roadBlocks = 14},
    {.skyDome = 996,
     .clearFog = {170, 140, 110},
     .badFog = {90, 80, 70},
     .fogDensity = 2,
     .shortcutMode = 1,
     .checkpoints = 3,
     .tunnels = {0.45f},
     .roadBlocks = 16},
    {.skyDome = 997,
     .clearFog = {240, 170, 170},
     .flipBook = true,
     .bikeIntro = true,
     .checkpoints = 4,
     .tunnels = {0.66f}},
    {.skyDome = 994,
     .clearFog = {150, 162, 170},
     .badFog = {120, 130, 140},
     .fogDensity = 3,
     .fogRollsIn = 50,
     .checkpoints = 6,
     .tunnels = {0.48f}},
    {.skyDome = 990,
     .clearFog = {186, 200, 214},
     .bikeIntro = true,
     .checkpoints = 7,
     .tunnels = {0.20f, 0.60f},
     .roadBlocks = 13},
    {.skyDome = 991,
     .clearFog = {210, 222, 190},
     .shortcutMode = 2,
     .shortcutLap = 2,
     .checkpoints = 3,
     .tunnels = {0.72f}},
    {.skyDome = 992,
     .clearFog = {30, 30, 44},
     .badFog = {20, 20, 30},
     .fogDensity = 3,
     .dark = true,
     .flipBook = true,
     .bloom = true,
     .checkpoints = 4,
     .tunnels = {0.15f, 0.85f},
     .roadBlocks = 15},
}};

// A built road seen as the render world: section centres and lanes at (−x, z, y).
struct Road {
    std::vector<RoadMapSection> sections;
    std::vector<int> shortcutFrom;

    int Count() const { return static_cast<int>(sections.size()); }
    int At(float share) const {
        const int n = Count();
        return ((static_cast<int>(std::lround(share * n)) % n) + n) % n;
    }
    std::array<float, 3> Point(int section, int point) const {
        const RoadMapPoint& p = sections[static_cast<size_t>(section)].points[static_cast<size_t>(point)];
        return {static_cast<float>(-p[0]), static_cast<float>(p[2]), static_cast<float>(p[1])};
    }
    std::array<float, 3> Centre(int section) const { return Point(section, k_CentrePoint); }
    // The middle of the lane between the centre and a carriageway edge (point 3 or 5).
    std::array<float, 3> LaneCentre(int section, int edgePoint) const {
        const std::array<float, 3> edge = Point(section, edgePoint);
        const std::array<float, 3> centre = Centre(section);
        return {(edge[0] + centre[0]) * 0.5f, (edge[1] + centre[1]) * 0.5f, (edge[2] + centre[2]) * 0.5f};
    }
    // The yaw in degrees of a car driving along the road at a section, from the section before to the one after
    // (the road's direction through the section, also in a bend). A yaw turns from the car world's +z toward its
    // +x, and a car faces its yaw plus half a turn.
    int16_t DrivingYawDegrees(int section) const {
        const RoadMapPoint& a = sections[static_cast<size_t>((section + Count() - 1) % Count())].points[k_CentrePoint];
        const RoadMapPoint& b = sections[static_cast<size_t>((section + 1) % Count())].points[k_CentrePoint];
        const double deg =
            std::atan2(static_cast<double>(b[0] - a[0]), static_cast<double>(b[2] - a[2])) * 180.0 / k_Pi + 180.0;
        return static_cast<int16_t>(std::lround(deg) % 360);
    }
};

// Builds the mission of one city: waypoints and scripts by index, as scripts name them.
class MissionBuilder {
public:
    MissionBuilder(int city, const Road& road)
        : m_city(city), m_road(road), m_look(k_Looks[static_cast<size_t>(city)]) {}

    bool Build(MissionData& out);

private:
    int16_t AddWaypoint(int16_t type, const std::array<float, 3>& at, std::initializer_list<int16_t> params = {},
                        int16_t script = -1, int16_t flags = 0, int16_t shape = WAYPOINT_AREA_NONE, float radius = 0.0f,
                        float depth = 0.0f) {
        MissionWaypoint w;
        w.id = static_cast<int16_t>(m_data.waypoints.size());
        w.type = type;
        w.position = at;
        w.params = params;
        w.script = script;
        w.flags = flags;
        w.areaShape = shape;
        w.radius = radius;
        w.halfDepth = depth;
        m_data.waypoints.push_back(w);
        return w.id;
    }
    int16_t AddScript(std::vector<MissionAction> actions) {
        MissionScript s;
        s.id = static_cast<int16_t>(m_data.scripts.size());
        s.actions = std::move(actions);
        m_data.scripts.push_back(std::move(s));
        return s.id;
    }
    // A trigger area on the road at a share of the lap with its script.
    int16_t AddTrigger(float share, int16_t flags, std::vector<MissionAction> actions,
                       std::initializer_list<int16_t> params = {}) {
        const int16_t script = AddScript(std::move(actions));
        return AddWaypoint(WAYPOINT_TRIGGER, m_road.Centre(m_road.At(share)), params, script, flags,
                           WAYPOINT_AREA_CIRCLE, k_TriggerRadius);
    }
    int16_t AddPath(float share, int point = k_CentrePoint, float lift = 0.0f) {
        std::array<float, 3> p = m_road.Point(m_road.At(share), point);
        p[2] += lift;
        return AddWaypoint(WAYPOINT_PATH, p);
    }
    void Link(int16_t from, int16_t to) { m_data.waypoints[static_cast<size_t>(from)].links.push_back(to); }
    // A camera shake that builds over 5 frames and is calmed again a second later (a shake otherwise stays).
    std::vector<MissionAction> Rumble(int16_t amplitude) {
        if (m_calmScript < 0) m_calmScript = AddScript({{SCRIPT_CAMERA_SHAKE, {0, 10}}});
        return {{SCRIPT_CAMERA_SHAKE, {amplitude, 5}}, {SCRIPT_DELAY_STEPS, {25, m_calmScript}}};
    }
    // The last script added ends with a delayed-script action (423) whose script is still to be named: `later`.
    void ThenLater(std::vector<MissionAction> later) {
        const size_t waiting = m_data.scripts.size() - 1;
        const int16_t script = AddScript(std::move(later));
        m_data.scripts[waiting].actions.back().params[1] = script;
    }

    void AddGrid();
    void AddCheckpoints();
    void AddTunnels();
    void AddZones();
    void AddPowerups();
    void AddRoadBlocks();
    void AddCameraPath();
    void AddTriggers();
    void AddCityTriggers();
    std::vector<MissionAction> StartupScript() const;

    int m_city = 0;
    const Road& m_road;
    const CityMissionLook& m_look;
    MissionData m_data;
    int16_t m_introPath = -1;   // the first camera path point
    int16_t m_calmScript = -1;  // the script that ends a rumble
};

bool MissionBuilder::Build(MissionData& out) {
    // Waypoint 0 carries script 0, so the start waypoint (the one whose index is the start-up script's id) is the
    // start-up waypoint itself, at the start line.
    AddWaypoint(WAYPOINT_STARTUP, m_road.Centre(0), {}, 0);
    AddScript({});  // script 0, filled once the waypoints it names exist
    AddGrid();
    AddCheckpoints();
    AddTunnels();
    AddZones();
    AddPowerups();
    AddRoadBlocks();
    AddCameraPath();
    AddTriggers();
    AddCityTriggers();
    m_data.scripts[0].actions = StartupScript();
    out = std::move(m_data);
    return true;
}

// Slots 0-5 in three rows just past the start line, the player's slot 0 at the back on the left, each car in the
// middle of its lane.
void MissionBuilder::AddGrid() {
    for (int16_t slot = 0; slot < k_GridSlots; ++slot) {
        const int section = 2 + 2 * (slot / 2);
        const int edge = slot % 2 == 0 ? k_LeftLanePoint : k_RightLanePoint;
        AddWaypoint(WAYPOINT_SPAWN, m_road.LaneCentre(section, edge), {slot});
    }
}

void MissionBuilder::AddCheckpoints() {
    for (int i = 1; i <= m_look.checkpoints; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(m_look.checkpoints + 1);
        AddWaypoint(WAYPOINT_CHECKPOINT, m_road.Centre(m_road.At(share)), {}, -1, 0, WAYPOINT_AREA_CIRCLE,
                    k_CheckpointRadius);
    }
}

// Riverside's first tunnel is off until a script opens it, and tests the height of the car under its low roof.
void MissionBuilder::AddTunnels() {
    for (size_t i = 0; i < m_look.tunnels.size(); ++i) {
        const bool lowRoof = m_city == CITY_RIVERSIDE && i == 0;
        AddWaypoint(WAYPOINT_TUNNEL, m_road.Centre(m_road.At(m_look.tunnels[i])),
                    lowRoof ? std::initializer_list<int16_t>{0, 0, -200, -1, 600, 0} : std::initializer_list<int16_t>{},
                    -1, lowRoof ? static_cast<int16_t>(k_WaypointDisabled) : 0, WAYPOINT_AREA_RECTANGLE,
                    k_TunnelHalfSize, k_TunnelHalfSize);
    }
}

// Zone 0 greets the player into the city, zone 1 marks the first shortcut: indices 0 and 1 once each.
void MissionBuilder::AddZones() {
    const float shortcutShare = m_road.shortcutFrom.empty() ? 0.5f
                                                            : static_cast<float>(m_road.shortcutFrom.front()) /
                                                                  static_cast<float>(m_road.Count());
    const struct {
        float share;
        int16_t text;
    } zones[] = {{0.08f, static_cast<int16_t>(CityNameStringId(m_city))}, {shortcutShare, k_ShortcutFoundText}};
    for (int16_t zone = 0; zone < 2; ++zone) {
        const int16_t script = AddScript({{SCRIPT_ZONE_MESSAGE, {zone, zones[zone].text}}});
        AddWaypoint(WAYPOINT_ZONE_MESSAGE, m_road.Centre(m_road.At(zones[zone].share)), {}, script,
                    k_WaypointFiresOnEnter, WAYPOINT_AREA_CIRCLE, k_ZoneRadius);
    }
}

// Every pick-up type once a lap, Harborline twice; the token types count only in career races.
void MissionBuilder::AddPowerups() {
    const int rounds = m_city == CITY_HARBORLINE ? 2 : 1;
    int k = 0;
    const int count = rounds * (WAYPOINT_PICKUP_LAST - WAYPOINT_PICKUP_FIRST + 1);
    for (int r = 0; r < rounds; ++r) {
        for (int type = WAYPOINT_PICKUP_FIRST; type <= WAYPOINT_PICKUP_LAST; ++type, ++k) {
            const float share = 0.05f + 0.9f * static_cast<float>(k) / static_cast<float>(count);
            const int lane = (k % 3 == 0) ? k_LeftLanePoint : (k % 3 == 1 ? k_CentrePoint : k_RightLanePoint);
            AddWaypoint(static_cast<int16_t>(type), m_road.Point(m_road.At(share), lane));
        }
    }
}

// A police gauntlet of eleven road blocks in the first lap, one every 1400 units of road from the middle of the
// lap on, left and right lane in turn, so that the ten nearest stand at once; the rest spread over the second
// lap. Groups 0-2 in turn, each car parked across the middle of its lane, clear of the road-side walls, so the
// player gets by through the other lane.
void MissionBuilder::AddRoadBlocks() {
    constexpr int k_Gauntlet = 11;
    constexpr double k_GauntletSpacing = 1400.0;
    int placed = 0;
    const auto add = [&](int section, int16_t lap) {
        const int16_t across = static_cast<int16_t>((m_road.DrivingYawDegrees(section) + 90) % 360);
        AddWaypoint(static_cast<int16_t>(WAYPOINT_ROADBLOCK_0 + placed % 3),
                    m_road.LaneCentre(section, placed % 2 == 0 ? k_LeftLanePoint : k_RightLanePoint), {lap, across});
        ++placed;
    };
    int section = m_road.At(0.45f);
    double sinceLast = k_GauntletSpacing;
    while (placed < std::min(k_Gauntlet, m_look.roadBlocks)) {
        if (sinceLast >= k_GauntletSpacing) {
            add(section, 0);
            sinceLast = 0.0;
        }
        const int next = (section + 1) % m_road.Count();
        const std::array<float, 3> a = m_road.Centre(section);
        const std::array<float, 3> b = m_road.Centre(next);
        sinceLast += std::hypot(static_cast<double>(b[0] - a[0]), static_cast<double>(b[1] - a[1]));
        section = next;
    }
    const int secondLap = m_look.roadBlocks - placed;
    for (int i = 0; i < secondLap; ++i)
        add(m_road.At(0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(secondLap)), 1);
}

// The intro's camera path: high over the grid, sweeping down behind it; the last point ends the path.
void MissionBuilder::AddCameraPath() {
    const float shares[] = {0.03f, 0.015f, 0.0f, 0.99f};
    const float lifts[] = {900.0f, 600.0f, 350.0f, 250.0f};
    int16_t previous = -1;
    for (size_t i = 0; i < 4; ++i) {
        const int16_t p = AddPath(shares[i], i % 2 == 0 ? 0 : 8, lifts[i]);
        if (previous >= 0) Link(previous, p);
        if (m_introPath < 0) m_introPath = p;
        previous = p;
    }
}

// Every city: an enter trigger, a leave trigger (its script switches it off, since a leave trigger fires while
// the car is outside) and a speed trap that fires only at 100 km/h or more.
void MissionBuilder::AddTriggers() {
    const int16_t self = static_cast<int16_t>(m_data.waypoints.size() + 1);  // the leave trigger comes second
    AddTrigger(0.3f, k_WaypointFiresOnEnter, Rumble(20));
    AddTrigger(0.02f, k_WaypointFiresOnLeave, {{SCRIPT_WAYPOINT_SWITCH, {self, 0}}, {SCRIPT_NOTHING, {}}});
    AddTrigger(0.5f, k_WaypointFiresOnEnter, {{SCRIPT_CAMERA_FOV, {8, 1, 10}}, {SCRIPT_DELAY_STEPS, {50, 0}}},
               {0, 0, 0, k_SpeedTriggerKmh, 0, 0});
    ThenLater({{SCRIPT_CAMERA_FOV, {0, 1, 10}}});  // the normal field of view back
}

// The triggers that give each city its moments.
void MissionBuilder::AddCityTriggers() {
    switch (m_city) {
        case CITY_HARBORLINE: {
            AddTrigger(0.04f, k_WaypointFiresOnEnter,
                       {{SCRIPT_MESSAGE_SET, {0, 0, 75}}, {SCRIPT_DELAY_STEPS, {75, 0}}});
            ThenLater({{SCRIPT_MESSAGE_DISABLE, {}}});
            break;
        }
        case CITY_ALPINE_PASS:
            AddTrigger(0.6f, k_WaypointFiresOnEnter, {{SCRIPT_GRAVITY, {600}}, {SCRIPT_FOG_START, {60}}});
            AddTrigger(0.68f, k_WaypointFiresOnEnter, {{SCRIPT_GRAVITY_NORMAL, {}}, {SCRIPT_FOG_STOP, {60}}});
            break;
        case CITY_NEON_BAY:
        case CITY_MIDNIGHT_LOOP:
            AddTrigger(0.2f, k_WaypointFiresOnEnter, {{SCRIPT_WEATHER_START, {1, 10, 100, 40, 80, 0}}});
            AddTrigger(0.9f, k_WaypointFiresOnEnter, {{SCRIPT_WEATHER_STOP, {75}}});  // the rain eases off
            if (m_city == CITY_MIDNIGHT_LOOP) {
                const int16_t slide = AddPath(0.78f);
                AddTrigger(0.76f, k_WaypointFiresOnEnter, {{SCRIPT_CRASH_ZONE, {slide}}});
                m_data.waypoints[static_cast<size_t>(slide)].areaShape = WAYPOINT_AREA_CIRCLE;
                m_data.waypoints[static_cast<size_t>(slide)].radius = 700.0f;
            }
            break;
        case CITY_SUNSET_STRIP:
            AddTrigger(0.4f, k_WaypointFiresOnEnter, {{SCRIPT_TRAFFIC_COUNT, {4}}});
            AddTrigger(0.8f, k_WaypointFiresOnEnter, {{SCRIPT_TRAFFIC_MAX, {}}});
            break;
        case CITY_FJORDHOLM: {
            const int16_t pad = AddPath(0.35f, 8, 300.0f);
            const int16_t away = AddPath(0.45f, 8, 1500.0f);
            Link(pad, away);
            AddTrigger(0.33f, k_WaypointFiresOnEnter,
                       {{SCRIPT_OBJECT_SPAWN, {pad, static_cast<int16_t>(k_ObjBarrel)}},
                        {SCRIPT_OBJECT_MOVE_SPEED, {pad, 900}},
                        {SCRIPT_OBJECT_MOVE_TO, {pad, away}},
                        {SCRIPT_OBJECT_LOOK_AT, {pad, away}},
                        {SCRIPT_OBJECT_TURN_SPEED, {pad, 20}},
                        {SCRIPT_OBJECT_DESTROY_SCRIPT, {pad, -1}},
                        {SCRIPT_DELAY_STEPS, {150, 0}}});
            ThenLater({{SCRIPT_OBJECT_TURN_TO, {pad, pad}},
                       {SCRIPT_OBJECT_POSITION, {pad, away}},
                       {SCRIPT_OBJECT_DESTROY, {pad}}});
            AddTrigger(0.7f, k_WaypointFiresOnEnter, {{SCRIPT_SLOW_MOTION, {3, 10}}, {SCRIPT_DELAY_STEPS, {25, 0}}});
            ThenLater({{SCRIPT_SLOW_MOTION, {0, 10}}});
            break;
        }
        case CITY_MIDTOWN: {
            const int16_t corner = AddPath(0.52f, 0, 400.0f);
            AddTrigger(0.5f, k_WaypointFiresOnEnter,
                       {{SCRIPT_CAMERA_FIXED_POINT, {corner, -1, 1}}, {SCRIPT_DELAY_STEPS, {60, 0}}});
            ThenLater({{SCRIPT_CAMERA_MOVEMENT, {0, 0, 0, 10}}});
            AddTrigger(0.05f, k_WaypointFiresOnEnter, {{SCRIPT_CUTSCENE_STOP, {}}});  // the intro ends at the lights
            break;
        }
        case CITY_VINEYARD_HILLS: {
            // Crows over the vines: one of two camera shakes, picked at random on the next step.
            const int16_t light = AddScript(Rumble(8));
            const int16_t strong = AddScript(Rumble(16));  // the next script: 422 picks from the range
            AddTrigger(0.65f, k_WaypointFiresOnEnter, {{SCRIPT_DELAY_RANDOM, {light, strong}}, {SCRIPT_NOTHING, {}}});
            AddTrigger(0.3f, k_WaypointFiresOnEnter, {{SCRIPT_DELAY_NEXT_STEP, {strong}}});
            break;
        }
        case CITY_RIVERSIDE: {
            AddTrigger(0.6f, k_WaypointFiresOnEnter,
                       {{SCRIPT_CAR_BRAKE_DISTANCE, {2, 600}}, {SCRIPT_CAR_SPARE_VALUE, {2, 1}}});
            const int16_t tunnel = static_cast<int16_t>(1 + k_GridSlots + m_look.checkpoints);
            AddTrigger(0.2f, k_WaypointFiresOnEnter, {{SCRIPT_WAYPOINT_SWITCH, {tunnel, 1}}});
            break;
        }
        case CITY_CANYON_RUN: {
            AddTrigger(0.55f, k_WaypointFiresOnEnter, {{SCRIPT_CAR_BRAKE_DISTANCE, {1, 800}}});
            // A short start: a leave trigger away from the grid fires at the first step, once.
            const int16_t self = static_cast<int16_t>(m_data.waypoints.size());
            AddTrigger(0.4f, k_WaypointFiresOnLeave, {{SCRIPT_SHORT_START, {}}, {SCRIPT_WAYPOINT_SWITCH, {self, 0}}});
            break;
        }
        default:
            break;
    }
}

std::vector<MissionAction> MissionBuilder::StartupScript() const {
    const CityMissionLook& l = m_look;
    std::vector<MissionAction> s = {
        {SCRIPT_MESSAGE_DISABLE, {}},
        {SCRIPT_SKY_OBJECT, {l.skyDome}},
        {SCRIPT_FOG_COLOUR_CLEAR, {l.clearFog[0], l.clearFog[1], l.clearFog[2]}},
        {SCRIPT_FOG_COLOUR_BAD, {l.badFog[0], l.badFog[1], l.badFog[2]}},
        {SCRIPT_FOG_DENSITY, {l.fogDensity}},
        {SCRIPT_SHORTCUT_RULE, {l.shortcutMode, l.shortcutLap}},
        {SCRIPT_ROAD_BANK, {static_cast<int16_t>(l.roadBank ? 1 : 0)}},
        {SCRIPT_DRIVING_SWITCH, {1}},
    };
    if (l.fogRollsIn > 0) s.push_back({SCRIPT_FOG_START, {l.fogRollsIn}});
    if (l.flipBook)
        s.push_back({SCRIPT_TEXTURE_ANIM,
                     {static_cast<int16_t>(k_TexNeonSignFirst), static_cast<int16_t>(k_TexNeonSignLast), 250}});
    if (l.dark) {
        s.push_back({SCRIPT_CAR_LIGHTS, {1}});
        // The paint in the dark: its material, the sun light's ambient (also the player's car colour under a
        // street lamp, with the emission) and its warm diffuse.
        s.push_back({SCRIPT_CAR_MATERIAL, {0, 90, 90, 110}});
        s.push_back({SCRIPT_CAR_MATERIAL, {1, 200, 200, 230}});
        s.push_back({SCRIPT_CAR_MATERIAL, {3, 40, 40, 50}});
        s.push_back({SCRIPT_CAR_LIGHT, {k_ScriptLight0, 0, 150, 140, 130}});
        s.push_back({SCRIPT_CAR_LIGHT, {k_ScriptLight0, 1, 255, 220, 180}});
        s.push_back({SCRIPT_SHADOW_COLOUR, {20, 20, 30, 200}});
    } else {
        s.push_back({SCRIPT_CAR_LIGHTS, {0}});
    }
    // Glow, threshold, scene colour, blur and mode: a strong additive glow at night, a soft one by day.
    if (l.bloom)
        s.push_back({SCRIPT_BLOOM, {900, 700, 950, 300, 300, 250, 200, 200, 220, 1500, 2, 0}});
    else
        s.push_back({SCRIPT_BLOOM, {600, 600, 600, 700, 700, 700, 230, 230, 230, 1000, 2, 0}});
    const int16_t intro = static_cast<int16_t>(100 * SceneIdOfCity(m_city) + k_IntroCutscene);
    s.push_back({SCRIPT_CUTSCENE_LOAD, {intro}});
    if (l.bikeIntro) {
        const int16_t bikeIntro = static_cast<int16_t>(100 * SceneIdOfCity(m_city) + k_BikeIntroCutscene);
        s.push_back({SCRIPT_CUTSCENE_LOAD, {bikeIntro}});
        s.push_back({SCRIPT_CUTSCENE_PLAY, {intro, 0, 1, k_CutsceneForCars}});
        s.push_back({SCRIPT_CUTSCENE_PLAY, {bikeIntro, 0, 1, k_CutsceneForBikes}});
    } else {
        s.push_back({SCRIPT_CUTSCENE_PLAY, {intro, 0, 1, k_CutsceneForAll}});
    }
    // Fjordholm and Midtown show a short film of the player's car at its respawns.
    if (m_city == CITY_FJORDHOLM || m_city == CITY_MIDTOWN) {
        const int16_t respawn = static_cast<int16_t>(100 * SceneIdOfCity(m_city) + k_RespawnCutscene);
        s.push_back({SCRIPT_RESPAWN_CUTSCENE, {respawn, 0, 0, 1, -1}});
    }
    s.push_back({SCRIPT_CAMERA_POSITION, {m_introPath}});
    return s;
}

bool LoadRoad(int city, Road& road) {
    RoadMapData map;
    RoadFigures figures;
    if (!BuildCityRoadMap(city, map, &figures)) return false;
    road.sections = std::move(map.mainLoop);
    road.shortcutFrom = figures.shortcutFrom;
    return !road.sections.empty();
}

}  // namespace

int CityMissionSkyDome(int city) { return k_Looks[static_cast<size_t>(city)].skyDome; }

std::vector<int> CityTunnelSections(int city) {
    std::vector<int> sections;
    Road road;
    if (city < 0 || city >= k_CityCount || !LoadRoad(city, road)) return sections;
    for (const float share : k_Looks[static_cast<size_t>(city)].tunnels) sections.push_back(road.At(share));
    return sections;
}

bool BuildCityMission(int city, MissionData& out) {
    Road road;
    if (city < 0 || city >= k_CityCount || !LoadRoad(city, road)) {
        std::fprintf(stderr, "mission data: no road for city %d\n", city);
        return false;
    }
    MissionBuilder builder(city, road);
    return builder.Build(out);
}

bool MissionLibrary(Bytes& out) {
    std::vector<Bytes> scenes;
    for (int city = 0; city < k_CityCount; ++city) {
        MissionData data;
        Bytes bytes;
        if (!BuildCityMission(city, data) || !WriteMissionData(data, bytes)) return false;
        scenes.push_back(std::move(bytes));
    }
    return WriteSceneDirectory(scenes, out);
}

bool CutsceneLibrary(Bytes& out) { return WriteCutsceneLibrary({}, out); }
