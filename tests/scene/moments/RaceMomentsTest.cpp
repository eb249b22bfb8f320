// Moments of a running race as the game's frames show them: Harborline's race with five rivals and its traffic,
// run through the frame loop by the in-race state on the scripted race buttons, with the test's own keys on top
// where a moment asks for them (nitro, a drift into a bend, a swerve into the wall). Each moment is caught by the
// state the race reaches where the effect it shows is in the picture (the scene drawn without the effect differs
// from it), and saved for looking at (race_overtake.png, race_crash_sparks.png, race_drift_marks.png,
// race_nitro_strips.png); each must be a picture, filled and of many colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/render/Camera.h"
#include "config/CProperty.h"
#include "ids/RaceTypes.h"
#include "input/GamePad.h"
#include "profile/CGameSettings.h"
#include "scene/CarSceneObject.h"
#include "scene/RaceFixture.h"
#include "support/SceneRace.h"
#include "vehicle/Car.h"

namespace {

constexpr uint32_t k_Seed = 1405;
constexpr int k_MomentFrames = 1500;  // a minute of race to find a moment in
constexpr int k_RunUpFrames = 100;    // four seconds on the script's buttons after the start

// The share of the picture that is not black, and the number of its distinct colours (5 bits a channel).
struct FrameLook {
    double filled = 0.0;
    size_t colours = 0;
};

FrameLook Look(const Surface& s) {
    int filled = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < platform::k_PictureHeight; ++y) {
        for (int x = 0; x < platform::k_PictureWidth; ++x) {
            const uint8_t* p = s.Picture(x, y);
            filled += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
            colours.insert(static_cast<uint32_t>((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)));
        }
    }
    return {filled / static_cast<double>(platform::k_PictureWidth * platform::k_PictureHeight), colours.size()};
}

// The pixels where two pictures differ by more than the last bits a blend may round differently.
int DifferingPixels(const Surface& a, const Surface& b) {
    constexpr int k_Rounding = 8;
    int n = 0;
    for (size_t i = 0; i + 3 < a.bytes.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(a.bytes[i + c] - b.bytes[i + c]) > k_Rounding;
        n += differs ? 1 : 0;
    }
    return n;
}

int LiveSparks(const Scene& scene) {
    const CParticlePool* pool = scene.m_pSparkPool.get();
    if (pool == nullptr) return 0;
    return static_cast<int>(
        std::count_if(pool->m_pieces.begin(), pool->m_pieces.end(), [](const CParticle3D& p) { return p.IsAlive(); }));
}

int DeepestDent(const CarSceneObject& body) {
    return *std::max_element(body.m_damageZones.begin(), body.m_damageZones.end());
}

// The shortest of the marks the car's wheels are laying now, in live points; 0 while a wheel lays none.
int ShortestMark(const CarSceneObject& body) {
    int shortest = -1;
    for (const CTrail* trail : body.m_trails) {
        const int n = trail != nullptr ? trail->m_nLiveCount : 0;
        shortest = shortest < 0 ? n : std::min(shortest, n);
    }
    return std::max(shortest, 0);
}

int DrawnSpeedStrips(const Scene& scene) {
    return static_cast<int>(std::count_if(scene.m_speedStrips.ring.begin(), scene.m_speedStrips.ring.end(),
                                          [](int32_t ring) { return ring >= 0; }));
}

// Where a point of the world lies from the camera: true when in front of it, within `share` of the picture's half
// width of its middle (the camera looks down its −z).
bool InMiddleOfView(const CCamera& camera, const Vector3d& at, float share) {
    float v[3] = {at.x, at.y, at.z};
    camera.m_viewMtx.TransformVector(v);
    return v[2] < 0.0f && std::fabs(v[0]) < -v[2] * share;
}

Vector3d WorldPoint(const CCar& car) {
    return {-static_cast<float>(car.m_position.x), static_cast<float>(car.m_position.z),
            static_cast<float>(car.m_position.y)};
}

