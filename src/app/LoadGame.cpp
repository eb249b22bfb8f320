// The race loader's state and the loading screen it shares with the menu loader; the steps are Game::LoadGame's
// (Game_RaceLoader.cpp).
#include "app/LoadGame.h"

#include <algorithm>
#include <array>
#include <memory>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/String16.h"
#include "Lib3D/text/StringManager.h"
#include "app/GS_Run.h"
#include "app/Game.h"
#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "ids/SpriteIds.h"
#include "ids/StateKinds.h"
#include "platform/Platform.h"

namespace {

// Frames of the loading-screen sprite.
constexpr int k_LoadFrameBackground = 0;
constexpr int k_LoadFrameBar = 1;
constexpr int k_LoadFrameBarCover = 2;  // the gloss and outline over the fill
constexpr int k_LoadFrameBarFill = 3;
constexpr int k_LoadFrameHintPanel = 4;
constexpr int k_LoadFrameLast = k_LoadFrameHintPanel;

constexpr int k_BackgroundX = -1;  // the background is two pixels larger than the picture
constexpr int k_BackgroundY = -1;
constexpr int k_BarX = 102;
constexpr int k_BarY = 250;
constexpr int k_HintPanelY = 50;
constexpr int k_HintBodyInset = 25;  // body x from the panel's left edge; wrapped to the panel width less twice this
constexpr int k_HintTitleInset = 37;
constexpr int k_LoadingTextBottomGap = 20;  // "Loading" sits this far above the bottom edge
constexpr int k_TapPromptBottomGap = 21;

constexpr int k_StrLoading = 19;  // "Loading%s": the dots go into the %s
constexpr int k_StrTapToContinue = 20;
constexpr int k_StrHintBullet = 118;
constexpr int k_StrHintHeading = 1642;
constexpr int k_StrHintBase = 3071;      // + title number: the hint's title; + title number + j: its line j
constexpr int k_StrHintRuleBase = 3072;  // what the race-type rule compares: one above the drawn title

constexpr int k_LanguageSpacedColon = 1;  // puts a space before the ':' of the title
constexpr int k_LanguageWide = 5;         // the wide-character language: tighter hint lines
constexpr int k_HintLineSpacing = 3;
constexpr int k_HintLineSpacingWide = 1;
constexpr int k_WideHintLongLines = 4;  // from this many lines the wide language drops the blank lines

constexpr int k_HintPeriodFrames = 1200;  // a new hint every half period (600 frames, 24 s at 40 ms)
constexpr int k_HintHalfPeriodFrames = k_HintPeriodFrames / 2;
constexpr int k_DrawnHintLast = 7;  // the draw picks hints 0-7; hint 8 is never drawn
constexpr int k_DotsCycle = 4;      // 0-3 dots after "Loading"

constexpr int k_TextureStepsFrom = 60;     // the first step after the fixed work: the bar's second half
constexpr int k_FixedProgressSteps = 59;   // added to the textures to load for the total of the second half;
                                           // steps up to this one count one progress unit each
constexpr int k_FinishedBlinkPeriod = 15;  // the prompt is on for 7 frames of every 15
constexpr int k_FinishedBlinkOnLast = 6;
constexpr int k_RaceMusicFirst = 6;  // race music tracks 6-19
constexpr int k_RaceMusicDraws = 14;
constexpr int k_SoundRaceStart = 156;
constexpr int k_RaceStartPriority = 4;

// The title number of each hint: the title is string k_StrHintBase + title, its lines follow it.
struct LoaderHint {
    int32_t title = 0;
    int32_t lines = 0;
};
constexpr std::array<LoaderHint, 9> k_LoaderHints = {{
    {1, 3},
    {5, 2},
    {8, 1},
    {10, 3},
    {14, 3},
    {19, 2},
    {22, 4},
    {27, 1},
    {37, 2},
}};

// The hint title a race type asks for when the hint rule applies.
int WantedHintTitle(int raceType) {
    switch (raceType) {
        case RACE_TYPE_NORMAL:
            return 3112;
        case RACE_TYPE_LAST_MAN:
            return 3126;
        case RACE_TYPE_DUEL:
            return 3124;
        case RACE_TYPE_DRIFT:
            return 3120;
        case RACE_TYPE_VIGILANTE:
            return 3116;
        case RACE_TYPE_ESCAPE:
            return 3118;
        case RACE_TYPE_CASH:
            return 3114;
        case RACE_TYPE_ACADEMY:
            return 3128;
        default:
            return 3122;
    }
}
constexpr int k_RuleTitleFirst = 40;  // titles 40-72 always follow the race type
constexpr int k_RuleTitleLast = 72;

constexpr size_t k_LineCapacity = 128;
constexpr size_t k_BodyCapacity = 1024;
constexpr int k_WrapCapacity = 64;

const str16::unit* Text(int id) {
    static const str16::unit k_Empty[] = {0};
    const str16::unit* text = GetStringShort(id, 0);
    return text != nullptr ? text : k_Empty;
}

struct FrameBox {
    int x = 0;  // offset of the frame's left edge from where it is painted
    int y = 0;
    int w = 0;
    int h = 0;
};

FrameBox BoxOf(const Sprite& sprite, int frame) {
    int rect[4] = {0, 0, 0, 0};
    sprite.ComputeFrameRect(rect, frame, 0, 0, 0, 0, 0);
    return {rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]};
}

