// The police: the chase step that a cop's AI step runs (align beside the chased car, wind up and ram it, or cut
// in front of it and brake), the bust, the get-away, the respawn of a cop behind the car it chases, the crime
// level of the local player's car that decides how many cops of which types the scene fields, and the roof
// lights.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cwchar>

#include "ids/CfgKeys.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_ChaseRange = 999;           // the cop works the chased car only this close
constexpr int32_t k_GiveUpSectionLengths = 10;  // an escaped car this far ahead leaves the cop behind for good
constexpr int32_t k_GiveUpSeconds = 12;
constexpr int32_t k_GiveUpDistance = 4000;
// Compared with squared lengths to save the root: 1249 still admits a length of 35 (1225) but not
// 36 (1296).
constexpr int64_t k_CopStillSpeed2 = 1249;  // |velocity|² of a cop standing still
// Used with a strict less-than, so a length of 22 (484) passes and 23 (529) does not.
constexpr int64_t k_TargetStillSpeed2 = 500;
constexpr int32_t k_CutOffLead = 200;
constexpr int32_t k_StationRange = 399;
constexpr int32_t k_AlignRange = 199;
constexpr int32_t k_AlignSeconds = 4;
constexpr int32_t k_CutOffRelease = 400;
constexpr int32_t k_SmashFrom = 1, k_SmashTo = 99;
constexpr int32_t k_SmashRelease = 150;
constexpr int32_t k_StationAhead = -1000;  // the station lies 1000 units ahead of the chased car
constexpr int32_t k_AlignWidths = 3;
constexpr int32_t k_WindUpWidths = 4;
constexpr int32_t k_SmashWidths = 2;
constexpr int32_t k_BustHoldSeconds = 3;
constexpr int32_t k_BustSample = 189;
constexpr int32_t k_BustSamplePriority = 4;
// At exactly 2 percent the police still stay away.
constexpr int32_t k_CompletionForPolice = 2;  // percent of the career before the police come (but in an escape)
constexpr int32_t k_EscapeStartMs = 4999;
constexpr int32_t k_SpawnSectionsBehind = 1;
constexpr int32_t k_SpawnLateral = 2048;
constexpr int32_t k_ChaseWordStart = 1000;
constexpr int32_t k_MaxCrimeLevel = 5;
constexpr int32_t k_OverTopSpeedQuarter = 1024;
constexpr int32_t k_StateNameChars = 100;

// Per crime level 1..5: how many police cars, of which types.
struct CrimeLevelRow {
    int32_t count;
    std::array<int32_t, 3> types;
};
// Indexed by level minus one.
constexpr std::array<CrimeLevelRow, k_MaxCrimeLevel> crime_level{{
    {1, {POLICE_STANDARD, 0, 0}},
    {2, {POLICE_STANDARD, POLICE_STANDARD, 0}},
    {2, {POLICE_STANDARD, POLICE_SUV, 0}},
    {3, {POLICE_STANDARD, POLICE_STANDARD, POLICE_SUV}},
    {3, {POLICE_STANDARD, POLICE_SUV, POLICE_HATCHBACK}},
}};

// Indexed directly by the state's value, so the order here must follow the state constants from
// first to last.
constexpr const wchar_t* k_CopStateNames[] = {L"COP_CHASE_BEFORESTART", L"COP_CHASE_START",   L"COP_CHASE_ALIGN",
                                              L"COP_CHASE_CUTOFF",      L"COP_CHASE_WINDUP",  L"COP_CHASE_SMASH",
                                              L"COP_CHASE_BUSTED",      L"COP_CHASE_GOTAWAY", L"COP_CHASE_OVER_TUNNEL"};

