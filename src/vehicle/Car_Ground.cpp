// Ground following: the section under the car and under each wheel, the car's height on the road's strip planes,
// the ground pitch and roll, where the car lies across and along its section, the velocity from the position
// change and the impacts that the collisions note during a step.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Lib3D/math/FixedPoint.h"
#include "vehicle/Car.h"
#include "vehicle/CarAnim.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

using namespace Lib3D_NameSpace;

namespace {

constexpr int32_t k_ForwardProbeStep = 116;  // world units between the forward ground probes
constexpr int32_t k_PlayerLift = 20;         // the drawn body rides a little above the ground at speed
constexpr int32_t k_OtherLift = 25;
constexpr int32_t k_TeleportComponent = 44999;  // a velocity component beyond this is a teleport
constexpr int32_t k_TrafficKeep = 90;           // percent of the push kept a step
constexpr int32_t k_DrivenKeep = 80;
// Checked before an impact is added, not after, so the noted sum may pass it once: 900 plus 400
// gives 1300, and from then on the step's further impacts are ignored.
constexpr int32_t k_ImpactSaturation = 1000;
constexpr int32_t k_WallImpulseLimit = 9999;
constexpr int32_t k_AirborneImpassableFrames = 10;  // the steep-step test stops this long into a flight
constexpr int32_t k_InSectionMax = 4095;
constexpr int32_t k_FoldThreshold = 1024;

// Drops the height. The y of the resulting 2D vector holds the world z, so every .y on a Vector2s
// in the functions below is a z.
Vector2s Ground(const Vector4s& v) { return {v.x, v.z}; }

// Scales a 4096-based direction by a length in world units: a component of 2048 with s = 300 gives
// 614400 >> 12 = 150. The shift rounds down, so a small negative product ends at -1 and not at 0.
Vector4s ShiftedProduct(const Vector4s& v, int32_t s) {
    return {Mul32(v.x, s) >> k_FixedShift, Mul32(v.y, s) >> k_FixedShift, Mul32(v.z, s) >> k_FixedShift};
}

// An angle brought into (−2048, 2048] by whole turns, then above 1024 taken the other way round.
int FoldGroundAngle(int a) {
    while (a > k_AngleTurn) a -= k_AngleTurn;
    while (a <= -k_AngleTurn) a += k_AngleTurn;
    // A slight downward slope can arrive as nearly a whole turn; taking one turn off makes it a
    // small negative angle. A turn less 50 becomes -50, while 1024 itself stays as it is.
    if (a > k_FoldThreshold) a -= k_AngleTurn;
    return a;
}

// Index of the largest component magnitude of v.
int32_t LargestMagnitude(const Vector4s& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// v += (normal × ((impulse · normal) >> 12)) >> 12.
void AddImpact(Vector4s& v, const Vector4s& impulse, const Vector4s& normal) {
    // The part of the impulse along the normal. With a normal of (4096, 0, 0) and an impulse of
    // (800, 0, 300) d is 800, and only (800, 0, 0) is added: what slides along the surface does
    // not count as impact.
    const int32_t d =
        Add32(Add32(Mul32(impulse.x, normal.x), Mul32(impulse.y, normal.y)), Mul32(impulse.z, normal.z)) >>
        k_FixedShift;
    v += ShiftedProduct(normal, d);
}

bool IsBike(CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr && (c->m_stateFlags & CAR_STATE_BIKE) != 0;
}

bool IsPlayer(CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr && c->IsPlayerCar();
}

}  // namespace

// --- The step's section and height -------------------------------------------------------------------------------

void CCarBase::UpdateSectionAndGroundY(const RoadStruct* road, bool crossShortcuts) {
    // The section has to be settled first, because the border collision, the neighbour heights and
    // the road factor further down all read m_section. The old value serves as the start of the
    // search.
    CCollideCar::UpdateSection(this, road, m_position, m_section, crossShortcuts);
    CCollideCar::CollideCarWithBorders(*this, road->GetSectionRef(m_section), road->GetSectionRef(m_prevSection));
    // A running replay stops here once the countdown is over: take-off detection, the height and
    // the road factor below are left as they are.
    if (carsvc::IsReplay() && g_carRace.startCountdown <= 0) return;

    int yCur = road->GetSectionRef(m_section).Centre().y;
    int yPrev = road->GetPrevSection(m_section, 1)->Centre().y;
    int yPrevB = road->GetPrevSection(m_prevSection, 1)->Centre().y;
    int yNext = road->GetNextSection(m_section, 1)->Centre().y;
    CCar* car = CastToCCar();
    // Facing the wrong way, the section after the car is the one it comes from, so the neighbour
    // heights change places. Heights of 100 before and 150 after are handed on as previous 150 and
    // next 100.
    if (car != nullptr && (car->m_stateFlags & CAR_STATE_WRONG_WAY) != 0) {
        const int oldPrev = yPrev;
        yPrevB = yNext;
        yPrev = yNext;
        yNext = oldPrev;
    }
    // A lambda rather than a stored bool, because the flag has to be read again after
    // DetectJumpStart, which may have started a flight in between.
    const auto airborne = [car] { return car != nullptr && (car->m_stateFlags & CAR_STATE_AIRBORNE) != 0; };
    // Only a grounded driven car above a fifth of its maximum speed can take off; with a maximum
    // of 250 that means above 50. In all other cases a pending jump is dropped.
    if (car != nullptr && !airborne() && GetSpeed() > GetMaxSpeed() / 5)
        DetectJumpStart(road, yCur, yPrev, yPrevB, yNext);
    else
        m_jump.jumpPending = 0;

    // A take-off found just now counts from here on: the car flies from this step.
    const bool longInTheAir = airborne() && car->m_launch.airborneFrames >= k_AirborneImpassableFrames;
    // The check for a too steep section is left out late in a flight, while a jump is pending and
    // during a cut scene camera, so none of these can end in a crash against a steep section.
    if (!longInTheAir && m_jump.jumpPending == 0 && g_carRace.cutSceneCamera == 0)
        CCollideCar::CollideCarWithImpassableRoad(this);

    if (airborne())
        UpdateJumpY(road);
    else
        UpdateGroundY(road);
    ComputeRoadFactor();
}

void CCarBase::UpdateGroundY(const RoadStruct* road) {
    // The section is looked up where the car will be after one more step of its velocity, while
    // the wheels are still placed around the present position. The wheel searches then start from
    // that section.
    const Vector4s next = m_position + m_velocity;
    CCollideCar::UpdateSection(this, road, next, m_section, true);
    // This order is fixed: the heights need each wheel's section, strip and triangle, and the mean
    // below needs the lowest and highest indices that SetWheelGroundHeights leaves behind.
    ComputeWheelPositionAndLanes(road);
    SetWheelGroundHeights(road);
    int lift = 0;
    // The test of m_topSpeed also guards the division. At half the top speed the ratio is 0.5,
    // which lifts the player by 10 and another car by 12, the fraction being cut off. A crashing
    // car gets no lift.
    if (m_topSpeed > 0 && m_CrashFrame == -1 && m_crashEndFrames == 0) {
        const float ratio = std::min(static_cast<float>(m_speedMagnitude) / static_cast<float>(m_topSpeed), 1.0f);
        lift = static_cast<int>(static_cast<float>(IsPlayer(*this) ? k_PlayerLift : k_OtherLift) * ratio);
    }
    const int lowest = m_wheels.positions[static_cast<size_t>(m_wheels.lowest)].y;
    const int highest = m_wheels.positions[static_cast<size_t>(m_wheels.highest)].y;
    // The middle between the two extreme wheels, not the mean of all four: wheel heights of 100,
    // 100, 100 and 160 give 130 plus the lift.
    m_groundY = lift + (lowest + highest) / 2;
    // While a crash clip still has frames to play, only m_groundY follows the road. The car's own
    // height and its last ground position are left alone, so the clip is not pulled down to the
    // road.
    const bool clipPlays = m_CrashFrame != -1 && m_CrashFrame < CCarAnim::GetAnim(m_CrashAnimIndex)->m_frameCount;
    if (!clipPlays) {
        m_position.y = m_groundY;
        // Where the car last stood on the road: a take-off starts its flight from here.
        m_lastGroundPosition = m_position;
    }
}

// --- Wheels --------------------------------------------------------------------------------------------------

void CCarBase::ComputeWheelPositionAndLanes(const RoadStruct* road) {
    Vector4s f;
    Vector4s r;
    GetCarForwardAndRight3dShifted12(f, r);
    f.Normalize();
    r.Normalize();
    const Vector4s front = m_position + ShiftedProduct(f, GetLengthFront());
    const Vector4s rear = m_position - ShiftedProduct(f, GetLengthRear());
    const Vector4s side = ShiftedProduct(r, std::abs(GetHalfWidth()));
    // The order matters to other methods: 0 front left, 1 front right, 2 rear left, 3 rear right.
    // ComputeGroundRotMtx takes the pitch from wheels 0 and 2 and the roll from wheels 2 and 3.
    m_wheels.positions = {front - side, front + side, rear - side, rear + side};
    for (int w = 0; w < k_CarWheels; ++w) {
        const size_t i = static_cast<size_t>(w);
        const Vector4s& p = m_wheels.positions[i];
        // The search works on a copy, so a wheel that already stands on a neighbouring section
        // does not move the car's own m_section.
        int section = m_section;
        CCollideCar::UpdateSection(this, road, p, section, false);
        m_wheels.sections[i] = section;
        const RoadSection* s = road->GetSection(section);
        const RoadSection* before = road->GetPrevSection(section, 1);
        const int strip = CCollideCar::ComputeLaneForPosition(Ground(p), s, before);
        m_wheels.lanes[i] = static_cast<uint8_t>(strip);
        // The strip between two sections is split into two triangles by the diagonal from point
        // strip of the earlier section to point strip + 1 of this one. The half tells which
        // triangle's plane gives the height, and strip + 1 must still be a valid point.
        m_wheels.triangleHalves[i] =
            CCollideCar::CheckPoint2DPosition(Ground(p), Ground(before->points[static_cast<size_t>(strip)]),
                                              Ground(s->points[static_cast<size_t>(strip) + 1])) == 0
                ? 1
                : 0;
        // All components at -1 mark a wheel without a previous position. It starts at the present
        // one, so that the first step does not show a leap from the marker.
        if (m_wheels.previous[i] == Vector4s(-1, -1, -1)) m_wheels.previous[i] = p;
    }
}

// Uses the section, strip and half kept by ComputeWheelPositionAndLanes and searches nothing anew.
// That method must have run for the present position, and x and z should lie in the wheel's own
// triangle.
int CCarBase::GetGroundUnderWheel(const RoadStruct* road, int wheel, int x, int z) {
    const size_t i = static_cast<size_t>(wheel);
    const int section = m_wheels.sections[i];
    return CCollideCar::GetGroundY(x, z, road->GetSection(section), road->GetPrevSection(section, 1), m_wheels.lanes[i],
                                   m_wheels.triangleHalves[i]);
}

void CCarBase::SetWheelGroundHeights(const RoadStruct* road) {
    for (int w = 0; w < k_CarWheels; ++w) {
        Vector4s& p = m_wheels.positions[static_cast<size_t>(w)];
        p.y = GetGroundUnderWheel(road, w, p.x, p.z);
        // Wheel 0 resets both indices, since those of the last step would point at wheels whose
        // height is not yet renewed. Equal heights keep the earlier wheel: 10, 30, 5, 30 gives
        // lowest 2 and highest 1.
        if (w == 0 || p.y < m_wheels.positions[static_cast<size_t>(m_wheels.lowest)].y) m_wheels.lowest = w;
        if (w == 0 || p.y > m_wheels.positions[static_cast<size_t>(m_wheels.highest)].y) m_wheels.highest = w;
    }
}

int CCarBase::ComputeForwardGroundY(const RoadStruct* road, int n) {
    Vector4s f;
    Vector4s r;
    GetCarForwardAndRight3dShifted12(f, r);
    f.Normalize();
    // Probes n steps ahead of the car's position, so n = 3 looks 348 units along the nose.
    // Section, strip and half are found afresh in locals, and neither the car nor its wheels
    // change.
    const Vector4s p = m_position + ShiftedProduct(f, n * k_ForwardProbeStep);
    int section = m_section;
    CCollideCar::UpdateSection(this, road, p, section, false);
    const RoadSection* s = road->GetSection(section);
    const RoadSection* before = road->GetPrevSection(section, 1);
    const int strip = CCollideCar::ComputeLaneForPosition(Ground(p), s, before);
    const int half = CCollideCar::CheckPoint2DPosition(Ground(p), Ground(before->points[static_cast<size_t>(strip)]),
                                                       Ground(s->points[static_cast<size_t>(strip) + 1])) == 0
                         ? 1
                         : 0;
    return CCollideCar::GetGroundY(p.x, p.z, s, before, strip, half);
}

// Expects wheel positions that already carry ground heights. Each wheel is shifted by its
// suspension offset before the angles are taken, so the body leans with the springs as well as
// with the road. The third angle is left as the caller passed it.
void CCarBase::ComputeGroundRotMtx(int& pitch, int& roll, int& third) {
    (void)third;
    const auto raised = [this](int w) {
        Vector4s p = m_wheels.positions[static_cast<size_t>(w)];
        p.y = static_cast<int32_t>(static_cast<float>(p.y) +
                                   m_anim.suspension[k_SuspensionOffset][static_cast<size_t>(w)]);
        return p;
    };
    const Vector4s a = raised(0);
    const Vector4s b = raised(2);
    pitch = FoldGroundAngle(GetXOrient(a, b));
    const Vector4s w2 = raised(2);
    const Vector4s w3 = raised(3);
    const int32_t dx = w3.x - w2.x;
    const int32_t dz = w3.z - w2.z;
    // The run is the flat distance between the rear wheels and the rise their height difference:
    // heights of 100 at wheel 2 and 130 at wheel 3 give a rise of 30.
    roll =
        FoldGroundAngle(Atan2i(ISqrt(static_cast<uint32_t>(Add32(Mul32(dx, dx), Mul32(dz, dz)))), Sub32(w3.y, w2.y)));
    if (IsBike(*this)) roll = 0;
}

// --- Where the car lies on its section --------------------------------------------------------------------------

void CCarBase::ComputeRoadFactor() {
    const RoadSection& prev = *GetPrevSectionCar(1);
    const RoadSection& cur = *GetSection();
    const Vector2s pos = Ground(m_position);
    const Vector2s d7 = pos - Ground(prev.points[k_PointRightEdge]);
    const Vector2s d1 = pos - Ground(prev.points[k_PointLeftEdge]);
    const Vector2s d4 = pos - Ground(prev.points[k_PointCentre]);
    // Squared distances are enough here, as they are only compared with each other.
    const int32_t l7 = d7.Length2();
    const int32_t l1 = d1.Length2();
    const int32_t l4 = d4.Length2();
    const bool player = IsPlayer(*this);
    Vector2s m;
    // Only a player's car can get roadSide 0, when the centre is nearer than the nearer edge. With
    // squared distances of 900 to the right edge, 2500 to the left and 400 to the centre, edgeSide
    // is -1 and roadSide 0; any other car gets -1 for both.
    if (l7 < l1) {
        m_placement.edgeSide = -1;
        m_placement.roadSide = (!player || l7 < l4) ? -1 : 0;
        m = l7 < l4 ? d7 : d4;
    } else {
        m_placement.edgeSide = 1;
        m_placement.roadSide = (!player || l1 < l4) ? 1 : 0;
        m = l1 < l4 ? d1 : d4;
    }
    // The border side (a traffic vehicle's lane) picks the line the section's length is measured along.
    const size_t point = m_borderSide == 0 ? 5 : (m_borderSide == 2 ? 3 : 4);
    const Vector2s dir = Ground(cur.points[point]) - Ground(prev.points[point]);
    // Projects the offset on the section's direction. Both products are divided by 256, which
    // keeps their ratio but leaves room for the later multiplication. With dir (0, 1024) and m
    // (50, 256), along is 1024 and span 4096, which gives 1024: a quarter of the section.
    const int32_t along = Add32(Mul32(m.x, dir.x), Mul32(m.y, dir.y)) / 256;
    const int32_t span = Add32(Mul32(dir.x, dir.x), Mul32(dir.y, dir.y)) / 256;
    // Sections closer than 16 units would give span 0; the car then counts as at the section's start.
    const int32_t pos12 = span != 0 ? Mul32(along, k_FixedOne) / span : 0;
    m_placement.inSectionPos = std::clamp(pos12, 0, k_InSectionMax);
}

int CCarBase::GetSegmentIdx(const RoadStruct* road) {
    if (road == nullptr || road->m_totalCount <= 0) return -1;
    const RoadSection& cur = road->GetSectionRef(m_section);
    // The main track is a ring, so the section before 0 is its last one: with 200 main sections
    // that is 199.
    const int p = m_section - 1 < 0 ? road->m_mainCount - 1 : m_section - 1;
    const RoadSection& prev = road->GetSectionRef(p);
    for (int k = 0; k < k_SectionPoints; ++k) {
        const Vector2s base = Ground(prev.points[static_cast<size_t>(k)]);
        // The scan goes from point 0 upward and stops at the first line, drawn from the previous
        // section's point to the same point of this section, that the car is not to the right of.
        if (Vector2s::RightSide(Ground(cur.points[static_cast<size_t>(k)]) - base, Ground(m_position) - base) == 0)
            return k;
    }
    return k_SectionPoints;  // right of all nine lines: the search stops after the last point
}

bool CCarBase::IsSectionImpassable(const RoadStruct& road, int section) {
    // Pitches run round the whole turn, so a gentle slope the other way sits just below a full
    // turn. Both ends of the range are passable and only the steep middle is not; the limit itself
    // still counts as passable.
    const int pitch = road.GetSectionRef(section).pitch;
    return pitch > k_ImpassableRoadPitch && pitch < k_AngleTurn - k_ImpassableRoadPitch;
}

// --- Velocity -----------------------------------------------------------------------------------------------------

void CCarBase::UpdateVelocity() {
    const Vector4s delta = m_position - m_prevPosition;
    const int fps = carsvc::Fps();
    // prevStepVelocity is last step's whole velocity, push included. A delta of 40 after a
    // velocity of 30 changes by 10, which at 30 frames a second is an acceleration of 300.
    const Vector4s change = delta - m_push.prevStepVelocity;
    m_rawAcceleration = Vector4s(Mul32(fps, change.x), Mul32(fps, change.y), Mul32(fps, change.z));
    // Each step takes one eighth of the new value and keeps seven eighths of the old: from 0, a
    // steady 800 gives 100, then 187. This evens out the jitter of whole-number positions.
    m_smoothAcceleration = Vector4s(Add32(Mul32(7, m_smoothAcceleration.x), m_rawAcceleration.x) / 8,
                                    Add32(Mul32(7, m_smoothAcceleration.y), m_rawAcceleration.y) / 8,
                                    Add32(Mul32(7, m_smoothAcceleration.z), m_rawAcceleration.z) / 8);
    m_velocity = delta + m_push.pushVelocity;
    // After a teleport the speed and the previous position keep their old values, so the leap is
    // not shown as speed.
    if (LargestMagnitude(m_velocity) <= k_TeleportComponent) {
        m_speedMagnitude = m_velocity.Length();
        m_prevPosition = m_position;
    }
    UpdatePushVelocity();
}

void CCarBase::UpdatePushVelocity() {
    // Must follow the assignment of m_velocity in UpdateVelocity, and is kept before the push
    // fades below, since the next acceleration is measured against the velocity as it was in this
    // step.
    m_push.prevStepVelocity = m_velocity;
    const int32_t keep = CastToCTrafficCar() != nullptr ? k_TrafficKeep : k_DrivenKeep;
    if (m_collisionPartner != nullptr && m_push.pushSpin != 0 && AreCarsAlignedAlmostParalel(m_collisionPartner) &&
        m_jump.pushVelocityLatch == 0) {
        m_push.pushSpin = 0;
    }
    // The division cuts toward zero, so a push dies out completely instead of lingering: at 80
    // percent, 4 goes to 3, 2, 1 and 0.
    m_push.pushVelocity = Vector4s(Mul32(m_push.pushVelocity.x, keep) / 100, Mul32(m_push.pushVelocity.y, keep) / 100,
                                   Mul32(m_push.pushVelocity.z, keep) / 100);
    m_push.pushSpin = static_cast<int32_t>(static_cast<double>(m_push.pushSpin) * keep / 100.0);
    AddRotation(Vector4s(0, m_push.pushSpin, 0));
}

void CCarBase::SetInitialVelocity(const Vector4s& v) {
    m_velocity = v;
    m_rawAcceleration = Vector4s();
    m_smoothAcceleration = Vector4s();
    m_speedMagnitude = v.Length();
    // Sets the previous position back by v, so that the position change agrees with the given
    // velocity: at x = 500 with v.x = 30 it becomes 470. Without this the next UpdateVelocity
    // would measure from a stale place.
    m_prevPosition = m_position - v;
}

// --- Impacts ------------------------------------------------------------------------------------------------------

void CCarBase::ClearCollision() {
    // The partner is handed over to lastCollidingCar before it is cleared, and the frame count
    // starts again at 0. UpdateCrashDecisions uses both to blame a car that pushed this one into a
    // wall a moment ago.
    if (m_contact.collidingCar != nullptr) {
        m_contact.lastCollidingCar = m_contact.collidingCar;
        m_contact.framesSinceCarContact = 0;
    } else {
        ++m_contact.framesSinceCarContact;
    }
    m_collisionFlags = 0;
    m_contact.collidingCar = nullptr;
    m_contact.wallImpact = Vector4s();
    m_contact.carImpact = Vector4s();
    if (CCar* car = CastToCCar(); car != nullptr)
        car->m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_CONTACT_SIDE_A | CAR_STATE_CONTACT_SIDE_B);
}

