// Crashes and pushes: a wrecked or shoved car plays a recorded clip from a start point, then a wrecked car is put
// back on a safe stretch of road (or, a police car, leaves the race).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "Lib3D/math/Vector.h"
#include "vehicle/Car.h"
#include "vehicle/CarAnim.h"
#include "vehicle/CarServices.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

using namespace Lib3D_NameSpace;

constexpr int64_t k_Cos30 = 14529495;       // cos 30° × 2^24: two forwards this far apart face each other
constexpr int64_t k_Half24 = 8388608;       // 0.5 × 2^24
constexpr int64_t k_PushSide24 = 16000000;  // about 0.954 × 2^24
constexpr int32_t k_FullTurn = 2048;
constexpr int32_t k_SafeRunCandidate = 3;   // passable sections in a row before the candidate
constexpr int32_t k_SafeRunFound = 5;       // and beyond which the search succeeds
constexpr int32_t k_RespawnLateral = 3072;  // a quarter of the way from point 6 toward point 2
constexpr int32_t k_RespawnTries = 10;
constexpr int32_t k_RespawnSwitchSides = 6;  // after this many blocked places the other side is tried
constexpr int32_t k_RespawnJumpAhead = 5;
constexpr int32_t k_RespawnHoldSeconds = 3;
constexpr int32_t k_CopNearPlayer = 4000;  // a wrecked police car this near the player drives on from the wreck
constexpr int32_t k_AchievementCarWreck = 3;
constexpr int32_t k_AchievementTrafficWreck = 9;
constexpr int32_t k_AchievementCopWreck = 11;
constexpr int32_t k_SampleDriftTyres = 126;
constexpr int32_t k_SampleSkid = 125;
constexpr int32_t k_SampleScrape = 129;
constexpr float k_QuatScale = 65536.0f;

int Kmh(int speed) { return speed * carsvc::Fps() * 9 / 160; }

int SpeedClass(int kmh) {
    if (kmh > k_CrashFastKmh) return CRASH_SPEED_FAST;
    if (kmh > k_CrashSlowKmh) return CRASH_SPEED_MEDIUM;
    return CRASH_SPEED_SLOW;
}

// Two 12-bit directions' dot product: 4096² = 1.0.
int64_t Dot24(const Vector4s& a, const Vector4s& b) {
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

Vector4s Scaled(const Vector4s& v, int num, int den) { return Vector4s(v.x * num, v.y * num, v.z * num) / den; }

bool IsPlayer(const CCarBase& car) {
    const CCar* c = car.CastToCCar();
    return c != nullptr && c->IsPlayerCar();
}

bool InCrash(const CCarBase& car) { return car.m_CrashFrame != -1 || car.m_crashEndFrames != 0; }

// A clip frame's offset turned by yaw (2048 a turn) and added to the clip base in x and z.
void PlaceOffset(const Vector4s& offset, int yaw, Vector4s& out) {
    const float angle = static_cast<float>(yaw) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(k_FullTurn);
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float px = static_cast<float>(offset.x);
    const float pz = static_cast<float>(offset.z);
    out.x += static_cast<int32_t>(s * pz + c * px);
    out.z += static_cast<int32_t>(c * pz - s * px);
}

// A point across section s: lateral 0 at cross-section point 6, 4096 at point 2.
Vector4s AcrossSection(const RoadSection& s, int lateral) {
    const Vector4s& p6 = s.points[6];
    const Vector4s& p2 = s.points[2];
    return Vector4s((p6.x * (k_FixedOne - lateral) + p2.x * lateral) >> k_FixedShift,
                    (p6.y * (k_FixedOne - lateral) + p2.y * lateral) >> k_FixedShift,
                    (p6.z * (k_FixedOne - lateral) + p2.z * lateral) >> k_FixedShift);
}

Vector4s BlendPoints(const Vector4s& now, const Vector4s& before, int t) {
    return Vector4s((now.x * t + before.x * (k_FixedOne - t)) >> k_FixedShift,
                    (now.y * t + before.y * (k_FixedOne - t)) >> k_FixedShift,
                    (now.z * t + before.z * (k_FixedOne - t)) >> k_FixedShift);
}

}  // namespace

