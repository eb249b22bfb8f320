// The track files of a scene read back from packages laid out by hand: the lightmap's runs and the colour under a
// car, and files whose counts, offsets, directory entries, text lengths, light types or visibility indices do not
// fit, each failing with its code and a line on standard error instead of reading past its library.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Lib3D/render/Light.h"
#include "app/Game.h"
#include "core/Singleton.h"
#include "ids/PackageLibs.h"
#include "io/GamePackageMgr.h"
#include "io/TestFiles.h"
#include "scene/Scene.h"
#include "scene/SceneLibrary.h"
#include "support/ScopedGame.h"

namespace {

constexpr const char* k_PackageFile = "track.bar";
constexpr int k_SceneId = 1;  // variant 1 of package 0

using ByteList = std::vector<uint8_t>;

// A per-scene library: entry 0 and entry 1 both the scene's data, as the game's packages have it.
ByteList SceneLibraryOf(const ByteList& scene) { return OffsetTable({scene, scene}, true); }

Bytes& F32(Bytes& b, float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return b.I32(u);
}

// One placed object record: id 1000 at (1, 2, 3), unturned, with the given kind byte and text length field.
Bytes& PlacedObject(Bytes& b, uint8_t kind, int textLength, const std::string& text = "") {
    b.I16(1000);
    for (float v : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f}) F32(b, v);
    b.U8(kind).I16(textLength);
    for (char c : text) b.U8(static_cast<uint8_t>(c));
    return b;
}

// Lightmap of 8 × 2: row 0 is five of index 7 then the literal indices 1, 2, 3; row 1 is eight of index 9.
ByteList EightByTwoLightmap() {
    Bytes b;
    b.I32(0).I16(8).I16(2).I32(8);
    for (int i = 0; i < 256; ++i) b.U8(i).U8(0).U8(255 - i).U8(0);  // blue, green, red, unused
    b.U8(0x85).U8(7).U8(0x03).U8(1).U8(2).U8(3).U8(0x88).U8(9);
    b.I32(0).I32(6);
    return b.data();
}

class TrackFilesTest : public testing::Test {
protected:
    // Registers a package of the given libraries as package 0, with scene 1 its first variant.
    void UsePackage(std::vector<ByteList> libraries) {
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        folder.Write(k_PackageFile, Package(std::move(libraries)));
        ASSERT_EQ(
            game.WithoutGame([] { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register(k_PackageFile); }),
            0);
        SceneInfo scene;
        scene.packageId = 0;
        scene.variantIndex = 1;
        game->m_tables.scenes = {scene};
        game->m_tables.mapOffsets = {TMapOffsets{6400.0f, 3200.0f, 640.0f, -320.0f}};
    }
    void UseLibrary(int library, const ByteList& bytes) {
        std::vector<ByteList> libraries(k_PackageLibCount);
        libraries[static_cast<size_t>(library)] = bytes;
        UsePackage(std::move(libraries));
    }

    TestAppFolder folder;
    ScopedGame game;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

}  // namespace

// Runs are walked from the row's start: a repeat code covers its length with one index, a literal code its own
// indices; columns and rows outside the map read the nearest cell, and a row whose runs stop short reads 0.
TEST_F(TrackFilesTest, LightmapColourWalksTheRowsRuns) {
    UseLibrary(LIB_LIGHTMAPS, SceneLibraryOf(EightByTwoLightmap()));
    ASSERT_EQ(scene->LoadLightmap(k_SceneId), 0);
    const struct {
        int x, y, index;
    } cases[] = {{0, 0, 7},   {4, 0, 7}, {5, 0, 1}, {6, 0, 2}, {7, 0, 3}, {-3, 0, 7},
                 {100, 0, 3}, {0, 1, 9}, {7, 1, 9}, {3, 5, 9}, {2, -1, 7}};
    for (const auto& c : cases) EXPECT_EQ(scene->GetLightmapColor(c.x, c.y), c.index) << c.x << ", " << c.y;
    // Palette entries are stored blue first.
    const GXColor colour = scene->GetLightmapPaletteColor(7);
    EXPECT_EQ(colour.r, 248);
    EXPECT_EQ(colour.g, 0);
    EXPECT_EQ(colour.b, 7);

    // The row of runs ends after five cells: the sixth reads 0 rather than what lies past the data.
    scene->m_lightmap.data = {0x85, 4};
    scene->m_lightmap.rowStarts = {0, 0};
    EXPECT_EQ(scene->GetLightmapColor(4, 0), 4);
    EXPECT_EQ(scene->GetLightmapColor(5, 0), 0);
}

