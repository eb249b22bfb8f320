// The collision tests of a car against the road: sphere tests, the lane and ground height of a point, the car's
// outline against the lane separators and road edges, the look-ahead wall test, the steep step a car cannot
// climb, and the game camera's sphere against the road.
#include "vehicle/CollideCar.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/Debug.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

using namespace Lib3D_NameSpace;

// Together with k_WallDepthCap this keeps the push product in 32 bits: 50000 * (10000 + 2) =
// 500,100,000. Raising either limit means checking that product again.
constexpr int32_t k_WallNormalClamp = 50000;  // each component of a road edge's normal
constexpr int32_t k_WallDepthCap = 10000;
constexpr int32_t k_WallPushMargin = 2;   // the car is put this far off the edge
// Reached at a depth of 256, since the depth is first divided by k_BorderDepthScale; a depth of
// 100 gives 6.
constexpr int32_t k_BorderDepthMax = 16;  // the depth value of a lane-separator contact
constexpr int32_t k_BorderDepthScale = 16;
constexpr int32_t k_OutlineMarginDivisor = 10;  // the outline reaches a tenth beyond the body
constexpr int32_t k_ImpassableCrashSpeed = 60;  // kIMPASSABLE_ROAD_CRASH_SPEED
// Pitch steps are wrapped to 0..2047, so a value above k_HalfTurn stands for a negative step.
constexpr int32_t k_HalfTurn = 1024;
constexpr int32_t k_FullTurn = 2048;