// Traffic of the last frame in front of the camera and near enough to be made out: within 100 m.
int TrafficInView(const Scene& scene, const CCamera& camera) {
    constexpr float k_Near = 100.0f * 64.0f;
    int n = 0;
    for (const auto& body : scene.m_carBodies.traffic) {
        if (body == nullptr || !body->m_visible || body->GetCameraDistance2() > k_Near * k_Near) continue;
        Vector3d at;
        body->m_worldMatrix.GetTranslation(at);
        float v[3] = {at.x, at.y, at.z};
        camera.m_viewMtx.TransformVector(v);
        n += v[2] < 0.0f ? 1 : 0;  // the camera looks down its −z
    }
    return n;
}

// How far another car stands ahead of the player's along its heading (negative behind), and how far to the side.
struct Offset {
    int64_t ahead = 0;
    int64_t across = 0;
};
Offset OffsetFrom(const CCar& player, const CCar& other) {
    const Vector4s d = other.m_position - player.m_position;
    const int64_t ahead = (int64_t{d.x} * player.m_forward.x + int64_t{d.z} * player.m_forward.z) >> 12;
    const int64_t across = (int64_t{d.x} * player.m_forward.z - int64_t{d.z} * player.m_forward.x) >> 12;
    return {ahead, std::abs(across)};
}

// The way the road turns from the next section to the one six on: −1 left, 1 right, 0 nearly straight on.
int BendAhead(const CCar& car) {
    constexpr int32_t k_Bend = 1200;  // 12-bit sine of the turn: about 17°
    int32_t cosine = 0;
    int32_t sine = 0;
    if (!z5test::RoadTurnAhead(car, 6, cosine, sine)) return 0;
    return sine < -k_Bend ? -1 : sine > k_Bend ? 1 : 0;
}

// The game settings as a test found them, put back when it ends (the race harness changes the control mode).
struct KeptSettings {
    KeptSettings() : saved(*CSingleton<CGameSettings>::GetInstance()) {}
    ~KeptSettings() { *CSingleton<CGameSettings>::GetInstance() = saved; }
    CGameSettings saved;
};

}  // namespace

class RaceMomentsTest : public RaceTest {
protected:
    void TearDown() override {
        race.reset();
        RaceTest::TearDown();
    }

    // The race loaded, tapped into the in-race state and driven past its countdown and a run-up.
    void StartRace(int opponents = 5) {
        race = std::make_unique<z5test::SceneRace>(*game);
        ASSERT_TRUE(
            race->Load({.sceneId = 1, .city = 0, .raceType = RACE_TYPE_NORMAL, .opponents = opponents}, k_Seed));
        race->SetDrawing(true);
        Scene& scene = race->GetScene();
        for (int i = 0; i < k_MomentFrames && scene.m_race.startCountdown > 0; ++i) ASSERT_TRUE(race->Frame());
        ASSERT_EQ(scene.m_race.startCountdown, 0) << "the race has started";
        for (int i = 0; i < k_RunUpFrames; ++i) ASSERT_TRUE(race->Frame());
    }

    // Frames until `caught` holds after one; whether it did within `frames`.
    bool RunUntil(const std::function<bool(Scene&, CCar&)>& caught, int frames = k_MomentFrames) {
        Scene& scene = race->GetScene();
        for (int i = 0; i < frames; ++i) {
            if (!race->Frame()) return false;
            if (caught(scene, *scene.GetPlayerCar())) return true;
        }
        return false;
    }

    // The game's frame of the moment, saved and looked over.
    static void SaveAndLook(const std::string& name, const Surface& frame) {
        frame.SavePicture(name);
        const FrameLook look = Look(frame);
        EXPECT_GT(look.filled, 0.95) << name << ": the world fills the frame";
        EXPECT_GT(look.colours, 300u) << name << ": a picture, not a flat screen";
    }

    // Whether an effect is in the picture: the scene drawn as it stands differs by more than `pixels` from the
    // scene drawn with the effect left out (`leaveOut` takes it away, `putBack` restores it), and drawn again as it
    // stands it does not differ at all.
    bool Shows(const std::function<void()>& leaveOut, const std::function<void()>& putBack, int pixels) {
        const Surface with = DrawScene();
        leaveOut();
        const Surface without = DrawScene();
        putBack();
        return DifferingPixels(with, without) > pixels && DifferingPixels(with, DrawScene()) == 0;
    }