void CCarBase::NoteWallImpact(const Vector4s& impulse, const Vector4s& normal) {
    if (LargestMagnitude(m_contact.wallImpact) >= k_ImpactSaturation) return;
    // One component above the limit discards the whole impulse, so a single extreme contact does
    // not fill the sum. NoteCarImpact has no such limit.
    if (impulse.x > k_WallImpulseLimit || impulse.y > k_WallImpulseLimit || impulse.z > k_WallImpulseLimit) return;
    AddImpact(m_contact.wallImpact, impulse, normal);
}

void CCarBase::NoteCarImpact(const Vector4s& impulse, const Vector4s& normal) {
    if (LargestMagnitude(m_contact.carImpact) >= k_ImpactSaturation) return;
    AddImpact(m_contact.carImpact, impulse, normal);
}

// --- Queries of a driven car ---------------------------------------------------------------------------------

Vector4s CCar::GetRoadVectorUnderCar() const { return GetSection()->Centre() - GetPrevSectionCar(1)->Centre(); }

bool CCar::IsShortcutEdgeAround() const {
    const RoadStruct& road = *m_road;
    const bool onMain = road.IsMainTrack(m_section);
    const auto junction = [&](int s) {
        // Only the main track closes into a ring. The remainder of a negative number stays
        // negative in C++, hence the correction: with 200 main sections, -3 becomes 197. Off the
        // main track the index is left as it is and checked for validity.
        if (onMain) {
            s %= road.m_mainCount;
            if (s < 0) s += road.m_mainCount;
        }
        if (!road.IsValidIndex(s)) return false;  // past the ends of the section array: no junction there
        return road.GetSectionRef(s).crossing != -1;
    };
    // Looks at the car's own section and seven to either side.
    for (int k = 0; k < 8; ++k)
        if (junction(m_section - k) || junction(m_section + k)) return true;
    return false;
}

bool CCar::IgnoreCrossing() const { return GetNextSectionCar(1)->crossing >= 0 || GetSection()->crossing >= 0; }
