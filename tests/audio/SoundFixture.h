// Sound tests: WAV files laid out by hand, a package whose library 4 holds them, a sound manager on SDL's silent
// driver, and the mixed output captured after the mixer has added every channel and the music.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "ids/PackageLibs.h"
#include "io/GamePackageMgr.h"
#include "io/TestFiles.h"

namespace soundtest {

// One stereo frame of 16-bit samples.
struct Frame {
    int16_t left = 0;
    int16_t right = 0;
};

// A PCM WAV file, 22050 Hz, 16-bit stereo, of the given frames.
inline std::vector<uint8_t> Wav(const std::vector<Frame>& frames) {
    const int64_t dataBytes = static_cast<int64_t>(frames.size()) * 4;
    Bytes b;
    b.U8('R').U8('I').U8('F').U8('F').I32(36 + dataBytes).U8('W').U8('A').U8('V').U8('E');
    b.U8('f').U8('m').U8('t').U8(' ').I32(16).I16(1).I16(2).I32(22050).I32(22050 * 4).I16(4).I16(16);
    b.U8('d').U8('a').U8('t').U8('a').I32(dataBytes);
    for (const Frame& f : frames) {
        b.I16(f.left).I16(f.right);
    }
    return b.data();
}

// n frames of one constant level on each side.
inline std::vector<Frame> Level(size_t n, int16_t left, int16_t right) {
    return std::vector<Frame>(n, Frame{left, right});
}

// n frames whose left sample is 128 × the frame index and right −128 × it, so that the mixed output names the
// frame it came from even after a volume is applied.
inline std::vector<Frame> Ramp(size_t n) {
    std::vector<Frame> frames(n);
    for (size_t i = 0; i < n; ++i) {
        frames[i] = Frame{static_cast<int16_t>(128 * i), static_cast<int16_t>(-128 * static_cast<int>(i))};
    }
    return frames;
}

// Library 4: int16 count, count int32 offsets from the end of the table, the entries. The count is one more
// than the entries, so entry k is bounded by offsets k and k + 1.
inline std::vector<uint8_t> SoundLibrary(const std::vector<std::vector<uint8_t>>& entries) {
    Bytes b;
    b.I16(static_cast<int32_t>(entries.size() + 1));
    int64_t offset = 0;
    b.I32(offset);
    for (const auto& e : entries) {
        offset += static_cast<int64_t>(e.size());
        b.I32(offset);
    }
    for (const auto& e : entries) {
        b.Append(e);
    }
    return b.data();
}

constexpr int k_LongLevelFrames = 44100;  // two seconds: a sound that outlasts every wait of a test
constexpr int k_RampFrames = 200;
constexpr int16_t k_LevelLeft = 12800;  // × any volume / 128 stays a whole number for the volumes used here
constexpr int16_t k_LevelRight = -6400;
constexpr int k_BufferFrames = 1024;

// The sounds of the test library: music 1 and effects 25 and 27-29 hold two seconds of constant level, effect 26
// a ramp of 200 frames; every other id eight frames of level. All are WAV: the music loader reads it too.
inline std::vector<uint8_t> EntryFor(int id) {
    if (id == 26) {
        return Wav(Ramp(k_RampFrames));
    }
    const bool longOne = id == 1 || id == 25 || (id >= 27 && id <= 29);
    return Wav(Level(longOne ? k_LongLevelFrames : 8, k_LevelLeft, k_LevelRight));
}

inline std::vector<uint8_t> FullSoundLibrary() {
    std::vector<std::vector<uint8_t>> entries;
    for (int id = 0; id < 194; ++id) {
        entries.push_back(EntryFor(id));
    }
    return SoundLibrary(entries);
}

// What the mixer hands to the device, buffer by buffer, once started.
struct Capture {
    std::vector<Frame> frames;
    int buffers = 0;
    bool on = false;
};

inline void CapturePostMix(void* data, Uint8* stream, int length) {
    auto& capture = *static_cast<Capture*>(data);
    if (!capture.on) {
        return;
    }
    const size_t n = static_cast<size_t>(length) / sizeof(Frame);
    const size_t at = capture.frames.size();
    capture.frames.resize(at + n);
    std::memcpy(&capture.frames[at], stream, n * sizeof(Frame));
    ++capture.buffers;
}

// An application folder with package 0, and a sound manager on the silent driver at full master volume.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WritePackage(FullSoundLibrary());
        OpenManager();
        SoundManager::SetMasterVolume(100);
        SoundManager::SetSfxVolume(100);
        SoundManager::SetEngineVolume(100);
    }
    void TearDown() override {
        CloseManager();
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
    }

    // Library 5 follows library 4 in the file: a neighbour that a damaged entry could reach into.
    void WritePackage(const std::vector<uint8_t>& library4, const std::vector<uint8_t>& library5 = {'n', 'x', 't'}) {
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        std::vector<std::vector<uint8_t>> libs(k_PackageLibCount);
        libs[LIB_SOUNDS] = library4;
        libs[LIB_DECALS] = library5;
        folder.Write(k_MainPackageFile, Package(libs));
        ASSERT_EQ(CSingleton<GamePackageMgr>::GetInstance()->Init(), 0);
    }
    void OpenManager() {
        manager = std::make_unique<SoundManager>();
        Mix_SetPostMix(CapturePostMix, &capture);
    }
    void CloseManager() {
        if (manager) {
            Mix_SetPostMix(nullptr, nullptr);
            manager.reset();
        }
    }

    // Runs start under the audio lock with the capture emptied, so the first frame captured is the first frame
    // mixed after it; then waits for buffers whole buffers and returns their frames.
    std::vector<Frame> MixAfter(const std::function<void()>& start, int buffers = 1) {
        SDL_LockAudio();
        capture.frames.clear();
        capture.buffers = 0;
        capture.on = true;
        start();
        SDL_UnlockAudio();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            SDL_LockAudio();
            const bool done = capture.buffers >= buffers;
            SDL_UnlockAudio();
            if (done || std::chrono::steady_clock::now() > until) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        SDL_LockAudio();
        capture.on = false;
        std::vector<Frame> frames = capture.frames;
        SDL_UnlockAudio();
        return frames;
    }

    TestAppFolder folder;
    Capture capture;
    std::unique_ptr<SoundManager> manager;
};

}  // namespace soundtest
