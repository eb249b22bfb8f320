// What a contact between two driven cars means for the race: the alignment classes of two vehicles, the side
// bounce and the push spin a hit starts, the impact a car must take to be wrecked, which of two touching vehicles
// is wrecked, who is credited with the takedown, and the wreck and impact sounds. The traffic's side of the
// contacts is Car_ContactsTraffic.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Lib3D/math/FixedPoint.h"
#include "Lib3D/math/Vector.h"
#include "core/Random.h"
#include "ids/CfgKeys.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_AlignWrap = 4096;
constexpr int32_t k_ForwardShift = 6;  // forwards are 12-bit; their 6-bit parts multiply to a 12-bit cosine
constexpr int32_t k_ParallelBelow = 200, k_ParallelAbove = 3900;
constexpr int32_t k_SideFrom = 400, k_SideTo = 3699;
constexpr int32_t k_LooseParallelBelow = 600, k_LooseParallelAbove = 3500;
constexpr int32_t k_BesideFrom = 900, k_BesideTo = 3199;
constexpr int32_t k_InLineBelow = 400, k_InLineAbove = 3700;
constexpr int32_t k_BounceMinSpeed = 10;
constexpr float k_SideSpinBase = 30.0f, k_SideSpinGain = 20.0f;
constexpr float k_FrontSpinBase = 5.0f, k_FrontSpinGain = 5.0f;
constexpr int32_t k_SideFlags = COLLISION_AXIS_B_MINUS | COLLISION_AXIS_B_PLUS;
// Takedown thresholds (impact units).
constexpr int32_t k_TakedownHeadOn = 60;
constexpr int32_t k_TakedownOtherFrontFree = 80;  // the other car does not meet this one with its front
constexpr int32_t k_TakedownPlain = 100;
constexpr int32_t k_AiStateNoTakedownA = 3;
constexpr int32_t k_AiStateNoTakedownB = 4;

constexpr unsigned k_CarPairMask = 12;  // car against car: both low bits clear
constexpr int32_t k_RecontactFrames = 10;
constexpr int32_t k_ContactsPerLap = 10;
constexpr int32_t k_ImpactSampleFirst = 134;
constexpr int32_t k_ImpactSamples = 3;
constexpr int32_t k_ImpactPriority = 4;
constexpr int32_t k_AnyContactSide = 0xf;

int32_t Wrap(int32_t v) {
    if (v < 0) return v + k_AlignWrap;
    if (v >= k_AlignWrap) return v - k_AlignWrap;
    return v;
}

// How far the two forwards point alike, wrapped into 0..4095 (so that both alike and opposite come near 0).
int32_t ForwardAlignment(CCarBase& a, CCarBase& b) {
    const Vector4s fa = a.GetCarForwardShifted12();
    const Vector4s fb = b.GetCarForwardShifted12();
    return Wrap((fa.x >> k_ForwardShift) * (fb.x >> k_ForwardShift) +
                (fa.y >> k_ForwardShift) * (fb.y >> k_ForwardShift) +
                (fa.z >> k_ForwardShift) * (fb.z >> k_ForwardShift));
}

// How far b's forward points along the line from b to a, wrapped the same way.
int32_t LineAlignment(CCarBase& a, CCarBase& b) {
    Vector4s n = a.m_position - b.m_position;
    n.Normalize();
    const Vector4s fb = b.GetCarForwardShifted12();
    const int64_t dot =
        static_cast<int64_t>(n.x) * fb.x + static_cast<int64_t>(n.y) * fb.y + static_cast<int64_t>(n.z) * fb.z;
    return Wrap(static_cast<int32_t>(dot >> k_FixedShift));
}

bool Parallel(int32_t w) { return w < k_ParallelBelow || w > k_ParallelAbove; }

float SpeedFraction(CCarBase& car) {
    const int32_t max = car.GetMaxSpeed();
    return max > 0 ? static_cast<float>(car.GetSpeed()) / static_cast<float>(max) : 0.0f;
}

