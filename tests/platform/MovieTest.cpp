// The movie player under the virtual clock: frames chosen by time, shown under a transparent surface, the end
// notice after the last frame or at a finger's release, and a file that cannot be opened.
#include <GLES/gl.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MovieMaker.h"
#include "platform/Cinema.h"
#include "platform/Platform.h"
#include "platform/common/Events.h"
#include "platform/headless/Headless.h"
#include "support/HeadlessDriver.h"

namespace {

// Plays freshly encoded movies through the CIN_ functions and checks the picture shown and the
// events posted. The fixture brings the platform up and down around each test, and its frame
// helper advances the virtual clock by one movie frame before ending a surface frame. Movie time
// therefore follows from the number of helper calls while playing, not from the speed of the
// machine. Each test loads, plays, steps through frames and then looks at pixels of the last shown
// picture.
constexpr int k_FrameMs = 40;  // the test movies run at 25 frames a second

class MoviePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because argv takes pointers to non-const characters.
        char name[] = "Zentrix5-headless";
        char* argv[] = {name};
        ASSERT_TRUE(platform::Init(1, argv)) << platform::LastError();
        ASSERT_TRUE(platform::OpenSurface()) << platform::LastError();
        // Pixel reads the kept picture, so keeping is switched on before the first frame ends.
        platform::headless::KeepShownPictures(true);
    }
    void TearDown() override {
        // Runs even when an ASSERT has cut the test short, and a second time where the test has
        // already called it. The player goes before the platform it draws and plays on.
        CIN_DeInit();
        platform::Shutdown();
    }

    // Ten frames: five red, then five green; 64 × 32, so letterboxed to 480 × 240 with bars of 40 above and below.
    std::string Make(int soundMs) {
        z5test::MovieRecipe recipe;
        recipe.soundMs = soundMs;
        const z5test::MovieColour red{255, 0, 0};
        const z5test::MovieColour green{0, 255, 0};
        // Frame i covers i * 40 to (i + 1) * 40 ms, so the colour changes from red to green at 200
        // ms.
        for (int i = 0; i < 10; ++i) recipe.frames.push_back(i < 5 ? red : green);
        const std::string path = folder.File("movie.mp4");
        std::string error;
        // EXPECT rather than ASSERT, since an ASSERT can only be used in a function returning
        // void.
        EXPECT_TRUE(z5test::MakeMovie(path, recipe, error)) << error;
        return "file://" + path;
    }

    // One frame of the shell's movie state: time passes, the surface is cleared transparent, the frame ends.
    std::vector<platform::Event> Frame() {
        // The delay comes first, so the nth call after the start of play shows the movie at n * 40
        // ms.
        platform::Delay(k_FrameMs);
        // Alpha 0 lets the movie show through; an opaque clear would hide it.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        platform::EndFrame(true);
        std::vector<platform::Event> events;
        platform::Event event;
        while (platform::PollEvent(event)) events.push_back(event);
        return events;
    }

    // Rows run from the top, four RGBA bytes a pixel: (240, 160) starts at byte (160 * 480 + 240)
    // * 4 = 308160.
    const uint8_t* Pixel(int x, int y) const { return &platform::headless::ShownPicture()[(y * 480 + x) * 4]; }

    static bool HasEndNotice(const std::vector<platform::Event>& events) {
        for (const platform::Event& e : events)
            if (e.type == platform::EVENT_USER && e.code == k_CinemaEndEvent) return true;
        return false;
    }

    // A member, so it outlives the test body and TearDown, and with them the player that has a
    // file in it open.
    z5test::TempFolder folder;
};

