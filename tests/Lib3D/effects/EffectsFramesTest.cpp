// The effects drawn headless from the game folder's package, behind a car body of the object library standing on a
// grey road: nitro flames out of its nitro points, tyre smoke at its rear smoke point, tyre marks laid by its rear
// wheels through a slide, spark debris off its wheel spark points, and road dust and water spray at its wheels.
// Then the same effects behind a car the driving harness drives over a city's road: nitro flames trailing from it
// down a straight, and the smoke, dust, marks and sparks of a slide. Each frame is saved beside the tests for
// looking at and checked by a few pixels. The effects are bound, laid and launched here; the race will do it
// for its own cars.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "app/Shell.h"
#include "core/Singleton.h"
#include "ids/EffectIds.h"
#include "ids/ShaderIds.h"
#include "io/GamePackageMgr.h"
#include "support/DrivingHarness.h"
#include "support/HeadlessGl.h"
#include "support/LibraryObjects.h"

namespace {

int32_t g_nowMs = 0;
constexpr uint8_t k_Clear[3] = {40, 60, 90};

// The car body's placeholders (the sample game's layout): 2-5 wheel contacts, 6-9 nitro flames, 11 the rear smoke
// point, 12-15 wheel spark points.
constexpr int k_RearLeftContact = 4;
constexpr int k_RearRightContact = 5;
constexpr int k_NitroLeft = 6;
constexpr int k_NitroRight = 7;
constexpr int k_RearSmoke = 11;
constexpr int k_WheelSparkFirst = 12;
constexpr uint16_t k_CarBody = 5;   // a player car of the object library
constexpr int k_DriftBrakeTap = 3;  // steps of brake that start the drift

class EffectsFrames;

// A drawn object of the library: its player, its place in the world, and the renderer's model-view around it.
struct DrawnObject {
    std::unique_ptr<AniMgr_v4> player;
    CMatrix world;
    // The meshes drawn: all, or the ranges [first, end) a car body shows on a lit road (body, wheels, extra).
    std::vector<std::pair<int, int>> meshes;