// Each factor is widened before it is multiplied: a difference of 100000 squared is 10^10, far
// beyond 32 bits.
int64_t Dot3(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

int64_t Length2(const Vector4s& v) { return Dot3(v, v); }

// A cop without a role stays in the start state, because ChangeCopState asks for one before it
// lets the cop align.
bool AnyRole(const CCar& cop) {
    return cop.m_copRoles[k_CopRoleSmash] != 0 || cop.m_copRoles[k_CopRoleAlign] != 0 ||
           cop.m_copRoles[k_CopRoleCutOff] != 0;
}

// The car the cop touches now, else the one it touched last; and the steps since that contact (0 while the
// contact lasts).
CCarBase* Collider(const CCar& cop, int32_t& framesSince) {
    if (cop.m_contact.collidingCar != nullptr) {
        framesSince = 0;
        return cop.m_contact.collidingCar;
    }
    framesSince = cop.m_contact.framesSinceCarContact;
    return cop.m_contact.lastCollidingCar;
}

}  // namespace

// --- The chase step ---------------------------------------------------------------------------------------------

namespace {

// State and timer change together, since the waits in ChangeCopState are measured from the entry
// into the state. Setting the same state again restarts its timer.
void SetCopState(CCar& cop, int32_t state) {
    cop.m_copState = state;
    cop.m_copStateFrames = 0;
}

// The chase table: what the cop does next from where it keeps station (x: its distance behind the chased car).
void ChangeCopState(CCar& cop, const CCar& target, int32_t x) {
    const int fps = carsvc::Fps();
    const int32_t frames = cop.m_copStateFrames;
    // At most one change is made per step. The ramming loop runs align, wind-up, smash and back to
    // wind-up after a hit, or back to align when the cop loses its place.
    switch (cop.m_copState) {
        case COP_CHASE_START:
            if (std::abs(x) <= k_AlignRange && AnyRole(cop)) SetCopState(cop, COP_CHASE_ALIGN);
            break;
        case COP_CHASE_ALIGN:
            // At 25 frames a second the cop leaves on frame 101. The smash role wins over the
            // cut-off role, and a cop with only the align role stays alongside.
            if (frames > k_AlignSeconds * fps) {
                if (cop.m_copRoles[k_CopRoleSmash] != 0) {
                    SetCopState(cop, COP_CHASE_WINDUP);
                } else if (cop.m_copRoles[k_CopRoleCutOff] != 0) {
                    SetCopState(cop, COP_CHASE_CUTOFF);
                }
            }
            break;
        case COP_CHASE_CUTOFF:
            if (x > k_CutOffRelease) SetCopState(cop, COP_CHASE_ALIGN);
            break;
        case COP_CHASE_WINDUP:
            // The ram starts only from slightly behind, 1 to 99 units, and not before half a
            // second of wind-up.
            if (frames > fps / 2 && x >= k_SmashFrom && x <= k_SmashTo) SetCopState(cop, COP_CHASE_SMASH);
            break;
        case COP_CHASE_SMASH: {
            int32_t since = 0;
            const CCarBase* collider = Collider(cop, since);
            // The last condition makes sure the contact belongs to this ram: with 20 frames in the
            // state and 5 since the contact the hit came during it, while 20 against 30 would be
            // an older touch.
            if (collider == &target && frames > fps / 2 && frames > since) {
                SetCopState(cop, COP_CHASE_WINDUP);
            } else if (std::abs(x) > k_SmashRelease) {
                SetCopState(cop, COP_CHASE_ALIGN);
            }
            break;
        }
        // The bust and the get-away are left only by UpdateAICop, CopBust and the respawn, not by
        // distance.
        default:
            break;
    }
}

// Where the cop wants to be relative to the chased car in its state: u sideways (its side), w along (ahead);
// false for a state without a station.
bool CopStation(const CCar& cop, const CCar& target, int32_t sigma, int32_t x, int32_t& u, int32_t& w) {
    // The caller subtracts w times the forward vector, so a negative value puts the aim point in
    // front of the chased car.
    w = k_StationAhead;
    const int32_t half = cop.GetHalfWidth();
    switch (cop.m_copState) {
        case COP_CHASE_ALIGN:
            // With half widths of 40 for both cars the cop aims 40 + 3 × 40 = 160 to its own side;
            // the wind-up widens that to 200.
            u = sigma * (target.GetHalfWidth() + k_AlignWidths * half);
            return true;
        case COP_CHASE_WINDUP:
            u = sigma * (target.GetHalfWidth() + k_WindUpWidths * half);
            return true;
        case COP_CHASE_CUTOFF:
            // The x passed in normally includes the cut-off lead of 200, so the limit of 99 stands
            // for a cop 101 to 299 units ahead of the chased car. Outside that no aim point is
            // given.
            u = 0;
            return std::abs(x) <= k_SmashTo;
        case COP_CHASE_SMASH:
            // The sign is turned over: the aim lies 80 units beyond the chased car's middle line
            // for a half width of 40, so the path there leads through the car.
            u = -k_SmashWidths * sigma * half;
            return true;
        default:
            return false;
    }
}

}  // namespace

