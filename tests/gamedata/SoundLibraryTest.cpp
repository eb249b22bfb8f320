// Library 4 as the generator leaves it in the game folder: every sound id 0-193 a file the mixer reads, music
// as Ogg Vorbis and effects as WAV at the mixer's 22050 Hz, 16-bit stereo, heard and not clipping; loops that
// play round without a seam; engine samples recorded at the rpm their bank plays them at, brighter as the rpm
// rises; and the announcer naming every city.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "LittleEndian.h"
#include "SoundFiles.h"
#include "formats/OutputFile.h"
#include "ids/PackageLibs.h"
#include "ids/SoundIds.h"

namespace {

constexpr int k_Rate = 22050;
constexpr int k_FullScale = 32767;
constexpr int k_ClipLevel = 31780;          // −0.27 dB: no sound reaches full scale
constexpr double k_HeardEffectRms = 520.0;  // −36 dB of full scale
constexpr double k_HeardMusicRms = 1040.0;  // −30 dB

class GeneratedSoundLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Bytes package;
        ASSERT_TRUE(ReadWholeFile(std::string(Z5_GAMEDATA_GAME_DIR) + "/" + k_MainPackageFile, package));
        const auto start = [&](int k) {
            return size_t(2 + 4 * k_PackageLibCount + I32At(package, 2 + 4 * size_t(k)) - I32At(package, 2));
        };
        s_library = Bytes(package.begin() + long(start(LIB_SOUNDS)), package.begin() + long(start(LIB_SOUNDS + 1)));
    }
    static void TearDownTestSuite() { s_library.clear(); }

    // Sound `id` as the game reads it: the bytes from offset id to offset id + 1, past the table.
    static Bytes Entry(int id) {
        const size_t table = 2 + 4 * size_t(k_SoundLibraryOffsets);
        const size_t from = table + size_t(I32At(s_library, 2 + 4 * size_t(id)));
        const size_t to = table + size_t(I32At(s_library, 2 + 4 * size_t(id + 1)));
        return Bytes(s_library.begin() + long(from), s_library.begin() + long(to));
    }
    static std::vector<int16_t> Left(int id) { return Channel(ReadWav(Entry(id)).samples, 0); }

    static Bytes s_library;
};

Bytes GeneratedSoundLibrary::s_library{};

// The engine banks as the cars' sound presets play them: sample id and the rpm at which it plays at pitch 1.0.
struct BankSample {
    int id = 0;
    int rpm = 0;
};
struct Bank {
    std::vector<BankSample> on{};
    std::vector<BankSample> off{};
};
const Bank k_Banks[] = {
    {{{27, 2000}, {30, 3000}, {28, 4500}, {29, 6500}, {26, 8018}},  // four-cylinder: 29 is in both banks
     {{20, 1000}, {25, 3000}, {23, 4500}, {29, 6500}, {22, 8000}}},
    {{{39, 1500}, {44, 2332}, {41, 3000}, {42, 4000}, {43, 6000}, {38, 7020}},  // four-cylinder turbo
     {{32, 1000}, {37, 1300}, {34, 3000}, {35, 5000}, {33, 7000}}},
    {{{54, 3000}, {57, 4000}, {55, 5500}, {56, 8500}, {53, 11500}},  // bike
     {{45, 1250}, {48, 3000}, {52, 4000}, {49, 5500}, {50, 8500}, {47, 11500}}},
    {{{66, 1070}, {69, 2000}, {67, 3000}, {68, 4500}, {65, 6000}},  // V6
     {{58, 900}, {64, 2400}, {61, 3000}, {62, 4500}, {60, 6000}}},
    {{{93, 2000}, {96, 3000}, {94, 3944}, {95, 5000}, {92, 6500}},  // V6 turbo
     {{85, 800}, {91, 1455}, {88, 3000}, {89, 5000}, {87, 6500}}},
    {{{107, 1500}, {111, 2314}, {108, 3360}, {109, 5168}, {110, 5868}, {106, 6208}},  // V8
     {{98, 780}, {100, 3000}, {105, 3876}, {101, 4644}, {102, 5376}, {104, 6024}}},
    {{{80, 2000}, {83, 3000}, {81, 4500}, {82, 6500}, {79, 8000}},  // V12
     {{71, 1000}, {74, 2335}, {78, 3000}, {75, 4500}, {76, 6500}, {73, 8000}}},
};

// What the game plays round: the engine banks (not the V8's start-up inside its range), the whistle, the
// opponents, kerbs, the drift, the siren loops and the ambient loops.
std::vector<int> LoopingSounds() {
    std::vector<int> ids;
    for (const SoundRange& r : k_EngineSoundBanks)
        for (int id = r.first; id <= r.last; ++id)
            if (id != 112) ids.push_back(id);
    for (int id : {97, 113, 114, 115, 127, 128, 129, 145, 146, 152, 153, 192}) ids.push_back(id);
    return ids;
}

}  // namespace

