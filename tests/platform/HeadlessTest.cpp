// The headless variant: its script, its virtual clock, a frame drawn on its surface and read back upright, and
// its refusal of a malformed command line.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/Script.h"
#include "support/HeadlessDriver.h"
#include "support/Png.h"

namespace {

using platform::headless::ParseScript;
using platform::headless::Script;

bool Parse(std::vector<std::string> args, Script& script, std::string& error) {
    args.insert(args.begin(), "Zentrix5-headless");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    return ParseScript(static_cast<int>(argv.size()), argv.data(), script, error);
}

TEST(HeadlessScript, ReadsEveryOption) {
    Script script;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "90",        "--seed", "4000000000",       "--tap",  "5:479,319",
                       "--tap",    "7:0,0,12",  "--key",  "3:back",           "--key",  "4:left,6",
                       "--focus",  "8:0",       "--tilt", "9:-32768,0,32767", "--save", "10:/tmp/a b.png",
                       "--appdir", "/some/dir/"},
                      script, error))
        << error;
    EXPECT_EQ(script.frames, 90);
    EXPECT_EQ(script.seed, 4000000000u);
    ASSERT_EQ(script.taps.size(), 2u);
    EXPECT_EQ(script.taps[0].x, 479);
    EXPECT_EQ(script.taps[0].y, 319);
    EXPECT_EQ(script.taps[0].hold, 1);
    EXPECT_EQ(script.taps[1].frame, 7);
    EXPECT_EQ(script.taps[1].hold, 12);
    ASSERT_EQ(script.keys.size(), 2u);
    EXPECT_EQ(script.keys[0].key, platform::KEY_BACK);
    EXPECT_EQ(script.keys[1].key, platform::KEY_LEFT);
    EXPECT_EQ(script.keys[1].hold, 6);
    ASSERT_EQ(script.focus.size(), 1u);
    EXPECT_EQ(script.focus[0].gain, 0);
    ASSERT_EQ(script.tilts.size(), 1u);
    EXPECT_EQ(script.tilts[0].axes[0], -32768);
    EXPECT_EQ(script.tilts[0].axes[2], 32767);
    ASSERT_EQ(script.saves.size(), 1u);
    EXPECT_EQ(script.saves[0].frame, 10);
    EXPECT_EQ(script.saves[0].path, "/tmp/a b.png");
    EXPECT_EQ(script.appDir, "/some/dir");
}

TEST(HeadlessScript, RefusesMalformedOptions) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fast"},           {"--frames"},
        {"--frames", "0"},    {"--frames", "12x"},
        {"--seed", "-1"},     {"--seed", "4294967296"},
        {"--tap", "5:480,0"}, {"--tap", "5:0,320"},
        {"--tap", "0:1,1"},   {"--tap", "5:1"},
        {"--tap", "5:1,1,0"}, {"--key", "5:jump"},
        {"--key", "5"},       {"--focus", "5:2"},
        {"--tilt", "5:1,2"},  {"--tilt", "5:40000,0,0"},
        {"--save", "5:"},     {"--save", "x:a.png"},
        {"--appdir", ""},     {"--frames", "99999999999999999999"},
    };
    for (const auto& args : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(Parse(args, script, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

// The platform brought up in this process, as the shell does, with a script.
class HeadlessPlatform : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args) {
        args.insert(args.begin(), "Zentrix5-headless");
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        ASSERT_TRUE(platform::Init(static_cast<int>(argv.size()), argv.data())) << platform::LastError();
        ASSERT_TRUE(platform::OpenSurface()) << platform::LastError();
        started = true;
    }
    void TearDown() override {
        if (started) platform::Shutdown();
    }
    std::vector<platform::Event> Events() {
        std::vector<platform::Event> events;
        platform::Event event;
        while (platform::PollEvent(event)) events.push_back(event);
        return events;
    }
    bool started = false;
};

TEST_F(HeadlessPlatform, WaitingAdvancesTheVirtualClockExactly) {
    Start({"--seed", "1234"});
    EXPECT_EQ(platform::Ticks(), 1234u);
    platform::Delay(1);
    platform::Delay(39);
    EXPECT_EQ(platform::Ticks(), 1274u);
    platform::EndFrame(true);  // a frame takes no virtual time of its own
    EXPECT_EQ(platform::Ticks(), 1274u);
}

TEST_F(HeadlessPlatform, ScriptedInputArrivesAfterItsFrame) {
    Start({"--frames", "4", "--tap", "2:100,50,2", "--key", "3:select", "--tilt", "2:100,-200,300"});
    platform::EndFrame(true);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(platform::JoystickAxis(1), 0);

    platform::EndFrame(false);  // a skipped swap is a frame too
    std::vector<platform::Event> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, platform::EVENT_MOUSE_BUTTON_DOWN);
    EXPECT_EQ(events[0].x, 270);  // the picture point (100, 50) on the surface: (320 − 50, 100)
    EXPECT_EQ(events[0].y, 100);
    EXPECT_EQ(events[0].finger, 0);
    EXPECT_EQ(platform::JoystickAxis(0), 100);
    EXPECT_EQ(platform::JoystickAxis(1), -200);
    EXPECT_EQ(platform::JoystickAxis(2), 300 - 32767);  // on top of gravity through the phone's back

    platform::EndFrame(true);
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, platform::EVENT_KEY_DOWN);
    EXPECT_EQ(events[0].key, platform::KEY_SELECT);

    platform::EndFrame(true);
    events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, platform::EVENT_KEY_UP);
    EXPECT_EQ(events[1].type, platform::EVENT_MOUSE_BUTTON_UP);
    EXPECT_EQ(events[1].x, 270);
    EXPECT_EQ(events[2].type, platform::EVENT_QUIT);
}