// The checks run in a fixed order: out of range, bust, standstill, then station keeping, and each
// early return ends the step. The result carries the input bits; target is written only when the
// cop has a station, otherwise the caller's value stays, so it must be set beforehand.
int CCar::UpdateAICop(Vector2s& target, const RoadStruct* road) {
    CCar* chased = m_chaseTarget;
    const int fps = carsvc::Fps();
    // Positive when the cop is behind, negative when it is in front.
    const int32_t behind = chased != nullptr ? -GetDistanceAheadOfCar(chased) : 0;
    if (chased == nullptr || m_copState == COP_CHASE_GOTAWAY || behind < -k_ChaseRange || behind > k_ChaseRange) {
        // A cop that has never come within station range starts afresh; one that has goes on to
        // the give-up rules below.
        if (m_copEngaged == 0) {
            SetCopState(*this, COP_CHASE_START);
            return 0;
        }
        if (m_copState == COP_CHASE_GOTAWAY) {
            const int32_t sectionLength = road != nullptr ? road->GetSectionRef(m_section).length : 0;
            // With a section length of 450 the escape counts once the cop is more than 4500 units
            // behind. Until then, and after, the cop just brakes.
            if (chased != nullptr && behind > k_GiveUpSectionLengths * sectionLength) {
                chased->NotifyEvent(POINT_EVENT_COPS_ESCAPED, 1);
                m_stateFlags |= CAR_STATE_OUT_OF_RACE;
            }
            m_grip = k_GripFull;
            return CAR_INPUT_BRAKE;
        }
        // Needs both time and distance: at 25 frames a second more than 300 counted chase frames,
        // and more than 4000 units. Frames spent out of range do not count, because the counter
        // stands below this branch.
        if (m_chaseFrames > k_GiveUpSeconds * fps && behind > k_GiveUpDistance) SetCopState(*this, COP_CHASE_GOTAWAY);
        return 0;
    }
    ++m_chaseFrames;
    ++m_copStateFrames;

    const uint32_t held = chased->m_stateFlags & (CAR_STATE_BUSTED | CAR_STATE_CRASHED);
    if (m_copState == COP_CHASE_BUSTED || held != 0) {
        // Another cop may have made the bust; this one then joins in and brakes as well. A chased
        // car that has only crashed is busted first, and this cop takes the bust state on a later
        // step, when it sees the flag.
        if ((chased->m_stateFlags & CAR_STATE_BUSTED) != 0) {
            SetCopState(*this, COP_CHASE_BUSTED);
        } else if (held != 0) {
            chased->CopBust();
        }
        if (m_copState != COP_CHASE_BUSTED) return 0;
        // Reached with both flags clear only when this cop was already in the bust state, that is
        // once the chased car is released; the cop then leaves the race.
        if ((chased->m_stateFlags & (CAR_STATE_BUSTED | CAR_STATE_CRASHED)) == 0) m_stateFlags |= CAR_STATE_OUT_OF_RACE;
        return CAR_INPUT_BRAKE;
    }

    const bool standstill =
        Length2(m_velocity) <= k_CopStillSpeed2 && Length2(chased->m_velocity) < k_TargetStillSpeed2;
    // The cop must be in front and the chase must have lasted half a second, which keeps a cop
    // that has just appeared from busting at once. Driving the wrong way counts like standing
    // still.
    if ((standstill || (chased->m_stateFlags & CAR_STATE_WRONG_WAY) != 0) && m_chaseFrames > fps / 2 && behind < 0)
        chased->CopBust();

    // Shifts the centre of the station range in front of the chased car: a cop 200 units ahead has
    // behind = -200 and so x = 0.
    const int32_t x = behind + (m_copState == COP_CHASE_CUTOFF ? k_CutOffLead : 0);
    if (x < -k_StationRange || x > k_StationRange) return 0;
    m_copEngaged = 1;
    // x was computed for the state before this call, and CopStation uses the same value together
    // with the new state for the rest of this step.
    ChangeCopState(*this, *chased, x);

    const Vector4s rel = chased->m_position - m_position;
    const Vector4s forward = chased->GetCarForwardShifted12();
    const Vector4s right = chased->GetCarRightShifted12();
    // rel points from the cop to the chased car, so a positive product means the chased car is to
    // the right and the cop is on its left, -1.
    const int32_t sigma = Dot3(rel, right) > 0 ? -1 : 1;
    int32_t u = 0;
    int32_t w = 0;
    const bool station = CopStation(*this, *chased, sigma, x, u, w);

    int result = 0;
    // The part of rel across the chased car's velocity is the sideways gap; below its half width
    // the cop sits in the car's path, and only then does it brake.
    if (m_copState == COP_CHASE_CUTOFF && m_copStateFrames > fps / 2 && x <= k_SmashTo &&
        VectorPartNotInSameDirection(rel, chased->m_velocity).SafeLength() < chased->GetHalfWidth()) {
        result = CAR_INPUT_BRAKE;
        m_grip = k_GripFull;
    }

    int32_t since = 0;
    const CCarBase* collider = Collider(*this, since);
    const CCar* otherCop = collider != nullptr ? collider->CastToCCar() : nullptr;
    // For a second after touching another police car the cop gets no new aim point, but a brake
    // decided above still stands.
    if (otherCop != nullptr && otherCop->m_isPolice != 0 && !otherCop->IsLocalCar() && since < fps) return result;
    if (station) {
        // The aim point is relative to the cop, on the ground plane, with world z in target.y.
        // With w = -1000 and forward.x = 4096 the middle term adds 1000 units.
        target.x = rel.x - ((w * forward.x) >> k_FixedShift) + ((u * right.x) >> k_FixedShift);
        target.y = rel.z - ((w * forward.z) >> k_FixedShift) + ((u * right.z) >> k_FixedShift);
    }
    return result;
}