// --- Starting a crash -------------------------------------------------------------------------------------------

namespace {

// What a crash stops around the car: the slow motion starts on it, sounds stop, achievements count.
void StopForCrash(CCarBase& body, bool player) {
    CCar* car = body.CastToCCar();
    CTrafficCar* traffic = body.CastToCTrafficCar();
    if (car != nullptr) car->m_nitroSoundOn = 0;
    const bool partnerIsPlayer = body.m_collisionPartner != nullptr && IsPlayer(*body.m_collisionPartner);
    if ((player || partnerIsPlayer) && traffic == nullptr) {
        CCar* slow = g_carRace.slowMotionCar;
        if (slow == nullptr || !InCrash(*slow)) {
            g_carRace.slowMotionCar = car;
            ChangeRaceLogicalFPS(9, 10);
            g_carRace.slowMotionSteps = 0;
        }
    }
    if (player) {
        // TODO: Scene::StopCamAnim comes with the race scene.
        ++g_carRace.playerCrashCount;
        for (int id : {k_SampleDriftTyres, k_SampleSkid, k_SampleScrape}) {
            if (carsvc::IsSamplePlaying(id)) carsvc::StopSample(id);
        }
        car->StopNitroAudio();
    }
    if (car != nullptr && !car->IsLocalCar()) {
        carsvc::IncAchievement(k_AchievementCarWreck);
        if (car->m_isPolice != 0) carsvc::IncAchievement(k_AchievementCopWreck);
    }
    if (traffic != nullptr) carsvc::IncAchievement(k_AchievementTrafficWreck);
    if (player) {
        car->StopEngineSounds();
        // TODO: Scene::UpdateEngineSound2(0, 0) comes with the race scene.
    }
}

// The clip starts at the car, pushed along by a car at full nitro.
void StartClipAtCar(CCarBase& car, const CCarBase* other) {
    ClipState& clip = car.m_clip;
    clip.crashSections = {car.m_section, car.m_nextSection, car.m_prevSection};
    clip.crashSteps = 0;
    clip.crashStartSpeed = car.GetSpeed();
    clip.clipBase = car.m_position;
    clip.clipDrift = Vector4s();
    if (other != nullptr && car.m_crashEffectLatch != 0) {
        clip.clipDrift = other->m_velocity;
        clip.clipBase += clip.clipDrift;
    }
}

// The speed class of the faster car, and the share of the other car's velocity the clip drifts with.
int TakeCrashSpeed(CCarBase& car, CCarBase* other) {
    int kmh = Kmh(car.GetSpeed());
    if (other != nullptr) kmh = std::max(kmh, Kmh(other->GetSpeed()));
    const int speedClass = SpeedClass(kmh);
    if (other == nullptr) return speedClass;
    const Vector4s& v = other->m_velocity;
    Vector4s& drift = car.m_clip.clipDrift;
    if (speedClass == CRASH_SPEED_FAST) {
        drift = (car.m_collisionFlags & COLLISION_AXIS_A_PLUS) != 0 ? Scaled(v, 2, 3) : Scaled(v, 1, 2);
    } else if (speedClass == CRASH_SPEED_MEDIUM) {
        drift = Scaled(v, 2, 3);
    } else {
        drift = Scaled(v, 1, 3);
    }
    car.m_clip.clipBase += drift;
    return speedClass;
}

struct CrashKind {
    int kind = CRASH_WALL;
    int side = -1;
};

// The crash kind and side from how the cars met; a side impact also resets the clip's drift, and a driven
// other car carries this one along.
CrashKind ChooseCrashKind(CCarBase& car, CCarBase* other, bool player) {
    CrashKind c;
    bool frontal = false;
    if (other == nullptr) {
        if ((car.m_collisionFlags & COLLISION_IMPASSABLE) != 0) {
            frontal = true;
            c.side = 1;
        }
    } else {
        const int64_t d = Dot24(car.GetCarForwardShifted12(), other->GetCarForwardShifted12());
        if (d < -k_Cos30) {
            frontal = true;
            c.side = (car.m_collisionFlags & (COLLISION_AXIS_B_MINUS | COLLISION_AXIS_B_PLUS)) != 0 ? 0 : 1;
        } else {
            c.kind = std::llabs(d) < k_Half24 ? CRASH_SIDE : CRASH_BACK;
        }
        if (car.AreCarsAlignedForSideImpact(other)) {
            frontal = false;
            c.kind = CRASH_SIDE;
            car.m_clip.clipDrift = Scaled(other->m_velocity, 2, 3);
            car.m_clip.clipBase = car.m_position + car.m_clip.clipDrift;
        }
        if (other->CastToCCar() != nullptr) {
            car.m_position += other->m_velocity;
            car.SetInitialVelocity(Scaled(other->m_velocity, 5, 4));
        }
    }
    const bool fullNitro = car.m_crashEffectLatch != 0;
    if (frontal) {
        c.kind = fullNitro ? CRASH_FRONTAL_FULL_NITRO : (player ? CRASH_FRONTAL_PLAYER : CRASH_FRONTAL);
    } else if (c.kind == CRASH_BACK && fullNitro) {
        c.kind = CRASH_BACK_FULL_NITRO;
    }
    return c;
}

}  // namespace

