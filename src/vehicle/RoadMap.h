// The physics map of one race: the road as a chain of sections (nine cross-section points each, left wall to
// right wall), the shortcuts that leave and rejoin the main loop through their gates, the collision boxes of the
// track and of the placed objects, and the movable bodies. Loaded from library 12 of the scene's package.
//
// Coordinates are physics world units (64 a metre, y up); directions 12-bit (4096 = 1); 2048 angle units a
// turn. A render-space point (x, y, z) is the physics point (−x, z, y).
//
// Sections follow the source files: RoadMap.cpp (loading and the derived data), RoadMap_Road.cpp (stepping along
// the road), Navigation.cpp (section search and tracking, shortcut switches), MapBodies.cpp (placed objects'
// bodies and the body pass).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/math/FixedVector.h"
#include "Lib3D/math/Matrix.h"
#include "vehicle/CarArrays.h"

class CCar;
class CCarBase;
class CCollisionBody;
class CCollidableBody;
class CStaticCollisionBody;
class IMapScene;
class IMapSceneObject;

// --- Cross-sections --------------------------------------------------------------------------------------------

constexpr int k_SectionPoints = 9;  // points of one cross-section
constexpr int k_SectionStrips = k_SectionPoints - 1;
constexpr int k_PointLeftWall = 0;
constexpr int k_PointLeftEdge = 1;  // the road edges; the boundary of a section is the line 7-1
constexpr int k_PointCentre = 4;
constexpr int k_PointRightEdge = 7;
constexpr int k_PointRightWall = 8;
constexpr int k_SectionValues = k_SectionPoints * 3;  // int16 values of one section in the file

constexpr uint8_t k_SectionKindDeathZone = 2;  // a car that enters it crashes

// Attribute bits of a section that close lanes (roadworks); traffic and the AI read them.
constexpr int16_t k_AttrLaneBlockLeft = 0x1;
constexpr int16_t k_AttrLaneBlockCentre = 0x2;
constexpr int16_t k_AttrLaneBlockRight = 0x4;

// A strip plane: nx·x + ny·y + nz·z + d = 0, normal 12-bit, d in world units × 4096; ny never 0.
enum ePLANE_COMPONENT : int { PLANE_NX = 0, PLANE_NY = 1, PLANE_NZ = 2, PLANE_D = 3 };
using StripPlanes = std::array<std::array<int32_t, k_SectionStrips>, 4>;

struct RoadSection {
    std::array<Vector4s, k_SectionPoints> points{};  // x, y, z from left wall (0) to right wall (8)
    int16_t curvature = 0;                           // signed cosine of the turn at the next section; 4096 straight on
    CMatrix orientation;                             // from heading and pitch
    int16_t pitch = 0;                               // slope from the previous centre point, 0..2048
    int16_t heading = 0;                             // heading from the previous centre point, 0..2048
    int32_t length = 0;                              // ground distance from this centre point to the next
    int16_t attribute = 0;                           // the file's attribute byte, sign-extended
    StripPlanes planeA{};                            // first triangle of each strip
    StripPlanes planeB{};                            // second triangle
    uint8_t surfaceA = 0;                            // read by braking, sliding, nitro, crash start and road particles
    uint8_t surfaceB = 0;                            // read by road particles
    int16_t shortcutFirst = -1;                      // on a shortcut section: its shortcut's first and last sections
    int16_t shortcutLast = -1;
    int16_t crossing = -1;  // junction link: shortcut end ↔ the main-track section it joins
    int32_t halfWidth = 0;  // half width of the road around the section
    uint8_t kind = 0;       // k_SectionKindDeathZone or 0

    const Vector4s& Centre() const { return points[k_PointCentre]; }
};

// The two gate lines of one shortcut: the side of each line on which the shortcut lies, and whether both walls
// of the end section lie on one side. A shortcut without gates keeps a zero record: no car switches through it.
struct ShortcutGate {
    int32_t entryBox = 0;  // one-based box numbers
    int32_t exitBox = 0;
    int32_t entryInsideSide = 0;
    int32_t exitInsideSide = 0;
    int32_t entryWallSide = 0;
    int32_t exitWallSide = 0;
    Vector4s entryP{};
    Vector4s entryQ{};
    Vector4s exitP{};
    Vector4s exitQ{};
    int32_t entryOneSided = 0;
    int32_t exitOneSided = 0;
};