// --- Respawn behind the chased car, bust --------------------------------------------------------------------------

void CCar::RespawnBehindCar(CCar* chased, int sectionsBehind, int lateral, const RoadStruct* road,
                            CMultiArray<CCar*>& cars) {
    // Nothing has been changed yet at this point, so a call without a car or road leaves the cop
    // as it was.
    if (chased == nullptr || road == nullptr) return;
    m_chaseTarget = chased;
    m_copStateFrames = 0;
    m_chaseFrames = 0;
    m_chase = ChaseWords{};
    m_chase.first[0] = k_ChaseWordStart;
    m_copState = COP_CHASE_START;

    // Clearing the out-of-race flag is what brings a withdrawn cop back; the crash and flight
    // flags must go too, or the old state would carry over to the new place.
    m_stateFlags &= ~(CAR_STATE_DRIFT_HIGH | CAR_STATE_OUT_OF_RACE | CAR_STATE_CRASH_END_MARK | CAR_STATE_DRIFT_LOW |
                      CAR_STATE_CRASHED | CAR_STATE_AIRBORNE);
    m_collisionFlags = 0;
    m_contact.collidingCar = nullptr;
    m_contact.lastCollidingCar = nullptr;
    m_contact.framesSinceCarContact = 0;
    // -1 stands for no crash, the value that CopBust and NoseWobble test for.
    m_CrashFrame = -1;
    m_contact.wallImpact = Vector4s();
    m_contact.carImpact = Vector4s();
    m_drift.direction = 0;
    m_drift.sideVelocity = 0;
    m_contact.contactFrames = 0;
    m_contact.borderContactFrames = 0;
    m_crashEffectLatch = 0;

    // For a car driving the wrong way, behind means the following section: from section 12 with
    // one section behind the cop goes to 13 instead of 11.
    const bool wrongWay = (chased->m_stateFlags & CAR_STATE_WRONG_WAY) != 0;
    m_section =
        wrongWay ? chased->GetNextSectionIndexCar(sectionsBehind) : chased->GetPrevSectionIndexCar(sectionsBehind);
    m_nextSection = road->GetNextSectionIndex(m_section, 1);
    m_prevSection = road->GetPrevSectionIndex(m_section, 1);
    // Copying the position inside the section makes the gap a matter of whole sections.
    m_placement.inSectionPos = chased->m_placement.inSectionPos;

    // The section fields must be set by now, since SafeRespawn receives only the lateral offset,
    // the road and the cars. Speed and heading are set after it so that they hold for the new
    // place.
    SafeRespawn(lateral, road, cars);
    SetInitialVelocity(Vector4s());
    SetRotation(chased->m_rotation);
}