    void Draw(Lib3D& lib) { DrawPlayerAt(lib, *player, world, meshes); }
};

// The car body as the effects see it: its world matrix and, its player being the animated kind, its placeholders.
class CarParent final : public EmitterParent {
public:
    explicit CarParent(DrawnObject& car) : m_car(car) {}
    const CMatrix& EmitterWorldMatrix() const override { return m_car.world; }
    bool EmitterPlaceholderMatrix(int placeholder, CMatrix& out) override {
        if (placeholder < 0 || placeholder >= static_cast<int>(m_car.player->Object()->m_placeholders.size())) {
            return false;
        }
        m_car.player->ComputeRelativePCH(placeholder, &out, false);
        return true;
    }
    Vector3d PointAt(int placeholder) {
        CMatrix p;
        EmitterPlaceholderMatrix(placeholder, p);
        p.PreMult(&m_car.world);
        Vector3d v;
        p.GetTranslation(v);
        return v;
    }

private:
    DrawnObject& m_car;
};

// A spark mesh: object 510 of the library drawn at the matrix the piece writes.
class LibrarySparkMesh final : public SparkMesh {
public:
    explicit LibrarySparkMesh(DrawnObject mesh, Lib3D& lib) : m_mesh(std::move(mesh)), m_lib(lib) {}
    int ObjectId() const override { return 510; }
    void SetPosition(const Vector3d&) override {}
    CMatrix& Matrix() override { return m_mesh.world; }
    bool IsVisible() override { return true; }
    void Render() override { m_mesh.Draw(m_lib); }

private:
    DrawnObject m_mesh;
    Lib3D& m_lib;
};

EffectsFrames* g_frames = nullptr;

class EffectsFrames : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (HasFatalFailure()) return;
        m_savedPath = _thePath;
        _thePath = m_gameDir.data();
        if (Driving()) {
            // The harness publishes a game of its own over the package registry, which it fills.
            m_harness = std::make_unique<DrivingHarness>();
            ASSERT_TRUE(m_harness->Ready());
        }
        g_objectsHooks.gameTimeMs = [] { return g_nowMs; };
        g_objectsHooks.makeParticleSystem = &MakeParticleSystem;
        g_effectsHooks.gameTimeMs = [] { return g_nowMs; };
        ASSERT_EQ(lib->Init3DShaders(), 0);
        // Without a game the registry leaves the configuration library alone.
        if (!Driving()) {
            ASSERT_EQ(game.WithoutGame([] {
                return CSingleton<GamePackageMgr>::GetInstance()->Package_Register("package_demo.bar");
            }),
                      0);
        }
        m_textures = std::make_unique<TexturesLibrary>();
        g_pTexLib = m_textures.get();
        ASSERT_EQ(m_textures->Package_Register(0), 0);
        ASSERT_EQ(m_objects.Package_Register(0), 0);
        g_pObjLib = &m_objects;
        g_frames = this;
        m_manager = std::make_unique<ParticleManager>();
        m_car.player = Object(k_CarBody);
        ASSERT_NE(m_car.player, nullptr);
        m_car.meshes = {{0, 1}, {2, 6}, {10, 11}, {34, 35}};  // body, wheels, extra part, shadow: no light beams
        m_parent = std::make_unique<CarParent>(m_car);
    }
    void TearDown() override {
        m_manager.reset();
        CParticleEmitterPool::Destroy();
        g_pSparkPool = nullptr;
        m_sparks.reset();
        m_trails.reset();
        m_car.player.reset();
        g_frames = nullptr;
        g_pObjLib = nullptr;
        m_objects.FreeAllData();
        g_pTexLib = nullptr;
        m_textures.reset();
        if (m_harness) {
            // The harness's game would take the fixture's renderer down with it.
            g_pLib3D = nullptr;
            m_harness.reset();
            g_pLib3D = lib.get();
        }
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        g_objectsHooks = ObjectsHooks{};
        g_effectsHooks = EffectsHooks{};
        _thePath = m_savedPath;
        HeadlessGlTest::TearDown();
    }

    std::unique_ptr<AniMgr_v4> Object(uint16_t id) {
        std::unique_ptr<AniMgr_v4> player = LoadLibraryPlayer(m_objects, *m_textures, id);
        if (player != nullptr) player->UpdateAnim();
        return player;
    }

    // Behind the car (its tail points along +y), off to its right and above, looking at its rear.
    void LookBehindTheCar() {
        CCamera& camera = *lib->GetCamera();
        camera.setPos(Vector3d(520.0f, 520.0f, 190.0f), 2, 0);
        Vector3d up(0.0f, 0.0f, 1.0f);
        camera.LookAt(Vector3d(0.0f, 60.0f, 40.0f), up);
        camera.updateMatrix();
        lib->ApplyFOV();
        m_car.player->ClearComputedPivots();
        m_car.player->ComputeBasePivot();
    }

    // Particle textures are loaded as the race loader's texture pass loads what the effects marked.
    void LoadMarkedTextures() {
        for (int id = TEX_PARTICLE_FIRST; id <= TEX_TYRE_MARK; ++id) {
            m_textures->LoadTexture(m_textures->GetTexIdx(id, 0), 0, false);
        }
    }

    // A shower of debris off the rear wheels' spark points, flung back and up.
    void LaunchSparks(int count) {
        if (!m_sparks) {
            g_effectsHooks.makeSparkMesh = [](int id) { return g_frames->MakeSparkMesh(id); };
            m_sparks = std::make_unique<CParticlePool>();
            m_sparks->Init();
            g_pSparkPool = m_sparks.get();  // as the race scene publishes its pool
            ASSERT_NE(m_sparks->GetObj(510), nullptr);
        }
        const CMatrix& world = m_car.world;
        for (int k = 0; k < count; ++k) {
            CParticle3D* piece = m_sparks->GetFreeParticle();
            ASSERT_NE(piece, nullptr);
            const int point = k_WheelSparkFirst + 2 + k % 2;  // the rear wheels
            piece->SetPos(m_parent->PointAt(point));
            piece->Init(900, 510, 10 * (k % 30));
            const float side = k % 2 == 0 ? -1.0f : 1.0f;
            // Out to the side and back along the body's tail (its +y), in world axes.
            const float out = side * (60.0f + 4.0f * static_cast<float>(k % 7));
            const float back = 120.0f + 6.0f * static_cast<float>(k % 11);
            piece->m_velocity.Set(world.m[0] * out + world.m[1] * back, world.m[4] * out + world.m[5] * back,
                                  90.0f + 5.0f * static_cast<float>(k % 13));
            piece->m_scale.Set(1.0f, 2.0f, 1.0f);
            piece->m_fScaleFactor = 0.99f;
            piece->m_fRotSpeedX = 0.4f;
        }
    }

    // Drawn frames of the effects' step, 40 ms of game time each.
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            g_nowMs += 40;
            m_manager->Update();
            if (m_sparks) m_sparks->Update();
            if (m_trails) m_trails->Update();
        }
    }

    // A grey road under the car: the plain white texture tinted.
    virtual void DrawRoad() {
        DrawFlat({-900, -900, 0, 900, -900, 0, 900, 2400, 0, -900, -900, 0, 900, 2400, 0, -900, 2400, 0},
                 {0.33f, 0.33f, 0.35f});
    }

    // Triangles (x, y, z each corner) of one colour under the camera's view, untextured white tinted.
    void DrawFlat(const std::vector<GLfloat>& triangles, const std::array<float, 3>& colour) {
        const std::vector<GLfloat> uv(triangles.size() / 3 * 2, 0.0f);
        lib->m_pShaderMgr->SetShader(SHADER_DEFAULT);
        m_textures->LoadTexture(m_textures->GetTexIdx(1000, 0), 0, false);
        lib->EnableTexMap(0, m_textures->GetTexture(1000, 0)->m_pTexture, 0);
        lib->SetCulling(0);
        PosMtxStack& modelView = lib->m_matrices.position[0];
        modelView.PushMatrix(&lib->GetCamera()->m_viewMtx, 0);
        modelView.LoadCrtMtxInGPU();
        lib->EnableClientStateVertexArray(true);
        lib->EnableClientStateColorArray(false);
        lib->SetClientActiveTextureARB(GL_TEXTURE0);
        lib->EnableClientStateTextureCoordArray(true);
        glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
        glColor4f(colour[0], colour[1], colour[2], 1.0f);
        glVertexPointer(3, GL_FLOAT, 0, triangles.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 3));
        glColor4f(1, 1, 1, 1);
        modelView.PopMatrix();
        modelView.LoadCrtMtxInGPU();
    }

    Surface DrawFrame(const char* name) {
        lib->BeginRendering();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(k_Clear[0] / 255.0f, k_Clear[1] / 255.0f, k_Clear[2] / 255.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The picture is laid over the movie layer by its alpha: the world keeps alpha 1 under what blends.
        lib->SetColorMask(true, false);
        lib->InvaliadateRenderState();
        DrawRoad();
        if (m_trails) {
            // Trails, like the world, are drawn under the camera's view.
            PosMtxStack& modelView = lib->m_matrices.position[0];
            modelView.PushMatrix(&lib->GetCamera()->m_viewMtx, 0);
            m_trails->Render();
            modelView.PopMatrix();
            lib->InvaliadateRenderState();
        }
        m_car.Draw(*lib);
        if (m_sparks) m_sparks->Render();
        // As the scene's passes leave it: one texture unit in use before the particle pass.
        lib->DisableUnusedTexMap(1);
        lib->InvaliadateRenderState();
        PosMtxStack& modelView = lib->m_matrices.position[0];
        modelView.PushMatrix(&lib->GetCamera()->m_viewMtx, 0);
        modelView.LoadCrtMtxInGPU();
        m_manager->Render();
        modelView.PopMatrix();
        lib->SetColorMask(true, true);
        lib->EndRendering();
        Surface s = Surface::Read();
        s.SavePicture(std::string(name) + ".png");
        return s;
    }

    // How many pixels of a rectangle (every second one each way) pass a test.
    template <typename Test>
    static int Count(const Surface& s, int x0, int y0, int x1, int y1, Test test) {
        int n = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) n += test(s.Picture(x, y)) ? 1 : 0;
        }
        return n;
    }
    // How many pixels of a rectangle are lit bright and warm, as flames and sparks are.
    static int Lit(const Surface& s, int x0, int y0, int x1, int y1) {
        return Count(s, x0, y0, x1, y1, [](const uint8_t* p) { return p[0] > 150 && p[1] > 90; });
    }

    virtual bool Driving() const { return false; }

    std::string m_gameDir = Z5_GAME_DIR;
    std::unique_ptr<DrivingHarness> m_harness;
    char* m_savedPath = nullptr;
    std::unique_ptr<TexturesLibrary> m_textures;
    ObjectsLibrary m_objects;
    std::unique_ptr<ParticleManager> m_manager;
    DrawnObject m_car;
    std::unique_ptr<CarParent> m_parent;
    std::unique_ptr<CTrailManager> m_trails;
    std::unique_ptr<CParticlePool> m_sparks;