// A fresh side bounce on car with the given amplitude.
void StartBounce(CCarBase& car, float amplitude) {
    car.m_anim.states[k_AnimBalance] = k_AnimIdle;
    car.m_anim.states[k_AnimBounce] = 0;
    car.m_anim.balanceBounce[k_SwingStep] = k_AnimFreshStart;
    car.m_anim.balanceBounce[k_SwingAmplitude] = amplitude;
}

// The spin from the side flags: with the front in contact the front spin, else the side spin; 0x8 wins over
// 0x4; with neither the spin stays. Answers whether a side flag set it.
bool SpinFromFlags(int32_t flags, int32_t front, int32_t side, int32_t& spin) {
    const bool frontHit = (flags & COLLISION_AXIS_A_PLUS) != 0;
    if ((flags & COLLISION_AXIS_B_MINUS) != 0) spin = frontHit ? -front : side;
    if ((flags & COLLISION_AXIS_B_PLUS) != 0) spin = frontHit ? front : -side;
    return (flags & k_SideFlags) != 0;
}

}  // namespace

// --- Alignment ------------------------------------------------------------------------------------------------

bool CCarBase::AreCarsAlignedAlmostParalel(CCarBase* other) {
    return other != nullptr && Parallel(ForwardAlignment(*this, *other));
}

bool CCarBase::AreCarsAlignedForSideImpact(CCarBase* other) {
    if (other == nullptr) return false;
    const int32_t w = ForwardAlignment(*this, *other);
    return w >= k_SideFrom && w <= k_SideTo;
}

bool CCarBase::AreCarsAlignedForParalelSideImpact(CCarBase* other) {
    if (other == nullptr) return false;
    const int32_t w = ForwardAlignment(*this, *other);
    const int32_t q = LineAlignment(*this, *other);
    return (w < k_LooseParallelBelow || w > k_LooseParallelAbove) && q >= k_BesideFrom && q <= k_BesideTo;
}

bool CCarBase::AreCarsAlignedForFrontBackImpact(CCarBase* other) {
    if (other == nullptr) return false;
    const int32_t q = LineAlignment(*this, *other);
    return Parallel(ForwardAlignment(*this, *other)) && (q < k_InLineBelow || q > k_InLineAbove);
}

bool CCarBase::AreCarsAlignedForFrontalImpact(CCarBase* other) { return AreCarsAlignedForFrontBackImpact(other); }

// --- Bounce and spin --------------------------------------------------------------------------------------------

void CCarBase::InitBounce(CCarBase* other) {
    if (other == nullptr) return;
    const bool besideEachOther = AreCarsAlignedForParalelSideImpact(other);
    const int32_t ownFlags = m_collisionFlags;
    if ((other->m_collisionFlags & k_SideFlags) != 0 && m_anim.states[k_AnimBounce] == k_AnimIdle) {
        StartBounce(*this, besideEachOther ? 0.0f : SpeedFraction(*other));
    }
    if (GetSpeed() > k_BounceMinSpeed && (ownFlags & k_SideFlags) != 0 &&
        other->m_anim.states[k_AnimBounce] == k_AnimIdle) {
        StartBounce(*other, besideEachOther ? 0.0f : SpeedFraction(*this));
    }
}

void CCarBase::InitPushRotation(CCarBase* other) {
    if (other == nullptr) return;
    const int32_t max = other->GetMaxSpeed();
    const float r = max != 0 ? static_cast<float>(other->GetSpeed() - GetSpeed()) / static_cast<float>(max) : 0.0f;
    const auto side = static_cast<int32_t>(k_SideSpinBase + k_SideSpinGain * r);
    const bool traffic = CastToCTrafficCar() != nullptr;
    const int32_t front = traffic ? side : static_cast<int32_t>(k_FrontSpinBase + k_FrontSpinGain * r);
    const bool frontBack = AreCarsAlignedForFrontBackImpact(other);
    const CCar* driver = other->CastToCCar();
    if (driver != nullptr && driver->IsPlayerCar() && !traffic) {
        int32_t& spin = other->m_push.pushSpin;
        const int32_t flags = other->m_collisionFlags;
        if (SpinFromFlags(flags, front, side, spin) && (flags & COLLISION_AXIS_A_PLUS) == 0 && frontBack) spin = -spin;
        return;
    }
    SpinFromFlags(m_collisionFlags, front, side, m_push.pushSpin);
}