bool HasFrame(const Sprite& sprite, int frame) { return frame < sprite.GetFrameCount(); }

Sprite* LoadingSprite() { return CSingleton<SpriteManager>::GetInstance()->GetSprite(k_SpriteLoadingScreen, 0); }

}  // namespace

GS_LoadGame::GS_LoadGame(unsigned char reload) : m_bReload(reload) {
    if (m_pGame != nullptr) {
        m_pGame->m_services.currentMusic = -1;
    }
}

bool GS_LoadGame::isKindOf(int kind) { return kind == STATE_KIND_LOAD_GAME; }

int GS_LoadGame::Create() {
    m_nProgress = 0;
    m_nProgressTotal = k_RaceLoaderSteps;
    m_nStep = 0;
    m_nLastStep = m_pGame != nullptr ? m_pGame->RaceLoaderLastStep(m_bReload != 0) : k_RaceLoaderSteps;
    if (m_pGame != nullptr) {
        m_pGame->SuspendMusic();
    }
    SpriteManager* sprites = CSingleton<SpriteManager>::GetInstance();
    sprites->SetSpriteNeeded(k_SpriteLoadingScreen, true, 0);
    sprites->Refresh_GeneralPackage(true);
    return 0;
}

// One loader step a frame; a failure puts the error state on top. Once loaded, the prompt blinks and each frame
// draws new race music until the tap starts the race.
void GS_LoadGame::Update() {
    if (m_pGame == nullptr) {
        return;
    }
    if (m_nStep != m_nLastStep) {
        const int step = m_nStep;
        const int r = m_pGame->LoadGame(m_nStep, m_nLastStep, m_nProgress, m_nProgressTotal, m_bReload);
        if (r < 0) {
            debug_out("GS_LoadGame::Update() ERROR step: %d\n", step);
            m_nLoadError = r;
            m_pGame->SetExitErrorMode();
            return;
        }
        if (m_nStep <= k_FixedProgressSteps) {
            ++m_nProgress;
        }
        ++m_nStep;
        return;
    }
    m_bFinishedBlink = m_pGame->m_clock.displayFrameCounter % k_FinishedBlinkPeriod <= k_FinishedBlinkOnLast ? 1 : 0;
    for (SceneInfo& scene : m_pGame->m_tables.scenes) {
        scene.musicId = getRand(0, k_RaceMusicDraws - 1) + k_RaceMusicFirst;
    }
    if (m_pGame->m_nTapMarker > 0) {
        SoundManager::SampleStart(k_SoundRaceStart, false, 0, 0, k_RaceStartPriority);
        CSingleton<SpriteManager>::GetInstance()->Refresh_GeneralPackage(true);
        debug_out("finished Loading, switch to GS_Run\n");
        m_pGame->ChangeState(std::make_unique<GS_Run>(true));
    }
}