    // The scene alone drawn into the frame as it stands now, without the particle systems (smoke and flames
    // flicker at random as they are drawn) and with the spark debris kept as it was (drawing a piece scales it), so
    // that two drawings differ only by what changed in between.
    Surface DrawScene() {
        Scene& scene = race->GetScene();
        const int32_t updating = *_UPDATE_PARTICLES;
        const int32_t showing = *_SHOW_PARTICLES;
        *_UPDATE_PARTICLES = 0;
        *_SHOW_PARTICLES = 0;
        const auto pieces = scene.m_pSparkPool->m_pieces;
        lib->BeginRendering();
        scene.Render();
        lib->EndRendering();
        scene.m_pSparkPool->m_pieces = pieces;
        *_UPDATE_PARTICLES = updating;
        *_SHOW_PARTICLES = showing;
        return Surface::Read();
    }

    KeptSettings m_settings;
    std::unique_ptr<z5test::SceneRace> race;
};

// Mid-race among the traffic, in a full field of seven rivals: a rival that ran behind the player a moment ago is
// coming past it, just ahead, close beside it and near the middle of the picture, with traffic in the picture too.
TEST_F(RaceMomentsTest, ARivalOvertakesThePlayerAmongTheTraffic) {
    constexpr int k_FullField = 7;  // rivals: the more of them, the sooner one comes past
    constexpr int k_OvertakeFrames = 4000;
    constexpr int k_PassFrames = 75;             // three seconds from behind the player to the frame
    constexpr int64_t k_Ahead[2] = {200, 1000};  // world units: past the player's nose, still close
    constexpr int64_t k_Alongside = 500;         // world units to the side
    constexpr float k_InView = 0.25f;            // of the picture's half width from its middle
    constexpr int k_TrafficPixels = 150;
    StartRace(k_FullField);
    if (HasFatalFailure()) return;
    std::array<int, k_RaceCarSlots> behindAt{};
    behindAt.fill(-k_PassFrames);
    int frameNumber = 0;
    Surface frame;
    ASSERT_TRUE(RunUntil(
        [&](Scene& scene, CCar& player) {
            ++frameNumber;
            bool passing = false;
            for (int i = 0; i < scene.m_race.raceCarCount; ++i) {
                const CCar* rival = scene.m_raceCars[static_cast<size_t>(i)];
                if (rival == nullptr || rival == &player) continue;
                const Offset o = OffsetFrom(player, *rival);
                int& behind = behindAt[static_cast<size_t>(i)];
                if (o.ahead < 0) behind = frameNumber;
                const CarSceneObject* body = scene.m_carBodies.raceCarViews[static_cast<size_t>(i)];
                passing =
                    passing || (frameNumber - behind < k_PassFrames && o.ahead >= k_Ahead[0] && o.ahead < k_Ahead[1] &&
                                o.across < k_Alongside && body != nullptr && body->m_visible &&
                                InMiddleOfView(*lib->GetCamera(), WorldPoint(*rival), k_InView));
            }
            if (!passing || TrafficInView(scene, *lib->GetCamera()) == 0) return false;
            frame = Surface::Read();
            return Shows([] { *_SHOW_CARS_TRAFFIC = 0; }, [] { *_SHOW_CARS_TRAFFIC = 1; }, k_TrafficPixels);
        },
        k_OvertakeFrames))
        << "no rival came past the player among the traffic";
    SaveAndLook("race_overtake.png", frame);
}

// A swerve into the wall at speed: the scrape throws sparks and dents the body.
TEST_F(RaceMomentsTest, AWallScrapeThrowsSparksAndDentsTheBody) {
    constexpr int k_Dented = 100;  // a zone this deep shows its first damaged part
    constexpr int k_Sparks = 10;
    constexpr int k_EffectPixels = 100;
    StartRace();
    if (HasFatalFailure()) return;
    race->SetKeyFilter([](CCar&, int keys) {
        return (keys & ~(PAD_KEY_STEER_LEFT | PAD_KEY_BRAKE)) | PAD_KEY_STEER_RIGHT | PAD_KEY_GAS;
    });
    Surface frame;
    ASSERT_TRUE(RunUntil([&](Scene& scene, CCar&) {
        CarSceneObject& body = *scene.m_carBodies.player;
        if (LiveSparks(scene) < k_Sparks || DeepestDent(body) < k_Dented) return false;
        frame = Surface::Read();
        CParticlePool& pool = *scene.m_pSparkPool;
        const auto pieces = pool.m_pieces;
        const auto zones = body.m_damageZones;
        return Shows(
                   [&] {
                       for (CParticle3D& p : pool.m_pieces) p.m_bAlive = 0;
                   },
                   [&] { pool.m_pieces = pieces; }, k_EffectPixels) &&
               Shows([&] { body.m_damageZones.fill(0); }, [&] { body.m_damageZones = zones; }, k_EffectPixels);
    })) << "no sparks in the picture off a body dented where it shows";
    SaveAndLook("race_crash_sparks.png", frame);
}

