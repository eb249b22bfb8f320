// The render camera of a race: the game camera's view chosen and placed each frame, then turned into the
// renderer's camera with the field of view of speed and nitro, the road's bank and the phone's tilt.
#include <algorithm>
#include <cmath>

#include "Lib3D/math/MathUtil.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "app/Game.h"
#include "input/GamePad.h"
#include "profile/CGameSettings.h"
#include "scene/GameCamera.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr float k_HalfPi = 1.5707964f;
constexpr float k_Pi = 3.1415927f;
constexpr int32_t k_PadNextView = 0x400;
constexpr int32_t k_PadPreviousView = 0x800;
constexpr int32_t k_PadGhostView = 0x2000;
constexpr int32_t k_RenderTargetW = 480;
constexpr int32_t k_RenderTargetH = 320;
constexpr float k_DriftTiltPerHundred = 0.2617994f;  // 15 degrees
constexpr float k_DegToRad = 0.017453292f;

// The axis change from simulation to render space: the height moves from y to z and x changes
// sign, so (100, 20, 300) becomes (-100, 300, 20). Swapping two axes and negating one keeps the
// handedness, so turns keep their sense.
Vector3d ToRender(const Vector4s& p) {
    return Vector3d(-static_cast<float>(p.x), static_cast<float>(p.z), static_cast<float>(p.y));
}

// v turned about the unit axis by a (Rodrigues).
Vector3d TurnAbout(const Vector3d& v, const Vector3d& axis, float a) {
    // The axis must have length one; the formula does not divide by its length, so a longer axis
    // would stretch the result.
    const float c = std::cos(a);
    const float s = std::sin(a);
    const Vector3d cross(axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x);
    const float dot = axis.x * v.x + axis.y * v.y + axis.z * v.z;
    return Vector3d(v.x * c + cross.x * s + axis.x * dot * (1.0f - c),
                    v.y * c + cross.y * s + axis.y * dot * (1.0f - c),
                    v.z * c + cross.z * s + axis.z * dot * (1.0f - c));
}

// A zero vector comes back unchanged, which avoids a division by zero.
Vector3d Normalised(const Vector3d& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.0f ? Vector3d(v.x / l, v.y / l, v.z / l) : v;
}

// Moves current toward target by rate, landing on it when closer than that.
float Ease(float current, float target, float rate) {
    // This test prevents an overshoot that would swing around the target. With rate 2, a value of
    // 60 going to 65 passes 62 and 64, then lands on 65.
    if (std::fabs(target - current) < rate) return target;
    return current < target ? current + rate : current - rate;
}

// A frame counter of zero already counts as crashing, because m_CrashFrame is negative when no
// crash runs.
bool CarCrashing(const CCar& car) {
    return car.m_CrashFrame >= 0 || car.m_crashEndFrames > 0 ||
           (car.m_stateFlags & (CAR_STATE_CRASHED | CAR_STATE_BUSTED)) != 0;
}

}  // namespace

