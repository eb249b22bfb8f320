// The mission data of a track (library 7): waypoints (points of the track with a type, an area, flags,
// parameters, links and a script), scripts (lists of actions), and the category and cut-scene records that are
// read and kept but used by nothing. Waypoints and scripts are named everywhere by their index in their table.
//
// The file (little-endian, every count an int16): 'b' 'e', int32 block size, five int32, thirteen counts (W,
// waypoint parameters, links, points, C, items per category, category items, S, actions, action parameters, K,
// cut-scene steps, cut-scene tracks), one int16; then the sections 'w' 'p', 'c' 'a', 's' 'c' and 'c' 's'.
// The tables are sized from the header's counts, not from its block size, and a record whose lists would run
// past them fails its section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Lib3D/math/Vector.h"
#include "ids/MissionIds.h"

class LZMAFile;

struct WAYPOINT_POINT {
    Vector3d position;  // absolute: the file's offset added to the waypoint's position
    int16_t value = 0;
};

struct WAYPOINT {
    int16_t id = 0;
    Vector3d position;      // render world
    int16_t scriptId = -1;  // index into the script table, −1 none
    int16_t type = 0;       // eWAYPOINT_TYPE
    int16_t linkCount = 0;
    int16_t pointCount = 0;
    int16_t paramCount = 0;
    int16_t areaShape = WAYPOINT_AREA_NONE;
    float radius = 0.0f;     // circle radius, or the rectangle's half extent along x
    float halfDepth = 0.0f;  // the rectangle's half extent along y
    int32_t initialFlags = 0;
    int32_t flags = 0;  // k_WaypointDisabled, k_WaypointFiresOnEnter, k_WaypointFiresOnLeave
    int16_t* params = nullptr;
    int16_t* links = nullptr;  // waypoint indices, each checked against the table
    WAYPOINT_POINT* points = nullptr;
    bool fired = false;

    int Param(int i) const { return i >= 0 && i < paramCount ? params[i] : 0; }  // 0 past the count
    bool IsDisabled() const { return (flags & k_WaypointDisabled) != 0; }
};

struct SCRIPT_ACTION {
    int16_t code = 0;  // eSCRIPT_ACTION
    int16_t paramCount = 0;
    int16_t* params = nullptr;

    int Param(int i) const { return i >= 0 && i < paramCount ? params[i] : 0; }  // 0 past the count
};

struct SCRIPT {
    int16_t id = 0;
    int16_t values[3] = {0, 0, 0};  // stored, read by nothing
    int16_t actionCount = 0;
    SCRIPT_ACTION* actions = nullptr;
};

struct MISSION_CATEGORY {
    int32_t id = 0;
    int16_t* items = nullptr;  // the header's items per category, the same for every category
};

struct CUTSCENE_STEP {
    int16_t values[4] = {0, 0, 0, 0};
};

struct CUTSCENE_TRACK {
    int16_t first = 0;
    uint8_t second = 0;  // an int16 in the file, kept in one byte
    int16_t third = 0;
    int16_t fourth = 0;
    int16_t fifth = 0;
    int16_t valueCount = 0;
    int16_t* values = nullptr;
};

struct CUTSCENE_RECORD {
    int16_t first = 0;
    int16_t second = 0;
    int16_t stepCount = 0;
    int16_t trackCount1 = 0;
    int16_t trackCount2 = 0;
    CUTSCENE_STEP* steps = nullptr;
    CUTSCENE_TRACK* tracks = nullptr;  // trackCount1 + trackCount2
};

// Results of the readers besides 0.
constexpr int k_MissionNoFile = -1;  // the library or file cannot be opened; also a bad header
constexpr int k_MissionBadHeader = -1;
constexpr int k_MissionBadWaypoints = -10;
constexpr int k_MissionBadCategories = -11;
constexpr int k_MissionBadScripts = -12;
constexpr int k_MissionBadCutscenes = -13;

inline constexpr const char* k_LooseMissionsFile = "missionslib.bar";

class CGameResource {
public:
    CGameResource() = default;
    ~CGameResource() { CleanUp(); }
    CGameResource(const CGameResource&) = delete;
    CGameResource& operator=(const CGameResource&) = delete;

    int Load(int sceneId);        // library 7 of the scene's package
    int Load(LZMAFile* file);     // from the reader's position; CleanUp first
    int LoadMissions(int index);  // entry `index` of the loose file "missionslib.bar"
    int CleanUp();                // 0

    int LoadWaypoints(LZMAFile* file);
    int LoadCategories(LZMAFile* file);
    int LoadScripts(LZMAFile* file);
    int LoadCutscenes(LZMAFile* file);

    WAYPOINT* WaypointById(int id);               // the first with that id, or null
    int GetScriptID(const SCRIPT* script) const;  // its index, or −1

    int GetWaypointCount() const { return static_cast<int>(m_waypoints.size()); }
    int GetScriptCount() const { return static_cast<int>(m_scripts.size()); }
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    int GetCutsceneCount() const { return static_cast<int>(m_cutscenes.size()); }
    int GetItemsPerCategory() const { return m_itemsPerCategory; }
    // Null outside the table.
    WAYPOINT* GetWaypoint(int index);
    SCRIPT* GetScript(int index);
    const MISSION_CATEGORY* GetCategory(int index) const;
    const CUTSCENE_RECORD* GetCutscene(int index) const;

private:
    struct Header;
    class SectionReader;
    int LoadBody(LZMAFile* file);
    void AllocateTables(const Header& header);
    int CheckIndices();

    std::vector<WAYPOINT> m_waypoints;
    std::vector<int16_t> m_waypointParams;
    std::vector<int16_t> m_waypointLinks;
    std::vector<WAYPOINT_POINT> m_waypointPoints;
    std::vector<MISSION_CATEGORY> m_categories;
    int m_itemsPerCategory = 0;
    std::vector<int16_t> m_categoryItems;
    std::vector<SCRIPT> m_scripts;
    std::vector<SCRIPT_ACTION> m_actions;
    std::vector<int16_t> m_actionParams;
    std::vector<CUTSCENE_RECORD> m_cutscenes;
    std::vector<CUTSCENE_STEP> m_cutsceneSteps;
    std::vector<CUTSCENE_TRACK> m_cutsceneTracks;
    std::vector<int16_t> m_trackValues;
    // Reading state: the next free element of each pool.
    size_t m_nextParam = 0, m_nextLink = 0, m_nextPoint = 0, m_nextItem = 0, m_nextAction = 0, m_nextActionParam = 0,
           m_nextStep = 0, m_nextTrack = 0, m_nextTrackValue = 0;
    int m_trackValueCount = 0;  // not in the header: the rest of what the block leaves for them
};