// The road slowdown amounts (road slowdown of the speed model).
constexpr uint8_t k_SlowdownWall = 64;
constexpr uint8_t k_SlowdownOffRoad = 12;
constexpr uint8_t k_SlowdownSeparator = 4;

class RoadStruct {
public:
    // --- Sections (no bounds check: indices come from the road's own links) ------------------------------------
    const RoadSection* GetSection(int i) const { return &m_sections[static_cast<size_t>(i)]; }
    RoadSection& GetSectionRef(int i) { return m_sections[static_cast<size_t>(i)]; }
    const RoadSection& GetSectionRef(int i) const { return m_sections[static_cast<size_t>(i)]; }
    bool IsMainTrack(int i) const { return i < m_mainCount; }
    bool IsValidIndex(int i) const { return i >= 0 && i < m_totalCount; }

    // --- Stepping along the road, through the shortcut junctions (RoadMap_Road.cpp) ---------------------------
    int GetNextSectionIndex(int index, int n) const;
    int GetPrevSectionIndex(int index, int n) const;
    const RoadSection* GetNextSection(int index, int n) const { return GetSection(GetNextSectionIndex(index, n)); }
    const RoadSection* GetPrevSection(int index, int n) const { return GetSection(GetPrevSectionIndex(index, n)); }
    // The section from..to whose centre lies within threshold / 64 (squared, in eighths) of (x, y, z), else the
    // nearest; −1 when from > to.
    int SearchNearestSection(int x, int z, int y, int from, int to, int threshold) const;
    int SearchCrossingSectionIndex(int index) const;  // the main-track section at section index's centre

    // --- Navigation (Navigation.cpp) -----------------------------------------------------------------------
    int GetSectionDiff(int a, int b) const;
    int GetSectionDiffEx(int a, int b) const;
    int ConvertIndexToMainTrack(int i) const;
    int ConvertIndexToMainTrack2(int i) const;
    int GetSectionIndexAndLap(int i, int& lap, int n) const;
    int CheckShortcutSwitch(Vector4s pos, int index) const;
    int CheckShortcutStart(Vector4s& pos, int index, int first, int n) const;
    int CheckShortcutEnd(Vector4s& pos, int index, int last, int n) const;

    // --- Data ------------------------------------------------------------------------------------------------
    uint8_t m_slowdownWall = 0;
    uint8_t m_slowdownOffRoad = 0;
    uint8_t m_slowdownSeparator = 0;
    std::vector<RoadSection> m_sections{};
    int32_t m_mainCount = 0;
    int32_t m_shortcutCount = 0;
    std::vector<int32_t> m_shortcutCounts{};
    std::vector<int32_t> m_shortcutFirst{};
    std::vector<ShortcutGate> m_gates{};
    int32_t m_totalCount = 0;
};

// --- Loading ---------------------------------------------------------------------------------------------------

// Results of loading a road map; a bad map fails the race load with one of these and a line on standard error.
enum eROADMAP_RESULT : int {
    ROADMAP_OK = 0,
    ROADMAP_NO_FILE = -1,         // no scene record, package or library 12
    ROADMAP_TRUNCATED = -2,       // the data ends inside a field
    ROADMAP_BAD_COUNT = -3,       // counts that disagree with the header, each other or the limits
    ROADMAP_BAD_OFFSET = -4,      // a variant outside the directory or an offset past the end
    ROADMAP_BAD_GATE = -5,        // a gate box number above the box count
    ROADMAP_REPEATED_POINT = -6,  // two road points that coincide, so that a direction would be a zero vector
};

