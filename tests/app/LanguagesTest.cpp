// The start-up path in every language: a new-game profile saved by the game's own profile code with each of the
// six languages, then a headless run to the menu loader, whose "Loading" line is drawn in that language.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Shell.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedGame.h"

namespace {

constexpr int k_Languages = 6;
constexpr int k_IntroTapFrame = 3;
constexpr int k_LoaderFrame = 12;
constexpr int k_TextTop = 290;  // the rows of the loader's text line
constexpr int k_TextBottom = 310;

// Writes "data.sav" into folder: a new game in the given language, saved as the game saves it.
bool WriteProfile(const std::string& folder, int language) {
    std::string path = folder;
    char* const saved = _thePath;
    _thePath = path.data();
    ScopedGame game;
    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    profile = CGameSettings{};
    profile.Init();
    profile.Reset();
    profile.m_nLanguage = language;
    game->m_save.loadAttempted = 1;
    const bool ok = game->SaveData(true) == 0;
    game.Reset();
    _thePath = saved;
    return ok;
}

// The text line's rows of a frame, as RGBA bytes.
std::vector<uint8_t> TextRows(const z5test::Image& frame) {
    const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    const auto first = frame.rgba.begin() + static_cast<std::ptrdiff_t>(k_TextTop * rowBytes);
    return {first, first + static_cast<std::ptrdiff_t>((k_TextBottom - k_TextTop + 1) * rowBytes)};
}

TEST(Languages, EachLanguageStartsAndDrawsItsOwnLoadingLine) {
    std::array<std::vector<uint8_t>, k_Languages> rows;
    for (int language = 0; language < k_Languages; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        const z5test::GameFolderCopy folder;
        ASSERT_TRUE(folder.Ok());
        ASSERT_TRUE(WriteProfile(folder.Path(), language));

        z5test::HeadlessRun run;
        run.frames = k_LoaderFrame;
        run.appdir = folder.Path();
        run.taps.push_back({k_IntroTapFrame, 240, 160, 1});
        run.saves.push_back(k_LoaderFrame);
        const z5test::HeadlessResult result = z5test::RunHeadless(run);
        ASSERT_TRUE(result.ExitedWith(0)) << result.Describe();
        EXPECT_EQ(result.err, "") << "the profile was not taken as it is";
        EXPECT_FALSE(std::filesystem::exists(folder.File("data.sav.bad")));
        EXPECT_TRUE(std::filesystem::exists(folder.File("data.sav")));

        const z5test::Image* frame = result.Frame(k_LoaderFrame);
        ASSERT_NE(frame, nullptr) << result.Describe();
        ASSERT_EQ(frame->width, 480);
        ASSERT_EQ(frame->height, 320);
        result.SavePng(k_LoaderFrame, "loading_language" + std::to_string(language) + ".png");
        rows[language] = TextRows(*frame);
    }
    for (int a = 0; a < k_Languages; ++a) {
        for (int b = a + 1; b < k_Languages; ++b) {
            EXPECT_NE(rows[a], rows[b]) << "languages " << a << " and " << b << " draw the same text line";
        }
    }
}

}  // namespace