// The loading screen: background, hint panel, then either the "Loading" line and the progress bar or, once
// loaded, the blinking tap prompt.
void GS_LoadGame::Render() {
    Sprite* sprite = LoadingSprite();
    if (g_pLib3D == nullptr || m_pGame == nullptr || sprite == nullptr || !HasFrame(*sprite, k_LoadFrameLast)) {
        return;
    }
    sprite->PaintFrame(k_LoadFrameBackground, k_BackgroundX, k_BackgroundY, 0);
    if (m_bShowHint != 0) {
        DrawHintPanel();
    }
    if (m_nStep == k_TextureStepsFrom) {
        m_nProgressTotal = m_pGame->GetTexturesCountToLoad() + k_FixedProgressSteps;
    }
    Sprite* font = m_pGame->getFontSpr(k_FontHeading);
    if (m_bFinishedBlink == 0 && m_nStep != m_nLastStep) {
        DrawProgress();
    } else if (m_bFinishedBlink != 0 && font != nullptr) {
        font->DrawString(k_StrTapToContinue, platform::k_PictureWidth / 2,
                         platform::k_PictureHeight - k_TapPromptBottomGap, k_AnchorHCenter | k_AnchorVCenter, 0);
    }
}

void GS_LoadGame::DrawProgress() {
    Sprite* sprite = LoadingSprite();
    if (Sprite* font = m_pGame->getFontSpr(k_FontHeading); font != nullptr) {
        str16::unit dots[k_DotsCycle] = {0};
        for (int i = 0; i < m_nStep % k_DotsCycle; ++i) dots[i] = '.';
        str16::unit bare[k_LineCapacity] = {0};
        str16::unit line[k_LineCapacity] = {0};
        const str16::unit none[] = {0};
        str16::sprintf(bare, k_LineCapacity, Text(k_StrLoading), none);
        str16::sprintf(line, k_LineCapacity, Text(k_StrLoading), dots);
        int width = 0;
        font->GetStringSize(bare, &width, nullptr);
        font->DrawString(line, (platform::k_PictureWidth - width) / 2,
                         platform::k_PictureHeight - k_LoadingTextBottomGap, k_AnchorVCenter, 0);
    }
    sprite->PaintFrame(k_LoadFrameBar, k_BarX, k_BarY, 0);
    const FrameBox fill = BoxOf(*sprite, k_LoadFrameBarFill);
    const int total = std::max(m_nProgressTotal, 1);
    const int f = m_nStep < k_TextureStepsFrom ? (m_nProgress * fill.w + fill.w) / total
                                               : fill.w / 2 + m_nProgress * (fill.w / 2) / total;
    m_nBarFill = std::max(m_nBarFill, f);
    const ClipRect kept = g_pLib3D->GetClip();
    g_pLib3D->SetClip(k_BarX, k_BarY, fill.w, fill.h);
    sprite->PaintFrame(k_LoadFrameBarFill, std::min(k_BarX - fill.w + m_nBarFill, k_BarX), k_BarY, 0);
    g_pLib3D->SetClip(static_cast<int>(kept.x), static_cast<int>(kept.y), static_cast<int>(kept.w),
                      static_cast<int>(kept.h));
    sprite->PaintFrame(k_LoadFrameBarCover, k_BarX, k_BarY, 0);
}

// A new hint when none is chosen yet and at every half of the hint period.
void GS_LoadGame::ChooseHint() {
    const uint8_t phase = m_pGame->m_clock.displayFrameCounter % k_HintPeriodFrames < k_HintHalfPeriodFrames ? 1 : 0;
    if (m_nHintIndex != k_LoaderNoHint && phase == m_bHintPhase) {
        return;
    }
    m_bHintPhase = phase;
    m_nHintIndex = getRand(0, k_DrawnHintLast);
    if (!isKindOf(STATE_KIND_LOAD_MAIN_MENU)) {
        applyLoadingHintRules(m_nHintIndex);
    }
}

