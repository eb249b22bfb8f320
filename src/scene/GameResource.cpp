/*
 * Reads a mission data block from an LZMA file into typed tables and hands out pointers to their
 * entries. Both public ways in, by scene or by index in a loose file, end in the same loader,
 * which empties the tables, reads the header, sizes each table from its counts and then reads the
 * waypoint, category, script and cut-scene sections in file order. Variable-length lists live in
 * shared pools: a record holds a pointer and a count, and a cursor per pool moves forward as
 * records claim their share. These pointers hold only while the pools keep their size, so a new
 * load or a clean-up ends the life of every pointer given out before. A failed load leaves the
 * tables empty.
 */
#include "scene/GameResource.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "ids/PackageLibs.h"
#include "io/LZMAFile.h"
#include "scene/SceneLibrary.h"

namespace {

// Must match the pointer list in LoadBody: with fewer pointers than this the rest of the array
// would be null, and the header loop writes through each entry.
constexpr int k_HeaderCounts = 13;

// Logs the reason and passes the code through, so a failing read can report and return in one
// statement.
int Fail(int code, const char* what) {
    S_Print("mission data: %s", what);
    return code;
}

// Takes `count` elements of a pool; null when the pool has fewer left.
template <class T>
T* TakeFromPool(std::vector<T>& pool, size_t& next, int count) {
    // The cursor never passes the pool's size, so the unsigned subtraction cannot wrap. With 10
    // elements and the cursor at 7, a count of 3 succeeds and a count of 4 gives null. A count of
    // 0 may also give null, when the pool is empty, so callers treat null as an error only if the
    // count is not 0.
    if (count < 0 || pool.size() - next < static_cast<size_t>(count)) return nullptr;
    T* first = pool.data() + next;
    next += static_cast<size_t>(count);
    return first;
}

}  // namespace

// The sizes as the header gives them. itemsPerCategory is the share of each category, while
// categoryItems is the size of the whole pool those shares are cut from.
struct CGameResource::Header {
    int32_t blockSize = 0;
    int16_t waypoints = 0, waypointParams = 0, waypointLinks = 0, waypointPoints = 0;
    int16_t categories = 0, itemsPerCategory = 0, categoryItems = 0;
    int16_t scripts = 0, actions = 0, actionParams = 0;
    int16_t cutscenes = 0, cutsceneSteps = 0, cutsceneTracks = 0;
};

// The typed reads of LZMAFile that remember whether the data ran out.
class CGameResource::SectionReader {
public:
    explicit SectionReader(LZMAFile* file) : m_file(file) {}
    int16_t I16() {
        // The buffer starts at zero so that a read past the end does not decode indeterminate
        // bytes; the caller learns of it through Short(), not from the value.
        uint8_t b[2] = {0, 0};
        Take(b, sizeof(b));
        return le::LoadI16(b);
    }
    int32_t I32() {
        uint8_t b[4] = {0, 0, 0, 0};
        Take(b, sizeof(b));
        return le::LoadI32(b);
    }
    float F32() {
        uint8_t b[4] = {0, 0, 0, 0};
        Take(b, sizeof(b));
        return le::LoadF32(b);
    }
    Vector3d Vec() {
        // Separate locals fix the order of the reads to x, y, z.
        const float x = F32();
        const float y = F32();
        const float z = F32();
        return {x, y, z};
    }
    // Consumes two bytes whether or not they match, so a failed test cannot be retried with
    // another tag.
    bool Tag(char a, char b) {
        uint8_t t[2] = {0, 0};
        Take(t, sizeof(t));
        return t[0] == static_cast<uint8_t>(a) && t[1] == static_cast<uint8_t>(b);
    }
    // Once set, the flag stays set for this reader. A loop can therefore read a whole record and
    // test once at its end.
    bool Short() const { return m_short; }

private:
    void Take(uint8_t* dst, unsigned n) {
        if (m_file->read(dst, n) != n) m_short = true;
    }
    LZMAFile* m_file = nullptr;
    bool m_short = false;
};