void CCarBase::CrashBegin(CCarBase* other) {
    if (InCrash(*this) || carsvc::IsReplay()) return;
    const CTrafficCar* traffic = CastToCTrafficCar();
    if (traffic != nullptr && (traffic->m_traffic.animRecord[k_TrafficAnimFlags] & k_TrafficAnimWrecked) != 0) return;
    const bool player = IsPlayer(*this);
    StopForCrash(*this, player);
    StartClipAtCar(*this, other);
    if (player) {
        CastToCCar()->NotifyEvent(POINT_EVENT_PLAYER_WRECKED, 1);
        CastToCCar()->UpdateCarDestroyedSounds();
    }
    m_CrashFrame = 0;
    const int speedClass = TakeCrashSpeed(*this, other);
    const CrashKind kind = ChooseCrashKind(*this, other, player);
    m_clip.crashStarted = 1;
    m_CrashAnimIndex = CCarAnim::GetRandomCrashAnim(kind.kind, speedClass, kind.side);
}

// --- Playing the clips ------------------------------------------------------------------------------------------

void CCar::UpdateCrash() {
    const CCarAnim& clip = *CCarAnim::GetAnim(m_CrashAnimIndex);
    const int last = clip.LastFrame();
    if (m_CrashFrame < last || m_crashEndFrames != 0) {
        ++m_CrashFrame;
        int frame = m_CrashFrame;
        if (m_crashEndFrames != 0) {
            m_clip.clipDrift = Vector4s();
            frame = last;
        }
        Vector4s p;
        CarCrashAdjustPosition(frame, m_rotation.y, p);
        m_position = p;
        m_clip.clipBase += m_clip.clipDrift;
        UpdateSectionAndGroundY(m_road, true);
        ComputeWheelPositionAndLanes(m_road);
        m_position.y = std::max(m_position.y, m_groundY);
    } else {
        m_CrashFrame = -1;
    }
    ++m_clip.crashSteps;
}

void CCarBase::CarCrashAdjustPosition(int frame, int yaw, Vector4s& out) {
    out = m_clip.clipBase;
    const Vector4s offset = CCarAnim::GetAnim(m_CrashAnimIndex)->GetOffset(frame);
    PlaceOffset(offset, yaw, out);
    // The ground under the clip point, with the car put back where it was.
    const Vector4s kept = m_position;
    m_position = out;
    UpdateSectionAndGroundY(m_road, true);
    m_position = kept;
    out.y = m_groundY + offset.y;
    m_rotation.y = yaw;
    UpdateDirectionVector();
}

void CCarBase::CarPushAdjustPosition(int frame, int yaw, Vector4s& out) {
    out = m_clip.clipBase;
    out.y = m_groundY;
    const Vector4s offset = CCarAnim::GetAnim(m_pushClip)->GetOffset(frame);
    out.y += offset.y;
    PlaceOffset(offset, yaw, out);
    UpdateDirectionVector();
}

