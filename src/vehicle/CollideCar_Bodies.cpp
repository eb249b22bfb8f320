// Boxes against boxes: the swept test every contact goes through, a car against a world body (and a launch off
// a jump object), a movable object knocked away, and the response of two cars that touch.
#include <algorithm>
#include <cstdlib>

#include "audio/SoundManager.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

using namespace Lib3D_NameSpace;

constexpr int32_t k_SeparationMargin = 8;  // world units beyond the touching position
constexpr int32_t k_ShareAll = 4096;
constexpr int32_t k_DrivenCarShare = 1024;  // a car hit: the driven car takes a quarter of the separation
constexpr int32_t k_OtherCarShare = 3072;
constexpr unsigned k_MaskNoCollision = 3;
constexpr int32_t k_TrafficPushLimit = 60;   // the driven car's share against traffic, at most
constexpr int32_t k_TrafficPushShorten = 7;  // tenths kept per shortening
constexpr int32_t k_ShakeSpeedDifference = 50;
constexpr int32_t k_ForcedBrakeMinSpeed = 15;
constexpr int32_t k_JumpMinSpeed = 64;
constexpr int32_t k_JumpSideLimit = 512;
constexpr int32_t k_LaunchGhostFrames = 18;
constexpr int32_t k_HalfTurn = 1024;
constexpr int32_t k_FullTurn = 2048;
constexpr int32_t k_KnockAchievement = 6;
constexpr int32_t k_KnockSpeedFactor = 200;
constexpr int32_t k_KnockLiftFactor = 100;
constexpr int32_t k_KnockValueUncounted = 3;
constexpr int32_t k_KnockSoundPriority = 4;
constexpr int32_t k_DisplayPitchLimit = 99;  // the height test runs only on a car that is about level

// A dot product of the ground plane, 12-bit: (x·x′ + z·z′) >> 12.
int32_t Dot12(const Vector4s& a, const Vector4s& b) {
    return static_cast<int32_t>((static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.z) * b.z) >> k_FixedShift);
}

bool Moves(const Vector4s& v) { return v.x != 0 || v.y != 0 || v.z != 0; }

Vector4s ScaleVec(const Vector4s& unit, int32_t length) {
    return {Mul32(unit.x, length) >> k_FixedShift, Mul32(unit.y, length) >> k_FixedShift,
            Mul32(unit.z, length) >> k_FixedShift};
}

// The projection radius of a body on a direction: |eA (A·L)| + |eB (B·L)|, >> 12.
int32_t ProjectedRadius(const CCollisionBody& body, const Vector4s& l) {
    const int64_t a = std::llabs(static_cast<int64_t>(body.m_extentA) * Dot12(body.m_axisA, l));
    const int64_t b = std::llabs(static_cast<int64_t>(body.m_extentB) * Dot12(body.m_axisB, l));
    return static_cast<int32_t>((a + b) >> k_FixedShift);
}

// The corner of a body picked by side flags: + axis A with bit 1, + axis B with bit 8.
Vector4s Corner(const CCollisionBody& body, int flags) {
    const Vector4s a = ScaleVec(body.m_axisA, body.m_extentA);
    const Vector4s b = ScaleVec(body.m_axisB, body.m_extentB);
    Vector4s c = body.m_centre;
    c += (flags & COLLISION_AXIS_A_PLUS) != 0 ? a : -a;
    c += (flags & COLLISION_AXIS_B_PLUS) != 0 ? b : -b;
    return c;
}

int WrapSigned(int a) {
    a = ((a % k_FullTurn) + k_FullTurn) % k_FullTurn;
    return a > k_HalfTurn ? a - k_FullTurn : a;
}

// A forced-brake dip of the body: frame 0, direction −1.0 (a fresh start).
void StartForcedBrake(CCarBase& car) {
    car.m_anim.states[k_AnimForcedBrake] = 0;
    car.m_anim.landingBrake[k_PitchStep] = k_AnimFreshStart;
}

int32_t Percent(int32_t v, int32_t p) { return v * p / 100; }

}  // namespace

// --- Swept box test ---------------------------------------------------------------------------------------------