// The view must be settled before camera->Update, whose output position and target feed every
// later step. Two cars matter here: the followed car gives the subject and the body's roll, while
// the player's car gives the road bank, the tilt condition and the nitro level.
void Scene::UpdateCamera(bool interpolated) {
    // 1.
    CGameCamera* camera = m_pCamera.get();
    if (camera == nullptr || g_pLib3D == nullptr) return;
    CCamera* render = g_pLib3D->GetCamera();
    const bool playback = carsvc::IsReplay();
    // 2.
    if (playback && !camera->m_cutScene && camera->m_view != CAMERA_VIEW_INTRO) {
        // TODO: the recorded camera channels 0-3 (Game::GetCamera) place the render camera, once the replay
        // playback exists
    }
    const RoadStruct* road = m_pMap ? m_pMap->GetRoad() : nullptr;
    const int followed = m_cameraFrame.followedCar;
    // An index outside the car list, such as -1, falls back to the player's car.
    CCar* car = followed >= 0 && followed < m_cars.Size() ? m_cars[followed] : GetPlayerCar();
    if (car == nullptr) return;
    // 3. The view.
    int input = k_CameraInputNone;
    CCar* takedown = m_cameraFrame.takedownCar;
    // The order is the priority: before the start the intro wins, then the end of the race, then a
    // crash that involves the followed car. Only the last branch reads the pad, so view keys have
    // no effect in the others.
    if (!m_cameraFrame.raceStarted) {
        camera->SetView(CAMERA_VIEW_INTRO);
    } else if (m_race.raceEndState != 0) {
        camera->SetView(CAMERA_VIEW_FIXED_POINT);
    } else if (takedown != nullptr && m_render.fadeFrames <= 0 && CarCrashing(*takedown) &&
               (takedown == car || takedown->m_collisionPartner == car)) {
        camera->SetView(CAMERA_VIEW_CRASH);
    } else {
        GamePadManager* pads = GamePadManager::GetInstance();
        GamePad* pad = pads != nullptr ? pads->GetGamePad(0) : nullptr;
        const int keys = pad != nullptr ? pad->GetKeysPressed() : 0;
        // With both keys down, the next view wins.
        if ((keys & k_PadNextView) != 0) {
            input = k_CameraInputNextView;
        } else if ((keys & k_PadPreviousView) != 0) {
            input = k_CameraInputPreviousView;
        }
        if (m_cameraFrame.restoreBaseView) {
            // TODO: while a race is recorded with a countdown stage above 0, channel 5 keeps the base view, and
            // during playback the view comes from channel 5, once the recorder exists
            if (!playback) camera->RestoreBaseView();
        }
    }
    // 4.
    camera->Update(interpolated, road, car, input, 0, 0, 0);
    // 5.
    Vector3d position = ToRender(camera->m_outputPos);
    Vector3d target = ToRender(camera->m_target);
    Vector3d up(0.0f, 0.0f, 1.0f);
    // 6. The phone's tilt, from its rest at a quarter turn.
    const int32_t raw = static_cast<int32_t>((m_presentation.phoneRotation - k_HalfPi) / k_HalfPi * 4096.0f);
    // Zero stands for no value yet, so the filter starts at the measured tilt instead of creeping
    // up from level.
    if (m_cameraFrame.smoothedTilt == 0) m_cameraFrame.smoothedTilt = raw;
    // Three tenths new, seven tenths old, in integers where 4096 is a quarter turn: raw 1000 over
    // an old 500 gives 650.
    m_cameraFrame.smoothedTilt = (3 * raw + 7 * m_cameraFrame.smoothedTilt) / 10;
    m_cameraFrame.smoothedTiltRadians = static_cast<float>(m_cameraFrame.smoothedTilt) * k_HalfPi / 4096.0f;
    // 7. Roll: the road's bank, the tilt and the body's roll.
    CCar* player = GetPlayerCar();
    float roll = 0.0f;
    if (m_cameraFrame.roadBanking && player != nullptr && road != nullptr && road->IsValidIndex(player->m_section)) {
        const RoadSection& s = road->GetSectionRef(player->m_section);
        const Vector3d a = ToRender(s.points[6]);
        const Vector3d b = ToRender(s.points[2]);
        // Driving the wrong way swaps the two points, so the slope is measured from the other
        // side.
        roll =
            (player->m_stateFlags & CAR_STATE_WRONG_WAY) != 0 ? MathUtil::PitchAngle(b, a) : MathUtil::PitchAngle(a, b);
    }
    if (carsvc::Profile().m_nControlMode == CONTROL_MODE_1 && !playback && player != nullptr && !player->m_finished) {
        roll += m_cameraFrame.smoothedTiltRadians;
    }
    // 2048 units make a full turn, and the camera takes two thirds of the body's roll: 256 units,
    // 45 degrees, add 30 degrees.
    roll += static_cast<float>(car->m_rotation.z) * 2.0f / 3.0f * 2.0f * k_Pi / 2048.0f;
    // The smoothing also runs during a crash, when the roll is not applied, so the value is
    // current once the crash ends.
    m_cameraFrame.smoothedRoll = (3.0f * roll + 5.0f * m_cameraFrame.smoothedRoll) / 8.0f;
    if ((player == nullptr || !CarCrashing(*player)) && m_cameraFrame.smoothedRoll != 0.0f) {
        const Vector3d view = Normalised(target - position);
        up = TurnAbout(up, view, m_cameraFrame.smoothedRoll);
    }
    up = Normalised(up);
    // 8. The field of view.
    const CameraConfig& cfg = camera->m_config;
    SceneCameraFrame& f = m_cameraFrame;
    if (camera->m_view == CAMERA_VIEW_FIXED_POINT) {
        f.nitroFovCurrent = 0.0f;
        f.nitroFovTarget = 0.0f;
        if (!f.fixedPointZoom) {
            f.fovTarget = cfg.ingameFov;
        } else {
            // The distance on the ground never counts as less than the reference, so the zoom only
            // narrows the view. With a field of view of 60 degrees and twice the reference
            // distance, the result is about 40.9 degrees.
            const float d = std::max(static_cast<float>(camera->m_fixedReferenceDistance),
                                     static_cast<float>(std::hypot(camera->m_outputPos.x - car->m_position.x,
                                                                   camera->m_outputPos.z - car->m_position.z)));
            f.fovTarget = std::atan(std::tan(cfg.ingameFov * k_DegToRad) *
                                    static_cast<float>(camera->m_fixedReferenceDistance) / d) /
                          k_DegToRad;
        }
        // No easing here: the fixed view takes its field of view at once.
        f.fovCurrent = f.fovTarget;
    } else {
        f.fovTarget = cfg.ingameFov + f.speedFovAdd;
        // Levels 1 to 3 read entries 0 to 2 of nitroFov; the clamp keeps the index inside them.
        const int level = player != nullptr ? std::clamp(player->m_nitroLevel, 0, 3) : 0;
        f.nitroFovTarget = level == 0 ? 0.0f : cfg.nitroFov[static_cast<size_t>(level - 1)];
    }
    // Zero means not set yet; the first frame starts at the target rather than zooming in from
    // nothing.
    if (f.fovCurrent == 0.0f) f.fovCurrent = f.fovTarget;
    f.nitroFovCurrent = Ease(f.nitroFovCurrent, f.nitroFovTarget, cfg.nitroFovRate);
    // A negative override means none. Narrowing then runs four times as fast as widening.
    if (f.fovOverride < 0.0f) {
        f.fovRate = cfg.highSpeedFovRate * (f.fovCurrent > f.fovTarget ? 4.0f : 1.0f);
    } else {
        // An override lasts one frame and is cleared here, so it must be set again to hold.
        // fovRate keeps its stored value in that frame.
        f.fovTarget = f.fovOverrideAdditive ? f.fovTarget + f.fovOverride : f.fovOverride;
        f.fovOverride = -1.0f;
    }
    f.fovCurrent = Ease(f.fovCurrent, f.fovTarget, f.fovRate);
    g_pLib3D->SetRendertargetWidth(k_RenderTargetW);
    g_pLib3D->SetRendertargetHeight(k_RenderTargetH);
    g_pLib3D->SetFOV(f.fovCurrent + f.nitroFovCurrent, g_pLib3D->GetAspectRatio());
    // 9. The ghost race's look at the ghost.
    if (m_pGame != nullptr && m_pGame->m_params.raceType == k_RaceTypeGhost) {
        GamePadManager* pads = GamePadManager::GetInstance();
        GamePad* pad = pads != nullptr ? pads->GetGamePad(0) : nullptr;
        if (pad != nullptr && (pad->GetKeys() & k_PadGhostView) != 0 && m_carBodies.ghost != nullptr) {
            Vector3d ghost;
            m_carBodies.ghost->m_worldMatrix.GetTranslation(ghost);
            target = ghost;
            // The ghost's matrix is already in render space, so no conversion is needed; the
            // camera stands 500 units above it and 500 off on both ground axes.
            position = Vector3d(ghost.x - 500.0f, ghost.y - 500.0f, ghost.z + 500.0f);
        }
    }
    // 10. The drift's tilt.
    if (camera->m_driftRollOffset != 0) {
        // An offset of 100 tilts by 15 degrees, so 40 gives 6. The axis is the fixed render y, not
        // the view direction.
        up = TurnAbout(up, Vector3d(0.0f, 1.0f, 0.0f),
                       static_cast<float>(camera->m_driftRollOffset) * k_DriftTiltPerHundred / 100.0f);
    }
    // 11.
    position.z += static_cast<float>(camera->m_bobbing[0]) / 4.0f;
    // Only the position bobs; the target stays, so the viewing angle shifts slightly too.
    position.x += static_cast<float>(camera->m_bobbing[1]) / 4.0f;
    // 12.
    if (!camera->m_cutScene) {
        render->setPos(position, k_IParamJump, 0);
        render->LookAt(target, up);
    } else {
        // Cutscene points are used without ToRender and replace the position and target worked out
        // above; the up vector and field of view still apply.
        const auto& p = camera->m_cutScenePosition;
        const auto& t = camera->m_cutSceneTarget;
        render->setPos(Vector3d(p[0], p[1], p[2]), k_IParamJump, 0);
        render->LookAt(Vector3d(t[0], t[1], t[2]), up);
    }
    render->updateMatrix();
    g_carRace.cutSceneCamera = camera->m_cutScene ? 1 : 0;
    // 13.
    // TODO: channels 0-3 (position, target, up vector, field of view) into the race recording once a logic step,
    // once the recorder exists
}

void Scene::ResetGameCamera() {
    if (m_pCamera == nullptr) return;
    m_pCamera->SetCameraMovementPY(0, 0, 1, 100);
    m_pCamera->RestoreBaseView();
}

void Scene::UpdateCameraBobbing() {
    if (m_pCamera != nullptr) m_pCamera->UpdateCameraBobbing();
}

// Without a camera, out is left untouched. The position is m_cameraPos, not the m_outputPos that
// UpdateCamera draws from.
bool Scene::CameraTrackedPosition(Vector4s& out) {
    if (m_pCamera == nullptr) return false;
    out = m_pCamera->m_cameraPos;
    return true;
}

bool Scene::IsCameraMovingTowardsSection(int section) {
    return m_pCamera != nullptr && m_pCamera->IsCameraMovingTowardsSection(section);
}

void Scene::ShakeCamera(float amplitude, int frames) {
    if (m_pCamera != nullptr) m_pCamera->SetShake(amplitude, frames);
}
