// Game's small services: number, money, time and speed texts, the car and scene tables, the game's side of the
// race recorder, replay frame events, music choice, fonts by language, and the answers that are fixed on this
// platform. The formatting rules themselves are free functions of services:: that take the language.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/String16.h"
#include "Lib3D/text/StringManager.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "app/GameStates.h"
#include "app/Random.h"
#include "app/Shell.h"
#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "ids/SoundIds.h"
#include "ids/StringIds.h"
#include "profile/CGameSettings.h"

// --- Free services ---------------------------------------------------------------------------------------------

namespace {
constexpr int64_t k_MicrosecondsPerMs = 1000;
}  // namespace

int32_t GetCurrentTimeMiliseconds() { return static_cast<int32_t>(GetTimeMS()); }

int64_t GetCurrentTimeMicroseconds() { return static_cast<int64_t>(GetCurrentTimeMiliseconds()) * k_MicrosecondsPerMs; }

float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float ReverseEndianF32(float x) { return x; }

void* MYMEMSET(void* dst, int value, size_t n) { return std::memset(dst, value, n); }

CTrailManager* libTrails(int i) { return g_pTrailManager != nullptr ? &g_pTrailManager[i] : nullptr; }

int GetPlatform() { return k_PlatformId; }
int IsGameKitAvailable() { return 0; }
void autoStartGame() {}
void enterLeaderBoard() {}

const char* DEBUG_GetAIState(int state) {
    struct AiStateName {
        int state;
        const char* name;
    };
    static constexpr AiStateName k_Names[] = {
        {-1, "AI_WAIT_FOR_START"}, {0, "AI_STATE_WAIT_FOR_PLAYER"}, {1, "AI_STATE_CATCHUP_WITH_PLAYER"},
        {2, "AI_STATE_NEUTRAL"},   {3, "AI_STATE_FOLLOW"},          {5, "AI_STATE_RACE_BEGINING"},
    };
    for (const AiStateName& n : k_Names)
        if (n.state == state) return n.name;
    return "NOT KNOWN";
}

const unsigned short* GetStringFromGame(int id, int& length) {
    const unsigned short* text = GetStringShort(id, 0);
    length = text != nullptr ? static_cast<int>(str16::strlen(text)) : 0;
    return text;
}

const unsigned short* GetTwitterMessage(int i, int& length) {
    return GetStringFromGame(k_TwitterMessageFirstString + i, length);
}

// --- Formatting rules ------------------------------------------------------------------------------------------

namespace services {

namespace {

constexpr int k_GroupSize = 3;
constexpr int k_Decimal = 10;
constexpr uint32_t k_MsPerSecond = 1000;
constexpr uint32_t k_MsPerMinute = 60000;
constexpr uint32_t k_MsPerHour = 3600000;
constexpr uint32_t k_SecondsPerMinute = 60;
constexpr uint32_t k_MinutesPerHour = 60;
constexpr uint32_t k_MsPerHundredth = 10;
constexpr uint32_t k_HundredthsPerSecond = 100;

// How each language writes numbers and money. Languages outside 0-5 write as language 0.
struct LanguageStyle {
    char separator;     // between groups of three digits
    int64_t groupFrom;  // the smallest magnitude that is grouped
    const char* money;  // "%s" is the grouped magnitude
    const char* negativeMoney;
    char dateSeparator;
};
constexpr std::array<LanguageStyle, k_LanguageCount> k_Styles = {{
    {',', 0, "$%s", "-$%s", '/'},
    {' ', 10000, "%s $", "-%s $", '/'},
    {'.', 0, "%s $", "-%s $", '.'},
    {' ', 10000, "$%s", "-$%s", '/'},
    {' ', 0, "%s $", "-%s $", '/'},
    {',', 0, "$%s", "-$%s", '.'},
}};

const LanguageStyle& StyleOf(int language) {
    return (language >= 0 && language < k_LanguageCount) ? k_Styles[static_cast<size_t>(language)] : k_Styles[0];
}

// The magnitude's digits grouped by the language, without a sign; out holds k_NumberTextSize bytes.
void GroupDigits(int64_t magnitude, int language, char* out) {
    const LanguageStyle& style = StyleOf(language);
    const bool grouped = magnitude >= style.groupFrom;
    char reversed[k_NumberTextSize] = {};
    size_t n = 0;
    int digits = 0;
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % k_Decimal);
        magnitude /= k_Decimal;
        if (++digits % k_GroupSize == 0 && magnitude != 0 && grouped) reversed[n++] = style.separator;
    } while (magnitude != 0);
    for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    out[n] = 0;
}