// The box is 6400 × 3200 render units centred on (640, −320): a car at x = −2240 (render x 2240), z = 480 lies
// (2240 − 640) / 6400 + 0.5 = 0.75 across, column int(8 × 0.75) = 6, and (480 + 320) / 3200 + 0.5 = 0.75 down,
// row int(2 × 0.75) = 1. A car at x = −640, z = −320 sits in the middle: column 4 of row 1.
TEST_F(TrackFilesTest, TheColourUnderACarIsReadOverTheTracksBox) {
    UseLibrary(LIB_LIGHTMAPS, SceneLibraryOf(EightByTwoLightmap()));
    ASSERT_EQ(scene->LoadLightmap(k_SceneId), 0);
    scene->m_sceneId = k_SceneId;
    scene->m_lightmap.data = {0x04, 10, 11, 12, 13, 0x04, 14, 15, 16, 17, 0x04, 20, 21, 22, 23, 0x04, 24, 25, 26, 27};
    scene->m_lightmap.rowStarts = {0, 10};
    EXPECT_EQ(scene->GetLightmapColorUnderCar(Vector4s(-2240, 0, 480)), 26);
    EXPECT_EQ(scene->GetLightmapColorUnderCar(Vector4s(-640, 0, -320)), 24);
    // Render x 100000 lies past the map's right edge and z −100000 before its first row: row 0's last cell.
    EXPECT_EQ(scene->GetLightmapColorUnderCar(Vector4s(-100000, 0, -100000)), 17);
    game->m_tables.mapOffsets[0] = TMapOffsets{};
    EXPECT_EQ(scene->GetLightmapColorUnderCar(Vector4s(-2240, 0, 480)), 24) << "a box without extent: its middle";
}

// Each damaged file fails its reader with the reader's code and one line naming the fault; nothing is read past
// the library it came from.
TEST_F(TrackFilesTest, DamagedTrackFilesFailWithTheirCodes) {
    const ByteList lightmap = EightByTwoLightmap();
    ByteList rowOutside = lightmap;
    rowOutside[rowOutside.size() - 4] = 8;  // row 1 starts at 8 of 8 data bytes
    ByteList tooBig = lightmap;
    tooBig[8] = 0xff;  // data size 255 of the 8 there
    const ByteList listPastEnd = Bytes().I16(2).I16(1).I16(0).I16(40).I16(0).data();
    const ByteList indexPastObjects = Bytes().I16(1).I16(2).I16(0).I16(7).data();
    const ByteList negativeIndex = Bytes().I16(1).I16(1).I16(-2).data();
    const ByteList emittersPastEnd = Bytes().I16(3).Fill(20, 0).data();
    // Scene 1 is variant 1: a directory of one entry does not hold it; an offset past the library points nowhere.
    const ByteList oneEntry = OffsetTable({lightmap}, true);
    ByteList offsetOutside = SceneLibraryOf(lightmap);
    offsetOutside[2 + 6] = 0xf0;
    offsetOutside[2 + 7] = 0x7f;

    const struct {
        const char* what;
        int library;
        ByteList bytes;
        int code;
        const char* line;
    } cases[] = {
        {"a row start outside the data", LIB_LIGHTMAPS, SceneLibraryOf(rowOutside), k_TrackFileErrBadIndex,
         "row starts outside"},
        {"a data size past the library", LIB_LIGHTMAPS, SceneLibraryOf(tooBig), k_TrackFileErrTruncated,
         "size does not fit"},
        {"a header cut short", LIB_LIGHTMAPS, SceneLibraryOf({0, 0, 0, 0, 8, 0}), k_TrackFileErrTruncated,
         "header runs past"},
        {"no entry for the scene", LIB_LIGHTMAPS, oneEntry, k_TrackFileErrNoLibrary, "holds no entry"},
        {"an offset past the library", LIB_LIGHTMAPS, offsetOutside, k_TrackFileErrNoLibrary, "outside the library"},
        {"an empty library", LIB_LIGHTMAPS, {}, k_TrackFileErrNoLibrary, "holds no entry"},
        {"a list past the library", LIB_VISIBILITY, SceneLibraryOf(listPastEnd), k_TrackFileErrTruncated, "runs past"},
        {"an index past the objects", LIB_VISIBILITY, SceneLibraryOf(indexPastObjects), k_TrackFileErrBadIndex,
         "does not hold"},
        {"a negative index", LIB_VISIBILITY, SceneLibraryOf(negativeIndex), k_TrackFileErrBadIndex, "does not hold"},
        {"emitters past the library", LIB_EMITTERS, SceneLibraryOf(emittersPastEnd), k_TrackFileErrTruncated,
         "run past"},
    };
    for (const auto& c : cases) {
        UseLibrary(c.library, c.bytes);
        scene->m_sceneObjects.clear();
        for (int i = 0; i < 3; ++i) scene->m_sceneObjects.push_back(std::make_unique<StaticSceneObject>(1000, i));
        testing::internal::CaptureStderr();
        int code = 0;
        if (c.library == LIB_LIGHTMAPS) code = scene->LoadLightmap(k_SceneId);
        if (c.library == LIB_VISIBILITY) code = scene->LoadVisibility(k_SceneId);
        if (c.library == LIB_EMITTERS) code = scene->LoadParticleEmitters(k_SceneId);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
    }
    EXPECT_EQ(scene->m_visibility.sectionCount, 0) << "a failed read leaves no lists";
}