public:
    std::unique_ptr<SparkMesh> MakeSparkMesh(int id) {
        DrawnObject mesh;
        mesh.player = Object(static_cast<uint16_t>(id));
        if (!mesh.player) return nullptr;
        return std::make_unique<LibrarySparkMesh>(std::move(mesh), *lib);
    }
};

// Nitro level 3 out of both nitro points and tyre smoke at the rear, with the marks of a slide behind the rear
// wheels and a shower of debris off the wheel spark points.
TEST_F(EffectsFrames, NitroSmokeMarksAndSparksBehindACar) {
    LookBehindTheCar();
    for (int point : {k_NitroLeft, k_NitroRight}) {
        ASSERT_NE(m_manager->AddEmitter(EFFECT_NITRO_3, m_parent.get(), point), nullptr);
    }
    ASSERT_NE(m_manager->AddEmitter(EFFECT_TYRE_SMOKE, m_parent.get(), k_RearSmoke), nullptr);

    // The rear wheels' marks: a slide curving in from behind, laid as the car effects lay them (white with the
    // mark's alpha, the road's up as the normal).
    m_trails = std::make_unique<CTrailManager>();
    ASSERT_TRUE(m_trails->Init(32, 60, SHADER_TYRE_MARKS, TEX_TYRE_MARK, 450, 20.0f, -1, 15));
    for (int wheel : {k_RearLeftContact, k_RearRightContact}) {
        CTrail* trail = m_trails->AllocTrail(true);
        ASSERT_NE(trail, nullptr);
        const Vector3d contact = m_parent->PointAt(wheel);
        for (int p = 40; p >= 0; --p) {
            const float back = 40.0f * static_cast<float>(p);
            trail->m_nColour = 0xB0FFFFFFu;
            trail->Update(contact + Vector3d(back * back / 8000.0f, back, 0.5f), Vector3d(0, 0, 1), false);
        }
    }

    LoadMarkedTextures();

    LaunchSparks(60);

    Run(20);
    const Surface s = DrawFrame("effects_behind_car");
    // The flames burn bright behind the tail, low in the middle of the picture.
    EXPECT_GT(Lit(s, 160, 140, 320, 260), 20);
}