namespace {

// The crash clip's orientation at the crash frame, held at the last frame once the clip has reached its end.
Quat4s HeldCrashQuat(const CCarBase& car, int& frame) {
    const CCarAnim& clip = *CCarAnim::GetAnim(car.m_CrashAnimIndex);
    const int last = clip.LastFrame();
    frame = car.m_crashEndFrames == 0 && car.m_CrashFrame < last ? car.m_CrashFrame : last;
    return clip.GetQuat(frame);
}

Quat4s HeldPushQuat(const CCarBase& car) {
    const CCarAnim& clip = *CCarAnim::GetAnim(car.m_pushClip);
    return clip.GetQuat(std::min(car.m_pushFrame, clip.LastFrame()));
}

}  // namespace

void CCar::GetCrashQuat(Quat4s& q) {
    const CCarAnim& clip = *CCarAnim::GetAnim(m_CrashAnimIndex);
    int f = 0;
    q = HeldCrashQuat(*this, f);
    if (carsvc::SlowMotionDivisor() == 0 || m_CrashFrame < 1) return;
    // In slow motion the drawn frame lies between two logic steps.
    const Quat4s a = clip.GetQuat(f - 1);
    const auto unit = [](const Quat4s& s) {
        return Quat(static_cast<float>(s.x) / k_QuatScale, static_cast<float>(s.y) / k_QuatScale,
                    static_cast<float>(s.z) / k_QuatScale, static_cast<float>(s.w) / k_QuatScale);
    };
    Quat out;
    Quat::Lerp(true, unit(a), unit(q), carsvc::SlowMotionFramePerc(), out);
    q = Quat4s{static_cast<int32_t>(out.x * k_QuatScale), static_cast<int32_t>(out.y * k_QuatScale),
               static_cast<int32_t>(out.z * k_QuatScale), static_cast<int32_t>(out.w * k_QuatScale)};
}

void CCar::GetPushQuat(Quat4s& q) {
    q = HeldPushQuat(*this);
    if (m_clip.pushMirrored != 0) q.x = -q.x;
}

void CTrafficCar::GetCrashQuat(Quat4s& q) {
    int frame = 0;
    q = HeldCrashQuat(*this, frame);
}

void CTrafficCar::GetPushQuat(Quat4s& q) { q = HeldPushQuat(*this); }

int CCarBase::PushBegin(CCarBase* other) {
    if (m_pushFrame != -1) return 0;
    m_pushFrame = 0;
    m_clip.pushSteps = 0;
    m_clip.clipBase = m_position;
    m_clip.clipDrift = other != nullptr ? other->m_velocity : Vector4s();
    const int speedClass = SpeedClass(Kmh(GetSpeed()));
    bool mirrored = false;
    int clip = CARANIM_HEADON_THROWBACK;
    if (other == nullptr) {
        clip = CCarAnim::GetRandomPushAnim(PUSH_NONE, speedClass, -1, mirrored);
    } else {
        const Vector4s moved = m_position - m_prevPosition - m_velocity;
        const bool rightSide = Dot24(m_right, moved) > 0;
        const int64_t d = Dot24(GetCarForwardShifted12(), other->GetCarForwardShifted12());
        if (d < -k_Cos30) {
            mirrored = rightSide;
            const int side = (m_collisionFlags & (COLLISION_AXIS_B_MINUS | COLLISION_AXIS_B_PLUS)) != 0 ? 0 : 1;
            clip = CCarAnim::GetRandomPushAnim(PUSH_FRONTAL, speedClass, side, mirrored);
        } else {
            mirrored = (m_collisionFlags & COLLISION_AXIS_B_PLUS) != 0;
            const int kind = std::llabs(d) < k_PushSide24 ? PUSH_SIDE : PUSH_BACK;
            if ((m_collisionFlags & COLLISION_AXIS_B_PLUS) != 0 && (m_collisionFlags & COLLISION_AXIS_B_MINUS) != 0) {
                mirrored = rightSide;
            }
            clip = CCarAnim::GetRandomPushAnim(kind, speedClass, -1, mirrored);
        }
    }
    m_clip.pushMirrored = mirrored ? 1 : 0;
    m_pushClip = clip;
    return 1;
}