int64_t Magnitude(int n) { return n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n); }

void Widen(const char* text, unsigned short* out, size_t capacity) { str16::strcpy(out, capacity, text); }

}  // namespace

void FormatNumber(int n, int language, char* out) {
    if (n < 0) {
        out[0] = '-';
        GroupDigits(Magnitude(n), language, out + 1);
    } else {
        GroupDigits(Magnitude(n), language, out);
    }
}

void FormatMoney(int n, int language, unsigned short* out, size_t capacity) {
    const LanguageStyle& style = StyleOf(language);
    char digits[k_NumberTextSize] = {};
    GroupDigits(Magnitude(n), language, digits);
    unsigned short wide[k_NumberTextSize] = {};
    Widen(digits, wide, k_NumberTextSize);
    str16::sprintfInLanguage(out, capacity, language, n < 0 ? style.negativeMoney : style.money, wide);
}

uint32_t PrecisionFraction(uint32_t ms) {
    // For each place 10, 100, 1000 ... not above ms, the digit just below it: every digit but the leading one.
    uint32_t digitSum = 0;
    for (uint64_t place = k_Decimal; place <= ms; place *= k_Decimal)
        digitSum += static_cast<uint32_t>((ms / (place / k_Decimal)) % k_Decimal);
    return ms % k_MsPerSecond + digitSum % k_Decimal;
}

void FormatMinutesSecondsFraction(uint32_t ms, uint32_t fraction, unsigned short* out, size_t capacity) {
    char text[k_TimeTextSize] = {};
    std::snprintf(text, sizeof text, "%02u:%02u.%03u", ms / k_MsPerMinute, (ms / k_MsPerSecond) % k_SecondsPerMinute,
                  fraction);
    Widen(text, out, capacity);
}

void FormatDate(int day, int month, int year, int language, unsigned short* out, size_t capacity) {
    const char sep = StyleOf(language).dateSeparator;
    char text[k_DateTextSize] = {};
    if (language == 0)
        std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", month, sep, day, sep, year);
    else if (language == k_WideLanguage)
        std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", year, sep, month, sep, day);
    else
        std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", day, sep, month, sep, year);
    Widen(text, out, capacity);
}

void FormatDate(int a, int b, int c, int d, int language, unsigned short* out, size_t capacity) {
    const char sep[2] = {StyleOf(language).dateSeparator, 0};
    char text[k_DateTextSize] = {};
    std::snprintf(text, sizeof text, "%d%d%s%d%d", a, b, sep, c, d);
    Widen(text, out, capacity);
}

int LanguageFontIndex(int font, int language) {
    if (language != k_WideLanguage) return font;
    struct FontSwap {
        int font;
        int wide;
    };
    static constexpr int k_WideTextFont = 40;  // every font not listed
    static constexpr FontSwap k_Swaps[] = {
        {13, 41}, {63, 41}, {65, 41}, {66, 39}, {69, 39}, {47, 47}, {49, 49}, {60, 60},
    };
    for (const FontSwap& s : k_Swaps)
        if (s.font == font) return s.wide;
    return k_WideTextFont;
}

namespace {
constexpr int k_MphPerMilleKmh = 615;
constexpr int k_PerMille = 1000;
}  // namespace

int SpeedMetricsIndex(int speedUnit) { return speedUnit == k_SpeedUnitMph ? 0 : 1; }
int SpeedValue(int kmh, int speedUnit) {
    return speedUnit == k_SpeedUnitMph ? static_cast<int>(static_cast<int64_t>(kmh) * k_MphPerMilleKmh / k_PerMille)
                                       : kmh;
}
int SpeedMetricsString(int speedUnit) { return speedUnit == k_SpeedUnitMph ? k_StrSpeedMph : k_StrSpeedKmh; }