// (x, z) of a road point.
Vector2s Xz(const Vector4s& p) { return {p.x, p.z}; }
// A road point as the border test takes it: (z, x).
Vector2s Zx(const Vector4s& p) { return {p.z, p.x}; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

// A 12-bit direction times a length, in world units.
int32_t Along(int32_t unit, int32_t length) { return Mul32(unit, length) >> k_FixedShift; }

// The signed side value of p against the line a-b: (p − b) × (a − b) in (x, z).
int64_t SideValue(const Vector4s& p, const Vector4s& a, const Vector4s& b) {
    // Zero on the line, and the sign flips if a and b are swapped. With a = (0, 0), b = (10, 0)
    // and p = (5, 3) the value is 0 - 3 * (-10) = 30. The product is widened to 64 bits, the
    // differences are not.
    return static_cast<int64_t>(p.x - b.x) * (a.z - b.z) - static_cast<int64_t>(p.z - b.z) * (a.x - b.x);
}

bool IsImpassable(const RoadStruct& road, int section) { return CCarBase::IsSectionImpassable(road, section); }

// The remainder of a negative number is negative in C++, hence the added turn: -100 becomes 1948.
// The second remainder brings non-negative input back below 2048.
int WrapAngle(int a) { return ((a % k_FullTurn) + k_FullTurn) % k_FullTurn; }

// The pitch step from the section behind s (in the travel direction) onto s, in 0..2047.
int PitchStep(const RoadStruct& road, int s, bool alongRoad) {
    // Against the road the section behind is the next one by index. A pitch of 300 behind and 100
    // at s gives -200, so 1848, when driving along the road; the same pitches give 200 against it,
    // as the sign is turned.
    const int behind = alongRoad ? road.GetPrevSectionIndex(s, 1) : road.GetNextSectionIndex(s, 1);
    const int g = road.GetSectionRef(s).pitch - road.GetSectionRef(behind).pitch;
    return WrapAngle(alongRoad ? g : -g);
}

// The car's outline for the border test: four corners, then the middles of the front and rear corners.
struct Outline {
    // Entries from count onwards stay zero and are no part of the outline, so loops must stop at
    // count.
    std::array<Vector2s, 6> points{};
    int count = 4;
};

// Builds the outline from the car's position and its 12-bit forward and right directions. In the
// Vector2s values used here y holds the world z.
Outline CarOutline(CCarBase& car, bool withMiddles) {
    const Vector4s forward = car.GetCarForwardShifted12();
    const Vector4s right = car.GetCarRightShifted12();
    const int32_t w = car.GetHalfWidth();
    const int32_t f = car.GetLengthFront();
    const int32_t r = car.GetLengthRear();
    const CCar* driven = car.CastToCCar();
    // A body that is not a CCar counts as not reversing and gets the wide rear.
    const bool reversing = driven != nullptr && (driven->m_stateFlags & CAR_STATE_REVERSING) != 0;
    const int32_t front = f + f / k_OutlineMarginDivisor;
    // Unless the car is reversing, the rear reaches twice its length and twice the half width,
    // while the front only gets the tenth. With a half width of 50 the front corners lie 55 out
    // and the rear ones 100, or 55 when reversing.
    const int32_t rear = reversing ? r + r / k_OutlineMarginDivisor : 2 * r;
    const int32_t frontHalf = w + w / k_OutlineMarginDivisor;
    const int32_t rearHalf = reversing ? frontHalf : 2 * w;
    const Vector2s pos = Xz(car.m_position);
    const Vector2s frontPoint(pos.x + Along(forward.x, front), pos.y + Along(forward.z, front));
    const Vector2s rearPoint(pos.x - Along(forward.x, rear), pos.y - Along(forward.z, rear));
    Outline outline;
    // The order matters: 0 and 1 are the front pair, 2 and 3 the rear pair, and the middles below
    // are taken from those pairs.
    outline.points[0] = {frontPoint.x + Along(right.x, frontHalf), frontPoint.y + Along(right.z, frontHalf)};
    outline.points[1] = {frontPoint.x - Along(right.x, frontHalf), frontPoint.y - Along(right.z, frontHalf)};
    outline.points[2] = {rearPoint.x + Along(right.x, rearHalf), rearPoint.y + Along(right.z, rearHalf)};
    outline.points[3] = {rearPoint.x - Along(right.x, rearHalf), rearPoint.y - Along(right.z, rearHalf)};
    if (withMiddles) {
        outline.points[4] = (outline.points[0] + outline.points[1]) / 2;
        outline.points[5] = (outline.points[2] + outline.points[3]) / 2;
        outline.count = 6;
    }
    return outline;
}

// These indices hold real points only if the outline was built with withMiddles.
constexpr int k_FrontMiddle = 4;
constexpr int k_RearMiddle = 5;

// Both int32 limits are exact in a double, and so is a product of two int32 values anywhere near
// them. Rounding only affects products far outside the range, so the answer is exact.
bool FitsInt32(double v) {
    return v >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
           v <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

// How far c lies beyond the line through a with normal n of length l; 0 when a product would overflow.
int32_t Penetration(const Vector2s& n, int32_t l, const Vector2s& a, const Vector2s& c) {
    // The caller must rule out l == 0. The result is positive on the side n points away from: with
    // n = (0, 10), l = 10, a = (0, 0) and c = (5, -3) it is 30 / 10 = 3, the distance c must move
    // along n to reach the line.
    const int32_t dx = Sub32(a.x, c.x);
    const int32_t dz = Sub32(a.y, c.y);
    if (!FitsInt32(static_cast<double>(n.x) * dx) || !FitsInt32(static_cast<double>(n.y) * dz)) return 0;
    return Add32(n.x * dx, n.y * dz) / l;
}

// The wall normal of a road edge, each component clamped.
Vector2s EdgeNormal(int32_t x, int32_t z) {
    return {Clamp(x, -k_WallNormalClamp, k_WallNormalClamp), Clamp(z, -k_WallNormalClamp, k_WallNormalClamp)};
}

// Length of a wall normal, its squares summed in 32 bits: road edges are far shorter than 32768 a section.
int32_t NormalLength(const Vector2s& m) { return m.Length(); }

// While this holds, a road-edge contact is still recorded, but the car is not moved by it.
bool ReplayAfterStart() { return carsvc::IsReplay() && g_carRace.startCountdown <= 0; }

}  // namespace

// --- Sphere tests ---------------------------------------------------------------------------------------------

bool CCollideCar::TestSpheres(const Vector4s& c1, int r1, const Vector4s& c2, int r2) {
    // Sums and squares are taken in 64 bits because squared world distances outgrow 32. The
    // single-axis tests reject distant pairs before the full sum is needed. Touching counts as a
    // hit: radii 3 and 2 with an offset of (3, 0, 4) give 25 <= 25.
    const int64_t r = static_cast<int64_t>(r1) + r2;
    const int64_t dx = static_cast<int64_t>(c2.x) - c1.x;
    const int64_t dy = static_cast<int64_t>(c2.y) - c1.y;
    const int64_t dz = static_cast<int64_t>(c2.z) - c1.z;
    if (std::llabs(dx) > r || std::llabs(dz) > r) return false;
    const int64_t flat = dx * dx + dz * dz;
    if (flat > r * r || std::llabs(dy) > r) return false;
    return flat + dy * dy <= r * r;
}

// Works like TestSpheres with one combined radius, but also reports the squared distance less the
// squared radius. On a hit d2 is therefore zero or negative: r = 10 at distance 6 gives 36 - 100 =
// -64. On a miss d2 is left untouched, so check the return value first. Radii up to 46340 keep d2
// within an int.
int CCollideCar::TestDistance2(const Vector4s& c1, const Vector4s& c2, int r, int& d2) {
    const int64_t dx = static_cast<int64_t>(c2.x) - c1.x;
    const int64_t dy = static_cast<int64_t>(c2.y) - c1.y;
    const int64_t dz = static_cast<int64_t>(c2.z) - c1.z;
    const int64_t rr = static_cast<int64_t>(r);
    if (std::llabs(dx) > rr || std::llabs(dz) > rr) return 0;
    const int64_t flat = dx * dx + dz * dz;
    if (flat > rr * rr || std::llabs(dy) > rr) return 0;
    const int64_t all = flat + dy * dy;
    if (all > rr * rr) return 0;
    d2 = static_cast<int>(all - rr * rr);
    return 1;
}

// --- Road strips ------------------------------------------------------------------------------------------------

int CCollideCar::ComputeLaneForPosition(Vector2s p, const RoadSection* a, const RoadSection* b) {
    // Side value of p against the line through point k of both sections, with p.y holding z.
    // Swapping a and b flips every sign and so picks the wrong strip.
    const auto s = [&](int k) {
        const Vector4s& ak = a->points[static_cast<size_t>(k)];
        const Vector4s& bk = b->points[static_cast<size_t>(k)];
        return static_cast<int64_t>(p.x - ak.x) * (bk.z - ak.z) - static_cast<int64_t>(p.y - ak.z) * (bk.x - ak.x);
    };
    if (s(2) > 0) return 1;
    if (s(6) < 0) return 6;
    if (s(3) > 0) return 2;
    if (s(5) < 0) return 5;
    if (s(4) < 0) return 4;
    return 3;
}

int CCollideCar::GetGroundY(int x, int z, const RoadSection* section, const RoadSection*, int strip, int second) {
    // Solves nx*x + ny*y + nz*z + d = 0 for y on one of the strip's two planes. With nx = nz = 0,
    // ny = 4096 and d = -409600 the height is 409600 / 4096 = 100.
    const StripPlanes& planes = second != 0 ? section->planeB : section->planeA;
    // An out-of-range strip uses the nearest valid one instead of reading past the plane table.
    const auto i = static_cast<size_t>(std::clamp(strip, 0, k_SectionStrips - 1));
    const int32_t ny = planes[PLANE_NY][i];
    if (ny == 0) return 0;  // the loader refuses such planes; a map built by hand may still hold one
    const int32_t sum = Add32(Add32(Mul32(planes[PLANE_NX][i], x), Mul32(planes[PLANE_NZ][i], z)), planes[PLANE_D][i]);
    return -sum / ny;
}

// --- Road borders -------------------------------------------------------------------------------------------------

int CCollideCar::CollideCarWithPlane(CCarBase* car, Vector2s& a, Vector2s& b, int& depth, bool left, bool withMiddles) {
    // Tests the outline against the line from a to b, both given as (z, x). Returns 0 for no
    // contact, 1 for a corner, 2 for the front middle and 3 for the rear middle; depth receives
    // the deepest counted penetration. It is reset here, so callers can share one variable between
    // tests.
    depth = 0;
    const Vector2s pa(a.y, a.x);  // (x, z)
    const Vector2s pb(b.y, b.x);
    const Vector2s d = pa - pb;
    // The normal is d turned a quarter, one way for left lines and the other way for right ones,
    // so that a positive penetration means outside on either side.
    const Vector2s n = left ? Vector2s(-d.y, d.x) : Vector2s(d.y, -d.x);
    const int32_t l = NormalLength(n);
    if (l == 0) return 0;  // the two wall points coincide: no line to test against

    const Outline outline = CarOutline(*car, withMiddles);
    const bool countdown = g_carRace.startCountdown > 0;
    std::array<int32_t, 6> pen{};
    for (int i = 0; i < outline.count; ++i) {
        const Vector2s& c = outline.points[static_cast<size_t>(i)];
        pen[static_cast<size_t>(i)] = Penetration(n, l, pa, c);
        // Positive once the point is past a in the direction of b. With a = (0, 0) and b = (0,
        // 100) in (x, z), a point at z = 30 gives 3000 and counts, while one at z = -30 does not.
        // During the start countdown this condition is dropped.
        const int64_t along = static_cast<int64_t>(pa.x - c.x) * d.x + static_cast<int64_t>(pa.y - c.y) * d.y;
        if (pen[static_cast<size_t>(i)] > depth && (along > 0 || countdown)) depth = pen[static_cast<size_t>(i)];
    }
    // The rear is asked first, so 3 is returned when both middles are over the line.
    if (withMiddles && pen[k_RearMiddle] > 0) return 3;
    if (withMiddles && pen[k_FrontMiddle] > 0) return 2;
    return depth > 0 ? 1 : 0;
}

// Runs from the inner separators out to the road edges. Each later hit replaces the flag and side
// of an earlier one, so the outermost contact decides; reordering the tests changes the result.
void CCollideCar::CollideCarWithBorders(CCarBase& car, const RoadSection& section, const RoadSection& prev) {
    car.m_borderSide = 0;
    car.m_borderDepth = 0;
    int32_t flag = 0;
    int depth = 0;
    const auto line = [&](int point, bool left, bool middles) {
        // The previous section's point goes in as a, which makes the line run forwards and gives
        // left and right their meaning in CollideCarWithPlane.
        Vector2s a = Zx(prev.points[static_cast<size_t>(point)]);
        Vector2s b = Zx(section.points[static_cast<size_t>(point)]);
        return CollideCarWithPlane(&car, a, b, depth, left, middles);
    };
    const auto separator = [&](int point, bool left, int32_t value, int32_t side, bool deep) {
        if (line(point, left, false) == 0) return false;
        flag = value;
        car.m_borderSide = side;
        // Only the two separator lines at points 3 and 5 write the border depth. The off-road
        // lines leave it as those set it.
        if (deep) car.m_borderDepth = std::min(k_BorderDepthMax, depth / k_BorderDepthScale);
        return true;
    };
    // COLLISION_ON_ROAD is only the starting value when this first separator is clear; any hit
    // below overwrites it.
    if (!separator(3, true, COLLISION_BORDER_400, 1, true)) flag = COLLISION_ON_ROAD;
    separator(5, false, COLLISION_BORDER_400, -1, true);
    separator(2, true, COLLISION_OFF_ROAD, 1, false);
    separator(6, false, COLLISION_OFF_ROAD, -1, false);

    // The road edges push the car back onto the road along the wall's normal.
    const auto edge = [&](int point, bool left, const Vector2s& m, int32_t side) {
        const int r = line(point, left, true);
        if (r == 0) return false;
        depth = std::min(depth, k_WallDepthCap);
        flag = r == 2 ? COLLISION_WALL_1001 : (r == 3 ? COLLISION_WALL_1002 : COLLISION_WALL);
        car.m_borderSide = side;
        // The flag and side are already set at this point, so a replay past the start still
        // reports the contact while the position is left alone.
        if (ReplayAfterStart()) return true;
        const int32_t len = NormalLength(m);
        if (len == 0) return true;
        // Multiplying before dividing keeps the precision. With m = (0, 400), a length of 400 and
        // a depth of 10, the push is 400 * 12 / 400 = 12 in z, the depth plus the margin.
        const Vector4s push(m.x * (depth + k_WallPushMargin) / len, 0, m.y * (depth + k_WallPushMargin) / len);
        car.m_position += push;
        // The previous position moves by the same amount, so the push does not show up as movement
        // between the two.
        car.m_prevPosition += push;
        // The contact keeps the unscaled normal, while NoteWallImpact gets it scaled to a length
        // of k_FixedOne.
        car.m_contact.staticContact = {m.x, m.y};
        car.NoteWallImpact(-car.m_velocity, Vector4s(m.x * k_FixedOne / len, 0, m.y * k_FixedOne / len));
        return true;
    };
    const Vector4s& p1 = prev.points[k_PointLeftEdge];
    const Vector4s& s1 = section.points[k_PointLeftEdge];
    const bool leftHit = edge(k_PointLeftEdge, true, EdgeNormal(s1.z - p1.z, p1.x - s1.x), 1);
    // In a replay past the start a left hit ends the test, which keeps its flag and side.
    // Otherwise the right edge is tested against the position the left edge may already have
    // corrected.
    if (!(leftHit && ReplayAfterStart())) {
        const Vector4s& p7 = prev.points[k_PointRightEdge];
        const Vector4s& s7 = section.points[k_PointRightEdge];
        edge(k_PointRightEdge, false, EdgeNormal(p7.z - s7.z, s7.x - p7.x), -1);
    }
    // Flags already set on the car are kept; this call adds just the value that won above.
    car.m_collisionFlags |= flag;
}

int CCollideCar::WillCollideWithWall(CCarBase& car, const RoadSection& section, const RoadSection& prev, int steps) {
    const int32_t w = car.GetHalfWidth();
    const Vector4s& p1 = prev.points[k_PointLeftEdge];
    const Vector4s& s1 = section.points[k_PointLeftEdge];
    const Vector2s left(s1.z - p1.z, p1.x - s1.x);
    const int32_t leftLength = NormalLength(left);
    if (leftLength != 0) {
        const int32_t qx = car.m_position.x + steps * car.m_velocity.x;
        const int32_t qz = car.m_position.z + steps * car.m_velocity.z;
        // The normal is not clamped here, so the products are taken in 64 bits.
        const int64_t dot = static_cast<int64_t>(left.x) * (p1.x - qx) + static_cast<int64_t>(left.y) * (p1.z - qz);
        // The quotient is how far the tested point lies beyond the edge, negative on the road.
        // Adding the half width tests the car's side instead of its centre: 40 inside with a half
        // width of 50 gives 10, a hit.
        if (dot / leftLength + w > 0) return 1;
    }
    const Vector4s& p7 = prev.points[k_PointRightEdge];
    const Vector4s& s7 = section.points[k_PointRightEdge];
    const Vector2s right(p7.z - s7.z, s7.x - p7.x);
    const int32_t rightLength = NormalLength(right);
    if (rightLength == 0) return 0;
    const int64_t dot = static_cast<int64_t>(right.x) * (p7.x - car.m_position.x) +
                        static_cast<int64_t>(right.y) * (p7.z - car.m_position.z);
    return dot / rightLength + w > 0 ? 1 : 0;
}

// Acts only on a local CCar that is on a road, on the ground and not in a crash. The wheels are
// tested first, then the section of the car itself; both may flag the car and start a search for a
// safe section.
void CCollideCar::CollideCarWithImpassableRoad(CCarBase* body) {
    CCar* car = body != nullptr ? body->CastToCCar() : nullptr;
    if (car == nullptr || car->m_road == nullptr || !car->IsLocalCar() ||
        (car->m_stateFlags & CAR_STATE_AIRBORNE) != 0 || car->m_CrashFrame != -1 || car->m_crashEndFrames != 0) {
        return;
    }
    const RoadStruct& road = *car->m_road;
    const bool along = (car->m_stateFlags & CAR_STATE_AGAINST_ROAD) == 0;
    const bool swapped = (car->m_stateFlags & CAR_STATE_WRONG_WAY) != 0;
    const std::array<int32_t, k_CarWheels>& wheels = car->m_wheels.sections;
    // Takes the section furthest ahead in the travel direction from one pair of wheels: the higher
    // index along the road, the lower one against it. CAR_STATE_WRONG_WAY switches to the other
    // pair.
    const int front = along ? std::max(wheels[swapped ? 2 : 0], wheels[swapped ? 3 : 1])
                            : std::min(wheels[swapped ? 0 : 2], wheels[swapped ? 1 : 3]);
    const auto searchFrom = [&](int section) {
        // The search starts from a main-track index, so a section off the main track is converted
        // first.
        const int start = road.IsMainTrack(section) ? section : road.ConvertIndexToMainTrack(section);
        car->SearchSafeSectionToRespawn(&road, start, along, car->m_clip.safeSections.data());
    };
    if (road.IsValidIndex(front) && IsImpassable(road, front)) {
        const int g = PitchStep(road, front, along);
        // Steps of 1025..2047 are negative ones and let the car pass; 0..1024 hold it back. Going
        // from pitch 100 to 300 gives 200 and blocks, from 300 to 100 gives 1848 and does not.
        if (!(g > k_HalfTurn && g < k_FullTurn)) {
            // Below this speed the car is not flagged, but the safe section is still searched for.
            if (car->GetSpeed() >= k_ImpassableCrashSpeed) {
                car->m_collisionFlags |= COLLISION_IMPASSABLE;
                debug_out("#2 WHEEL STEEP CLIMB IMPASS CRASH section: %d\n", front);
            }
            searchFrom(front);
            return;
        }
    }
    const int current = car->m_section;
    if (!road.IsValidIndex(current) || !IsImpassable(road, current)) return;
    const int g = PitchStep(road, current, along);
    // Unlike the wheel test, a step of 0 is turned away here, and a step that passes sets the flag
    // at any speed.
    if (g <= 0 || g > k_HalfTurn) {
        debug_out("CENTER DICTATED CLIMB REJECT: BUG!\n");
        return;
    }
    car->m_collisionFlags |= COLLISION_IMPASSABLE;
    searchFrom(current);
}

// --- The camera's sphere ----------------------------------------------------------------------------------------

int CCollideCar::CollideSphereWithBorders(Vector4s& centre, int radius, const RoadSection& section,
                                          const RoadSection& prev, Vector2s& normal) {
    // Pushes the sphere in x and z until it just touches the edge, without the margin the car
    // gets. The right edge sees the centre as the left one moved it. If both push, normal keeps
    // the right edge's value; if neither does, it is left untouched.
    int pushed = 0;
    const auto edge = [&](const Vector4s& through, const Vector2s& m) {
        const int32_t len = NormalLength(m);
        if (len == 0) return;
        const int64_t dot =
            static_cast<int64_t>(m.x) * (through.x - centre.x) + static_cast<int64_t>(m.y) * (through.z - centre.z);
        // The quotient is negative while the centre is on the road. A radius of 100 with the
        // centre 30 inside gives 100 - 30 = 70, and the centre moves 70 inwards.
        const int32_t pen = radius + static_cast<int32_t>(dot / len);
        if (pen < 1) return;
        centre.x += m.x * pen / len;
        centre.z += m.y * pen / len;
        normal = Vector2s(m.x * k_FixedOne / len, m.y * k_FixedOne / len);
        pushed = 1;
    };
    const Vector4s& p1 = prev.points[k_PointLeftEdge];
    const Vector4s& s1 = section.points[k_PointLeftEdge];
    edge(p1, Vector2s(s1.z - p1.z, p1.x - s1.x));
    const Vector4s& p7 = prev.points[k_PointRightEdge];
    const Vector4s& s7 = section.points[k_PointRightEdge];
    edge(p7, Vector2s(p7.z - s7.z, s7.x - p7.x));
    return pushed;
}

// Holds the sphere on the player's side of an impassable section. The road and the state come from
// the race context's player car, so without such a car nothing is tested.
int CCollideCar::CollideSphereWithImpassableRoad(Vector4s& centre, int radius, int section, Vector2s& normal) {
    CCar* player = g_carRace.playerCar;
    if (player == nullptr || player->m_road == nullptr || !player->IsLocalCar() ||
        (player->m_stateFlags & CAR_STATE_AIRBORNE) != 0 || player->m_CrashFrame != -1) {
        return 0;
    }
    const RoadStruct& road = *player->m_road;
    if (!road.IsValidIndex(section)) return 0;
    int tested = section;
    // With the sphere and the race camera more than a section apart, a steep step between them that the camera is
    // heading for is the one that holds the sphere back. The race scene answers for its camera; without one the
    // race context's camera view stands in.
    RaceSceneServices* services = g_carRace.scene;
    Vector4s camera;
    const bool fromScene = services != nullptr && services->CameraTrackedPosition(camera);
    if (!fromScene) camera = g_carRace.camera.trackedPosition;
    // This also guarantees that the callback used in the loop is set whenever the scene did not
    // supply the position.
    if (fromScene || g_carRace.camera.movingTowardsSection != nullptr) {
        // Both searches start from the given section and replace it with the one found for the
        // sphere and for the camera.
        int s1 = section;
        int s2 = section;
        UpdateSection(player, &road, centre, s1, false);
        UpdateSection(player, &road, camera, s2, false);
        if (std::abs(s1 - s2) > 1) {
            // Only sections strictly between the two are looked at: 10 and 14 give 11, 12 and 13.
            // The first impassable one ends the loop even if the camera is not heading for it, and
            // then the sphere's own section is tested.
            for (int s = std::min(s1, s2) + 1; s < std::max(s1, s2); ++s) {
                if (!road.IsValidIndex(s) || !IsImpassable(road, s)) continue;
                const bool towards =
                    fromScene ? services->IsCameraMovingTowardsSection(s) : g_carRace.camera.movingTowardsSection(s);
                if (towards) tested = s;
                break;
            }
        }
    }
    if (!IsImpassable(road, tested)) return 0;
    // From here on the caller's normal is overwritten, even when no push follows.
    normal = Vector2s(0, 0);
    const RoadSection& s = road.GetSectionRef(tested);
    const RoadSection& p = *road.GetPrevSection(tested, 1);
    // The player's side of the line across the section decides which line blocks: the previous
    // section's when the value is negative, this section's otherwise. The two normals run in
    // opposite directions, so the push goes towards the player's side in both cases.
    const bool behind = SideValue(player->m_position, s.points[k_PointLeftEdge], s.points[k_PointRightEdge]) < 0;
    const Vector4s& through = behind ? p.points[k_PointLeftEdge] : s.points[k_PointLeftEdge];
    const Vector2s m = behind ? Vector2s(p.points[k_PointRightEdge].z - p.points[k_PointLeftEdge].z,
                                         p.points[k_PointLeftEdge].x - p.points[k_PointRightEdge].x)
                              : Vector2s(s.points[k_PointLeftEdge].z - s.points[k_PointRightEdge].z,
                                         s.points[k_PointRightEdge].x - s.points[k_PointLeftEdge].x);
    const int32_t len = NormalLength(m);
    if (len == 0) return 0;
    const int64_t dot =
        static_cast<int64_t>(m.y) * (through.z - centre.z) + static_cast<int64_t>(m.x) * (through.x - centre.x);
    // As with the road edges, this is the radius plus the centre's distance beyond the line; zero
    // or less means the sphere is clear.
    const int32_t pen = static_cast<int32_t>(dot / len) + radius;
    if (pen <= 0) return 0;
    centre.x += m.x * pen / len;
    centre.z += m.y * pen / len;
    normal = Vector2s(m.x * k_FixedOne, m.y * k_FixedOne) / len;
    return 1;
}

// Finds the sphere's section from the given one as a starting point, applies the road edges if
// asked, then the impassable step. The step is tested with the centre already corrected by the
// edges, but with the section found before that.
int CCollideCar::ConstrainSphereToRoad(CCarBase* car, Vector4s& centre, int radius, int, const RoadStruct* road,
                                       int section, bool borders) {
    if (car == nullptr || road == nullptr) return 0;
    int found = section;
    UpdateSection(car, road, centre, found, false);
    if (!road->IsValidIndex(found)) return 0;
    Vector2s normal;
    if (borders) {
        CollideSphereWithBorders(centre, radius, road->GetSectionRef(found), *road->GetPrevSection(found, 1), normal);
    }
    // The result reports only a push by the impassable step. A push by the edges shows in centre
    // alone, and the normal is not passed on.
    return CollideSphereWithImpassableRoad(centre, radius, found, normal);
}