// A bend taken at speed on full lock with a dab of the brake throws the car into a drift, seen from the far chase
// view the camera key gives; some way into the slide its tyres have laid marks behind it.
TEST_F(RaceMomentsTest, ADriftLaysTyreMarksOnTheRoad) {
    constexpr int k_BrakeFrom = 6;  // frames into the turn: the steering is past its drift threshold by then
    constexpr int k_BrakeFrames = 2;
    constexpr int k_TurnFrames = 16;
    constexpr int k_MarkPoints = 8;
    constexpr int k_MarkPixels = 300;
    StartRace();
    if (HasFatalFailure()) return;
    int step = 0;
    int turnFrom = -1;
    int steer = 0;
    race->SetKeyFilter([&](CCar& car, int keys) {
        if (++step == 1) keys |= PAD_KEY_CAMERA;
        if (turnFrom < 0 && car.GetSpeed() > car.GetMaxSpeed() / 2 && BendAhead(car) != 0) {
            turnFrom = step;
            steer = BendAhead(car) < 0 ? PAD_KEY_STEER_LEFT : PAD_KEY_STEER_RIGHT;
        }
        const int into = step - turnFrom;
        if (turnFrom < 0 || into >= k_TurnFrames) return keys;
        const int pedal = into >= k_BrakeFrom && into < k_BrakeFrom + k_BrakeFrames ? PAD_KEY_BRAKE : PAD_KEY_GAS;
        return (keys & ~(PAD_KEY_STEER_LEFT | PAD_KEY_STEER_RIGHT | PAD_KEY_BRAKE | PAD_KEY_GAS)) | steer | pedal;
    });
    Surface frame;
    ASSERT_TRUE(RunUntil([&](Scene& scene, CCar& player) {
        if ((player.m_stateFlags & k_CarStateDrifting) == 0 || ShortestMark(*scene.m_carBodies.player) < k_MarkPoints)
            return false;
        frame = Surface::Read();
        return Shows([] { *_SHOW_TRAILS = 0; }, [] { *_SHOW_TRAILS = 1; }, k_MarkPixels);
    })) << "no drift laying tyre marks in the picture";
    EXPECT_EQ(race->GetScene().m_pCamera->m_view, CAMERA_VIEW_CHASE_2);
    SaveAndLook("race_drift_marks.png", frame);
}

// Nitro at speed: the strips run out from the middle of the picture.
TEST_F(RaceMomentsTest, NitroSendsItsSpeedStripsAcrossThePicture) {
    constexpr int k_NitroEvery = 50;  // frames between taps of the nitro key
    constexpr int k_Strips = 7;
    constexpr int k_StripPixels = 500;
    StartRace();
    if (HasFatalFailure()) return;
    int step = 0;
    race->SetKeyFilter([&step](CCar&, int keys) { return ++step % k_NitroEvery == 1 ? keys | PAD_KEY_NITRO : keys; });
    Surface frame;
    ASSERT_TRUE(RunUntil([&](Scene& scene, CCar& player) {
        if (player.m_nitroLevel == 0 || DrawnSpeedStrips(scene) < k_Strips) return false;
        frame = Surface::Read();
        const auto rings = scene.m_speedStrips.ring;
        return Shows([&] { scene.m_speedStrips.ring.fill(Scene::k_SpeedStripFree); },
                     [&] { scene.m_speedStrips.ring = rings; }, k_StripPixels);
    })) << "no nitro burst with its strips in the picture";
    SaveAndLook("race_nitro_strips.png", frame);
}
