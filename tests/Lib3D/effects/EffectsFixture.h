// What the effects tests share: a renderer without a context (its camera at the origin looking down −z, far clip
// 20000) published as g_pLib3D, parameter blocks written word by word, and a package whose object library holds
// particle-system records laid out by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../render/TextureFixture.h"
#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/ParticleSystem.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Singleton.h"
#include "io/GamePackageMgr.h"
#include "io/TestFiles.h"

// A block that spawns plain, still particles: every range collapsed ([a, a) gives a), a texture id above 0 so
// that a finished emitter restarts, no turn.
inline ParticleParameters StillBlock() {
    ParticleParameters p;
    p.SetInt(PW_LIFE_MIN, 100);
    p.SetInt(PW_LIFE_MAX, 100);
    p.SetInt(PW_TEXTURE, 30900);
    p.SetInt(PW_TURN_TARGET, -1);
    p.SetInt(PW_RATE, 10);
    return p;
}

// 49 file words of one block, in file order, with the given words set.
inline std::vector<int32_t> FileWords(std::initializer_list<std::pair<int, int32_t>> set) {
    std::vector<int32_t> words(k_ParticleWords, 0);
    for (const auto& [word, value] : set) words[static_cast<size_t>(word)] = value;
    return words;
}

// The body of a type-95 record after its two type bytes: the count byte, then the blocks' words.
inline Bytes ParticleBody(int8_t count, const std::vector<std::vector<int32_t>>& blocks) {
    Bytes b;
    b.U8(static_cast<uint8_t>(count));
    for (const auto& block : blocks) {
        for (int32_t w : block) b.I32(w);
    }
    return b;
}

// Library 2 of a package: the pack table (rows of an int32 offset from the table's end and a u16 id, closed by an
// end row), then the records.
inline std::vector<uint8_t> ObjectLibrary(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& records) {
    Bytes b;
    b.I16(static_cast<int32_t>(records.size() + 1));
    int32_t offset = 0;
    for (const auto& [id, record] : records) {
        b.I32(offset).I16(id);
        offset += static_cast<int32_t>(record.size());
    }
    b.I32(offset).I16(0xFFFF);
    for (const auto& r : records) b.Append(r.second);
    return b.data();
}

// A renderer for the camera, the far clip and the frustum test; no OpenGL call is made by what the tests run.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib = std::make_unique<Lib3D>();
        g_pLib3D = lib.get();
        std::srand(7);
    }
    void TearDown() override {
        CParticleEmitterPool::Destroy();
        g_effectsHooks = EffectsHooks{};
        g_pObjLib = nullptr;
        objects.reset();
        g_objectsHooks = ObjectsHooks{};
        g_pTexLib = nullptr;
        textureLib.reset();
        if (registered) CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        g_pLib3D = nullptr;
        lib.reset();
    }

    // Package 0 with these objects in its library 2 and 2 × 2 textures of these ids in its library 9, the object
    // library over it as g_pObjLib and the texture library as g_pTexLib.
    void UsePackage(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& records,
                    const std::vector<uint16_t>& textures = {}) {
        std::vector<std::vector<uint8_t>> libs(16);
        libs[2] = ObjectLibrary(records);
        std::vector<tex::Entry> entries;
        for (uint16_t id : textures) {
            entries.push_back({id, tex::RgbaEntry(2, 2, 8, tex::Repeat(4, {255, 255, 255, 255})), 0x11});
        }
        if (!entries.empty()) libs[9] = tex::PackBytes(entries);
        folder.Write("fx.bar", Package(libs));
        ASSERT_EQ(CSingleton<GamePackageMgr>::GetInstance()->Package_Register("fx.bar"), 0);
        registered = true;
        objects = std::make_unique<ObjectsLibrary>();
        g_objectsHooks.makeParticleSystem = &MakeParticleSystem;
        ASSERT_EQ(objects->Package_Register(0), 0);
        g_pObjLib = objects.get();
        if (!entries.empty()) {
            textureLib = std::make_unique<TexturesLibrary>();
            ASSERT_EQ(textureLib->Package_Register(0), 0);
            g_pTexLib = textureLib.get();
        }
    }

    // A type-95 record of n copies of the block's file words.
    static std::vector<uint8_t> Record(int n, const std::vector<int32_t>& words) {
        Bytes b;
        b.U8(ANIOBJ_TYPE_PARTICLES).U8(0);
        b.Append(ParticleBody(static_cast<int8_t>(n), std::vector<std::vector<int32_t>>(static_cast<size_t>(n), words))
                     .data());
        return b.data();
    }

    TestAppFolder folder;
    std::unique_ptr<Lib3D> lib;
    std::unique_ptr<ObjectsLibrary> objects;
    std::unique_ptr<TexturesLibrary> textureLib;
    bool registered = false;
};