// --- Takedown thresholds ----------------------------------------------------------------------------------------

int CCar::ImpactNeededToTakeDown(const CCarBase& other, int flags) {
    if ((flags & k_TakedownFlagWall) != 0) return k_Never;
    if (IsPlayerCar() && (m_CrashFrame != -1 || m_crashEndFrames != 0)) return k_Never;
    if (const CTrafficCar* traffic = other.CastToCTrafficCar()) return ImpactNeededToTakeDownTraffic(*traffic, flags);
    const CCar* car = other.CastToCCar();
    if (car == nullptr) return k_Never;
    const auto noTakedown = [](int32_t s) { return s == k_AiStateNoTakedownA || s == k_AiStateNoTakedownB; };
    if (noTakedown(m_aiState) || noTakedown(car->m_aiState)) return k_Never;
    if (car->m_isPolice != 0 && !car->IsLocalCar() && car->m_chaseTarget != this) return k_Never;
    if (car->IsLocalCar() && !IsLocalCar() && (flags & k_TakedownFlagHeadOn) == 0) return k_Never;
    if ((flags & k_TakedownFlagHeadOn) != 0) return k_TakedownHeadOn;
    if ((flags & k_TakedownFlagOtherFrontFree) != 0) return k_TakedownOtherFrontFree;
    return k_TakedownPlain;
}

int CCar::ImpactNeededToTakeDownTraffic(const CTrafficCar& traffic, int flags) {
    if ((flags & k_TakedownFlagHeadOn) == 0) return getRandInGame(0, 1) == 1 ? k_TakedownPlain : k_Never;
    CTrafficCar& t = const_cast<CTrafficCar&>(traffic);  // the class and mass queries are not const
    const int own = GetCarClass(true);
    const int theirs = t.GetCarClass(true);
    if (own != theirs) return own > theirs ? k_TakedownHeadOn : k_Never;
    const int ownMass = GetCarMass(true);
    const int theirMass = t.GetCarMass(true);
    if (ownMass != theirMass) return ownMass > theirMass ? k_TakedownHeadOn : k_Never;
    return getRand(0, 1) == 1 ? k_TakedownHeadOn : k_Never;
}

// --- Wrecks ---------------------------------------------------------------------------------------------------