// Road dust at the rear wheels and water spray at the front ones.
TEST_F(EffectsFrames, DustAndSprayAtTheWheels) {
    LookBehindTheCar();
    for (int wheel : {k_RearLeftContact, k_RearRightContact}) {
        ASSERT_NE(m_manager->AddEmitter(EFFECT_ROAD_DUST, m_parent.get(), wheel), nullptr);
    }
    for (int wheel : {2, 3}) {
        ASSERT_NE(m_manager->AddEmitter(EFFECT_WATER_SPRAY, m_parent.get(), wheel), nullptr);
    }
    LoadMarkedTextures();
    Run(30);
    const Surface s = DrawFrame("effects_dust_spray");
    int changed = 0;
    for (int y = 120; y < 300; y += 4) {
        for (int x = 60; x < 420; x += 4) {
            const uint8_t* p = s.Picture(x, y);
            changed += (p[0] > 110 && p[0] > p[2]) ? 1 : 0;  // ochre dust over the grey road
        }
    }
    EXPECT_GT(changed, 10);
}

// The track's own effects beside the car: steam rising from a vent, a spark shower off a welding bay, and the nitro
// streaks bursting from a point just ahead of the camera.
TEST_F(EffectsFrames, SteamSparkShowerAndStreaks) {
    LookBehindTheCar();
    ASSERT_NE(m_manager->AddEmitter(EFFECT_STEAM, Vector3d(150.0f, -250.0f, 0.0f)), nullptr);
    ASSERT_NE(m_manager->AddEmitter(EFFECT_SPARK_SHOWER, Vector3d(-100.0f, 200.0f, 60.0f)), nullptr);
    const Vector3d eye = lib->GetCamera()->GetPos();
    const Vector3d ahead = eye + (Vector3d(0.0f, 60.0f, 40.0f) - eye).Normalized() * 200.0f;
    ASSERT_NE(m_manager->AddEmitter(EFFECT_NITRO_STREAKS, ahead), nullptr);
    LoadMarkedTextures();
    Run(40);
    const Surface s = DrawFrame("effects_track");
    // The sparks glow yellow right of the car's tail.
    EXPECT_GT(Lit(s, 260, 60, 480, 240), 5);
}

