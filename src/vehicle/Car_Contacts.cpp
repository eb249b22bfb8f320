// What a contact between two vehicles means for their bodies: the alignment classes of two vehicles, the side
// bounce and the push spin a hit starts, and the impact a car must take to be wrecked.
#include <cstdlib>

#include "core/Random.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"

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
constexpr int32_t k_TakedownOtherWall = 80;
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
    if ((flags & k_TakedownFlagOtherWall) != 0) return k_TakedownOtherWall;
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

// --- Car against car --------------------------------------------------------------------------------------------

namespace {

bool InCrashClip(const CCar& car) { return car.m_CrashFrame != -1; }

// One side of a contact: a car already in its crash clip is counted as wrecked by the other; else the contact
// marks the car and, when the cars meet afresh, the time the local car touched the other.
void ContactSide(CCar& self, CCar& other, const CCar& c) {
    if (InCrashClip(self) && (self.m_stateFlags & CAR_STATE_CRASHED) == 0) {
        self.CountCrash();
        self.m_stateFlags |= CAR_STATE_CRASHED;
        other.m_stateFlags |= CAR_STATE_TOOK_DOWN;
        // TODO: other.NotifyTakeDown(self) when other is not in a crash clip comes with the takedowns of the
        // rivals issue.
        self.m_grip = k_FixedOne;
        return;
    }
    self.DoCollisionEffects();
    const bool fresh =
        self.m_contact.lastCollidingCar != &other || c.m_contact.framesSinceCarContact > k_RecontactFrames;
    if (InCrashClip(other) || !fresh) return;
    if (self.IsLocalCar() && (other.m_isPolice == 0 || other.IsLocalCar())) other.m_lastContactTime = carsvc::NowMs();
    // TODO: c.UpdateCaromEvent(o) comes with the race events of the rivals issue.
}

}  // namespace

void CCar::CollideWithCar(CCar* other, bool crashes) {
    if (other == nullptr) return;
    if (CCollideCar::CollideCars(*this, *other, k_CarPairMask) == 0) {
        // TODO: UpdateNearCollisionEvent(other) comes with the race events of the rivals issue.
        return;
    }
    // TODO: PointSystem::ResetTimeExpMultipliers when either car is the local one comes with the point system.
    ExitDrift();
    m_contact.collidingCar = other;
    other->m_contact.collidingCar = this;
    m_stateFlags |= CAR_STATE_TOUCHED_CAR;
    other->m_stateFlags |= CAR_STATE_TOUCHED_CAR;
    if (crashes) {
        // TODO: DoCrashEffects(other) comes with the takedowns of the rivals issue.
    }
    ContactSide(*this, *other, *this);
    ContactSide(*other, *this, *this);
    if (!IsLocalCar() && !other->IsLocalCar()) return;
    if ((m_collisionFlags & k_AnyContactSide) != 0 && (IsPlayerCar() || other->IsPlayerCar())) PlayImpactSound();
    if (m_carContacts < (m_laps + 1) * k_ContactsPerLap) ++m_carContacts;
}

void CCar::PlayImpactSound() {
    if (m_impactSound != -1 && carsvc::IsSamplePlaying(m_impactSound)) return;
    m_impactSound = k_ImpactSampleFirst + getRand(0, k_ImpactSamples - 1);
    carsvc::PlaySample(m_impactSound, k_ImpactPriority, 100);
}
