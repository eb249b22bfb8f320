// The race events the car detects itself: near misses and close overtakes of other cars, caroms, shortcuts
// found; the per-step skill points; and the signed distance between two cars along the road that the AI and
// the police steer by.
#include <algorithm>
#include <cstdlib>

#include "ids/CfgKeys.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_NearPassCooldown = 4;  // steps; the scene counts it down
constexpr int32_t k_AheadOfPlayer = 5;
constexpr int32_t k_BehindPlayer = 2;
constexpr int32_t k_PayoutDistance = 500;  // the near pass pays once the cars are this far apart
// The comparison is inclusive, so a contact up to 2999 ms old still counts and one of 3000 ms does
// not.
constexpr uint32_t k_CaromWindowMs = 2999;
constexpr int32_t k_TopSpeedPoints = 500;
constexpr int32_t k_PlacePoints = 500;
constexpr int32_t k_ContactFrameFlags = 0xb00f;
constexpr int32_t k_NearDistance = 500;  // cars this close measure along the road under them
// 46340 is the largest integer whose square fits in a signed 32-bit value, so two factors within
// this limit can be multiplied without overflow.
constexpr int32_t k_ProductLimit = 46340;
constexpr int32_t k_ShortcutMargin = 4;  // a long shortcut counts as found this far in from each end
constexpr int32_t k_LongShortcut = 7;

bool Crashing(const CCarBase& car) { return car.m_CrashFrame != -1; }

// The pass range scales with the car: twice its own front length, whatever the size of the car
// being passed.
int32_t PassRange(const CCar& car) { return static_cast<int32_t>(2.0f * static_cast<float>(car.GetLengthFront())); }

bool PlayerOrPolice(const CCar& car) { return car.IsPlayerCar() || car.m_isPolice != 0; }

}  // namespace

// The limit is read from the configuration on each call, and a contact exactly as old as the limit
// still counts as recent.
bool TouchedRecently(uint32_t lastContact) {
    return static_cast<float>(carsvc::MsSince(lastContact)) <= carsvc::Cfg(CFG_NEAR_COLLISION_EVENT_COOLDOWN_TIME);
}

// --- Near misses and close overtakes -----------------------------------------------------------------------------

void CCar::UpdateNearCollisionEvent(CCar* other) {
    // A crash on either side suspends both marking and paying; marks already set on the other car
    // stay until a later call.
    if (other == nullptr || !IsPlayerCar() || Crashing(*this) || Crashing(*other)) return;
    // The last marked car stays the partner after the cooldown ends, so it cannot be marked again
    // until another car has taken its place.
    if (m_nearMissCooldown == 0 && other != m_nearMissPartner) {
        int d2 = 0;
        if (CCollideCar::TestDistance2(m_position, other->m_position, PassRange(*this), d2) != 0) {
            m_nearMissPartner = other;
            m_nearMissCooldown = k_NearPassCooldown;
            const int k = other->ComputePlayerPositionFrontBehind();
            bool marked = false;
            // Driving the wrong way, the other car must report position code 5. Otherwise it must
            // report code 2 and be slower than this car, so being passed by a faster car earns
            // nothing.
            if ((m_stateFlags & CAR_STATE_WRONG_WAY) != 0) {
                marked = k == k_AheadOfPlayer;
                if (marked) other->m_nearMissOncoming = 1;
            } else {
                marked = k == k_BehindPlayer && GetSpeed() > other->GetSpeed();
                if (marked) other->m_nearMissOvertake = 1;
            }
            // The partner and cooldown were set before the pass was classified; undoing them lets
            // the same car be tested again on the next call.
            if (!marked) {
                m_nearMissPartner = nullptr;
                m_nearMissCooldown = 0;
            }
        }
    }
    // Must come before the payout below: a recent contact wipes the marks, so a pass that ended in
    // a touch pays nothing even when the cars are already 500 apart.
    if (TouchedRecently(other->m_lastContactTime)) {
        other->m_nearMissOncoming = 0;
        other->m_nearMissOvertake = 0;
    }
    if ((m_position - other->m_position).SafeLength() >= k_PayoutDistance) PayNearPass(*other);
}