// The road's y-up world as the renderer's z-up one: (x, y, z) to (x, −z, y), a proper rotation.
Vector3d RenderPoint(const Vector4s& v) {
    return Vector3d(static_cast<float>(v.x), static_cast<float>(-v.z), static_cast<float>(v.y));
}

// The effects behind a car the driving harness drives: each step the body is placed at the car's matrix, the
// groups bound to its placeholders follow it, the rear wheels lay their marks, and a chase camera looks on over the
// road's own sections.
class DrivingEffectsFrames : public EffectsFrames {
protected:
    bool Driving() const override { return true; }

    void SetUp() override {
        EffectsFrames::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_harness->LoadCity(0), ROADMAP_OK);
        m_driven = m_harness->AddGridCar(0, 0, true);
        ASSERT_NE(m_driven, nullptr);
    }

    // The body's world matrix from the car: its tail (+y of the body) against the car's forward, its up the
    // road's up, at the car's position.
    void PlaceBody() {
        const CCar& car = *m_driven;
        Vector3d forward = RenderPoint(car.m_forward);
        forward.z = 0.0f;
        forward = forward.Normalized();
        const Vector3d up(0.0f, 0.0f, 1.0f);
        const Vector3d tail(-forward.x, -forward.y, 0.0f);
        const Vector3d right(tail.y * up.z - tail.z * up.y, tail.z * up.x - tail.x * up.z,
                             tail.x * up.y - tail.y * up.x);
        const Vector3d at = RenderPoint(car.m_position);
        const float rows[16] = {right.x, tail.x, up.x, at.x, right.y, tail.y, up.y, at.y,
                                right.z, tail.z, up.z, at.z, 0.0f,    0.0f,   0.0f, 1.0f};
        m_car.world.Load(rows);
        m_car.player->ClearComputedPivots();
        m_car.player->ComputeBasePivot();
    }

    // A harness step with the effects' step after it: the body follows the car, the rear wheels lay their marks
    // while `marking`.
    void Drive(int steps, bool marking) {
        for (int i = 0; i < steps; ++i) {
            m_harness->Step();
            PlaceBody();
            Chase();  // the emitters' visibility is tested against the camera of the step
            if (marking && m_trails) {
                for (size_t w = 0; w < m_marks.size(); ++w) {
                    m_marks[w]->m_nColour = 0xB0FFFFFFu;
                    const int wheel = w == 0 ? k_RearLeftContact : k_RearRightContact;
                    m_marks[w]->Update(m_parent->PointAt(wheel) + Vector3d(0.0f, 0.0f, 2.0f), Vector3d(0, 0, 1), false);
                }
            }
            Run(1);
        }
    }

    void StartMarks() {
        m_trails = std::make_unique<CTrailManager>();
        ASSERT_TRUE(m_trails->Init(32, 60, SHADER_TYRE_MARKS, TEX_TYRE_MARK, 450, 20.0f, -1, 15));
        for (int w = 0; w < 2; ++w) {
            m_marks.push_back(m_trails->AllocTrail(true));
            ASSERT_NE(m_marks.back(), nullptr);
        }
    }

    // Behind the car's motion, above it and a little to its right, looking past it down the road: a sliding car
    // shows its side.
    void Chase() {
        const Vector3d at = RenderPoint(m_driven->m_position);
        const Vector4s& v = m_driven->m_velocity;
        const bool moving = std::abs(v.x) + std::abs(v.z) > 8;
        Vector3d forward = RenderPoint(moving ? v : m_driven->m_forward);
        forward.z = 0.0f;
        forward = forward.Normalized();
        const Vector3d right(-forward.y, forward.x, 0.0f);
        CCamera& camera = *lib->GetCamera();
        camera.setPos(at - forward * 620.0f - right * 160.0f + Vector3d(0.0f, 0.0f, 230.0f), 2, 0);
        Vector3d up(0.0f, 0.0f, 1.0f);
        camera.LookAt(at + forward * 200.0f + Vector3d(0.0f, 0.0f, 40.0f), up);
        camera.updateMatrix();
        lib->ApplyFOV();
    }

    // The city's own road around the car, section by section (kerbs from wall to edge, tarmac between the
    // edges), over a dark verge.
    void DrawRoad() override {
        const RoadStruct& road = m_harness->Road();
        const Vector3d at = RenderPoint(m_driven->m_position);
        const float x = at.x;
        const float y = at.y;
        const float z = at.z - 30.0f;
        DrawFlat({x - 9000, y - 9000, z, x + 9000, y - 9000, z, x + 9000, y + 9000, z, x - 9000, y - 9000, z, x + 9000,
                  y + 9000, z, x - 9000, y + 9000, z},
                 {0.16f, 0.22f, 0.14f});
        std::vector<GLfloat> tarmac;
        std::vector<GLfloat> kerbs;
        const auto strip = [](std::vector<GLfloat>& out, const RoadSection& a, const RoadSection& b, int from, int to) {
            for (const Vector4s* v :
                 {&a.points[from], &a.points[to], &b.points[to], &a.points[from], &b.points[to], &b.points[from]}) {
                const Vector3d p = RenderPoint(*v);
                out.insert(out.end(), {p.x, p.y, p.z});
            }
        };
        const int main = road.ConvertIndexToMainTrack(m_driven->m_section);
        for (int n = -4; n < 24; ++n) {
            const RoadSection& a = road.GetSectionRef((main + n + road.m_mainCount) % road.m_mainCount);
            const RoadSection& b = road.GetSectionRef((main + n + 1 + road.m_mainCount) % road.m_mainCount);
            strip(tarmac, a, b, k_PointLeftEdge, k_PointRightEdge);
            strip(kerbs, a, b, k_PointLeftWall, k_PointLeftEdge);
            strip(kerbs, a, b, k_PointRightEdge, k_PointRightWall);
        }
        DrawFlat(tarmac, {0.33f, 0.33f, 0.35f});
        DrawFlat(kerbs, {0.55f, 0.52f, 0.48f});
    }

    CCar* m_driven = nullptr;
    std::vector<CTrail*> m_marks;
};