int CGameResource::CleanUp() {
    m_waypoints.clear();
    m_waypointParams.clear();
    m_waypointLinks.clear();
    m_waypointPoints.clear();
    m_categories.clear();
    m_itemsPerCategory = 0;
    m_categoryItems.clear();
    m_scripts.clear();
    m_actions.clear();
    m_actionParams.clear();
    m_cutscenes.clear();
    m_cutsceneSteps.clear();
    m_cutsceneTracks.clear();
    m_trackValues.clear();
    // The cursors must go back together with the tables. A cursor left at 50 against a new pool of
    // 10 would make the unsigned difference in TakeFromPool wrap to a huge number, and its test
    // would pass.
    m_nextParam = m_nextLink = m_nextPoint = m_nextItem = m_nextAction = m_nextActionParam = 0;
    m_nextStep = m_nextTrack = m_nextTrackValue = 0;
    m_trackValueCount = 0;
    return 0;
}

int CGameResource::Load(int sceneId) {
    SceneLibrary library;
    if (library.Open(sceneId, LIB_MISSIONS) != 0) return k_MissionNoFile;
    // The library lives only for this call. That is enough, as the tables hold copies of the
    // values and no pointer into the file.
    return Load(library.File());
}

int CGameResource::LoadMissions(int index) {
    LZMAFile* file = LZMAFile::Open(k_LooseMissionsFile);
    if (file == nullptr) return k_MissionNoFile;
    // Stays at this value if the index or the offset is out of range, which is what triggers the
    // message below.
    int result = k_MissionNoFile;
    const int count = file->readShort();
    if (index >= 0 && index < count) {
        constexpr int k_EntrySize = 6;
        file->skip(k_EntrySize * index);
        // The offset is the first four bytes of the 6-byte entry and counts from the end of the
        // entry table, not from the start of the file. With 3 entries the data starts at 2 + 6 * 3
        // = 20, so an offset of 100 leads to byte 120.
        const int offset = file->readInt();
        const int dataStart = 2 + k_EntrySize * count;
        if (offset >= 0 && offset < file->fileSize() - dataStart) {
            file->fseek(static_cast<unsigned>(dataStart + offset), 0);
            result = Load(file);
        }
    }
    if (result == k_MissionNoFile) S_Print("%s: no mission data for entry %d", k_LooseMissionsFile, index);
    LZMAFile::Close(file);
    return result;
}

int CGameResource::Load(LZMAFile* file) {
    // Runs before the null test, so even a call without a file drops the previous mission's
    // tables.
    CleanUp();
    if (file == nullptr) return k_MissionNoFile;
    const int result = LoadBody(file);
    if (result != 0) CleanUp();  // no half-read table is offered to the scene
    return result;
}