Vector4s CCarBase::UpdatePush() {
    ++m_clip.pushSteps;
    if (m_pushFrame == -1) return Vector4s();
    const CCarAnim& clip = *CCarAnim::GetAnim(m_pushClip);
    if (m_pushFrame >= clip.m_frameCount) {
        m_pushFrame = -1;
        return Vector4s();
    }
    return clip.GetOffset(m_pushFrame);
}

// --- Instant crashes and the respawn search -------------------------------------------------------------------

void CCar::ActivateCrash(const RoadStruct* road) {
    if (road == nullptr) return;
    int s = m_section;
    if (!road->IsMainTrack(s)) s = road->ConvertIndexToMainTrack(s);
    SearchSafeSectionToRespawn(road, s, (m_stateFlags & CAR_STATE_AGAINST_ROAD) == 0, m_clip.safeSections.data());
    CountCrash();
    const int32_t flags = m_collisionFlags;
    m_collisionFlags = COLLISION_IMPASSABLE;
    CrashBegin(nullptr);
    m_stateFlags |= CAR_STATE_CRASHED;
    m_grip = k_FixedOne;
    m_collisionFlags = flags;
    if (IsPlayerCar()) UpdateCarDestroyedSounds();
}

bool CCarBase::SearchSafeSectionToRespawn(const RoadStruct* road, int start, bool backwards, int* out) {
    int candidate = -1;
    bool found = false;
    if (road != nullptr && road->IsValidIndex(start)) {
        int run = 0;
        int s = start;
        // Each section at most once: a broken link can never make the walk endless.
        for (int steps = 0; steps < road->m_totalCount; ++steps) {
            s = backwards ? road->GetPrevSectionIndex(s, 1) : road->GetNextSectionIndex(s, 1);
            if (s == start || !road->IsValidIndex(s)) break;
            run = IsSectionImpassable(*road, s) ? 0 : run + 1;
            if (run == k_SafeRunCandidate) candidate = s;
            if (run > k_SafeRunFound) {
                found = true;
                break;
            }
        }
    }
    if (out != nullptr) {
        out[1] = candidate;
        out[0] = candidate >= 0 ? road->GetPrevSectionIndex(candidate, 1) : -1;
        out[2] = candidate >= 0 ? road->GetNextSectionIndex(candidate, 1) : -1;
    }
    // TODO: a pending scripted camera animation of the race scene plays here instead of the crash.
    CrashBegin(nullptr);
    ClearCollision();
    return found;
}

// --- The end of a crash -----------------------------------------------------------------------------------------