void ShrinkText(const unsigned short* in, unsigned short* out, size_t capacity, int maxWidth, TextWidthFn width,
                const void* context) {
    static constexpr size_t k_Dots = 3;
    if (capacity == 0) return;
    str16::strcpy(out, capacity, in);
    if (width(out, context) <= maxWidth) return;
    const size_t length = str16::strlen(out);
    const size_t dots = length < k_Dots ? length : k_Dots;  // a short text becomes dots as long as itself
    size_t kept = length - dots;
    for (size_t i = 0; i < dots; ++i) out[kept + i] = '.';
    while (kept > 0 && width(out, context) > maxWidth) {
        --kept;
        for (size_t i = 0; i < dots; ++i) out[kept + i] = '.';
        out[kept + dots] = 0;
    }
}

CareerProps CareerPropsForRaceType(int raceType) {
    struct Row {
        int raceType;
        CareerProps props;
    };
    static constexpr Row k_Rows[] = {
        {RACE_TYPE_LAST_MAN, {3, 3}},   {RACE_TYPE_DUEL, {1, 2}},    {RACE_TYPE_ESCAPE, {0, 3}},
        {RACE_TYPE_TEST_DRIVE, {0, 3}}, {RACE_TYPE_ACADEMY, {0, 3}},
    };
    for (const Row& r : k_Rows)
        if (r.raceType == raceType) return r.props;
    return CareerProps{};
}

bool ReplayRankField(int32_t value, int car, int& rank) {
    static constexpr uint32_t k_RankMask = 0xF;
    if (car < 0 || car >= k_MaxRankedCars) return false;
    rank = static_cast<int>((static_cast<uint32_t>(value) >> (k_RankBitsPerCar * car)) & k_RankMask);
    return true;
}

bool IsReplayCameraView(int view) { return view >= 0 && view < k_CameraViewCount; }
bool IsReplaySound(int sound) { return sound >= 0 && sound < k_SoundCount; }

}  // namespace services

// --- Game: numbers, money, times and speeds --------------------------------------------------------------------

namespace {

// The language of the texts; the Game methods that are class-wide ask the one Game.
int OwnerLanguage() { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetOwnerLanguage() : 0; }

int ProfileSpeedUnit() { return CSingleton<CGameSettings>::GetInstance()->m_nSpeedUnit; }

}  // namespace

const char* Game::FormatNumber(int n) {
    static char s_text[services::k_NumberTextSize] = {};  // overwritten by the next call
    services::FormatNumber(n, OwnerLanguage(), s_text);
    return s_text;
}

void Game::FormatMoney(int n, unsigned short* out, bool) {
    services::FormatMoney(n, GetOwnerLanguage(), out, services::k_MoneyTextSize);
}

void Game::FormatPrecisionTime(unsigned ms, unsigned short* out, bool precise) {
    services::FormatMinutesSecondsFraction(ms, precise ? services::PrecisionFraction(ms) : 0, out,
                                           services::k_TimeTextSize);
}

void Game::FormatPrecisionTimeNotFake(unsigned ms, unsigned short* out, bool) {
    services::FormatMinutesSecondsFraction(ms, ms % services::k_MsPerSecond, out, services::k_TimeTextSize);
}

void Game::FormatPrecisionTime(unsigned ms, char* out) {
    using namespace services;
    std::snprintf(out, k_TimeTextSize, "%02u:%02u:%02u", ms / k_MsPerMinute, (ms / k_MsPerSecond) % k_SecondsPerMinute,
                  (ms / k_MsPerHundredth) % k_HundredthsPerSecond);
}

void Game::FormatTime(unsigned ms, char* out) {
    using namespace services;
    std::snprintf(out, k_TimeTextSize, "%02u:%02u:%02u", ms / k_MsPerHour, (ms / k_MsPerMinute) % k_MinutesPerHour,
                  (ms / k_MsPerSecond) % k_SecondsPerMinute);
}

void Game::FormatDate(int day, int month, int year, unsigned short* out) {
    services::FormatDate(day, month, year, GetOwnerLanguage(), out, services::k_DateTextSize);
}