// A held arrow tilts the accelerometer towards its picture direction as the window's does: Left is the surface's −y
// (axis 1), Up its +x (axis 0), 3000 units a frame up to 12000 and back, on top of the scripted tilt; axis 2 keeps
// gravity through the back of the phone lying face up.
TEST_F(HeadlessPlatform, ArrowKeysTiltTheAccelerometer) {
    Start({"--frames", "20", "--key", "2:left,6", "--key", "2:up,2", "--tilt", "1:0,-10000,500", "--key", "4:space"});
    // Axes 0 and 1 after each frame from the first: held from frame 3, Up let go after 4, Left after 8.
    const int32_t axis0[] = {0, 0, 3000, 6000, 3000, 0, 0, 0, 0, 0, 0, 0};
    const int32_t axis1[] = {-10000, -10000, -13000, -16000, -19000, -22000,
                             -22000, -22000, -19000, -16000, -13000, -10000};
    for (int frame = 1; frame <= 12; ++frame) {
        platform::EndFrame(true);
        (void)Events();
        EXPECT_EQ(platform::JoystickAxis(0), axis0[frame - 1]) << "after frame " << frame;
        EXPECT_EQ(platform::JoystickAxis(1), axis1[frame - 1]) << "after frame " << frame;
        EXPECT_EQ(platform::JoystickAxis(2), 500 - 32767) << "after frame " << frame;
    }
}

// Draws as the game does with its orientation 3: a landscape rectangle (x0, y0)-(x1, y1) at the surface's
// (320 − y, x).
void FillLandscapeRect(float x0, float y0, float x1, float y1, float r, float g, float b) {
    const GLfloat corners[] = {320 - y0, x0, 320 - y1, x0, 320 - y0, x1, 320 - y1, x1};
    glColor4f(r, g, b, 1);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void DrawTestPattern() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 320, 480, 0, -1, 1);  // surface points, top-left origin
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    FillLandscapeRect(0, 0, 40, 20, 1, 0, 0);        // red at the picture's top left
    FillLandscapeRect(470, 310, 480, 320, 0, 1, 0);  // green at its bottom right
}

bool IsColour(const z5test::Rgba& p, uint8_t r, uint8_t g, uint8_t b) {
    return p.r == r && p.g == g && p.b == b && p.a == 255;
}

TEST_F(HeadlessPlatform, FrameDrawnOnTheSurfaceIsShownUprightAndSaved) {
    const z5test::TempFolder folder;
    const std::string path = folder.File("frame.png");
    Start({"--save", "2:" + path});
    DrawTestPattern();
    platform::EndFrame(true);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::EndFrame(false);  // skipped: frame 2 still shows the pattern

    z5test::Image image;
    std::string error;
    ASSERT_TRUE(z5test::LoadPng(path, image, error)) << error;
    ASSERT_EQ(image.width, 480);
    ASSERT_EQ(image.height, 320);
    const struct {
        int x, y;
        uint8_t r, g, b;
    } cases[] = {
        {0, 0, 255, 0, 0},     {39, 19, 255, 0, 0},   {40, 0, 0, 0, 255},  {0, 20, 0, 0, 255},  {470, 310, 0, 255, 0},
        {479, 319, 0, 255, 0}, {469, 319, 0, 0, 255}, {5, 315, 0, 0, 255}, {475, 5, 0, 0, 255},
    };
    for (const auto& c : cases) EXPECT_TRUE(IsColour(image.Pixel(c.x, c.y), c.r, c.g, c.b)) << c.x << "," << c.y;
}

TEST_F(HeadlessPlatform, ShownPictureIsReadBackOnRequest) {
    Start({});
    platform::headless::KeepShownPictures(true);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::EndFrame(true);
    const std::vector<uint8_t>& picture = platform::headless::ShownPicture();
    ASSERT_EQ(picture.size(), 480u * 320u * 4u);
    EXPECT_EQ(picture[0], 0);
    EXPECT_EQ(picture[1], 255);
    EXPECT_EQ(picture[picture.size() - 3], 255);
    EXPECT_EQ(platform::headless::FramesEnded(), 1);
}

TEST(HeadlessProgram, MalformedOptionEndsWithStatusTwoAndOneLine) {
    z5test::HeadlessRun run;
    run.extraArgs = {"--tap", "3:500,10"};
    run.timeoutSeconds = 60;
    const z5test::HeadlessResult result = z5test::RunHeadless(run);
    EXPECT_TRUE(result.ExitedWith(2)) << result.Describe();
    EXPECT_NE(result.err.find("--tap"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

}  // namespace