int CGameResource::LoadBody(LZMAFile* file) {
    SectionReader in(file);
    // Reading starts at the file's current position, which lets LoadMissions seek to one block
    // among several.
    if (!in.Tag('b', 'e')) return Fail(k_MissionBadHeader, "no 'be' tag");
    Header h;
    h.blockSize = in.I32();
    for (int i = 0; i < k_MissionHeaderSkippedInts; ++i) in.I32();
    // The order here is the order of the counts in the file; changing it would assign sizes to the
    // wrong tables.
    int16_t* counts[k_HeaderCounts] = {&h.waypoints,     &h.waypointParams,   &h.waypointLinks, &h.waypointPoints,
                                       &h.categories,    &h.itemsPerCategory, &h.categoryItems, &h.scripts,
                                       &h.actions,       &h.actionParams,     &h.cutscenes,     &h.cutsceneSteps,
                                       &h.cutsceneTracks};
    for (int16_t* count : counts) {
        *count = in.I16();
        if (*count < 0) return Fail(k_MissionBadHeader, "a negative count in the header");
    }
    // Read and dropped, to bring the file to the first section's tag.
    in.I16();
    if (in.Short()) return Fail(k_MissionBadHeader, "the header is cut short");

    // What the block leaves after the tables is the track values' pool; they must also be in the file.
    const int64_t tables = h.waypoints * k_MissionWaypointBytes + MissionShortListBytes(h.waypointParams) +
                           MissionShortListBytes(h.waypointLinks) + h.waypointPoints * k_MissionPointBytes +
                           h.categories * k_MissionCategoryBytes + MissionShortListBytes(h.categoryItems) +
                           h.scripts * k_MissionScriptBytes + h.actions * k_MissionActionBytes +
                           MissionShortListBytes(h.actionParams) + h.cutscenes * k_MissionCutsceneBytes +
                           h.cutsceneSteps * k_MissionStepBytes + h.cutsceneTracks * k_MissionTrackBytes;
    const int64_t fileLeft = std::max(0, file->fileSize() - file->ftell());
    // Values are two bytes each. A block of 1000 bytes with 900 in tables gives 50 values; if only
    // 60 bytes remain in the file, the pool is cut to 30. A block smaller than its tables gives 0.
    // This is only an upper bound on the memory: the track reads still check the pool and the end
    // of the data.
    m_trackValueCount = static_cast<int>(std::clamp<int64_t>((h.blockSize - tables) / 2, 0, fileLeft / 2));
    // Has to come before the sections. They store pointers into the pools, and a pool that grew
    // during the reads could move and leave those pointers dangling.
    AllocateTables(h);

    // Each section makes its own reader on the same file and continues where the last one stopped,
    // so the order of the four calls is fixed by the file.
    if (LoadWaypoints(file) != 0) return k_MissionBadWaypoints;
    if (LoadCategories(file) != 0) return k_MissionBadCategories;
    if (LoadScripts(file) != 0) return k_MissionBadScripts;
    if (LoadCutscenes(file) != 0) return k_MissionBadCutscenes;
    return CheckIndices();
}

// Every count is an int16, so the tables stay within a few megabytes; the track values are bounded by the file.
void CGameResource::AllocateTables(const Header& h) {
    m_waypoints.assign(static_cast<size_t>(h.waypoints), WAYPOINT{});
    m_waypointParams.assign(static_cast<size_t>(h.waypointParams), 0);
    m_waypointLinks.assign(static_cast<size_t>(h.waypointLinks), 0);
    m_waypointPoints.assign(static_cast<size_t>(h.waypointPoints), WAYPOINT_POINT{});
    m_categories.assign(static_cast<size_t>(h.categories), MISSION_CATEGORY{});
    m_itemsPerCategory = h.itemsPerCategory;
    m_categoryItems.assign(static_cast<size_t>(h.categoryItems), 0);
    m_scripts.assign(static_cast<size_t>(h.scripts), SCRIPT{});
    m_actions.assign(static_cast<size_t>(h.actions), SCRIPT_ACTION{});
    m_actionParams.assign(static_cast<size_t>(h.actionParams), 0);
    m_cutscenes.assign(static_cast<size_t>(h.cutscenes), CUTSCENE_RECORD{});
    m_cutsceneSteps.assign(static_cast<size_t>(h.cutsceneSteps), CUTSCENE_STEP{});
    m_cutsceneTracks.assign(static_cast<size_t>(h.cutsceneTracks), CUTSCENE_TRACK{});
    m_trackValues.assign(static_cast<size_t>(m_trackValueCount), 0);
}