void Game::FormatDate(int a, int b, int c, int d, unsigned short* out) {
    services::FormatDate(a, b, c, d, GetOwnerLanguage(), out, services::k_DateTextSize);
}

int Game::GetSpeedMetricsIndex() { return services::SpeedMetricsIndex(ProfileSpeedUnit()); }
int Game::GetSpeedValue(int kmh) { return services::SpeedValue(kmh, ProfileSpeedUnit()); }
int Game::GetSpeedMetricsString() { return services::SpeedMetricsString(ProfileSpeedUnit()); }

void Game::ConvertToShortString(const char* in, unsigned short* out) {
    // The callers' buffers hold the text; each byte (0-255) becomes one unit.
    size_t i = 0;
    for (; in[i] != 0; ++i) out[i] = static_cast<unsigned char>(in[i]);
    out[i] = 0;
}

void Game::ShrinkName(const unsigned short* in, unsigned short* out, Sprite* font, int maxWidth) {
    // The callers' buffers hold the text, so the copy needs no capacity of its own.
    const size_t capacity = str16::strlen(in) + 1;
    if (font == nullptr) {
        str16::strcpy(out, capacity, in);
        return;
    }
    const auto width = [](const unsigned short* text, const void* context) {
        int w = 0;
        static_cast<const Sprite*>(context)->GetStringSize(text, &w, nullptr);
        return w;
    };
    services::ShrinkText(in, out, capacity, maxWidth, width, font);
}

// --- Game: fonts and strings -----------------------------------------------------------------------------------

int Game::GetLanguageFontIndex(int font) { return services::LanguageFontIndex(font, GetOwnerLanguage()); }

Sprite* Game::getFontSpr(int font) {
    return CSingleton<SpriteManager>::GetInstance()->GetSprite(GetLanguageFontIndex(font), 0);
}

int Game::GetOwnerLanguage() { return m_pStringManager != nullptr ? m_pStringManager->Language() : 0; }

int Game::GetPhoneLanguage() { return -1; }

// --- Game: car and scene tables --------------------------------------------------------------------------------

namespace {
constexpr int k_CopModelOfType1 = 0;  // police types 1-3 use police models 0-2
constexpr int k_CopTypeCount = 3;

// An index outside the car table reads as an empty entry rather than past the table.
const CarInfo_Player& CarEntry(const PackageTables& tables, int i) {
    static const CarInfo_Player k_NoCar{};
    return (i >= 0 && static_cast<size_t>(i) < tables.cars.size()) ? tables.cars[static_cast<size_t>(i)] : k_NoCar;
}

}  // namespace

int Game::GetCarCount() const { return static_cast<int>(m_tables.cars.size()); }
int Game::GetCar_GenericCount() const { return m_tables.package0CarCount; }
int Game::GetCarModel(int i) const { return CarEntry(m_tables, i).modelId; }
int Game::GetCarSettings(int i) const { return CarEntry(m_tables, i).modelId; }
int Game::GetCarAnmObject(int i) const { return CarEntry(m_tables, i).animObjectId; }
int Game::GetCarBuyPrice(int i) const { return CarEntry(m_tables, i).price; }
int Game::GetCarBuySell(int i) const { return CarEntry(m_tables, i).sellValue; }

int Game::GetCarIndex(int model) const {
    for (size_t i = 0; i < m_tables.cars.size(); ++i)
        if (m_tables.cars[i].modelId == model) return static_cast<int>(i);
    return 0;
}

int Game::GetModelForCopType(int type) {
    return (type >= 1 && type <= k_CopTypeCount) ? k_CopModelOfType1 + type - 1 : -1;
}

int Game::GetFirstUnlockedCarId() const { return 0; }

int Game::GetSceneIndex(int sceneId) { return sceneId - 1; }

int Game::GetFirstUnlockedCityId() {
    if (IsUnlockAll()) return 0;
    for (int city = 0; city < m_tables.package0SceneCount; ++city)
        if (!IsCityLocked(city)) return city;
    return 0;
}

int Game::GetLastUnlockedCityId() {
    if (IsUnlockAll()) return m_tables.package0SceneCount > 0 ? m_tables.package0SceneCount - 1 : 0;
    for (int city = m_tables.package0SceneCount - 1; city >= 0; --city)
        if (!IsCityLocked(city)) return city;
    return 0;
}