constexpr int k_MaxRoadSections = 32767;  // section links are int16
constexpr int k_MinShortcutSections = 3;  // the gates look at sections first + 2 and last − 2
constexpr int k_SmallFormatCount = 50;    // a first value above this is a point count (version 0)
constexpr int k_MaxMovableBodies = 1023;
constexpr int k_MovableBodySlots = 1024;
constexpr int k_CrossingSearchThreshold = 100;

// Hit sounds that the last object hit asks for.
constexpr int32_t k_HitSoundPlain = 139;
constexpr int32_t k_HitSoundMetal = 141;
constexpr int32_t k_HitSoundWood = 142;

class CMap {
public:
    CMap();
    virtual ~CMap();
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // --- RoadMap.cpp: loading --------------------------------------------------------------------------------
    // Loads the road map of the scene's variant (library 12 of its package) and derives everything; stores the
    // car count and player index, race type 1 and lap count 5 until SetupRace. ROADMAP_OK or a negative code.
    int Init(int sceneId, CCar** cars, int carCount, int playerIndex, int unused, Vector4s* startPos);
    // The same from the bytes of a whole library 12 (directory and variants).
    int LoadFromLibrary(const uint8_t* data, size_t size, int variant);
    void SetupRace(int raceType, int laps, int opponents);
    void ComputeCollisionPlaneParams(int section, int prev, int pointA, int pointB, int strip);

    // --- Navigation.cpp --------------------------------------------------------------------------------------
    int GetRoadSectionForPosition(Vector4s pos, int hint, unsigned char strict) const;
    bool IsPointInRoadSection(Vector4s& pos, int index, unsigned char strict) const;
    static void InterpolationModulo(int& a, int& b, int n);
    int GetShortcutsNum() const { return m_road.m_shortcutCount; }
    int GetShortcutStartSectionIdx(int k) const;
    int GetShortcutEndSectionIdx(int k) const;
    int GetShortcutCenterSection(int k) const;
    int GetShortcutForSection(int i) const;
    int PointShortcutSectionOnMainTrack(int i, Vector4s pos) const;
    int GetCarRoadSectionForPosition(Vector4s pos, int start, int maxCount) const;
    int GetRoadLaneForPosition(Vector4s pos, int i) const;
    void GetLanePosition(Vector4s& out, int section, int lane) const;
    int GetRoadSectionForPositionMainTrack(Vector4s pos, int hint, unsigned char strict) const;
    void DrawDebug() const;

    // --- MapBodies.cpp ---------------------------------------------------------------------------------------
    int AddCollidableBody(int objectIndex, int value);
    void AddStaticCollisionBodies(IMapSceneObject* const* objects, int count);
    void CollideCarsWithBGObjects(const CMultiArray<CCar*>& cars);
    static int IsWoodenObject(int objectId);

    RoadStruct* GetRoad() { return &m_road; }
    const RoadStruct* GetRoad() const { return &m_road; }

    // --- Data ------------------------------------------------------------------------------------------------
    int32_t m_carCount = 0;
    int32_t m_playerIndex = -1;
    RoadStruct m_road;
    int32_t m_hitSoundId = 0;
    std::vector<std::unique_ptr<CCollisionBody>> m_bodies{};  // the map's boxes first, then placed objects'
    std::vector<uint8_t> m_bodyKinds{};
    int32_t m_bodyCount = 0;
    int32_t m_mapBoxCount = 0;  // bodies from the file; those at and above belong to scene objects
    std::array<std::unique_ptr<CCollidableBody>, k_MovableBodySlots> m_movables{};
    int32_t m_movableCount = 0;
    int32_t m_raceType = 1;
    int32_t m_laps = 5;
    int32_t m_carsInRace = 0;            // a second copy of the car count, read by the scene
    const IMapScene* m_scene = nullptr;  // borrowed: the race scene's object list, for the object ids
};

// The gate ends of a box: its longer half axis (the second when equal) through the centre, P = centre + offset
// and Q = centre − offset.
void SetShortcutCollisionVerts(const RoadSection* section, CCollisionBody* body, Vector4s& p, Vector4s& q);

// The even-odd crossing test of (x, y) against a polygon of count vertices.
int PointInPoly(int x, int y, const int* xs, const int* ys, int count);