namespace {

constexpr int64_t k_Cos30Squared24 = 14529495;  // cos 30° × 2^24: within 30° of a 4096-long direction
constexpr int32_t k_RelativeSpeedLimit = 45000;
constexpr int32_t k_HeadOnWreckKmh = 150;
constexpr int32_t k_ContactWreckKmh = 100;
constexpr int32_t k_TrafficShoveSpeed = 80;
constexpr int32_t k_WallLikeContact = 0xb000;  // wall, border or static-object contact
constexpr int32_t k_BikeClass = 0;

int64_t Dot3(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

bool FrontInContact(const CCarBase& v) { return (v.m_collisionFlags & COLLISION_AXIS_A_PLUS) != 0; }

// The flag word of a takedown question asked of `asked` about `other`.
int32_t TakedownFlags(const CCarBase& asked, const CCarBase& other, bool headOn) {
    int32_t flags = 0;
    if (!FrontInContact(asked)) flags |= k_TakedownFlagFrontFree;
    if ((asked.m_collisionFlags & k_WallLikeContact) != 0) flags |= k_TakedownFlagWall;
    if (!FrontInContact(other)) flags |= k_TakedownFlagOtherFrontFree;
    if ((other.m_collisionFlags & k_WallLikeContact) != 0) flags |= k_TakedownFlagOtherWall;
    if (headOn) {
        flags |= k_TakedownFlagHeadOn;
    } else if (FrontInContact(asked) || FrontInContact(other)) {
        flags |= k_TakedownFlagFrontTouch;
    }
    return flags;
}

// A pair that has just touched, is being pushed along a road block, or holds a car past its finish: no wreck.
bool WreckExempt(CCarBase& a, CCarBase& b) {
    const int fps = carsvc::Fps();
    if (a.m_contact.lastCollidingCar == &b && a.m_contact.framesSinceCarContact < fps) return true;
    if (b.m_contact.lastCollidingCar == &a && b.m_contact.framesSinceCarContact < fps) return true;
    if (a.m_jump.pushVelocityLatch != 0 || b.m_jump.pushVelocityLatch != 0) return true;
    for (CCarBase* v : {&a, &b}) {
        const CCar* car = v->CastToCCar();
        if (car != nullptr && car->m_finished != 0) return true;
    }
    return false;
}

// The closing speed of the pair in km/h; 0 when a velocity difference is too large to measure.
int32_t ClosingKmh(const CCarBase& a, const CCarBase& b) {
    const Vector2s rel(a.m_velocity.x - b.m_velocity.x, a.m_velocity.z - b.m_velocity.z);
    if (std::abs(rel.x) >= k_RelativeSpeedLimit || std::abs(rel.y) >= k_RelativeSpeedLimit) return 0;
    return rel.Length() * carsvc::Fps() * 9 / 160;
}

bool IsLocalDriven(CCarBase& v) {
    const CCar* car = v.CastToCCar();
    return car != nullptr && car->IsLocalCar();
}

// Whether the rammer's nitro-level-3 ram wrecks the victim (and marks a full-nitro hit).
bool RamWrecks(CCarBase& rammer, CCarBase& victim) {
    if (!FrontInContact(rammer)) return false;
    if (victim.CastToCTrafficCar() != nullptr || FrontInContact(victim)) {
        victim.m_crashEffectLatch = 1;
        return true;
    }
    const Vector2d push(static_cast<float>(rammer.m_velocity.x), static_cast<float>(rammer.m_velocity.z));
    const Vector4s f = victim.GetCarForwardShifted12();
    const Vector2d heading(static_cast<float>(f.x), static_cast<float>(f.z));
    return rammer.GetImpactForceBetweenVectors(push, heading) >= static_cast<float>(g_carRace.takedownImpact);
}

// Which of the pair the lower class (or, equal, the local car) is.
void ClassRule(CCarBase& a, CCarBase& b, bool la, bool lb, bool& wreckA, bool& wreckB) {
    const int ca = a.GetCarClass(true);
    const int cb = b.GetCarClass(true);
    if (ca < cb) {
        wreckA = true;
    } else if (ca > cb) {
        wreckB = true;
    } else if (la) {
        wreckA = true;
    } else if (lb) {
        wreckB = true;
    }
}

void StartWrecks(CCarBase& a, CCarBase& b, bool wreckA, bool wreckB) {
    if (wreckA) {
        a.CrashBegin(&b);
        if (wreckB) b.CrashBegin(&a);
    } else if (wreckB) {
        b.CrashBegin(&a);
    }
}

}  // namespace

float CCarBase::GetImpactForceBetweenVectors(Vector2d a, Vector2d b) {
    const float length = a.Length();
    a.Normalize();
    b.Normalize();
    const double cosine = std::clamp(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y, -1.0, 1.0);
    return length * static_cast<float>(std::sin(std::acos(cosine)));
}

void CCarBase::DoCrashEffects(CCarBase* other) {
    if (other == nullptr) return;
    CCarBase& a = *this;
    CCarBase& b = *other;
    if (a.m_fixedObstacle != 0 || b.m_fixedObstacle != 0 || WreckExempt(a, b)) return;
    Vector4s d = b.m_position - a.m_position;
    d.SafeResize(k_FixedOne);
    const bool headOn = Dot3(a.GetCarForwardShifted12(), d) > k_Cos30Squared24 &&
                        -Dot3(b.GetCarForwardShifted12(), d) > k_Cos30Squared24;
    // The answers are not used; their draws keep the generators where a replay expects them.
    b.ImpactNeededToTakeDown(a, TakedownFlags(b, a, headOn));
    a.ImpactNeededToTakeDown(b, TakedownFlags(a, b, headOn));
    const int32_t k = ClosingKmh(a, b);
    a.m_crashEffectLatch = 0;
    b.m_crashEffectLatch = 0;
    const bool la = IsLocalDriven(a);
    const bool lb = IsLocalDriven(b);
    bool wreckA = false;
    bool wreckB = false;

    // A ram at nitro level 3; a bike in the pair's first place comes off worst either way.
    if (la && a.CastToCCar()->IsCarNitroGod()) {
        if (a.GetCarClass(false) == k_BikeClass) {
            wreckA = true;
        } else if (RamWrecks(a, b)) {
            wreckB = true;
        }
    }
    if (lb && b.CastToCCar()->IsCarNitroGod()) {
        if (a.GetCarClass(false) == k_BikeClass) {
            wreckB = true;
        } else if (RamWrecks(b, a)) {
            wreckA = true;
        }
    }
    if (wreckA || wreckB) {
        StartWrecks(a, b, wreckA, wreckB);
        return;
    }
    if (!la && !lb) return;

    if (FrontInContact(a) && FrontInContact(b)) {
        if (k > k_HeadOnWreckKmh) ClassRule(a, b, la, lb, wreckA, wreckB);
    } else if (a.CastToCCar() != nullptr && b.CastToCTrafficCar() != nullptr && !FrontInContact(b)) {
        // Traffic shoved in its side or back.
        if (a.GetSpeed() <= k_TrafficShoveSpeed) return;
        const int ca = a.GetCarClass(true);
        const int cb = b.GetCarClass(true);
        if (cb - 1 <= ca) {
            wreckB = cb <= ca || la;
        } else {
            wreckA = true;
        }
    } else if (k > k_ContactWreckKmh) {
        ClassRule(a, b, la, lb, wreckA, wreckB);
    }
    StartWrecks(a, b, wreckA, wreckB);
}

// --- Takedown credit and sounds ---------------------------------------------------------------------------------

namespace {

constexpr uint32_t k_TakedownStreakMs = 20000;
constexpr int32_t k_TakedownStreak = 3;
constexpr int32_t k_CopTakedownsBeforeExtra = 2;
constexpr int32_t k_ExtraMultiplier = 2;
constexpr int32_t k_WreckSampleFirst = 132;
constexpr int32_t k_WreckSamplePriority = 2;

}  // namespace

void CCar::NotifyTakeDown(CCar& victim) {
    if (IsRaceOver()) return;
    m_nitro = std::min(m_nitro + carsvc::Cfg(CFG_NITRO_BONUS_TAKEDOWN), static_cast<float>(m_nitroCapacity));
    const uint32_t now = carsvc::NowMs();
    if (victim.m_isPolice == 0 || victim.IsLocalCar()) {
        ++m_takedowns;
        const uint32_t gap = carsvc::MsSince(m_lastTakedownTime);
        if (m_takedowns >= k_TakedownStreak && gap <= k_TakedownStreakMs) {
            NotifyEvent(POINT_EVENT_TAKEDOWN_TRIPLE, 1);
            m_takedowns = 0;
        } else {
            NotifyEvent(POINT_EVENT_TAKEDOWN, 1);
            if (gap > k_TakedownStreakMs) m_takedowns = 0;
        }
        m_lastTakedownTime = now;
    } else if (m_eventCounters[0][POINT_EVENT_COP_TAKEDOWN] <= k_CopTakedownsBeforeExtra) {
        NotifyEvent(POINT_EVENT_COP_TAKEDOWN, 1);
    } else {
        NotifyEventWithMultiplier(POINT_EVENT_COP_TAKEDOWN_EXTRA, 1, k_ExtraMultiplier);
    }
    if (IsPlayerCar()) UpdateCarDestroyedSounds();
}

void CCar::UpdateCarDestroyedSounds() {
    if (m_wreckSound != -1 && carsvc::IsSamplePlaying(m_wreckSound)) return;
    m_wreckSound = k_WreckSampleFirst + getRand(0, 1);
    carsvc::PlaySample(m_wreckSound, k_WreckSamplePriority, 100);
    if (carsvc::IsRecordingRace()) {
        // TODO: Game::AddEventToFrame(8, m_wreckSound) so that the replay plays it, with the race recorder.
    }
}

// --- Car against car --------------------------------------------------------------------------------------------

namespace {

bool InCrashClip(const CCar& car) { return car.m_CrashFrame != -1; }

// One side of a contact: a car already in its crash clip is counted as wrecked by the other; else the contact
// marks the car and, when the cars meet afresh, the time the local car touched the other and the carom of c
// with o.
void ContactSide(CCar& self, CCar& other, CCar& c, CCar& o) {
    if (InCrashClip(self) && (self.m_stateFlags & CAR_STATE_CRASHED) == 0) {
        self.CountCrash();
        self.m_stateFlags |= CAR_STATE_CRASHED;
        other.m_stateFlags |= CAR_STATE_TOOK_DOWN;
        if (!InCrashClip(other)) other.NotifyTakeDown(self);
        self.m_grip = k_FixedOne;
        return;
    }
    self.DoCollisionEffects();
    const bool fresh =
        self.m_contact.lastCollidingCar != &other || c.m_contact.framesSinceCarContact > k_RecontactFrames;
    if (InCrashClip(other) || !fresh) return;
    if (self.IsLocalCar() && (other.m_isPolice == 0 || other.IsLocalCar())) other.m_lastContactTime = carsvc::NowMs();
    c.UpdateCaromEvent(&o);
}

}  // namespace

void CCar::CollideWithCar(CCar* other, bool crashes) {
    if (other == nullptr) return;
    if (CCollideCar::CollideCars(*this, *other, k_CarPairMask) == 0) {
        UpdateNearCollisionEvent(other);
        return;
    }
    if ((IsLocalCar() || other->IsLocalCar()) && g_carRace.events != nullptr)
        g_carRace.events->ResetTimeExpMultipliers();
    ExitDrift();
    m_contact.collidingCar = other;
    other->m_contact.collidingCar = this;
    m_stateFlags |= CAR_STATE_TOUCHED_CAR;
    other->m_stateFlags |= CAR_STATE_TOUCHED_CAR;
    if (crashes) DoCrashEffects(other);
    ContactSide(*this, *other, *this, *other);
    ContactSide(*other, *this, *this, *other);
    if (!IsLocalCar() && !other->IsLocalCar()) return;
    if ((m_collisionFlags & k_AnyContactSide) != 0 && (IsPlayerCar() || other->IsPlayerCar())) PlayImpactSound();
    if (m_carContacts < (m_laps + 1) * k_ContactsPerLap) ++m_carContacts;
}

void CCar::PlayImpactSound() {
    if (m_impactSound != -1 && carsvc::IsSamplePlaying(m_impactSound)) return;
    m_impactSound = k_ImpactSampleFirst + getRand(0, k_ImpactSamples - 1);
    carsvc::PlaySample(m_impactSound, k_ImpactPriority, 100);
}

// --- Ahead of or behind the player ----------------------------------------------------------------------------

namespace {

constexpr int32_t k_AheadOfPlayer = 5;
constexpr int32_t k_BehindPlayer = 2;
constexpr int32_t k_DistanceShift = 4;
constexpr size_t k_CentrePoint = 4;

int32_t FlatDistance(const Vector4s& p, const Vector4s& q) {
    const int64_t dx = (p.x >> k_DistanceShift) - (q.x >> k_DistanceShift);
    const int64_t dz = (p.z >> k_DistanceShift) - (q.z >> k_DistanceShift);
    return Lib3D_NameSpace::ISqrt(static_cast<uint32_t>(std::min<int64_t>(dx * dx + dz * dz, UINT32_MAX)));
}

}  // namespace

int CCarBase::ComputePlayerPositionFrontBehind() {
    const CCar* player = g_carRace.playerCar;
    if (player == nullptr || player->m_road == nullptr) return k_BehindPlayer;
    if (m_section != player->m_section) return m_section <= player->m_section ? k_BehindPlayer : k_AheadOfPlayer;
    const Vector4s& mark = player->m_road->GetNextSection(player->m_section, 1)->points[k_CentrePoint];
    const int64_t playerDistance = FlatDistance(player->m_position, mark);
    const int64_t ownDistance = FlatDistance(m_position, mark);
    return playerDistance * 16 <= ownDistance * 16 ? k_BehindPlayer : k_AheadOfPlayer;
}