int CCollideCar::CollideBodies(const CCollisionBody& a, const Vector4s& va, int sa, const CCollisionBody& b,
                               const Vector4s& vb, int sb, Vector4s& pushA, Vector4s& pushB, Vector4s& contact,
                               int& flagsA, int& flagsB, Vector4s& axis, int, int, bool) {
    const Vector4s d = b.m_centre - a.m_centre;
    const Vector4s d0 = d + va - vb;
    const bool bothMove = Moves(va) && Moves(vb);
    const Vector4s rel = vb - va;

    struct Candidate {
        const Vector4s* axis;
        const CCollisionBody* owner;
        int32_t extent;
        bool ofA;
        bool isAxisA;
    };
    const Candidate candidates[] = {{&a.m_axisA, &a, a.m_extentA, true, true},
                                    {&a.m_axisB, &a, a.m_extentB, true, false},
                                    {&b.m_axisA, &b, b.m_extentA, false, true},
                                    {&b.m_axisB, &b, b.m_extentB, false, false}};
    int taken = -1;
    int64_t bestDepth = 0;
    int32_t bestSep = 0;
    for (int i = 0; i < 4; ++i) {
        const Candidate& cand = candidates[i];
        const Vector4s& l = *cand.axis;
        const CCollisionBody& other = cand.ofA ? b : a;
        const int32_t r = cand.extent + ProjectedRadius(other, l);
        const int32_t c = Dot12(d, l);
        const int32_t c0 = Dot12(d0, l);
        const int32_t hi = std::max(c, c0) + r;
        const int32_t lo = std::min(c, c0) - r;
        if (hi < 0 || lo > 0) return 0;
        const int32_t dPlus = c0 + r;
        const int32_t dMinus = r - c0;
        const int32_t sep = dPlus < dMinus ? hi + k_SeparationMargin : lo - k_SeparationMargin;
        int64_t depth = dPlus < dMinus ? dPlus : dMinus;
        if (bothMove) {
            const Vector4s p = ScaleVec(l, sep);
            const int64_t ex = static_cast<int64_t>(p.x) - rel.x;
            const int64_t ey = static_cast<int64_t>(p.y) - rel.y;
            const int64_t ez = static_cast<int64_t>(p.z) - rel.z;
            depth *= ex * ex + ey * ey + ez * ez;
        }
        if (taken >= 0 && depth >= bestDepth) continue;
        taken = i;
        bestDepth = depth;
        bestSep = sep;
        const int64_t s = sep;
        if (cand.ofA) {
            flagsA = cand.isAxisA ? (sep < 0 ? COLLISION_AXIS_A_PLUS : COLLISION_AXIS_A_MINUS)
                                  : (sep < 0 ? COLLISION_AXIS_B_PLUS : COLLISION_AXIS_B_MINUS);
            flagsB = (Dot12(b.m_axisA, l) * s > 0 ? COLLISION_AXIS_A_PLUS : COLLISION_AXIS_A_MINUS) |
                     (Dot12(b.m_axisB, l) * s > 0 ? COLLISION_AXIS_B_PLUS : COLLISION_AXIS_B_MINUS);
        } else {
            flagsB = cand.isAxisA ? (sep > 0 ? COLLISION_AXIS_A_PLUS : COLLISION_AXIS_A_MINUS)
                                  : (sep > 0 ? COLLISION_AXIS_B_PLUS : COLLISION_AXIS_B_MINUS);
            flagsA = (Dot12(a.m_axisA, l) * s < 0 ? COLLISION_AXIS_A_PLUS : COLLISION_AXIS_A_MINUS) |
                     (Dot12(a.m_axisB, l) * s < 0 ? COLLISION_AXIS_B_PLUS : COLLISION_AXIS_B_MINUS);
        }
    }
    const Candidate& best = candidates[taken];
    const Vector4s& l = *best.axis;
    pushA = ScaleVec(l, (sa * bestSep) >> k_FixedShift);
    pushB = -ScaleVec(l, (sb * bestSep) >> k_FixedShift);
    axis = bestSep < 0 ? -l : l;
    contact = best.ofA ? Corner(b, flagsB) : Corner(a, flagsA);
    return 1;
}

// --- World bodies -------------------------------------------------------------------------------------------------