TEST_F(MoviePlayer, PlaysByTheClockAndPostsTheEndAfterTheLastFrame) {
    // Once silent and once with a tone of 300 ms, shorter than the 400 ms of pictures: the end has
    // to follow the pictures, not the sound.
    for (int soundMs : {0, 300}) {
        const std::string url = Make(soundMs);
        CIN_Init();
        ASSERT_EQ(CIN_LoadCIN(url.c_str()), 0) << soundMs;
        ASSERT_EQ(CIN_Play(), 0);
        int endedAfter = 0;
        // The bound of 14 makes a missing notice fail the test instead of looping forever.
        for (int frame = 1; frame <= 14 && !endedAfter; ++frame) {
            const std::vector<platform::Event> events = Frame();  // movie time: frame × 40 ms
            if (frame == 2) {
                // Wide limits instead of exact values, since the video coding is lossy.
                EXPECT_GT(Pixel(240, 160)[0], 200) << "red at 80 ms";
                EXPECT_LT(Pixel(240, 160)[1], 60);
                EXPECT_LT(Pixel(240, 20)[0] + Pixel(240, 20)[1], 10) << "the bar above stays black";
            }
            if (frame == 7) {
                EXPECT_LT(Pixel(240, 160)[0], 60) << "green at 280 ms";
                EXPECT_GT(Pixel(240, 160)[1], 200);
            }
            if (HasEndNotice(events)) endedAfter = frame;
        }
        // The last frame starts at 360 ms and lasts 40: the notice comes with the frame at 400 ms.
        EXPECT_EQ(endedAfter, 10) << "sound " << soundMs;
        EXPECT_TRUE(Frame().empty()) << "the notice comes once";
        CIN_Stop();
        CIN_DeInit();
        // Another frame has to end here, or Pixel would still read the movie's last picture.
        Frame();
        EXPECT_EQ(Pixel(240, 160)[0], 0) << "no layer once stopped";
        EXPECT_EQ(Pixel(240, 160)[1], 0);
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // SDL_mixer returns 0 here when no audio device is open.
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the mixer the player opened is closed again";
}

TEST_F(MoviePlayer, PausedTimeIsLeftOutAndAReleasedFingerEndsTheMovie) {
    const std::string url = Make(0);
    CIN_Init();
    ASSERT_EQ(CIN_LoadCIN(url.c_str()), 0);
    CIN_Play();
    Frame();
    CIN_Pause();
    // 20 frames are 800 ms, twice the movie's length, so the notice would turn up here if paused
    // time counted.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(HasEndNotice(Frame()));
    CIN_Play();
    for (int i = 0; i < 5; ++i) Frame();  // 240 ms of movie time: green
    EXPECT_GT(Pixel(240, 160)[1], 200);

    platform::Event release;
    release.type = platform::EVENT_MOUSE_BUTTON_UP;
    // Frame has drained the queue, so the release is the next event out. The end notice follows it
    // directly, with no frame ended in between.
    platform::QueueEvent(release);
    platform::Event event;
    ASSERT_TRUE(platform::PollEvent(event));
    EXPECT_EQ(event.type, platform::EVENT_MOUSE_BUTTON_UP);
    ASSERT_TRUE(platform::PollEvent(event));
    EXPECT_EQ(event.type, platform::EVENT_USER);
    EXPECT_EQ(event.code, k_CinemaEndEvent);
}

TEST_F(MoviePlayer, FileThatCannotBeOpenedPlaysNothing) {
    const std::string missing = "file://" + folder.File("missing.m4v");
    const std::string damaged = folder.File("damaged.m4v");
    FILE* file = std::fopen(damaged.c_str(), "wb");
    std::fputs("not a movie at all", file);
    std::fclose(file);
    // Three ways to fail: no such file, a file that holds no movie, and an address that is not a
    // file at all.
    for (const std::string& url : {missing, "file://" + damaged, std::string("http://example/movie.m4v")}) {
        CIN_Init();
        // Capturing starts after CIN_Init, so the text checked comes from the load alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(CIN_LoadCIN(url.c_str()), -1) << url;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("movie"), std::string::npos) << url << ": " << err;
        EXPECT_EQ(CIN_Play(), -1);
        const std::vector<platform::Event> events = Frame();
        EXPECT_FALSE(HasEndNotice(events));
        // The channels are unsigned, so a sum of 0 means that each of them is black.
        EXPECT_EQ(Pixel(240, 160)[0] + Pixel(240, 160)[1] + Pixel(240, 160)[2], 0);
        CIN_DeInit();
    }
}

}  // namespace