// Flames out of both nitro points of a car driving down the grid's straight with its nitro on.
TEST_F(DrivingEffectsFrames, NitroFlamesBehindADrivenCar) {
    Drive(60, false);
    for (int point : {k_NitroLeft, k_NitroRight}) {
        ASSERT_NE(m_manager->AddEmitter(EFFECT_NITRO_3, m_parent.get(), point), nullptr);
    }
    LoadMarkedTextures();
    m_harness->SetScript([](DrivingHarness& h, CCar& car, int) { return h.FollowPath(car) | CAR_INPUT_NITRO; });
    Drive(25, false);
    Chase();
    const Surface s = DrawFrame("effects_driving_nitro");
    EXPECT_GT(Lit(s, 100, 200, 300, 320), 20);
}

// A slide: the car flung sideways at speed, tyre smoke at its rear, dust at its rear wheels, the marks they lay
// across the road, and a shower of sparks off the rear wheels where it grinds.
TEST_F(DrivingEffectsFrames, SmokeMarksAndSparksOfADrift) {
    Drive(110, false);
    ASSERT_NE(m_manager->AddEmitter(EFFECT_TYRE_SMOKE, m_parent.get(), k_RearSmoke), nullptr);
    for (int wheel : {k_RearLeftContact, k_RearRightContact}) {
        ASSERT_NE(m_manager->AddEmitter(EFFECT_ROAD_DUST, m_parent.get(), wheel), nullptr);
    }
    StartMarks();
    LoadMarkedTextures();
    // Full left lock, as the player's controls give it (the bit and the analog value the local car steers by),
    // with a tap of the brake that throws the car into the drift; then the throttle holds it there.
    const int tapUntil = m_harness->StepCount() + k_DriftBrakeTap;
    m_harness->SetScript([tapUntil](DrivingHarness&, CCar& car, int step) {
        car.m_steerInput = k_FixedOne;
        return CAR_INPUT_LEFT | (step < tapUntil ? CAR_INPUT_BRAKE : CAR_INPUT_ACCELERATE);
    });
    Drive(24, true);
    EXPECT_EQ(m_driven->m_stateFlags & k_CarStateDrifting, k_CarStateDrifting) << "the car does not drift";
    LaunchSparks(60);
    Drive(2, true);
    const Surface s = DrawFrame("effects_driving_drift");
    // The marks lie dark on the road behind the rear wheels, and none on the open road right of the car; the
    // sparks glow low left of the tail.
    const auto dark = [](const uint8_t* p) { return p[0] < 60 && p[2] < 65; };
    EXPECT_GT(Count(s, 60, 260, 240, 320, dark), 40);
    EXPECT_LT(Count(s, 300, 260, 440, 320, dark), 5);
    EXPECT_GT(Lit(s, 0, 240, 130, 320), 20);
}

}  // namespace