// Sections without entries have no list; every index names one of the three placed objects.
TEST_F(TrackFilesTest, VisibilityListsReadPerSection) {
    UseLibrary(LIB_VISIBILITY, SceneLibraryOf(Bytes().I16(3).I16(2).I16(2).I16(0).I16(0).I16(1).I16(1).data()));
    for (int i = 0; i < 3; ++i) scene->m_sceneObjects.push_back(std::make_unique<StaticSceneObject>(1000, i));
    ASSERT_EQ(scene->LoadVisibility(k_SceneId), 0);
    ASSERT_EQ(scene->m_visibility.sectionCount, 3);
    EXPECT_EQ(scene->m_visibility.lists[0], (std::vector<int32_t>{2, 0}));
    EXPECT_TRUE(scene->m_visibility.lists[1].empty());
    EXPECT_EQ(scene->m_visibility.lists[2], (std::vector<int32_t>{1}));
}

// Both placements are kept with the scene, after the groups a placed object's particles started, so that a
// restart can start them again.
TEST_F(TrackFilesTest, EmitterPlacementsAreKeptForARestart) {
    Bytes emitters;
    emitters.I16(2).I32(30806);
    F32(F32(F32(emitters, 10.0f), 20.0f), 30.0f).I32(30802);
    F32(F32(F32(emitters, -1.0f), 0.0f), 0.5f);
    UseLibrary(LIB_EMITTERS, SceneLibraryOf(emitters.data()));
    scene->m_trackEmitters = {{30808, Vector3d(1.0f, 1.0f, 1.0f)}};
    ASSERT_EQ(scene->LoadParticleEmitters(k_SceneId), 0);
    ASSERT_EQ(scene->m_trackEmitters.size(), 3u);
    EXPECT_EQ(scene->m_trackEmitters[0].particleSystem, 30808);
    EXPECT_EQ(scene->m_trackEmitters[1].particleSystem, 30806);
    EXPECT_EQ(scene->m_trackEmitters[1].position.z, 30.0f);
    EXPECT_EQ(scene->m_trackEmitters[2].particleSystem, 30802);
    EXPECT_EQ(scene->m_trackEmitters[2].position.x, -1.0f);
}