int CGameResource::LoadWaypoints(LZMAFile* file) {
    SectionReader in(file);
    if (!in.Tag('w', 'p')) return Fail(-1, "no waypoint section");
    for (size_t i = 0; i < m_waypoints.size(); ++i) {
        WAYPOINT& w = m_waypoints[i];
        w.id = in.I16();
        w.scriptId = in.I16();
        w.type = in.I16();
        w.position = in.Vec();
        w.initialFlags = in.I16();
        // flags is the working copy; initialFlags keeps the value from the file.
        w.flags = w.initialFlags;
        w.areaShape = in.I16();
        w.radius = in.F32();
        w.halfDepth = in.F32();
        w.fired = false;
        w.paramCount = in.I16();
        w.params = TakeFromPool(m_waypointParams, m_nextParam, w.paramCount);
        // A negative count ends here as well, since TakeFromPool gives null for it.
        if (w.params == nullptr && w.paramCount != 0) return Fail(-1, "waypoint parameters beyond the header's");
        for (int k = 0; k < w.paramCount; ++k) w.params[k] = in.I16();
        w.linkCount = in.I16();
        w.links = TakeFromPool(m_waypointLinks, m_nextLink, w.linkCount);
        if (w.links == nullptr && w.linkCount != 0) return Fail(-1, "waypoint links beyond the header's");
        for (int k = 0; k < w.linkCount; ++k) w.links[k] = in.I16();
        w.pointCount = in.I16();
        w.points = TakeFromPool(m_waypointPoints, m_nextPoint, w.pointCount);
        if (w.points == nullptr && w.pointCount != 0) return Fail(-1, "waypoint points beyond the header's");
        for (int k = 0; k < w.pointCount; ++k) {
            w.points[k].value = in.I16();
            // Points are stored relative to their waypoint and kept as absolute positions, so
            // w.position must be read first. A waypoint at (10, 0, 5) with a stored point (1, 2,
            // 3) gives (11, 2, 8).
            w.points[k].position = w.position + in.Vec();
        }
        if (in.Short()) return Fail(-1, "the waypoint section is cut short");
    }
    return 0;
}

int CGameResource::LoadCategories(LZMAFile* file) {
    SectionReader in(file);
    if (!in.Tag('c', 'a')) return Fail(-1, "no category section");
    for (MISSION_CATEGORY& c : m_categories) {
        c.id = in.I16();
        in.I16();
        // The share is the same for every category and comes from the header, so the records carry
        // no count of their own.
        c.items = TakeFromPool(m_categoryItems, m_nextItem, m_itemsPerCategory);
        if (c.items == nullptr && m_itemsPerCategory != 0) return Fail(-1, "category items beyond the header's");
        for (int k = 0; k < m_itemsPerCategory; ++k) c.items[k] = in.I16();
        if (in.Short()) return Fail(-1, "the category section is cut short");
    }
    return 0;
}

int CGameResource::LoadScripts(LZMAFile* file) {
    SectionReader in(file);
    if (!in.Tag('s', 'c')) return Fail(-1, "no script section");
    for (SCRIPT& s : m_scripts) {
        s.id = in.I16();
        for (int16_t& v : s.values) v = in.I16();
        s.actionCount = in.I16();
        s.actions = TakeFromPool(m_actions, m_nextAction, s.actionCount);
        if (s.actions == nullptr && s.actionCount != 0) return Fail(-1, "script actions beyond the header's");
        for (int a = 0; a < s.actionCount; ++a) {
            SCRIPT_ACTION& action = s.actions[a];
            action.code = in.I16();
            action.paramCount = in.I16();
            action.params = TakeFromPool(m_actionParams, m_nextActionParam, action.paramCount);
            if (action.params == nullptr && action.paramCount != 0)
                return Fail(-1, "action parameters beyond the header's");
            for (int k = 0; k < action.paramCount; ++k) action.params[k] = in.I16();
            // Tested per action, to stop at the first incomplete one; the test after the loop
            // covers a script that has no actions.
            if (in.Short()) return Fail(-1, "the script section is cut short");
        }
        if (in.Short()) return Fail(-1, "the script section is cut short");
    }
    return 0;
}