// Runs on the chased car, not on the cop, and uses that car's own state fields. Once the state is
// set further calls return at once, so several cops can call it without repeating the event or the
// sound.
void CCar::CopBust() {
    if (m_copState == COP_CHASE_BUSTED || m_finished != 0) return;
    if ((m_stateFlags & CAR_STATE_BUSTED) == 0) NotifyEvent(POINT_EVENT_BUSTED, 1);
    m_stateFlags |= CAR_STATE_BUSTED;
    m_copState = COP_CHASE_BUSTED;
    // Here the frame field receives a hold time, 75 frames at 25 a second, or 0 when a crash is
    // already under way.
    m_copStateFrames = m_CrashFrame == -1 && m_crashEndFrames == 0 ? k_BustHoldSeconds * carsvc::Fps() : 0;
    // An escape keeps its level, since UpdateCrimeLevel forces it to the maximum there on each
    // update anyway.
    if (g_carRace.raceType != k_RaceTypeEscape) {
        m_crimeLevel = 0;
        m_crimePoints = 0;
    }
    if (!carsvc::IsSamplePlaying(k_BustSample)) carsvc::PlaySample(k_BustSample, k_BustSamplePriority, 100);
}

void WithdrawScenePolice() {
    // Slots may be empty. The cops are only marked and stay in their slots.
    for (CCar* cop : g_carRace.policeSlots) {
        if (cop != nullptr) cop->m_stateFlags |= CAR_STATE_OUT_OF_RACE;
    }
}

// --- Crime level ------------------------------------------------------------------------------------------------