// The marks sit on the other car while the events go to this one. Clearing both marks afterwards
// makes each pay once, and a call without marks does nothing.
void CCar::PayNearPass(CCarBase& other) {
    RaceEventSink* points = g_carRace.events;
    const auto pay = [&](uint8_t& mark, ePOINT_EVENT e) {
        if (mark == 0) return;
        // The score multiplier is saved before the event and put back after it, so a change made
        // in between does not outlast the payment. Without an event sink the event is still sent,
        // with a multiplier of 1.
        const int32_t saved = points != nullptr ? points->ScoreMultiplier() : 0;
        NotifyEvent(e, points != nullptr ? points->TimeExpMultiplier(e) : 1);
        if (points != nullptr) {
            points->MarkTimeExpMultiplierCall(e);
            points->SetScoreMultiplier(saved);
        }
    };
    pay(other.m_nearMissOncoming, POINT_EVENT_NEAR_MISS_ONCOMING);
    pay(other.m_nearMissOvertake, POINT_EVENT_CLOSE_OVERTAKE);
    other.m_nearMissOncoming = 0;
    other.m_nearMissOvertake = 0;
}

// --- Caroms -------------------------------------------------------------------------------------------------------

// Two cars other than the player's and the police colliding within 3 s of a contact with one of those.
void CCar::UpdateCaromEvent(CCar* other) {
    if (other == nullptr) return;
    const uint32_t now = carsvc::NowMs();
    if (PlayerOrPolice(*this)) {
        // This stamp has two readers: the carom window below and TouchedRecently, which cancels
        // near-pass marks.
        other->m_lastContactTime = now;
    } else if (PlayerOrPolice(*other)) {
        m_lastContactTime = now;
    } else if (carsvc::MsSince(m_lastContactTime) <= k_CaromWindowMs ||
               carsvc::MsSince(other->m_lastContactTime) <= k_CaromWindowMs) {
        // A carom does not renew either stamp, so a chain of hits among other cars counts only
        // within the window of the original contact.
        NotifyEvent(POINT_EVENT_CAROM, 1);
    }
}

// --- Shortcuts found ----------------------------------------------------------------------------------------------

void CCar::UpdateNewSectionEvent(int section) {
    if (!IsPlayerCar() || m_road == nullptr) return;
    const RoadStruct& road = *m_road;
    for (int i = 0; i < road.m_shortcutCount; ++i) {
        if (carsvc::ShortcutUnlocked(i)) continue;
        const int32_t first = road.m_shortcutFirst[static_cast<size_t>(i)];
        // Both bounds are exclusive. With first 100 and a count of 6, a is 101 and b is 105, so
        // sections 102 to 104 count. With a count of 20, 101 and 119 shrink to 105 and 115,
        // leaving 106 to 114.
        int32_t a = first + 1;
        int32_t b = first + road.m_shortcutCounts[static_cast<size_t>(i)] - 1;
        if (b - a > k_LongShortcut) {
            a += k_ShortcutMargin;
            b -= k_ShortcutMargin;
        }
        if (a < section && section < b) {
            carsvc::SetShortcutUnlocked(i);
            NotifyEvent(POINT_EVENT_SHORTCUT_FOUND, 1);
        }
    }
}

// --- Skill points -------------------------------------------------------------------------------------------------

void CCar::UpdateSkillPoints() {
    if (m_finished != 0) return;
    const float capacity = static_cast<float>(m_nitroCapacity);
    // Drifting and flying are tested separately, so a car doing both gains both bonuses in one
    // step, each capped at the nitro capacity.
    if ((m_stateFlags & k_CarStateDrifting) != 0)
        m_nitro = std::min(m_nitro + carsvc::Cfg(CFG_NITRO_BONUS_DRIFT), capacity);
    if ((m_stateFlags & CAR_STATE_AIRBORNE) != 0)
        m_nitro = std::min(m_nitro + carsvc::Cfg(CFG_NITRO_BONUS_FLY), capacity);

    // Clearing the latch makes the top speed award pay once, until the latch is set again
    // elsewhere.
    if (m_skillPoints[k_SkillTopSpeedLatch] != 0 && m_fSpeed >= static_cast<float>(CCarBase::GetMaxSpeed())) {
        m_skillPoints[k_SkillTopSpeedLatch] = 0;
        m_skillPoints[k_SkillTopSpeedCompanion] = 0;
        m_skillPoints[k_SkillTopSpeedPoints] += k_TopSpeedPoints;
        // The followed car gets the points in its total at once, and the slot is zeroed so
        // ApplySkillPoints cannot add them again. Other cars keep them in the slot until that
        // call.
        if (g_carRace.followedCar == this) {
            m_skillPoints[k_SkillTotal] =
                std::max(m_skillPoints[k_SkillTotal] + m_skillPoints[k_SkillTopSpeedPoints], 0);
            m_skillPoints[k_SkillTopSpeedPoints] = 0;
            NotifyEvent(POINT_EVENT_TOP_SPEED, 1);
        }
    }

    const int32_t best = m_skillPoints[k_SkillBestPlace];
    const int32_t cars = g_carRace.map != nullptr ? g_carRace.map->m_carCount : g_carRace.carCount;
    // Only a new best place pays, so losing a place and regaining it earns nothing. Going from
    // best 5 to place 3 adds 2 × 500 = 1000 points, but raises the places-gained counter by just
    // one.
    if (m_place != -1 && m_place < best && m_place < cars) {
        if (!IsLocalCar()) ++m_skillPoints[k_SkillPlacesGained];
        m_skillPoints[k_SkillBestPlace] = m_place;
        m_skillPoints[k_SkillOvertaking] += (best - m_place) * k_PlacePoints;
    }
    if ((m_collisionFlags & k_ContactFrameFlags) != 0) ++m_skillContactFrames;
}