int CCollideCar::CollideCarWithStaticCollider(CCarBase& car, CCollisionBody& body, bool apply, bool checkHeight) {
    if (body.m_radius == 0) return 0;
    car.ComputeCollisionBody();
    const CCollisionBody& box = car.m_collisionBody;
    if (!TestSpheres(box.m_centre, box.m_radius, body.m_centre, body.m_radius)) return 0;
    const auto displayPitch = static_cast<int32_t>(car.m_anim.rotationFilter[0]);
    if (checkHeight && displayPitch >= -k_DisplayPitchLimit && displayPitch <= k_DisplayPitchLimit) {
        const int32_t e = box.m_centre.y + box.m_height;
        const int32_t f = body.m_centre.y + body.m_height;
        const int32_t vy = car.m_position.y - car.m_prevPosition.y;
        const bool aboveNow = e - f > 0;
        const bool aboveBefore = e - vy - f > 0;
        if (aboveNow == aboveBefore && std::abs(f - e) > box.m_height + body.m_height) return 0;
    }
    Vector4s push, pushBody, contact, normal;
    int flagsCar = 0;
    int flagsBody = 0;
    const Vector4s motion = car.m_position - car.m_prevPosition;
    if (CollideBodies(box, motion, k_ShareAll, body, kNullvector, 0, push, pushBody, contact, flagsCar, flagsBody,
                      normal, checkHeight ? 1 : 0, 0, false) == 0) {
        return 0;
    }
    if (!apply) return 1;
    car.m_position += push;
    car.m_prevPosition = car.m_position;
    car.m_collisionFlags |= flagsCar | COLLISION_STATIC | (flagsBody << 4);
    car.m_contact.staticContact = {normal.x, normal.z};
    car.m_collisionBodyBuilt = 0;
    car.NoteWallImpact(-car.m_velocity, normal);
    return 1;
}

int CCollideCar::JumpCarWithStaticCollider(CCar& car, CCollisionBody& body, Vector4s direction) {
    if ((car.m_stateFlags & CAR_STATE_AIRBORNE) != 0 || body.m_radius == 0) return 0;
    car.ComputeCollisionBody();
    const CCollisionBody& box = car.m_collisionBody;
    if (!TestSpheres(box.m_centre, box.m_radius, body.m_centre, body.m_radius)) return 0;
    Vector4s push, pushBody, contact, normal;
    int flagsCar = 0;
    int flagsBody = 0;
    if (CollideBodies(box, car.m_position - car.m_prevPosition, k_ShareAll, body, kNullvector, 0, push, pushBody,
                      contact, flagsCar, flagsBody, normal, 0, 0, false) == 0) {
        return 0;
    }
    const int32_t facing = CarYawFacing(direction);
    if (std::abs(WrapSigned(car.m_rotation.y - facing)) > k_JumpSideLimit) {
        CollideCarWithStaticCollider(car, body, true, false);  // from the side it is a wall
        return 0;
    }
    car.m_rotation.y = facing;
    direction.Resize(std::max(car.m_velocity.Length(), k_JumpMinSpeed));
    car.SetInitialVelocity(direction);
    car.m_launch.verticalSpeed = direction.y;
    car.m_launch.sections = {car.m_section, car.m_nextSection, car.m_prevSection};
    car.m_ghostFrames = k_LaunchGhostFrames;
    car.m_stateFlags |= CAR_STATE_AIRBORNE;
    car.m_launch.launched = 1;
    return 1;
}

void CCollidableBody::Collide(CCar* car) {
    m_collidable = 0;
    carsvc::IncAchievement(k_KnockAchievement);
    m_flightDirection = Vector4s(m_restPosition.x - car->m_position.x, 0, m_restPosition.z - car->m_position.z);
    if (!Moves(m_flightDirection)) {
        // The car stands on the rest point: the object flies the way the car faces.
        m_flightDirection = Vector4s(car->m_forward.x, 0, car->m_forward.z);
    }
    m_flightOffset = Vector4s();
    m_flightFrame = 0;
    const int32_t v = car->GetSpeed();
    const int32_t top = car->m_topSpeed;
    m_horizontalSpeed = top > 0 ? k_KnockSpeedFactor * v / top : 0;
    m_launchVerticalSpeed = top > 0 ? k_KnockLiftFactor * v / top : 0;
    m_flightDuration = 2 * m_launchVerticalSpeed / 5;
    if (!car->IsPlayerCar() || car->m_finished != 0) return;
    const int32_t sound = g_carRace.map != nullptr ? g_carRace.map->m_hitSoundId : k_HitSoundPlain;
    if (sound == k_HitSoundPlain) {
        SoundManager::SampleStart(sound, false, 0, 0, k_KnockSoundPriority);
    } else {
        SoundManager::SampleStartIfNotPlaying(sound, false, 0, 0);
    }
    if (m_value != k_KnockValueUncounted) ++g_carRace.knockedObjects;
}