int CGameResource::LoadCutscenes(LZMAFile* file) {
    SectionReader in(file);
    if (!in.Tag('c', 's')) return Fail(-1, "no cut-scene section");
    for (CUTSCENE_RECORD& c : m_cutscenes) {
        c.first = in.I16();
        c.second = in.I16();
        c.stepCount = in.I16();
        c.trackCount1 = in.I16();
        c.trackCount2 = in.I16();
        c.steps = TakeFromPool(m_cutsceneSteps, m_nextStep, c.stepCount);
        if (c.steps == nullptr && c.stepCount != 0) return Fail(-1, "cut-scene steps beyond the header's");
        for (int s = 0; s < c.stepCount; ++s)
            for (int16_t& v : c.steps[s].values) v = in.I16();
        // The tracks of both counts lie in one run, those of trackCount1 first. The sum is an int,
        // so two int16 counts cannot overflow it.
        const int tracks = c.trackCount1 + c.trackCount2;
        c.tracks = TakeFromPool(m_cutsceneTracks, m_nextTrack, tracks);
        if (c.tracks == nullptr && tracks != 0) return Fail(-1, "cut-scene tracks beyond the header's");
        for (int t = 0; t < tracks; ++t) {
            CUTSCENE_TRACK& track = c.tracks[t];
            track.first = in.I16();
            // Two bytes in the file, of which the low one is kept: 258 becomes 2 and -1 becomes
            // 255.
            track.second = static_cast<uint8_t>(in.I16());
            track.third = in.I16();
            track.fourth = in.I16();
            track.fifth = in.I16();
            track.valueCount = in.I16();
            track.values = TakeFromPool(m_trackValues, m_nextTrackValue, track.valueCount);
            if (track.values == nullptr && track.valueCount != 0)
                return Fail(-1, "cut-scene track values beyond the block");
            for (int v = 0; v < track.valueCount; ++v) track.values[v] = in.I16();
            if (in.Short()) return Fail(-1, "the cut-scene section is cut short");
        }
        if (in.Short()) return Fail(-1, "the cut-scene section is cut short");
    }
    return 0;
}

// Every link must name a waypoint of the table and every script id a script (or be −1), so that the scene can
// follow them without a check of its own.
int CGameResource::CheckIndices() {
    // Links and script ids are positions in the tables, not the id fields of the records. With 4
    // scripts, -1 to 3 pass. Only the range is tested: a waypoint may link to itself or form a
    // ring, so code that follows links cannot count on reaching an end.
    const int waypoints = GetWaypointCount();
    for (int i = 0; i < waypoints; ++i) {
        const WAYPOINT& w = m_waypoints[static_cast<size_t>(i)];
        if (w.scriptId < -1 || w.scriptId >= GetScriptCount()) {
            S_Print("mission data: waypoint %d runs script %d of %d", i, w.scriptId, GetScriptCount());
            return k_MissionBadWaypoints;
        }
        for (int k = 0; k < w.linkCount; ++k) {
            if (w.links[k] < 0 || w.links[k] >= waypoints) {
                S_Print("mission data: waypoint %d links to waypoint %d of %d", i, w.links[k], waypoints);
                return k_MissionBadWaypoints;
            }
        }
    }
    return 0;
}

// Searches by the id stored in the file, unlike GetWaypoint, which takes a table position. If two
// waypoints share an id, the first in file order is returned.
WAYPOINT* CGameResource::WaypointById(int id) {
    for (WAYPOINT& w : m_waypoints)
        if (w.id == id) return &w;
    return nullptr;
}

// Gives the script's position in the table, the number that WAYPOINT::scriptId uses, and not
// SCRIPT::id. A null pointer or one outside the current table gives -1.
int CGameResource::GetScriptID(const SCRIPT* script) const {
    if (script == nullptr || m_scripts.empty()) return -1;
    if (script < m_scripts.data() || script >= m_scripts.data() + m_scripts.size()) return -1;
    return static_cast<int>(script - m_scripts.data());
}

WAYPOINT* CGameResource::GetWaypoint(int index) {
    return index >= 0 && index < GetWaypointCount() ? &m_waypoints[static_cast<size_t>(index)] : nullptr;
}

// A waypoint without a script has scriptId -1, which yields null here, so the caller must test the
// result.
SCRIPT* CGameResource::GetScript(int index) {
    return index >= 0 && index < GetScriptCount() ? &m_scripts[static_cast<size_t>(index)] : nullptr;
}

const MISSION_CATEGORY* CGameResource::GetCategory(int index) const {
    return index >= 0 && index < GetCategoryCount() ? &m_categories[static_cast<size_t>(index)] : nullptr;
}

const CUTSCENE_RECORD* CGameResource::GetCutscene(int index) const {
    return index >= 0 && index < GetCutsceneCount() ? &m_cutscenes[static_cast<size_t>(index)] : nullptr;
}