int Game::GetCityIdFromString(int id) {
    constexpr int k_LastCityString = k_StrCityName0 + 11;
    return (id >= k_StrCityName0 && id <= k_LastCityString) ? id - k_StrCityName0 + 1 : -1;
}

int Game::GetCarIdFromString(int id) { return id - k_StrCarName0; }

int Game::GetRandomSceneIdx_EU() {
    const int raw = getRand();
    if (m_tables.regionCountEU <= 0) return 0;  // no EU scene: nothing to draw from
    int remainder = raw % m_tables.regionCountEU;
    // A draw of 0 and of 1 both land on the first EU scene: the remainder is tested after each scene.
    for (size_t i = 0; i < m_tables.scenes.size(); ++i) {
        if (m_tables.scenes[i].regionKey == k_RegionKeyEU) --remainder;
        if (remainder < 1) return static_cast<int>(i);
    }
    return 0;
}

int Game::GetRandomSceneIdx_US() {
    getRand();  // the draw is kept: it advances the general generator
    return 0;
}

bool Game::IsGarageCarModelUsedIngame() {
    if (m_pScene == nullptr || m_garage.car == nullptr) return false;
    // TODO: true when one of the scene's eight race cars has the display car's model and look, once Scene and
    // CCar exist
    return false;
}

void Game::InitCareerProps() {
    const services::CareerProps props = services::CareerPropsForRaceType(m_params.raceType);
    m_params.opponents = props.opponents;
    m_params.laps = props.laps;
}

// --- Game: race recorder ---------------------------------------------------------------------------------------

void Game::StartRecordRace() {
    if (m_services.replaying) return;
    m_services.recording = 1;
    // TODO: RaceRecorder::StartRecordRace() once the recorder exists
}

void Game::EndRecordRace() {
    m_services.recording = 0;
    // TODO: RaceRecorder::EndRecordRace()
}

void Game::StartReplay() {
    std::fputs(" Game::StartReplay(", stderr);
    m_services.recording = 0;
    m_services.replaying = 1;
    // TODO: RaceRecorder::StartReplay(), then RaceRecorder::RestoreGameRandomSeed()
}

void Game::EndReplay() {
    if (!m_services.replaying) return;
    m_services.replaying = 0;
    // TODO: RaceRecorder::EndReplay()
}

bool Game::IsRecordingRace() const { return m_services.recording != 0 && m_services.replaying == 0; }
bool Game::IsReplay() const { return m_services.replaying != 0; }

void Game::ActivateFrameEvents(int type, int value) {
    switch (type) {
        case services::REPLAY_EVENT_CAMERA_VIEW:
            if (!services::IsReplayCameraView(value)) {
                std::fprintf(stderr, "Replay: camera view %d is not a view; event skipped\n", value);
                return;
            }
            // TODO: the scene camera's SetView(value) once Scene and CGameCamera exist
            return;
        case services::REPLAY_EVENT_CAR_RANKS:
            // TODO: for each car i of the scene's car list (race cars, then police cars), when
            // services::ReplayRankField(value, i, rank) answers true, set its race place to rank; cars past the
            // eighth have no field and keep their place
            return;
        case services::REPLAY_EVENT_POWERUPS:
            // TODO: Scene::RespawnPowerups() once the scene exists
            return;
        case services::REPLAY_EVENT_SOUND:
            if (!services::IsReplaySound(value)) {
                std::fprintf(stderr, "Replay: sound %d is not a sound; event skipped\n", value);
                return;
            }
            if (m_pSoundManager != nullptr) {
                SoundManager::SampleStart(value, false, 0, 0, services::k_ReplaySoundPriority);
            }
            return;
        default:
            return;
    }
}

// --- Game: music -----------------------------------------------------------------------------------------------