// --- Two cars ---------------------------------------------------------------------------------------------------

namespace {

using namespace Lib3D_NameSpace;

bool IsPlayer(CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr && c->IsPlayerCar();
}

bool IsLocal(CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr && c->IsLocalCar();
}

bool IsNitroGod(CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr && c->IsCarNitroGod();
}

// A push never makes a car faster: the previous position follows so that the velocity stays the old one.
void KeepSpeed(CCarBase& car, const Vector4s& oldVelocity) {
    const Vector4s now = car.m_position - car.m_prevPosition;
    if (now.Length() > oldVelocity.Length()) car.m_prevPosition = car.m_position - oldVelocity;
}

// The push velocity that a hit by a gives b: along a's forward, faster the more a outruns b.
void GivePushVelocity(CCarBase& a, CCarBase& b, int32_t sa, int32_t sb) {
    const int32_t ma = a.GetMaxSpeed();
    const int32_t mb = b.GetMaxSpeed();
    float q = ma != 0 ? static_cast<float>(sa - sb) / static_cast<float>(ma) : 0.0f;
    if (q < 0.0f) q = 0.0f;
    constexpr float k_PushBase = 70.0f, k_PushSpeedShare = 40.0f;
    constexpr int32_t k_PushMin = 10;
    const float k =
        mb < 1 ? k_PushBase : k_PushBase - k_PushSpeedShare * static_cast<float>(sb) / static_cast<float>(mb);
    const int32_t length = std::max(static_cast<int32_t>(q * k), k_PushMin);
    Vector4s push = a.GetCarForwardShifted12();
    push.Resize(length);
    const bool accepts = b.m_jump.pushVelocityLatch != 0 || (b.CastToCTrafficCar() != nullptr && !IsNitroGod(a));
    if (push.Length() > b.m_push.pushVelocity.Length() && accepts) b.m_push.pushVelocity = push;
}

// The camera of the local car shakes after a hard hit.
void Shake(CCarBase& car) {
    CCar* c = car.CastToCCar();
    if (c == nullptr || !c->IsLocalCar() || c->m_shake.frames != 0) return;
    c->m_shake.frames = 3 * carsvc::Fps() / 4;
}

// The forced brake of a frontal hit on the car `hit` (with another car `other`), from the hit car's view.
void FrontalBrake(CCarBase& hit, CCarBase& other, int32_t strength, bool brakeAlways, int32_t otherSpeed) {
    if ((brakeAlways || hit.GetSpeed() > k_ForcedBrakeMinSpeed) && hit.m_anim.states[k_AnimForcedBrake] == k_AnimIdle) {
        StartForcedBrake(hit);
    }
    if (other.GetSpeed() > 0 && !IsNitroGod(hit)) hit.InitFrontalCollision(strength, otherSpeed);
}

// The strength of the local car's own frontal brake when it hits `other` with its front.
int32_t OwnBrakeStrength(CCarBase& self, CCarBase& other, int otherFlags) {
    CCar* c = self.CastToCCar();
    const int32_t drive = c != nullptr ? c->m_desiredVelocity.Length() : self.GetSpeed();
    if (other.CastToCTrafficCar() == nullptr) return Percent(drive, 90);
    if ((otherFlags & COLLISION_AXIS_A_PLUS) != 0) return Percent(self.GetSpeed(), 70);
    return Percent(drive, 40);
}

int32_t DriveSpeed(CCarBase& car) {
    CCar* c = car.CastToCCar();
    return c != nullptr ? c->m_desiredVelocity.Length() : car.GetSpeed();
}

// The two cars move apart by their shares; against traffic the driven car's share is shortened to 60 at most.
void SeparateCars(CCarBase& a, CCarBase& b, Vector4s pushA, const Vector4s& pushB, const Vector4s& va,
                  const Vector4s& vb) {
    if (b.CastToCTrafficCar() != nullptr) {
        while (pushA.Length() > k_TrafficPushLimit) {
            pushA = Vector4s(pushA.x * k_TrafficPushShorten / 10, pushA.y * k_TrafficPushShorten / 10,
                             pushA.z * k_TrafficPushShorten / 10);
        }
    }
    a.m_position += pushA;
    b.m_position += pushB;
    KeepSpeed(a, va);
    KeepSpeed(b, vb);
    a.m_collisionPartner = &b;
    b.m_collisionPartner = &a;
}

// The hit car spins unless the two run nearly parallel (or side by side, for a driven car), and bounces unless
// they met front to back.
void SpinAndBounce(CCarBase& a, CCarBase& b, bool side, bool frontBack) {
    const bool parallel = a.AreCarsAlignedAlmostParalel(&b);
    const bool bIsTraffic = b.CastToCTrafficCar() != nullptr;
    if (!parallel && (!side || bIsTraffic)) b.InitPushRotation(&a);
    if (!frontBack) b.InitBounce(&a);
}

// A front-to-back hit brakes the car in front; a local car that hit with its front brakes too, and a local car
// hit on its front brakes whatever its speed.
void FrontalHits(CCarBase& a, CCarBase& b, int flagsA, int flagsB, bool frontBack) {
    if (frontBack) {
        if (b.GetSpeed() > 0 && b.m_anim.states[k_AnimForcedBrake] == k_AnimIdle) {
            StartForcedBrake(b);
            if (b.CastToCCar() != nullptr) b.InitFrontalCollision(Percent(DriveSpeed(b), 90), DriveSpeed(b));
        }
        if ((flagsA & COLLISION_AXIS_A_PLUS) != 0 && IsLocal(a)) {
            FrontalBrake(a, b, OwnBrakeStrength(a, b, flagsB), false, DriveSpeed(b));
        }
    }
    if ((flagsB & COLLISION_AXIS_A_PLUS) != 0 && IsLocal(b)) {
        FrontalBrake(b, a, OwnBrakeStrength(b, a, flagsA), true, DriveSpeed(a));
    }
}

}  // namespace