namespace {

// The clip and every body animation end; the car is left without nitro, steering or slide.
void ClearCrashState(CCar& car) {
    car.m_nitroLevel = 0;
    // TODO: the spark emitters of the car's scene object are removed with the race scene.
    car.m_frontal.total = -1;
    car.m_frontal.remaining = -1;
    car.m_pushFrame = -1;
    car.m_anim.states[k_AnimLanding] = k_AnimIdle;
    car.m_anim.states[k_AnimForcedBrake] = k_AnimIdle;
    car.m_anim.states[k_AnimBalance] = k_AnimIdle;
    car.m_steering = 0;
    car.m_slide.amount = 0;
    car.m_drift.sideVelocity = 0;
    if (car.IsPlayerCar()) g_carRace.crashEndNotice = 0;
    car.m_CrashFrame = -1;
}

// A wrecked police car near the player (it, or where it would respawn, within 4000) holds its clip's last frame
// and drives on from the wreck; unless the player's car has just finished its own wreck or is being busted.
bool PoliceDrivesOnFromWreck(CCar& car) {
    const CCar* player = g_carRace.playerCar;
    if (player == nullptr || car.m_road == nullptr) return false;
    const bool playerDone = (player->m_stateFlags & CAR_STATE_CRASHED) != 0 &&
                            player->m_CrashFrame >= CCarAnim::GetAnim(player->m_CrashAnimIndex)->LastFrame();
    const bool busted = (player->m_stateFlags & CAR_STATE_BUSTED) != 0 && player->m_scene.busts <= 1;
    if (playerDone || busted) return false;
    const RoadStruct& road = *car.m_road;
    const int s = car.m_clip.crashSections[0];
    const auto quarter = [](const RoadSection& r) {
        const Vector4s& p2 = r.points[2];
        const Vector4s& p6 = r.points[6];
        return Vector4s(p2.x + (p6.x - p2.x) / 4, p2.y + (p6.y - p2.y) / 4, p2.z + (p6.z - p2.z) / 4);
    };
    const Vector4s respawnPoint = road.IsValidIndex(s)
                                      ? BlendPoints(quarter(road.GetSectionRef(s)), quarter(*road.GetPrevSection(s, 1)),
                                                    car.m_placement.inSectionPos)
                                      : car.m_position;
    int d2 = 0;
    if (CCollideCar::TestDistance2(car.m_position, player->m_position, k_CopNearPlayer, d2) == 0 &&
        CCollideCar::TestDistance2(respawnPoint, player->m_position, k_CopNearPlayer, d2) == 0) {
        return false;
    }
    car.m_CrashFrame = CCarAnim::GetAnim(car.m_CrashAnimIndex)->LastFrame();
    return true;
}

// After the respawn: facing along the road, standing in first gear, held for three seconds.
void StandAlongTheRoad(CCar& car) {
    const Vector4s road = car.GetRoadVectorUnderCar();
    car.SetRotation(Vector4s(0, CarYawFacing(road), 0));
    car.SetInitialVelocity(Vector4s());
    car.m_gearCursor = 0;
    car.m_gear = 1;
    car.m_wallWord = 0;
    car.m_collisionFlags = 0;
    car.m_steering = 0;
    car.m_respawnHold = k_RespawnHoldSeconds * carsvc::Fps();
    car.m_slide.amount = 0;
    car.m_drift.sideVelocity = 0;
    if (car.IsLocalCar() && g_carRace.playerCar != nullptr) g_carRace.playerCar->m_engineSoundState = 1;
}

// The crash slow motion of the player's car, or of a car the player's car hit, ends with the partner links.
void EndCrashSlowMotion(const CCar& car) {
    CCar* slow = g_carRace.slowMotionCar;
    const bool partnerIsPlayer =
        slow != nullptr && slow->m_collisionPartner != nullptr && IsPlayer(*slow->m_collisionPartner);
    if (!car.IsPlayerCar() && !partnerIsPlayer) return;
    if (slow != nullptr) {
        if (slow->m_collisionPartner != nullptr) slow->m_collisionPartner->m_collisionPartner = nullptr;
        slow->m_collisionPartner = nullptr;
    }
    g_carRace.slowMotionCar = nullptr;
    g_carRace.slowMotionSteps = 0;
}

}  // namespace

void CCar::FinishCrashAnimation() {
    ClearCrashState(*this);
    const bool otherPolice = m_isPolice != 0 && !IsLocalCar();
    if (otherPolice && PoliceDrivesOnFromWreck(*this)) return;
    m_stateFlags &= ~(CAR_STATE_AIRBORNE | CAR_STATE_CRASHED | CAR_STATE_CRASH_END_MARK);
    if (otherPolice) {
        m_stateFlags |= CAR_STATE_OUT_OF_RACE;
        return;
    }
    if (!IsLocalCar()) {
        m_section = m_clip.crashSections[0];
        m_nextSection = m_clip.crashSections[1];
        m_prevSection = m_clip.crashSections[2];
    }
    if (IsPlayerCar()) StopNitroAudio();
    // A car wrecked on a step too steep to drive comes back on the passable stretch its crash found, not on
    // the step, where it would crash again at once.
    if (m_road != nullptr && m_road->IsValidIndex(m_section) && IsSectionImpassable(*m_road, m_section) &&
        m_road->IsValidIndex(m_clip.safeSections[1])) {
        m_prevSection = m_clip.safeSections[0];
        m_section = m_clip.safeSections[1];
        m_nextSection = m_clip.safeSections[2];
    }
    // TODO: the scene's car lists; the respawn sees only this car until the race scene passes them.
    CMultiArray<CCar*> none;
    SafeRespawn(k_RespawnLateral, m_road, none);
    StandAlongTheRoad(*this);
    EndCrashSlowMotion(*this);
    ChangeRaceLogicalFPS(0, 1);
    if (IsLocalCar()) {
        m_crimeLevel = 0;
        WithdrawScenePolice();
    }
}