// The hint wanted for the race type (titles 40-72 and career races always; otherwise only the academy) becomes
// the hint whose title matches. The comparison is one string above the drawn titles, so no hint of the table
// matches and the drawn hint stays; the race-type tips live past the table.
void GS_LoadGame::applyLoadingHintRules(int& hint) const {
    if (hint < 0 || hint >= static_cast<int>(k_LoaderHints.size())) {
        return;
    }
    const int title = k_LoaderHints[static_cast<size_t>(hint)].title;
    const RaceParameters& race = m_pGame->m_params;
    int wanted = 0;
    if ((title >= k_RuleTitleFirst && title <= k_RuleTitleLast) || race.career != 0) {
        wanted = WantedHintTitle(race.raceType);
    } else if (race.raceType == RACE_TYPE_ACADEMY) {
        wanted = WantedHintTitle(RACE_TYPE_ACADEMY);
    } else {
        return;
    }
    for (int i = 0; i <= k_DrawnHintLast; ++i) {
        if (k_StrHintRuleBase + k_LoaderHints[static_cast<size_t>(i)].title == wanted) {
            hint = i;
            return;
        }
    }
}

void GS_LoadGame::DrawHintPanel() {
    Sprite* sprite = LoadingSprite();
    Sprite* titleFont = m_pGame->getFontSpr(k_FontHeading);
    Sprite* bodyFont = m_pGame->getFontSpr(k_FontSmallText);
    if (titleFont == nullptr || bodyFont == nullptr) {
        return;
    }
    ChooseHint();
    const LoaderHint& hint = k_LoaderHints[static_cast<size_t>(std::clamp(m_nHintIndex, 0, k_DrawnHintLast))];
    const int language = m_pGame->GetOwnerLanguage();

    const FrameBox panel = BoxOf(*sprite, k_LoadFrameHintPanel);
    const int panelX = (platform::k_PictureWidth - panel.w) / 2;
    const int panelY = k_HintPanelY + panel.y;
    sprite->PaintFrame(k_LoadFrameHintPanel, panelX - panel.x, k_HintPanelY, 0);

    str16::unit title[k_LineCapacity] = {0};
    str16::strcpy(title, k_LineCapacity, Text(k_StrHintHeading));
    if (language == k_LanguageSpacedColon) str16::strcat(title, k_LineCapacity, " ");
    str16::strcat(title, k_LineCapacity, ": ");
    str16::strcat(title, k_LineCapacity, Text(k_StrHintBase + hint.title));

    const bool blankLines = !(language == k_LanguageWide && hint.lines >= k_WideHintLongLines);
    str16::unit body[k_BodyCapacity] = {0};
    for (int j = 1; j <= hint.lines; ++j) {
        if (j > 1) str16::strcat(body, k_BodyCapacity, blankLines ? "\n\n" : "\n");
        str16::strcat(body, k_BodyCapacity, Text(k_StrHintBullet));
        str16::strcat(body, k_BodyCapacity, "   ");
        str16::strcat(body, k_BodyCapacity, Text(k_StrHintBase + hint.title + j));
    }

    bodyFont->m_lineSpacing = language == k_LanguageWide ? k_HintLineSpacingWide : k_HintLineSpacing;
    int16_t wrap[k_WrapCapacity] = {0};
    bodyFont->WrapText(body, wrap, k_WrapCapacity, panel.w - 2 * k_HintBodyInset);
    // The body's height as DrawWrap lays it out: a line height a line, no spacing after the last.
    int titleH = 0;
    titleFont->GetStringSize(title, nullptr, &titleH);
    const int bodyH = wrap[0] * bodyFont->LineHeight() - bodyFont->m_lineSpacing;
    const int top = panelY + (panel.h - titleH - bodyH) / 2;
    titleFont->DrawString(title, panelX + k_HintTitleInset, top, 0, 0);
    bodyFont->DrawWrap(body, wrap, panelX + k_HintBodyInset, top + titleH, 0, -1, 0, 0);
}

void GS_LoadGame::ForceTerminate() {}