namespace {
constexpr int k_MusicTrackCount = 14;
constexpr int k_FirstMusicTrack = 6;  // tracks are sounds 6-19
constexpr int32_t k_AllTracksPlayed = (1 << k_MusicTrackCount) - 1;

// The n-th track (0-based) among those whose bit in excluded is clear.
int NthTrackOutside(int32_t excluded, int n) {
    for (int t = 0; t < k_MusicTrackCount; ++t) {
        if (excluded & (1 << t)) continue;
        if (n-- == 0) return t;
    }
    return 0;
}

int CountClear(int32_t mask) {
    int n = 0;
    for (int t = 0; t < k_MusicTrackCount; ++t)
        if (!(mask & (1 << t))) ++n;
    return n;
}
}  // namespace

// Refused while that music plays, so calling it every frame keeps the music going without restarting it.
void Game::PlayMusic(bool loop, bool) {
    if (m_pSoundManager != nullptr) {
        SoundManager::SampleStart(m_services.currentMusic, loop, 0, 0, k_EffectPriority);
    }
}

int Game::GetNextMusicToPlay() {
    int32_t& played = m_services.playedMusicMask;
    int32_t excluded = played;
    if ((played & k_AllTracksPlayed) == k_AllTracksPlayed) {
        // A new round: every track again, but not the one playing now.
        played = 0;
        const int current = m_services.currentMusic - k_FirstMusicTrack;
        excluded = (current >= 0 && current < k_MusicTrackCount) ? (1 << current) : 0;
    }
    // One draw among the candidates, so the pick never waits on the generator.
    const int candidates = CountClear(excluded);
    const int pick = NthTrackOutside(excluded, getRand(0, candidates - 1));
    played |= 1 << pick;
    return k_FirstMusicTrack + pick;
}

bool Game::IsMusicPlaying() const { return false; }
void Game::DoPlayMusic() {}
void Game::SuspendMusic() {}
void Game::ResumeMusic() {}
void Game::ResumeAudio() {}
void Game::FreeMusic() {}
void Game::ChangeVolume() {}

// --- Game: other services --------------------------------------------------------------------------------------

int Game::increaseNr(int from, int to, int frames) {
    ServiceState& s = m_services;
    if (from == -1 && to == -1) {
        s.increaseFrom = s.increaseTo = s.increaseLeft = -1;
        return 0;
    }
    if (frames == 0) return to;
    if (from != s.increaseFrom || to != s.increaseTo) {
        s.increaseFrom = from;
        s.increaseTo = to;
        s.increaseLeft = frames;
    }
    if (s.increaseLeft <= 0) return to;
    const int64_t done = frames - s.increaseLeft;
    --s.increaseLeft;
    return static_cast<int>(from + (static_cast<int64_t>(to) - from) * done / frames);
}

float Game::CurveAccel(float x) {
    constexpr float k_Gain = 1.5f;
    constexpr float k_Falloff = 8192.0f;
    return k_Gain * x - x * x / k_Falloff;
}

int Game::ResetPackages() { return 0; }

bool Game::ActivateBloomEffect() const {
    switch (m_nDeviceType) {
        case DEVICE_IPHONE_1_1:
        case DEVICE_IPHONE_1_2:
        case DEVICE_IPOD_1_1:
        case DEVICE_IPOD_2_1:
            return false;
        default:
            return true;
    }
}

bool Game::IsIphone3GS() const { return m_nDeviceType == DEVICE_IPHONE_2_1; }

void Game::StartRender() { m_services.renderFlag = 1; }
void Game::EndRender() { m_services.renderFlag = 0; }
bool Game::IsRenderBuffer1Locked() const { return m_services.renderFlag != 0; }
bool Game::IsRenderBuffer2Locked() const { return m_services.renderFlag != 0; }
bool Game::IsRenderActive() const { return m_services.renderFlag != 0; }

void Game::SetOrientation(int orientation) {
    if (m_services.orientationLock) return;
    m_nOrientation = orientation;
    if (gxGameState* state = CurrentState()) {
        state->SwitchOrientation();
        state->Resume();
    }
}

int Game::GetOrientation() const { return m_nOrientation; }

bool Game::IsPortrait() const {
    if (m_nOrientation == 0 || m_nOrientation == 2) return true;
    return m_services.orientationLock != 0;
}

void Game::UpdateCheatKeys() {}
void Game::MultiplayerSuspend() {}
void Game::RenderProgressBar() {}
void Game::CheckGeneralTrophiesStatus() {}
