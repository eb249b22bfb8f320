/*
 * Builds the road of a race from one variant of a packed road-map library: sections, shortcuts,
 * collision boxes and the gate lines across shortcut ends. CMap::Init fetches the bytes and
 * LoadFromLibrary parses them in file order, each helper returning ROADMAP_OK or an error code
 * that ends the load. The order matters: shortcuts are linked once their sections are read, gates
 * refer to boxes already built, and the check for coinciding points runs before the lengths,
 * angles and collision planes are derived from neighbouring sections. The functions at the end
 * supply the gate lines and the side-of-line test that SetGate uses.
 */
#include "vehicle/RoadMap.h"

#include <cmath>

#include "app/Game.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "vehicle/ByteSpanReader.h"
#include "vehicle/CollideCar.h"
#include "vehicle/CollisionBody.h"

using namespace Lib3D_NameSpace;

namespace {

constexpr int k_DirectoryEntrySize = 6;  // int32 offset, 2 unused bytes
constexpr int k_PointScale = 8;          // file points are in eighths of a world unit
constexpr int k_VersionBoxes = 1;        // boxes from this version on
constexpr int k_VersionBoxY = 2;         // box corners carry y
constexpr int k_VersionBoxKind = 3;      // a kind byte follows each box
constexpr int k_VersionGates = 4;        // gate numbers follow the boxes
constexpr int k_VersionAttr3 = 5;        // three-byte attribute records
constexpr int k_VersionBoxDisable = 6;   // bit 7 of the kind byte disables the box
constexpr int k_VersionAttr4 = 7;        // four-byte attribute records
constexpr uint8_t k_BoxKindMask = 0x7f;
constexpr uint8_t k_BoxDisabledBit = 0x80;
constexpr int k_BoxCorners = 4;
// Coordinate differences are cut to eighths before the side test multiplies them, which keeps the
// 32-bit products smaller at the price of a coarser answer near the line.
constexpr int k_GateSideShift = 3;
// Together with the minimum shortcut length this stays inside the shortcut: with three sections,
// first + 2 is the last section and last - 2 is the first.
constexpr int k_GateInsideOffset = 2;  // the inside side is read two sections into the shortcut
// 2048 angle units make a full turn, so 512 units become about 1.5708 radians, a quarter turn.
constexpr float k_AngleToRadians = 6.2831855f * 0.00048828125f;

// Hands the code back unchanged, so a failed check can log and return in one statement.
int Report(int code, const char* what) {
    S_Print("road map: %s", what);
    return code;
}

// The header of one variant (steps 1 and 2 of the layout).
struct VariantHeader {
    int32_t version = 0;
    int32_t shortcutCount = 0;
    int32_t totalSections = 0;
    int32_t mainSections = 0;
};

// The first word tells the two layouts apart. Up to k_SmallFormatCount it is a version and the
// next word takes its place as the count; above that it is already the count and the version stays
// 0. The second word is then judged by the same limit: small means a number of shortcuts with
// separate point totals after it, large means the points of a road without shortcuts.
int ReadHeader(ByteSpanReader& in, VariantHeader& h) {
    const uint16_t w = in.U16();
    uint16_t c = w;
    if (w <= k_SmallFormatCount) {
        h.version = w;
        c = in.U16();
    }
    if (c <= k_SmallFormatCount) {
        h.shortcutCount = c;
        const int32_t totalPoints = in.I32();
        const uint16_t mainPoints = in.U16();
        h.totalSections = totalPoints / k_SectionPoints;
        h.mainSections = mainPoints / k_SectionPoints;
    } else {
        h.totalSections = c / k_SectionPoints;
        h.mainSections = h.totalSections;
    }
    // Tested after all the reads but before the counts are judged, so a short file is reported as
    // truncated and not as a bad count.
    if (in.Failed()) return Report(ROADMAP_TRUNCATED, "header cut short");
    if (h.mainSections <= 0) return Report(ROADMAP_BAD_COUNT, "the main loop has no sections");
    // Since mainSections is above zero here, a negative total from the signed 32-bit field also
    // fails the first comparison. Past this point both counts can be cast to size_t.
    if (h.totalSections < h.mainSections || h.totalSections > k_MaxRoadSections)
        return Report(ROADMAP_BAD_COUNT, "section count out of range");
    return ROADMAP_OK;
}

// Bytes of one section's attribute record: 1 up to version 4, 3 in versions 5 and 6, 4 from
// version 7. It must match what ReadAttributes consumes, because the size checks before reading
// depend on it.
size_t AttributeSize(int version) {
    if (version >= k_VersionAttr4) return 4;
    if (version >= k_VersionAttr3) return 3;
    return 1;
}

// The 16-bit file values widen to world units in steps of 8: 100 becomes 800, and the range is
// -262144 to 262136. DeriveHalfWidth counts on that range for its 32-bit squares.
void ReadSectionPoints(ByteSpanReader& in, RoadSection& s) {
    for (Vector4s& p : s.points) {
        p.x = in.I16() * k_PointScale;
        p.y = in.I16() * k_PointScale;
        p.z = in.I16() * k_PointScale;
    }
}

void ReadAttributes(ByteSpanReader& in, RoadSection& s, int version) {
    if (version >= k_VersionAttr3) {
        s.surfaceA = in.U8();
        s.surfaceB = in.U8();
        const uint8_t attribute = in.U8();  // a signed byte, sign-extended
        // For example 0xFE is 254, and 254 - 256 gives -2, while 0x7F stays 127.
        s.attribute = static_cast<int16_t>(attribute >= 0x80 ? attribute - 0x100 : attribute);
        s.kind = version >= k_VersionAttr4 ? in.U8() : 0;
    } else {
        // The single byte of the older records is passed over to keep the reader aligned; the
        // section's attribute fields keep their initial values.
        in.Skip(1);
    }
}

// A run of `count` sections from index `first`: points, then their attribute records.
int ReadSections(ByteSpanReader& in, RoadStruct& road, int first, int count, int version) {
    // One check covers the whole run, so the two loops below need no test of their own.
    const size_t bytes = static_cast<size_t>(count) * (k_SectionValues * 2 + AttributeSize(version));
    if (!in.Has(bytes)) return Report(ROADMAP_TRUNCATED, "sections cut short");
    // The file holds the points of the whole run first and the attribute records after them, so
    // these loops cannot be merged into one.
    for (int i = first; i < first + count; ++i) ReadSectionPoints(in, road.GetSectionRef(i));
    for (int i = first; i < first + count; ++i) ReadAttributes(in, road.GetSectionRef(i), version);
    return ROADMAP_OK;
}

// Appends the shortcuts behind the main loop in the same section array, each with its own point
// count in front. With 100 main sections and shortcuts of 10 and 5, the first indices are 100 and
// 110 and `next` ends at 115, which must equal the header's total.
int ReadShortcuts(ByteSpanReader& in, RoadStruct& road, const VariantHeader& h) {
    int next = h.mainSections;
    for (int k = 0; k < h.shortcutCount; ++k) {
        const int count = in.U16() / k_SectionPoints;
        if (in.Failed()) return Report(ROADMAP_TRUNCATED, "shortcut header cut short");
        // SetGate reads two sections inward from either end, so a shorter shortcut would lead it
        // outside its own sections.
        if (count < k_MinShortcutSections) return Report(ROADMAP_BAD_COUNT, "a shortcut has fewer than 3 sections");
        // Must come before ReadSections, which writes into an array already sized to
        // totalSections.
        if (next + count > h.totalSections)
            return Report(ROADMAP_BAD_COUNT, "shortcuts hold more sections than the header counts");
        road.m_shortcutCounts[static_cast<size_t>(k)] = count;
        road.m_shortcutFirst[static_cast<size_t>(k)] = next;
        if (const int r = ReadSections(in, road, next, count, h.version); r != ROADMAP_OK) return r;
        next += count;
    }
    if (next != h.totalSections) return Report(ROADMAP_BAD_COUNT, "the header counts sections the file lacks");
    return ROADMAP_OK;
}

// Ties both ends of each shortcut to the section found at the crossing and stamps the shortcut's
// index range on its sections. It needs the first indices and counts from ReadShortcuts. An end
// without a crossing is logged and left unlinked, and the load goes on.
void LinkShortcuts(RoadStruct& road) {
    for (int k = 0; k < road.m_shortcutCount; ++k) {
        const int first = road.m_shortcutFirst[static_cast<size_t>(k)];
        const int last = first + road.m_shortcutCounts[static_cast<size_t>(k)] - 1;
        const int entry = road.SearchCrossingSectionIndex(first);
        const int exit = road.SearchCrossingSectionIndex(last);
        if (entry < 0 || exit < 0) {
            debug_out("Error: shortcut intersection not found\n");
        }
        if (entry >= 0) {
            road.GetSectionRef(first).crossing = static_cast<int16_t>(entry);
            // The link goes both ways, but a section has room for one crossing: if two shortcut
            // ends meet the same section, the one linked later stays.
            road.GetSectionRef(entry).crossing = static_cast<int16_t>(first);
        }
        if (exit >= 0) {
            road.GetSectionRef(last).crossing = static_cast<int16_t>(exit);
            road.GetSectionRef(exit).crossing = static_cast<int16_t>(last);
        }
        for (int i = first; i <= last; ++i) {
            road.GetSectionRef(i).shortcutFirst = static_cast<int16_t>(first);
            road.GetSectionRef(i).shortcutLast = static_cast<int16_t>(last);
        }
    }
}

// The differences are widened to 64 bits before squaring. The result stays squared, which is
// enough for comparing which of two boxes is nearer.
int64_t Distance2(const Vector4s& a, const Vector4s& b) {
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    const int64_t dz = static_cast<int64_t>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Drops the height: the world's z becomes the y of the 2D point, which is what the side test and
// its callers mean by y.
Vector2s Ground(const Vector4s& v) { return {v.x, v.z}; }

// Records, for both ends of a shortcut, the gate line and which side of it is inside. The side
// numbers depend on which end of the box became P, so they have no fixed meaning and are sampled
// here from known points: a centre two sections inward, and the wall points of the end section.
void SetGate(const RoadStruct& road, int first, int last, CCollisionBody* entryBox, CCollisionBody* exitBox,
             ShortcutGate& gate) {
    SetShortcutCollisionVerts(road.GetSection(first), entryBox, gate.entryP, gate.entryQ);
    SetShortcutCollisionVerts(road.GetSection(last), exitBox, gate.exitP, gate.exitQ);
    const auto side = [](const Vector4s& x, const Vector4s& p, const Vector4s& q) {
        return CCollideCar::CheckPoint2DPositionEx(Ground(x), Ground(p), Ground(q), k_GateSideShift);
    };
    const RoadSection& f = road.GetSectionRef(first);
    const RoadSection& l = road.GetSectionRef(last);
    gate.entryInsideSide = side(road.GetSectionRef(first + k_GateInsideOffset).Centre(), gate.entryP, gate.entryQ);
    gate.entryWallSide = side(f.points[k_PointLeftWall], gate.entryP, gate.entryQ);
    // Set when both wall points give the same answer, meaning the line does not pass between them.
    gate.entryOneSided = side(f.points[k_PointRightWall], gate.entryP, gate.entryQ) == gate.entryWallSide ? 1 : 0;
    gate.exitInsideSide = side(road.GetSectionRef(last - k_GateInsideOffset).Centre(), gate.exitP, gate.exitQ);
    gate.exitWallSide = side(l.points[k_PointLeftWall], gate.exitP, gate.exitQ);
    gate.exitOneSided = side(l.points[k_PointRightWall], gate.exitP, gate.exitQ) == gate.exitWallSide ? 1 : 0;
}

// Folds an angle into 0..2048 (2048 itself stays).
int16_t FoldAngle(int32_t a) {
    while (a < 0) a += k_AngleTurn;
    while (a > k_AngleTurn) a -= k_AngleTurn;
    return static_cast<int16_t>(a);
}

// Works on the ground plane from the centres of this section and the next two. The curvature is
// the fixed-point cosine of the bend, signed by its direction: a straight gives k_FixedOne and a
// right angle gives 0, so a larger magnitude means a straighter road.
void DeriveLengthAndCurvature(RoadStruct& road, int i) {
    const int n = road.GetNextSectionIndex(i, 1);
    const int nn = road.GetNextSectionIndex(n, 1);
    const Vector4s& ci = road.GetSectionRef(i).Centre();
    const Vector4s& cn = road.GetSectionRef(n).Centre();
    const Vector4s& cnn = road.GetSectionRef(nn).Centre();
    Vector2s s(cn.x - ci.x, cn.z - ci.z);
    Vector2s t(cnn.x - cn.x, cnn.z - cn.z);
    RoadSection& section = road.GetSectionRef(i);
    // Taken before Normalize, which replaces the distance with a unit direction.
    section.length = s.Length();
    s.Normalize();
    t.Normalize();
    int32_t dot = Add32(Mul32(s.x, t.x), Mul32(s.y, t.y)) >> k_FixedShift;
    // Rounding in the normalised vectors can push the product slightly above one.
    if (dot > k_FixedOne) dot = k_FixedOne;
    // The sign of the cross product tells which way the road bends; exactly zero counts as
    // positive.
    const int32_t sign = Sub32(Mul32(s.x, t.y), Mul32(s.y, t.x)) < 0 ? -1 : 1;
    section.curvature = static_cast<int16_t>(dot * sign);
}

// Heading and pitch describe the step from the previous centre to this one, whereas the length
// above runs to the next centre.
void DeriveOrientation(RoadStruct& road, int i) {
    const int p = road.GetPrevSectionIndex(i, 1);
    RoadSection& s = road.GetSectionRef(i);
    const Vector4s& from = road.GetSectionRef(p).Centre();
    s.heading = FoldAngle(GetYOrient(from, s.Centre()));
    s.pitch = FoldAngle(GetXOrient(from, s.Centre()));
    s.orientation.LoadIdentity();
    // Turning by the heading, pitching, then turning back applies the pitch about an axis set by
    // the heading without leaving the heading in the matrix. At pitch 0 the two turns cancel.
    s.orientation.RotateZ(static_cast<float>(s.heading) * k_AngleToRadians);
    s.orientation.RotateX(static_cast<float>(s.pitch) * k_AngleToRadians);
    s.orientation.RotateZ(static_cast<float>(-s.heading) * k_AngleToRadians);
}

// Takes the largest ground distance from the midpoint between this centre and the previous one to
// the four wall points of the two sections. A circle of this radius around that midpoint therefore
// reaches all four, up to rounding.
void DeriveHalfWidth(RoadStruct& road, int i) {
    const int p = road.GetPrevSectionIndex(i, 1);
    RoadSection& s = road.GetSectionRef(i);
    const RoadSection& prev = road.GetSectionRef(p);
    const Vector4s& ci = s.Centre();
    const Vector4s& cp = prev.Centre();
    // Dividing by 16 keeps the squares in 32 bits: coordinates then lie within -16384 to 16383, a
    // difference is at most 32767, and two such squares sum to 2147352578, just below the signed
    // limit.
    const int32_t mx = (ci.x + (cp.x - ci.x) / 2) >> 4;
    const int32_t mz = (ci.z + (cp.z - ci.z) / 2) >> 4;
    const Vector4s* walls[4] = {&s.points[k_PointLeftWall], &s.points[k_PointRightWall], &prev.points[k_PointLeftWall],
                                &prev.points[k_PointRightWall]};
    int32_t width = 0;
    for (const Vector4s* w : walls) {
        const int32_t dx = mx - (w->x >> 4);
        const int32_t dz = mz - (w->z >> 4);
        // Scales back to world units. Offsets of 4800 and 6400 become 300 and 400, their root is
        // 500, and the result is 8000.
        const int32_t d = 16 * ISqrt(static_cast<uint32_t>(Add32(Mul32(dx, dx), Mul32(dz, dz))));
        if (d > width) width = d;
    }
    s.halfWidth = width;
}

// Directions derived at load must not be zero vectors: neighbouring points of a cross-section, a point and the
// same point of the previous section, and the centres of neighbouring sections must all differ.
bool HasRepeatedPoints(const RoadStruct& road, int i) {
    const RoadSection& s = road.GetSectionRef(i);
    const RoadSection& prev = road.GetSectionRef(road.GetPrevSectionIndex(i, 1));
    const RoadSection& next = road.GetSectionRef(road.GetNextSectionIndex(i, 1));
    for (int k = 0; k < k_SectionPoints; ++k) {
        if (k + 1 < k_SectionPoints && s.points[k] == s.points[k + 1]) return true;
        if (s.points[k] == prev.points[k]) return true;
    }
    const Vector4s& c = s.Centre();
    const Vector4s& cn = next.Centre();
    // Height is left out because length and curvature use ground directions; two centres straight
    // above one another would still give a zero vector there.
    return c.x == cn.x && c.z == cn.z;
}

}  // namespace

// --- CMap ----------------------------------------------------------------------------------------------------

CMap::CMap() = default;

// Defined where CCollisionBody is a complete type, since destroying the bodies held in m_bodies
// requires it.
CMap::~CMap() = default;

// Finds the scene's package, unpacks its road library into memory and loads the scene's variant.
// The returns before LoadFromLibrary leave the present map untouched. After it, the race defaults
// are set whether or not the load succeeded, so the caller has to look at the result; SetupRace
// replaces the type, laps and car count later.
int CMap::Init(int sceneId, CCar** cars, int carCount, int playerIndex, int unused, Vector4s* startPos) {
    (void)cars;
    (void)unused;
    (void)startPos;
    Game* game = g_pMainGameClass;
    const int sceneIndex = Game::GetSceneIndex(sceneId);
    if (game == nullptr || sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= game->m_tables.scenes.size())
        return Report(ROADMAP_NO_FILE, "no scene record");
    const SceneInfo& scene = game->m_tables.scenes[static_cast<size_t>(sceneIndex)];
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(scene.packageId);
    if (package == nullptr) return Report(ROADMAP_NO_FILE, "no package for the scene");
    LZMAFile* file = package->GetLZMAFile(LIB_ROAD_MAPS);
    const int size = package->GetMainTable() != nullptr ? package->GetMainTable()->GetLibSize(LIB_ROAD_MAPS) : -1;
    if (file == nullptr || size <= 0) {
        // A file that was opened is closed on this path too, as the normal path does after
        // reading.
        if (file != nullptr) package->CloseLZMA(LIB_ROAD_MAPS);
        return Report(ROADMAP_NO_FILE, "no library 12 in the package");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const unsigned got = file->read(bytes.data(), static_cast<unsigned>(size));
    package->CloseLZMA(LIB_ROAD_MAPS);
    // A short read shrinks the buffer to the bytes received, so the parser's bounds checks work on
    // real data.
    bytes.resize(got);
    const int result = LoadFromLibrary(bytes.data(), bytes.size(), scene.variantIndex);
    m_carCount = carCount;
    m_playerIndex = playerIndex;
    m_raceType = 1;
    m_laps = 5;
    return result;
}

// Discards the old map first, so a failed load leaves an empty or partly filled one and does not
// bring the old one back. `data` is needed during the call alone: sections are copied out and the
// boxes are built as separate objects.
int CMap::LoadFromLibrary(const uint8_t* data, size_t size, int variant) {
    m_road = RoadStruct();
    m_bodies.clear();
    m_bodyKinds.clear();
    m_bodyCount = 0;
    m_mapBoxCount = 0;

    ByteSpanReader in(data, size);
    const int16_t variants = in.I16();
    if (in.Failed()) return Report(ROADMAP_TRUNCATED, "no directory");
    if (variant < 0 || variant >= variants) return Report(ROADMAP_BAD_OFFSET, "no such variant");
    // Offsets count from the end of the directory. With 3 variants it ends at byte 2 + 3 * 6 = 20;
    // the entry of variant 1 is at byte 8, and an offset of 100 there leads to byte 120.
    const size_t directoryEnd = 2 + static_cast<size_t>(variants) * k_DirectoryEntrySize;
    if (!in.Seek(2 + static_cast<size_t>(variant) * k_DirectoryEntrySize)) return ROADMAP_TRUNCATED;
    const int32_t offset = in.I32();
    // directoryEnd must be compared with size first, because the unsigned subtraction in the next
    // check would otherwise wrap.
    if (in.Failed() || directoryEnd > size) return Report(ROADMAP_TRUNCATED, "directory cut short");
    if (offset < 0 || static_cast<size_t>(offset) >= size - directoryEnd)
        return Report(ROADMAP_BAD_OFFSET, "variant offset past the end");
    in.Seek(directoryEnd + static_cast<size_t>(offset));

    VariantHeader h;
    if (const int r = ReadHeader(in, h); r != ROADMAP_OK) return r;
    // Before allocating, the sections must fit in what is left of the file.
    const size_t sectionBytes = k_SectionValues * 2 + AttributeSize(h.version);
    // Dividing what remains avoids a large product. The point count in front of each shortcut is
    // not included here, so ReadSections checks again for each run.
    if (static_cast<size_t>(h.totalSections) > in.Remaining() / sectionBytes)
        return Report(ROADMAP_TRUNCATED, "the sections run past the end of the file");

    RoadStruct& road = m_road;
    road.m_sections.resize(static_cast<size_t>(h.totalSections));
    road.m_mainCount = h.mainSections;
    road.m_totalCount = h.totalSections;
    road.m_shortcutCount = h.shortcutCount;
    road.m_shortcutCounts.assign(static_cast<size_t>(h.shortcutCount), 0);
    road.m_shortcutFirst.assign(static_cast<size_t>(h.shortcutCount), 0);
    road.m_gates.assign(static_cast<size_t>(h.shortcutCount), ShortcutGate{});
    road.m_slowdownWall = k_SlowdownWall;
    road.m_slowdownOffRoad = k_SlowdownOffRoad;
    road.m_slowdownSeparator = k_SlowdownSeparator;

    if (const int r = ReadSections(in, road, 0, h.mainSections, h.version); r != ROADMAP_OK) return r;
    if (const int r = ReadShortcuts(in, road, h); r != ROADMAP_OK) return r;
    LinkShortcuts(road);

    if (h.version >= k_VersionBoxes) {
        const int boxes = in.U16();
        // A box takes 4 * 8 = 32 bytes in version 1, 4 * 12 = 48 in version 2 and 49 from version
        // 3 on.
        const size_t boxBytes =
            (h.version >= k_VersionBoxY ? 12 : 8) * k_BoxCorners + (h.version >= k_VersionBoxKind ? 1 : 0);
        if (in.Failed() || !in.Has(static_cast<size_t>(boxes) * boxBytes))
            return Report(ROADMAP_TRUNCATED, "boxes cut short");
        m_bodies.reserve(static_cast<size_t>(boxes));
        for (int b = 0; b < boxes; ++b) {
            std::array<Vector4s, k_BoxCorners> c{};
            for (Vector4s& corner : c) {
                corner.x = in.I32();
                corner.y = h.version >= k_VersionBoxY ? in.I32() : 0;
                corner.z = in.I32();
            }
            const uint8_t kindByte = h.version >= k_VersionBoxKind ? in.U8() : 0;
            auto body = std::make_unique<CCollisionBody>();
            body->SetBoxFromVertices(c[0], c[1], c[2], c[3]);
            // A disabled box still takes its place in m_bodies, because gates name boxes by
            // position. From version 6 a kind byte of 0x85 gives radius 0 and kind 5; in versions
            // 3 to 5 the top bit is just masked off.
            if (h.version >= k_VersionBoxDisable && (kindByte & k_BoxDisabledBit) != 0) body->m_radius = 0;
            m_bodies.push_back(std::move(body));
            m_bodyKinds.push_back(static_cast<uint8_t>(kindByte & k_BoxKindMask));
        }
        m_bodyCount = boxes;
        m_mapBoxCount = boxes;
    }

    if (h.version >= k_VersionGates && h.shortcutCount > 0) {
        if (!in.Has(static_cast<size_t>(h.shortcutCount) * 8)) return Report(ROADMAP_TRUNCATED, "gates cut short");
        for (int k = 0; k < h.shortcutCount; ++k) {
            int32_t a = in.I32();
            int32_t b = in.I32();
            ShortcutGate& gate = road.m_gates[static_cast<size_t>(k)];
            // Box numbers start at 1, so 3 means m_bodies[2], and zero or less means no box. Both
            // numbers have been read by now, so skipping keeps the reader aligned, and the gate
            // keeps its initial values.
            if (a <= 0 || b <= 0) {
                debug_out("ERROR: no collisions for shortcut\n");
                continue;
            }
            if (a > m_bodyCount || b > m_bodyCount) return Report(ROADMAP_BAD_GATE, "a gate names a missing box");
            const int first = road.m_shortcutFirst[static_cast<size_t>(k)];
            const int last = first + road.m_shortcutCounts[static_cast<size_t>(k)] - 1;
            const Vector4s& start = road.GetSectionRef(first).Centre();
            // The box nearer the shortcut's first section becomes the entry, whatever order the
            // file gives; at equal distance the file's order stays.
            if (Distance2(start, m_bodies[static_cast<size_t>(b - 1)]->m_centre) <
                Distance2(start, m_bodies[static_cast<size_t>(a - 1)]->m_centre)) {
                std::swap(a, b);
            }
            gate.entryBox = a;
            gate.exitBox = b;
            SetGate(road, first, last, m_bodies[static_cast<size_t>(a - 1)].get(),
                    m_bodies[static_cast<size_t>(b - 1)].get(), gate);
        }
    }

    // Checked for the whole road before anything is derived, because each derivation also reads
    // neighbouring sections.
    for (int i = 0; i < road.m_totalCount; ++i)
        if (HasRepeatedPoints(road, i)) return Report(ROADMAP_REPEATED_POINT, "two road points coincide");
    for (int i = 0; i < road.m_totalCount; ++i) DeriveLengthAndCurvature(road, i);
    for (int i = 0; i < road.m_totalCount; ++i) DeriveOrientation(road, i);
    for (int i = 0; i < road.m_totalCount; ++i) {
        DeriveHalfWidth(road, i);
        const int p = road.GetPrevSectionIndex(i, 1);
        // Strip k lies between points k and k + 1 of the cross-section.
        for (int k = 0; k < k_SectionStrips; ++k) ComputeCollisionPlaneParams(i, p, k, k + 1, k);
    }
    return ROADMAP_OK;
}

// Changes the race settings and leaves the road alone. The player's car is added to the opponents,
// so 5 opponents make 6 cars.
void CMap::SetupRace(int raceType, int laps, int opponents) {
    m_raceType = raceType;
    m_laps = laps;
    m_carCount = opponents + 1;
    m_carsInRace = opponents + 1;
}

// Splits the four-cornered patch between two cross-sections along the diagonal from this section's
// point B to the previous section's point A. Plane A holds the triangle with this section's point
// A, plane B the one with the previous section's point B, so a patch that is not flat is still
// matched exactly by two planes, up to rounding.
void CMap::ComputeCollisionPlaneParams(int section, int prev, int pointA, int pointB, int strip) {
    RoadSection& s = m_road.GetSectionRef(section);
    const RoadSection& p = m_road.GetSectionRef(prev);
    const Vector4s& ia = s.points[static_cast<size_t>(pointA)];
    const Vector4s& ib = s.points[static_cast<size_t>(pointB)];
    const Vector4s& pa = p.points[static_cast<size_t>(pointA)];
    const Vector4s& pb = p.points[static_cast<size_t>(pointB)];
    const auto store = [strip](StripPlanes& plane, Vector4s n, const Vector4s& through) {
        // Keeps the stored NY from being zero for an upright plane. It is done before D is
        // computed, so that N * point + D still comes to zero at the `through` corner.
        if (n.y == 0) n.y = 1;
        plane[PLANE_NX][static_cast<size_t>(strip)] = n.x;
        plane[PLANE_NY][static_cast<size_t>(strip)] = n.y;
        plane[PLANE_NZ][static_cast<size_t>(strip)] = n.z;
        plane[PLANE_D][static_cast<size_t>(strip)] =
            -Add32(Add32(Mul32(n.x, through.x), Mul32(n.y, through.y)), Mul32(n.z, through.z));
    };
    Vector4s u = ib - ia;
    Vector4s v = pa - ia;
    u.Normalize();
    v.Normalize();
    store(s.planeA, u.CrossShift(v), ia);
    Vector4s w = ib - pa;
    Vector4s x = pb - pa;
    w.Normalize();
    x.Normalize();
    store(s.planeB, w.CrossShift(x), pb);
}

// --- Free functions ----------------------------------------------------------------------------------------

void SetShortcutCollisionVerts(const RoadSection* section, CCollisionBody* body, Vector4s& p, Vector4s& q) {
    (void)section;
    // The gate line runs through the box centre along its longer side, between the two ends of
    // that axis; equal extents pick axis B. The axis is a fixed-point direction, hence the shift
    // after multiplying.
    const bool useA = body->m_extentA > body->m_extentB;
    const Vector4s& axis = useA ? body->m_axisA : body->m_axisB;
    const int32_t extent = useA ? body->m_extentA : body->m_extentB;
    const Vector4s offset(Mul32(axis.x, extent) >> k_FixedShift, Mul32(axis.y, extent) >> k_FixedShift,
                          Mul32(axis.z, extent) >> k_FixedShift);
    p = body->m_centre + offset;
    q = body->m_centre - offset;
}

int CCollideCar::CheckPoint2DPosition(Vector2s p, Vector2s a, Vector2s b) { return CheckPoint2DPositionEx(p, a, b, 0); }

// Tells the side of the line through a and b from the sign of a cross product: 1 or 0 for the two
// sides, 2 for on the line. With a = (0,0), b = (10,0) and shift 0, the point (5,5) gives 50 and
// so 1, (5,-5) gives -50 and so 0, and (5,0) gives 2. Swapping a and b swaps 0 and 1.
int CCollideCar::CheckPoint2DPositionEx(Vector2s p, Vector2s a, Vector2s b, int shift) {
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so the shift is
    // held to 0..31. A larger shift widens the band that counts as on the line: with shift 3, the
    // point (5,5) above also gives 2, because 5 >> 3 is 0.
    const int s = shift >= 32 ? 31 : (shift < 0 ? 0 : shift);
    const int32_t v =
        Sub32(Mul32(Sub32(p.x, b.x) >> s, Sub32(a.y, b.y) >> s), Mul32(Sub32(p.y, b.y) >> s, Sub32(a.x, b.x) >> s));
    if (v == 0) return 2;
    return v > 0 ? 1 : 0;
}