// The placed objects' block: a count of 0, a count the file cannot hold and a text longer than 583 bytes each
// stop the track before anything is loaded from the object library.
TEST_F(TrackFilesTest, DamagedPlacedObjectsFailTheTrack) {
    Bytes none;
    none.I16(0).U8(0).I16(0);
    Bytes tooMany;
    PlacedObject(tooMany.I16(40), 0, 0).U8(0).I16(0);
    Bytes longText;
    PlacedObject(longText.I16(1), 0, 584, std::string(584, 'x')).U8(0).I16(0);
    Bytes textPastEnd;
    PlacedObject(textPastEnd.I16(1), 0, 200, "invisible=true");
    const struct {
        const char* what;
        ByteList bytes;
        int code;
        const char* line;
    } cases[] = {
        {"no objects", none.data(), k_TrackErrNoObjects, "holds no objects"},
        {"40 objects in one record", tooMany.data(), k_TrackErrObjectArray, "object count runs past"},
        {"584 bytes of text", longText.data(), k_TrackErrBadRecord, "attribute text is too long"},
        {"a text past the file", textPastEnd.data(), k_TrackErrBadRecord, "attribute text is too long"},
    };
    for (const auto& c : cases) {
        UseLibrary(LIB_SCENES, SceneLibraryOf(c.bytes));
        SceneLibrary file;
        ASSERT_EQ(file.Open(k_SceneId, LIB_SCENES), 0) << c.what;
        testing::internal::CaptureStderr();
        EXPECT_EQ(scene->LoadSceneFromFile(k_SceneId, file), c.code) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
    }
}

// Light types 0, 1 and 2 make an omni, a spot and a specular light that read their records; a type 5 reads
// nothing and takes no slot, so the next record still reads from its own first byte.
TEST_F(TrackFilesTest, LightsOfUnknownTypeLeaveNoSlot) {
    Bytes lights;
    lights.U8(4).U8(0).U8(5).U8(2).U8(1);
    F32(F32(F32(lights.U8(250).U8(240).U8(200).U8(255), 100.0f), 200.0f), 3000.0f);  // omni
    lights.U8(10).U8(20).U8(30).U8(40);                                              // specular
    for (float v : {0.0f, 0.0f, -1.0f, 0.5f, 0.0f, 0.5f}) F32(lights, v);
    lights.U8(255).U8(200).U8(120).U8(255);  // spot
    for (float v : {5.0f, 6.0f, 400.0f, 0.0f, 0.0f, -1.0f, 35.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) F32(lights, v);
    UseLibrary(LIB_SCENES, SceneLibraryOf(lights.data()));
    SceneLibrary file;
    ASSERT_EQ(file.Open(k_SceneId, LIB_SCENES), 0);
    ASSERT_EQ(scene->loadLights(file), 0);
    ASSERT_EQ(scene->m_lights.size(), 3u);
    for (const auto& light : scene->m_lights) EXPECT_NE(light, nullptr);
    EXPECT_EQ(scene->m_lights[0]->getType(), LIGHT_TYPE_OMNI);
    EXPECT_EQ(static_cast<LightOmni&>(*scene->m_lights[0]).m_pos[2], 3000.0f);
    EXPECT_EQ(scene->m_lights[1]->getType(), LIGHT_TYPE_SPECULAR);
    EXPECT_EQ(scene->m_lights[1]->m_color.a, 40);
    ASSERT_EQ(scene->m_lights[2]->getType(), LIGHT_TYPE_SPOT);
    EXPECT_EQ(static_cast<LightSpot&>(*scene->m_lights[2]).m_cutoff, 35.0f);
    EXPECT_EQ(scene->m_lights[2]->m_color.g, 200);

    // Records that run past the file fail the lights before any is made.
    ByteList cut = lights.data();
    cut.resize(cut.size() - 8);
    file.Close();
    UseLibrary(LIB_SCENES, SceneLibraryOf(cut));
    ASSERT_EQ(file.Open(k_SceneId, LIB_SCENES), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(scene->loadLights(file), k_LightsErrTruncated);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("light records run past"), std::string::npos);
    EXPECT_TRUE(scene->m_lights.empty());
}