void CCar::UpdateCrimeLevel() {
    // Only the local car fields police, so other cars' crime levels have no effect here.
    if (!IsLocalCar() || (m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0) return;
    if (g_carRace.raceType == k_RaceTypeEscape) {
        m_crimeLevel = k_MaxCrimeLevel;
        // In an escape the police come from 5000 ms of race time on.
        if (m_clocks.raceTime.GetTimeInMilliSeconds() > k_EscapeStartMs) OnCrimeLevelReached(k_MaxCrimeLevel);
        return;
    }
    // Called on every update, not just when the level changes, so a cop that drops out is
    // replaced.
    if (m_crimeLevel > 0) OnCrimeLevelReached(m_crimeLevel);
}

void CCar::OnCrimeLevelReached(int level) {
    RaceSceneServices* scene = g_carRace.scene;
    if (scene == nullptr) return;
    if (carsvc::CompletionPercent() <= k_CompletionForPolice && g_carRace.raceType != k_RaceTypeEscape) return;
    // The clamp keeps the index inside the table: level 0 reads the first row and level 9 the
    // last.
    const CrimeLevelRow& row = crime_level[static_cast<size_t>(std::clamp(level, 1, k_MaxCrimeLevel) - 1)];
    for (int32_t j = 0; j < row.count; ++j) {
        const int32_t type = row.types[static_cast<size_t>(j)];
        // Counts how many cars of this type the row asks for. At level 4 that is two standard
        // cars, so with one of them active one more is requested, and with two none. A type listed
        // twice is tested twice, each time against a fresh active count.
        const auto wanted = std::count(row.types.begin(), row.types.begin() + row.count, type);
        if (scene->GetActiveCopsByType(type) < wanted)
            scene->SpawnCopBehind(this, k_SpawnSectionsBehind, k_SpawnLateral, type);
    }
}

// --- The leash that nothing calls ---------------------------------------------------------------------------------

namespace {
constexpr int32_t k_LeashSideMin = 300;
constexpr int32_t k_LeashSideBase = 1000;
constexpr int32_t k_LeashAhead = 2000;
constexpr int32_t k_LeashOverSpeed = 5000;
}  // namespace

// Short beside the anchor, 2000 units ahead of it and longer the more the anchor runs over this car's top speed;
// a car beyond it is put back on it with the anchor's velocity. Answers how far (4096 = 100 %) the anchor runs
// over this car's top speed with nitros.
int32_t CCar::KeepOnLeash(CCar& anchor) {
    Vector4s r = m_position - anchor.m_position;
    // The length must be taken before the resize, which turns r into a direction of length 4096.
    const int32_t length = r.SafeLength();
    r.SafeResize(k_FixedOne);
    // Cosine of the angle to the anchor's heading; a car behind the anchor gets 0 and so the same
    // limit as one beside it.
    const int64_t c = std::max<int64_t>(Dot3(r, anchor.GetCarForwardShifted12()) >> k_FixedShift, 0);
    const int64_t c2 = (c * c) >> k_FixedShift;
    // With the anchor at 100 and this car at 80 the limit is 1000 - min(500, 800) = 500; higher
    // speeds shorten it down to 300.
    const int64_t side = std::max(k_LeashSideMin, k_LeashSideBase - std::min(5 * anchor.GetSpeed(), 10 * GetSpeed()));
    const int32_t top = GetTopSpeedIncludingNitros();
    // An anchor at 110 against a top speed of 100 gives 4505 - 4096 = 409, about a tenth over. A
    // top speed of 0 counts as no excess and avoids the division.
    const int64_t over =
        top != 0 ? std::max<int64_t>((static_cast<int64_t>(anchor.GetSpeed()) << k_FixedShift) / top - k_FixedOne, 0)
                 : 0;
    // The squared cosine blends the side limit into 2000 straight ahead. There, with an excess of
    // 409, the limit is 2000 + 499 = 2499.
    const int64_t limit =
        (((k_FixedOne - c2) * side + c2 * k_LeashAhead) >> k_FixedShift) + ((over * k_LeashOverSpeed) >> k_FixedShift);
    if (length > limit) {
        // Scales the direction to exactly the limit, so the car keeps its bearing from the anchor
        // and only the distance shrinks.
        const auto part = [&](int32_t v) { return static_cast<int32_t>((v * limit) >> k_FixedShift); };
        m_position = anchor.m_position + Vector4s(part(r.x), part(r.y), part(r.z));
        SetInitialVelocity(anchor.m_velocity);
    }
    return static_cast<int32_t>(over);
}

void CCar::UpdateCopPositionConstraints(const RoadStruct* /*road*/, CMultiArray<CCar*>& /*cars*/) {
    CCar* chased = m_chaseTarget;
    if (chased == nullptr || m_copState == COP_CHASE_GOTAWAY) return;
    // 1024 is a quarter of 4096: a chased car at 126 against a top speed of 100 gives 1064 and
    // gets away, while 125 gives exactly 1024 and does not. The leash may already have moved the
    // cop before this test.
    if (KeepOnLeash(*chased) > k_OverTopSpeedQuarter) SetCopState(*this, COP_CHASE_GOTAWAY);
    // A chased car with a maximum of 200 and a setting of 80 percent has a threshold of 160.
    const int32_t getaway = static_cast<int32_t>(static_cast<float>(chased->GetMaxSpeed()) *
                                                 carsvc::Cfg(CFG_GOTAWAY_SPEED_PERCENT) / 100.0f);
    if (chased->m_fSpeed < static_cast<float>(getaway)) {
        m_copEngaged = 0;
        return;
    }
    const uint32_t now = carsvc::NowMs();
    if (m_copEngaged == 0) {
        m_copEngaged = 1;
        m_chase.getawayStart = now;
    } else if (static_cast<float>(now - m_chase.getawayStart) >= carsvc::Cfg(CFG_GOTAWAY_SPEED_DURATION) * 1000.0f) {
        SetCopState(*this, COP_CHASE_GOTAWAY);
    }
}

void CCar::DEBUG_OUT_COP_STATE_NAME(wchar_t* buffer) const {
    if (buffer == nullptr) return;
    const bool known = m_copState >= COP_CHASE_BEFORESTART && m_copState <= COP_CHASE_OVER_TUNNEL;
    // The buffer must hold 100 wide characters, and the range check must come before the table is
    // indexed.
    std::swprintf(buffer, k_StateNameChars, L"%ls", known ? k_CopStateNames[m_copState] : L"ERROR - code unknown");
}

// --- Roof lights ------------------------------------------------------------------------------------------------

void CStrobe::Start(uint8_t flashes, uint32_t period, uint32_t pause, uint32_t delay) {
    // One flash is two toggles, on and off. The count is stored in 8 bits, so flashes must not
    // exceed 127.
    m_togglesPerSeries = static_cast<uint8_t>(2 * flashes);
    m_pause = pause;
    m_period = period;
    m_delay = delay;
    m_toggleCount = 0;
    m_on = 0;
    m_lastToggle = carsvc::NowMs();
    // The numbers match k_Waiting and k_Flashing in UpdateStrobe; without a delay the waiting
    // state is skipped.
    m_state = delay != 0 ? 1 : 2;
}

void CStrobe::UpdateStrobe() {
    constexpr int32_t k_Off = 0, k_Waiting = 1, k_Flashing = 2, k_Pausing = 3;
    if (m_state == k_Off) return;
    const uint32_t now = carsvc::NowMs();
    // Unsigned subtraction stays right when the millisecond clock wraps round to 0.
    const uint32_t dt = now - m_lastToggle;
    switch (m_state) {
        case k_Waiting:
            if (dt >= m_delay) m_state = k_Flashing;  // the first toggle may follow at once
            break;
        case k_Flashing:
            if (dt >= m_period) {
                ++m_toggleCount;
                m_lastToggle = now;
                m_on = m_on != 0 ? 0 : 1;
                // The test is greater-than: with 3 flashes the first series turns the light off on
                // toggle 6, and toggle 7, a period later, is forced to off and opens the pause.
                if (m_toggleCount > m_togglesPerSeries) {
                    m_on = 0;
                    m_state = k_Pausing;
                }
            }
            break;
        case k_Pausing:
            if (dt >= m_pause) {
                m_lastToggle = now;
                m_toggleCount = 0;
                // A series after a pause begins lit, so its first toggle turns the light off.
                m_on = 1;
                m_pauseEnded = 0;
                m_state = k_Flashing;
            }
            break;
        default:
            // An unknown state switches the strobe off for good, until Start is called again.
            m_state = k_Off;
            break;
    }
}