int CCollideCar::CollideCars(CCarBase& a, CCarBase& b, unsigned int mask) {
    if ((mask & k_MaskNoCollision) == k_MaskNoCollision) return 0;
    a.ComputeCollisionBody();
    b.ComputeCollisionBody();
    if (!TestSpheres(a.m_collisionBody.m_centre, a.m_collisionBody.m_radius, b.m_collisionBody.m_centre,
                     b.m_collisionBody.m_radius)) {
        return 0;
    }
    if (a.m_CrashFrame != -1 || b.m_CrashFrame != -1) return 0;
    const Vector4s va = a.m_position - a.m_prevPosition;
    const Vector4s vb = b.m_position - b.m_prevPosition;
    Vector4s pushA, pushB, contact, axis;
    int flagsA = 0;
    int flagsB = 0;
    if (CollideBodies(a.m_collisionBody, va, k_DrivenCarShare, b.m_collisionBody, vb, k_OtherCarShare, pushA, pushB,
                      contact, flagsA, flagsB, axis, 0, 0, false) == 0) {
        return 0;
    }
    const int32_t impact = (va - vb).Length();
    a.m_impactSpeed = impact;
    b.m_impactSpeed = impact;
    a.m_collisionFlags |= flagsA | (flagsB << 4);
    b.m_collisionFlags |= flagsB | (flagsA << 4);
    // Head-on by the local car under nitro protection: it ploughs through, nothing moves.
    const bool headOn = (flagsA & COLLISION_AXIS_A_PLUS) != 0 && (flagsB & COLLISION_AXIS_A_PLUS) != 0;
    if (headOn && b.m_crashEffectLatch == 0 && IsPlayer(a) && IsNitroGod(a)) {
        a.m_collisionBodyBuilt = 0;
        b.m_collisionBodyBuilt = 0;
        return 1;
    }
    SeparateCars(a, b, pushA, pushB, va, vb);
    const int32_t sa = a.GetSpeed();
    const int32_t sb = b.GetSpeed();
    GivePushVelocity(a, b, sa, sb);
    const bool side = a.AreCarsAlignedForParalelSideImpact(&b);
    const bool frontBack = a.AreCarsAlignedForFrontBackImpact(&b);
    SpinAndBounce(a, b, side, frontBack);
    if (std::abs(sa - sb) > k_ShakeSpeedDifference) {
        Shake(a);
        Shake(b);
    }
    if (!side) FrontalHits(a, b, flagsA, flagsB, frontBack);
    a.NoteCarImpact(vb - va, axis);
    b.NoteCarImpact(va - vb, axis);
    a.m_collisionBodyBuilt = 0;
    b.m_collisionBodyBuilt = 0;
    return 1;
}