void CCar::ApplySkillPoints() {
    int32_t& total = m_skillPoints[k_SkillTotal];
    // Drift points stay pending while the drift still has a direction and join the total once it
    // is 0.
    if (m_drift.direction == 0) {
        total += m_skillPoints[k_SkillDriftPending];
        m_skillPoints[k_SkillDriftPending] = 0;
    }
    // Each slot is emptied as it is added, so a second call in a row adds nothing.
    for (int32_t word :
         {k_SkillSceneA, k_SkillSceneB, k_SkillSceneC, k_SkillTopSpeedPoints, k_SkillOvertaking, k_SkillLapPoints}) {
        total += m_skillPoints[static_cast<size_t>(word)];
        m_skillPoints[static_cast<size_t>(word)] = 0;
    }
    // Clamped once after all the sums, so a negative slot can be offset by the others before the
    // floor of 0 applies.
    total = std::max(total, 0);
}

// --- Distance along the road ----------------------------------------------------------------------------------

int CCar::GetDistanceAheadOfCar(const CCar* other) const {
    if (other == nullptr || m_road == nullptr) return 0;
    const Vector4s d = m_position - other->m_position;
    // The per-axis tests come first so that the squares are formed only for differences up to 500,
    // where their sum cannot overflow.
    const bool near = std::abs(d.x) <= k_NearDistance && std::abs(d.y) <= k_NearDistance &&
                      std::abs(d.z) <= k_NearDistance &&
                      d.x * d.x + d.y * d.y + d.z * d.z <= k_NearDistance * k_NearDistance;
    if (near) {
        // The road vector is resized to 4096 = 1.0, so the shifted dot product is the offset's
        // length along the road: 300 units straight along it give 300, and sideways distance drops
        // out.
        Vector4s v = GetRoadVectorUnderCar();
        v.SafeResize(k_FixedOne);
        return (d.x * v.x + d.y * v.y + d.z * v.z) >> k_FixedShift;
    }
    const RoadStruct& road = *m_road;
    const int32_t n = road.m_mainCount;
    int32_t k = road.GetSectionDiff(m_section, other->m_section);
    // Takes the shorter way round the lap: with 100 main sections, a difference of -96 becomes 4
    // and one of 60 becomes -40.
    if (2 * k > n) {
        k -= n;
    } else if (2 * k < -n) {
        k += n;
    }
    const int32_t length = road.GetSectionRef(m_section).length;
    const int32_t p = m_placement.inSectionPos - other->m_placement.inSectionPos;
    int32_t part = 0;
    // A large factor is shifted before the multiplication instead of after it, trading its low 12
    // bits for a smaller product.
    if (std::abs(p) > k_ProductLimit) {
        part = (p >> k_FixedShift) * length;
    } else if (std::abs(length) > k_ProductLimit) {
        part = (length >> k_FixedShift) * p;
    } else {
        part = (length * p) >> k_FixedShift;
    }
    // Every section between the cars is taken to be as long as this car's own, so the result is an
    // estimate. With length 2000, three sections and an in-section lead of 1024 (a quarter), it is
    // 6000 + 500 = 6500.
    return length * k + part;
}