TEST_F(GeneratedSoundLibrary, HoldsEverySoundAsAFileTheMixerReads) {
    ASSERT_EQ(I16At(s_library, 0), k_SoundLibraryOffsets);
    const size_t table = 2 + 4 * size_t(k_SoundLibraryOffsets);
    EXPECT_EQ(I32At(s_library, 2), 0);
    EXPECT_EQ(size_t(I32At(s_library, table - 4)), s_library.size() - table);  // the last offset ends the data
    for (int id = 0; id < k_SoundCount; ++id) {
        const Bytes e = Entry(id);
        ASSERT_FALSE(e.empty()) << id;
        if (IsMusicSound(id)) {
            ASSERT_TRUE(TagAt(e, 0, "OggS")) << id;
            OggReader ogg(e);
            ASSERT_TRUE(ogg.Open()) << id;
            EXPECT_EQ(ogg.Info()->channels, 2) << id;
            EXPECT_EQ(ogg.Info()->rate, k_Rate) << id;
            const std::vector<int16_t> pcm = ogg.Decode();
            const double seconds = double(pcm.size()) / 2.0 / k_Rate;
            if (id == MUSIC_MENU) {
                EXPECT_NEAR(seconds, 20.0, 0.1);  // the title theme, as the intro trailer has it
            }
            if (id >= MUSIC_RACE_FIRST) {
                EXPECT_TRUE(seconds >= 60.0 && seconds <= 120.0) << id << ": " << seconds << " s";
            }
            EXPECT_GT(seconds, 3.0) << id;
            EXPECT_GT(Rms(pcm), k_HeardMusicRms) << id;
            EXPECT_LT(Peak(pcm), k_FullScale) << id;
        } else {
            const WavFile wav = ReadWav(e);
            ASSERT_TRUE(wav.valid) << id;
            EXPECT_EQ(wav.format, 1) << id;
            EXPECT_EQ(wav.channels, 2) << id;
            EXPECT_EQ(wav.sampleRate, k_Rate) << id;
            EXPECT_EQ(wav.bits, 16) << id;
            EXPECT_GT(wav.samples.size(), 2u * 1000u) << id;  // more than a click: 45 ms
            EXPECT_GT(Rms(wav.samples), k_HeardEffectRms) << id;
            EXPECT_LT(Peak(wav.samples), k_ClipLevel) << id;
        }
    }
}

// The last frame runs on into the first: the step across the seam is no bigger than the steps inside the loop.
TEST_F(GeneratedSoundLibrary, LoopsPlayRoundWithoutASeam) {
    for (int id : LoopingSounds()) {
        const WavFile wav = ReadWav(Entry(id));
        for (size_t c = 0; c < 2; ++c) {
            const std::vector<int16_t> x = Channel(wav.samples, c);
            ASSERT_GT(x.size(), 1000u) << id;
            double largest = 0.0, sum = 0.0;
            for (size_t i = 1; i < x.size(); ++i) {
                const double step = std::fabs(double(x[i]) - x[i - 1]);
                largest = std::max(largest, step);
                sum += step * step;
            }
            const double seam = std::fabs(double(x.front()) - x.back());
            EXPECT_LE(seam, largest) << id;
            EXPECT_LE(seam, 3.0 * std::sqrt(sum / double(x.size() - 1))) << id;
        }
    }
}

// A bank sample holds whole engine cycles (two turns) at its reference rpm, so that the pitch shifter plays it
// round at exactly that rpm.
TEST_F(GeneratedSoundLibrary, EngineSamplesHoldWholeCyclesAtTheirReferenceRpm) {
    for (const Bank& bank : k_Banks) {
        for (const auto* side : {&bank.on, &bank.off}) {
            for (const BankSample& s : *side) {
                const double framesPerCycle = k_Rate * 120.0 / s.rpm;
                const double frames = double(Left(s.id).size());
                const double cycles = std::round(frames / framesPerCycle);
                EXPECT_GE(cycles, 1.0) << s.id;
                EXPECT_LE(std::fabs(frames - cycles * framesPerCycle), 0.5 + 1e-6) << s.id << " at " << s.rpm;
            }
        }
    }
}

// Along each bank the samples sound higher and brighter as their rpm rises: the spectral centroid climbs.
// A sample that both banks name is recorded at part throttle and sits in neither order.
TEST_F(GeneratedSoundLibrary, EngineSamplesBrightenAsTheRpmRises) {
    for (const Bank& bank : k_Banks) {
        for (const auto* side : {&bank.on, &bank.off}) {
            const auto* other = side == &bank.on ? &bank.off : &bank.on;
            double previous = 0.0;
            int previousId = -1;
            for (const BankSample& s : *side) {
                if (std::any_of(other->begin(), other->end(), [&](const BankSample& o) { return o.id == s.id; }))
                    continue;
                const double centroid = SpectralCentroid(Left(s.id), k_Rate);
                EXPECT_GT(centroid, previous) << s.id << " after " << previousId;
                previous = centroid;
                previousId = s.id;
            }
        }
    }
}

TEST_F(GeneratedSoundLibrary, SpareBankSlotsRepeatTheSampleBelow) {
    for (int spare : k_SpareEngineSounds) EXPECT_EQ(Entry(spare), Entry(spare - 1)) << spare;
}

// Each city's start is announced twice, for drivers and for riders: twelve different lines of each, each a
// phrase of a second or more.
TEST_F(GeneratedSoundLibrary, TheAnnouncerNamesEveryCityForCarsAndBikes) {
    std::map<Bytes, int> lines;
    for (int scene = 1; scene <= 12; ++scene) {
        for (bool bike : {false, true}) {
            const int id = AnnouncerSound(scene, bike);
            EXPECT_GE(Left(id).size(), size_t(k_Rate)) << id;
            lines[Entry(id)] = id;
        }
    }
    EXPECT_EQ(lines.size(), 24u);
}