void CCar::SafeRespawn(int lateral, const RoadStruct* road, CMultiArray<CCar*>& cars) {
    if (road == nullptr) return;
    if (g_carRace.scene != nullptr) g_carRace.scene->ResetRaceCamera();
    // TODO: the damage relief (10000) of the car's scene objects, once the car effects exist.
    m_contact.wallImpact = Vector4s();
    if (!road->IsMainTrack(m_section)) m_section = road->ConvertIndexToMainTrack(m_section);
    m_prevSection = road->GetPrevSectionIndex(m_section, 1);
    m_nextSection = road->GetNextSectionIndex(m_section, 1);

    int a = lateral;
    for (int attempt = 1; attempt <= k_RespawnTries; ++attempt) {
        m_position = BlendPoints(AcrossSection(road->GetSectionRef(m_section), a),
                                 AcrossSection(road->GetSectionRef(m_prevSection), a), m_placement.inSectionPos);
        if (!IsRespawnBlocked(cars)) break;
        if (attempt == k_RespawnTries) break;  // the car stays at its last try
        m_nextSection = m_section;
        m_section = m_prevSection;
        m_prevSection = road->GetPrevSectionIndex(m_section, 1);
        if (attempt == k_RespawnSwitchSides) {
            m_section = road->GetNextSectionIndex(m_section, k_RespawnJumpAhead);
            m_prevSection = road->GetPrevSectionIndex(m_section, 1);
            m_nextSection = road->GetNextSectionIndex(m_section, 1);
            a = k_FixedOne - a;
        }
    }
    m_gearCursor = 0;
    m_gear = 0;
    m_gearChangeCountdown = 0;
    m_gearChangeFrames = 0;
    ComputeWheelPositionAndLanes(road);
    m_anim.rotationFilter[0] = m_anim.rotationFilter[1] = m_anim.rotationFilter[2] = -1.0f;
    UpdateLap(road);
}

// Another car in the race stands on the place, or a static body of the map touches the car there.
bool CCar::IsRespawnBlocked(CMultiArray<CCar*>& cars) {
    for (int32_t i = 0; i < cars.Size(); ++i) {
        CCar* other = cars[i];
        if (other == nullptr || other == this || (other->m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0) continue;
        const int reach = GetLengthFront() + other->GetLengthFront();
        if (std::abs(other->m_position.x - m_position.x) < reach &&
            std::abs(other->m_position.z - m_position.z) < reach) {
            return true;
        }
    }
    m_collisionBodyBuilt = 0;
    if (g_carRace.map != nullptr) {
        for (const auto& body : g_carRace.map->m_bodies) {
            if (body && CCollideCar::CollideCarWithStaticCollider(*this, *body, false, false) != 0) return true;
        }
    }
    return false;
}

void CCarBase::ForcePosition(Vector4s position, Vector4s) {
    CCar* car = CastToCCar();
    if (car == nullptr || m_road == nullptr) return;
    m_position = position;
    m_prevPosition = position;
    m_lastGroundPosition = position;
    m_fSpeed = 0.0f;
    car->m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_AIRBORNE);
    m_gearCursor = 0;
    m_velocity = Vector4s();
    m_speedMagnitude = 0;
    m_gear = 1;
    CCollideCar::RecomputeSection(this, m_road, m_position, m_section, true);
    m_rotation = Vector4s();
    UpdateSectionAndGroundY(m_road, true);
    int pitch = 0;
    int roll = 0;
    int third = 0;
    ComputeGroundRotMtx(pitch, roll, third);
    m_anim.rotationFilter[0] = 0.0f;
    m_anim.rotationFilter[1] = static_cast<float>(roll);
    m_anim.rotationFilter[2] = 0.0f;
    // TODO: the scene's car lists; the respawn sees only this car until the race scene passes them.
    CMultiArray<CCar*> none;
    car->SafeRespawn(k_RespawnLateral, m_road, none);
}
