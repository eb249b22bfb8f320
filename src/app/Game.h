// Game: the one application object. main creates it, the start-up load fills it, and the shell calls
// TimerCallback once a frame. It owns the state stack, the loaded tables, the managers and the race parameters;
// every other unit reaches shared state through g_pMainGameClass. This header stays light: the scene, the cars,
// the menus and the managers are only declared here.
//
// Sections follow the source files: Game.cpp (life and start-up), Game_Hooks.cpp (what the engine rooms ask of the
// game), Game_Frame.cpp (the frame loop), Game_StateStack.cpp (the state stack), Game_Config.cpp (tables),
// Game_Format.cpp (texts of numbers and times), Game_Tables.cpp (car and scene tables), Game_RaceLoader.cpp (the
// race loader's steps), Game_Replay.cpp (recorder calls), Game_Music.cpp (music choice), Game_Services.cpp (small
// services), StartUp_States.cpp (leaving and restarting races, the garage car), Game_Save.cpp (profile and records),
// Game_Achievements.cpp (achievements), Game_Progression.cpp (progression, unlocks and purchases), Game_Sound.cpp
// (volumes and music).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "Lib3D/math/KSMath.h"
#include "Lib3D/render/BigBuffer.h"
#include "config/GameTables.h"
#include "profile/Achievements.h"
#include "profile/CCarAspect.h"
#include "profile/ProfileHost.h"

class gxGameState;
class GS_Error;
class StringManager;
class SoundManager;
class GamePadManager;
class PointSystem;
class Scene;
class CCar;
class CarSceneObject;
class StaticSceneObject;
class CMatrix;
class Sprite;
class IFileReadI;
class CTrailManager;

// Device types named by the device string given to the constructor.
enum eDEVICE_TYPE : int32_t {
    DEVICE_UNKNOWN = 0,
    DEVICE_IPHONE_1_1 = 1,
    DEVICE_IPHONE_1_2 = 2,
    DEVICE_IPHONE_2_1 = 3,
    DEVICE_IPOD_1_1 = 4,
    DEVICE_IPOD_2_1 = 5,
};

constexpr int k_StepMs = 40;  // one logic step; 25 a second
constexpr int k_LogicalRate = 25;
constexpr int k_FrameIntervalMs = 40;       // pacing of the shell
constexpr int k_LoaderFrameIntervalMs = 1;  // while a loader runs
constexpr int k_MaxRaceGapMs = 800;         // a longer gap between race frames is dropped, not simulated
constexpr int k_MaxDelayedActions = 50;
constexpr int k_StateStackSize = 10;
constexpr int k_StartOrientation = 3;

// Timing of frames and logic steps (Game_Frame.cpp).
struct FrameClock {
    int32_t frameInterval = k_FrameIntervalMs;
    int32_t logicalRate = k_LogicalRate;
    int32_t gameTime = 0;      // ms: animation clock, +40 a logic step (+40 / divisor in slow motion)
    int32_t prevGameTime = 0;  // game time at the start of the current frame
    int32_t frameStart = 0;    // real ms at the start of the current frame
    int32_t displayFrameCounter = 0;
    int32_t logicStepCounter = 0;
    int32_t frameRate = 0;  // 1000 / ms since the previous frame
    int32_t prevFrameTime = 0;
};

// The race clock: fixed 40-ms steps from an accumulator of real time.
struct RaceClock {
    int32_t raceStart = 0;      // ms, pushed forward by every gap that is not simulated
    int32_t raceLast = -1;      // ms of the previous race frame; −1 = not started
    int32_t accumulator = 0;    // real ms not yet simulated
    int32_t simulatedTime = 0;  // 40 × steps since the clock started
    int32_t raceTime = 0;       // raceLast − raceStart
};

// Slow motion: with divisor n ≥ 1 one full step runs every n + 1 frames.
struct SlowMotionState {
    int32_t divisor = 0;
    int32_t countdown = 0;
    uint8_t active = 0;
};

struct DelayedAction {
    int32_t id = 0;
    int32_t value = 0;
};

struct DelayedActionQueue {
    std::array<DelayedAction, k_MaxDelayedActions> entries{};
    int32_t count = 0;
};

// Up to ten states; the error state is never deleted by the stack (Game_StateStack.cpp).
struct StateStack {
    std::array<gxGameState*, k_StateStackSize> states{};  // bottom first; the error state among them is borrowed
    std::array<std::unique_ptr<gxGameState>, k_StateStackSize> owned{};  // the same slots' owners (null for it)
    int32_t top = -1;
    std::unique_ptr<GS_Error> errorState;
    uint8_t skipSwap = 0;  // set by every change; the next frame_done clears it instead of presenting
};

// What the menus write to start a race and the race loader reads.
struct RaceParameters {
    int32_t sceneId = 1;
    int32_t loadedSceneId = 0;
    int32_t raceType = 1;
    int32_t laps = 3;
    int32_t opponents = 5;
    int32_t city = 0;
    int32_t eventSlot = 0;
    uint8_t career = 0;
    uint8_t noOpponents = 0;
    uint8_t noPolice = 0;  // unset: police take part
    uint8_t noTraffic = 0;
    uint8_t vigilante = 0;
};

// Tables of library 0 of every package (Game_Config.cpp).
struct PackageTables {
    std::vector<SceneInfo> scenes;
    std::vector<TMapOffsets> mapOffsets;
    std::vector<CarInfo_Player> cars;
    std::vector<CarInfo_Generic> policeCars;
    std::vector<CarInfo_Generic> trafficCars;
    int32_t package0SceneCount = 0;
    int32_t package0CarCount = 0;
    int32_t regionCountEU = 0;  // package-0 scenes with region key 1239
    int32_t regionCountUS = 0;  // ... with 1238
};

// Tables of "gamecfg.bar" (Game_Config.cpp).
struct GameConfigTables {
    std::array<PointEventValues, k_PointEventRows> pointEvents{};  // handed to the point system
    int32_t pointEventCount = 0;
    std::array<int32_t, k_CrimeLevels> crimeThresholds{};
    int32_t crimeThresholdCount = 0;
    std::array<int32_t, k_PlaceRewards> placeRewards{};
    int32_t placeRewardCount = 0;
    std::array<GirlInfo, k_Girls> girls{};
    int32_t girlCount = 0;
    std::array<TUNING_KIT, k_MaxTuningKits> kits{};
    uint8_t kitCount = 0;
    std::array<int32_t, k_CompletionLevels> completionThresholds{};
    std::vector<UnlockRecord> completionTree;
    std::vector<UnlockRecord> eventsWonTree;
    std::array<int16_t, k_AiParams> aiParams{};
    std::array<MoneyOverride, k_MaxMoneyOverrides> moneyOverrides{};
    int32_t moneyOverrideCount = 0;
};

// "ia.bar" and the constants InitGame sets.
struct AiTables {
    std::array<AiRecord, k_AiRecords> records{};
    const AiRecord* firstRecord = nullptr;
    std::array<int16_t, 9> levelTable{};  // three rows of three, one a skill class
    std::array<int32_t, 5> carConstants{};
    std::array<int16_t, k_CurveSize> steeringCurve{};
    std::array<int16_t, k_CurveSize> squareCurve{};
};

// The car shown in the garage and the menus (StartUp_States.cpp).
struct GarageState {
    CarSceneObject* carObject = nullptr;
    CCar* car = nullptr;
    StaticSceneObject* sceneObject = nullptr;    // the garage room, object 300
    StaticSceneObject* tuningButtons = nullptr;  // object 600
    CCarAspect aspect;                           // the look of the garage car
    CCarAspect aspectSlot;                       // its copy for the menus
    uint8_t carSlot = 0;
    int32_t selectedCar = 0;
    uint8_t carLoading = 0;
    uint8_t aspectValid = 0;
    uint8_t resetAspects = 0;
    uint8_t fixedCarSlots = 0;  // leading race-car slots that keep their chosen model
};

// The grid of the next race: each race-car slot's model and look, kept here so that a replay can restore it, and
// what every drawn car body shares (the scene's car loading, CarSceneObject). The human slots lead the grid: their
// count is m_garage.fixedCarSlots and their model m_garage.selectedCar.
constexpr int k_GridSlots = 8;
constexpr int k_PaintMaskBufferBytes = 87384;  // a 256 × 256 paint mask with every smaller level takes 87,381
struct RaceGrid {
    std::array<uint8_t, k_GridSlots> models{};  // car table index of each slot
    std::array<CCarAspect, k_GridSlots> aspects{};
    // The paint mask of the car loaded last; every car load overwrites it and the textures keep pointers into it.
    std::vector<uint8_t> paintMask = std::vector<uint8_t>(k_PaintMaskBufferBytes);
    uint8_t menuCarTextures = 0;  // a car loaded under the menus takes the menu variant of its first body texture
    uint8_t lightsFrozen = 0;     // the police strobes hold their state (a paused picture)
};

// The game's side of the race recorder and the small services (Game_Services.cpp).
struct ServiceState {
    uint8_t recording = 0;
    uint8_t replaying = 0;
    int32_t increaseFrom = -1;  // increaseNr interpolation
    int32_t increaseTo = -1;
    int32_t increaseLeft = -1;
    int32_t playedMusicMask = 0;  // GetNextMusicToPlay: 14 tracks
    int32_t currentMusic = -1;
    uint8_t orientationLock = 0;
    uint8_t renderFlag = 0;
};

// What "data.sav" keeps of Game besides the profile, and whether saving is allowed yet (Game_Save.cpp).
constexpr int k_GameOptionBytes = k_ProfileGameOptionBytes;  // the profile's Game option bytes after the visual option
constexpr int k_GameKeptInts = k_ProfileGameKeptInts;
struct SaveState {
    uint8_t loadAttempted = 0;  // no save before the first load attempt, so a save never covers an unread file
    uint8_t savePending = 0;    // set by whoever wants a save soon; cleared by every save
    std::array<uint8_t, k_GameOptionBytes> optionBytes{};  // kept for the menus
    std::array<int32_t, k_GameKeptInts> keptInts{};        // kept as they are
};

// The career grid and what the unlock trees have opened (Game_Progression.cpp).
enum eTUNING_CATEGORY : int;
constexpr int k_CareerCities = 12;                                    // cities of the career grid
constexpr int k_CityEventLocks = k_CareerCities * k_SceneEventSlots;  // city × 4 + slot

// A new game: every city event locked but the first slot of cities 0 and 1.
constexpr std::array<uint8_t, k_CityEventLocks> NewGameCityEventLocks() {
    std::array<uint8_t, k_CityEventLocks> locks{};
    for (uint8_t& lock : locks) lock = 1;
    locks[0 * k_SceneEventSlots] = 0;
    locks[1 * k_SceneEventSlots] = 0;
    return locks;
}

struct ProgressionState {
    // 1 locked, 0 open; saved in the profile.
    std::array<uint8_t, k_CityEventLocks> cityEventLocks = NewGameCityEventLocks();
    // 1 once an unlock tree opened the city's first slot; the menus announce the city and clear the mark.
    std::array<uint8_t, k_CareerCities> newCityMarks{};
};

// The master and effects volumes as Game last set them, percentages 0-100 (Game_Sound.cpp).
struct VolumeState {
    uint8_t master = 0;
    uint8_t effects = 0;
};

class Game final {  // the one application object; its destructor is not virtual
public:
    // --- Game.cpp: life, start-up and release -------------------------------------------------------------
    explicit Game(const char* device);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    int InitAppData(char* unused);
    int InitStrings();
    int StartGame();
    void FreeAppData();
    void SetDeviceTypeString(const char* device);
    void Suspend();
    void Resume();

    // --- Game_Hooks.cpp: what the engine rooms ask of the game ------------------------------------------------
    static void InstallEngineHooks();

    // --- Game_Frame.cpp: one frame ------------------------------------------------------------------------
    void TimerCallback();
    void InitFrame();
    void PushDelayedAction(int id, int value);
    bool SlowMotionSkipUpdate() const;
    float GetSlowMotionFramePerc() const;
    void StartSlowMotion();
    void UpdateSlowMotion();
    void EndSlowMotion();
    void ApplyOrientationRot(CMatrix& m, bool withScreenOffset);

    // --- Game_StateStack.cpp: the state stack ---------------------------------------------------------------
    // The stack takes the state; a null state clears the stack and shows the error state.
    void PushState(std::unique_ptr<gxGameState> state);
    void PopState(bool resume);
    void ChangeState(std::unique_ptr<gxGameState> state);
    void ClearStateStack(bool resume);
    gxGameState* CurrentState() const;
    gxGameState* ParentState() const;
    bool IsStateActive(int kind) const;
    void SetExitErrorMode();
    void PushErrorState(const char* caller);  // the error state on top, borrowed; a line when there is none
    static unsigned FakeTime(unsigned t);

    // --- Game_Config.cpp: configuration tables --------------------------------------------------------------
    // Failures print one line naming the file on standard error and return a negative code.
    int InitGame();  // 0; −7 trails, −33 shaders, −40 "ia.bar" missing or short, −41 "gamecfg.bar" bad
    int Package_LoadConfig(int package);  // 0; −1 for an id not registered or no library 0; −2 a bad library 0
    int LoadConfig_Scenes(IFileReadI* file, int package);  // these three: 0, or −2 when library 0 is short
    int LoadConfig_MapOffsets(IFileReadI* file);
    int LoadConfig_Cars(IFileReadI* file, int package);
    int LoadConfigFiles();  // 0, −1 missing, −2 truncated or garbled
    void SceneInfo_DBGTraceEvents();

    // --- Game_Format.cpp: numbers, money, times, speeds and fonts by language ------------------------------
    static const char* FormatNumber(int n);
    void FormatMoney(int n, unsigned short* out, bool flag);
    void FormatPrecisionTime(unsigned ms, unsigned short* out, bool precise);
    void FormatPrecisionTimeNotFake(unsigned ms, unsigned short* out, bool flag);
    void FormatPrecisionTime(unsigned ms, char* out);
    void FormatTime(unsigned ms, char* out);
    void FormatDate(int day, int month, int year, unsigned short* out);
    void FormatDate(int a, int b, int c, int d, unsigned short* out);
    int GetSpeedMetricsIndex();
    int GetSpeedValue(int kmh);
    int GetSpeedMetricsString();
    static void ConvertToShortString(const char* in, unsigned short* out);
    void ShrinkName(const unsigned short* in, unsigned short* out, Sprite* font, int maxWidth);
    int GetLanguageFontIndex(int font);
    Sprite* getFontSpr(int font);
    int GetOwnerLanguage();
    int GetPhoneLanguage();

    // --- Game_Tables.cpp: the car and scene tables -----------------------------------------------------------
    int GetCarCount() const;
    int GetCar_GenericCount() const;
    int GetCarModel(int i) const;
    int GetCarSettings(int i) const;
    int GetCarAnmObject(int i) const;
    int GetCarBuyPrice(int i) const;
    int GetCarBuySell(int i) const;
    int GetCarIndex(int model) const;
    static int GetModelForCopType(int type);
    int GetFirstUnlockedCarId() const;
    static int GetSceneIndex(int sceneId);
    int GetFirstUnlockedCityId();
    int GetLastUnlockedCityId();
    static int GetCityIdFromString(int id);
    static int GetCarIdFromString(int id);
    int GetRandomSceneIdx_EU();
    int GetRandomSceneIdx_US();
    bool IsGarageCarModelUsedIngame();
    void InitCareerProps();

    // --- Game_RaceLoader.cpp: the race loader's steps ----------------------------------------------------------
    // Runs step `step` of loading the race of m_params (one a frame, from GS_LoadGame): 0 when done or nothing was
    // to do, −1 for a step outside 0..lastStep, or the failing step's negative code with one line on standard
    // error. Texture steps skip the textures not needed and may advance step themselves.
    int LoadGame(int& step, int lastStep, int& progress, int unused, unsigned char reload);
    int GetTexturesCountToLoad();
    // The loader's step count: the fixed steps, plus (unless reloading) the texture packs' entries.
    int RaceLoaderLastStep(bool reload);
    void LoadRaceStart();
    void LoadRaceClean(bool reload);
    void LoadRaceSprite(int index);
    void LoadRaceObjects();
    int LoadRaceCreateScene(int step, bool reload);
    int LoadRaceTrack(int step, bool reload);
    int LoadRaceCar(int step);
    int LoadRaceTextures(int& step, int lastStep, int& progress);
    void LoadRaceFinalStep();

    // --- Game_Replay.cpp: the race recorder and replay frame events ------------------------------------------
    void StartRecordRace();
    void EndRecordRace();
    void StartReplay();
    void EndReplay();
    bool IsRecordingRace() const;
    bool IsReplay() const;
    void ActivateFrameEvents(int type, int value);

    // --- Game_Music.cpp: the next music track ----------------------------------------------------------------
    void PlayMusic(bool loop, bool unused);
    int GetNextMusicToPlay();
    bool IsMusicPlaying() const;  // always false
    // Music hooks that have nothing to do on this platform.
    void DoPlayMusic();
    void SuspendMusic();
    void ResumeMusic();
    void ResumeAudio();
    void FreeMusic();
    void ChangeVolume();

    // --- Game_Services.cpp: small services and fixed answers ------------------------------------------------
    int increaseNr(int from, int to, int frames);
    static float CurveAccel(float x);
    int ResetPackages();
    bool ActivateBloomEffect() const;
    bool IsIphone3GS() const;
    void StartRender();
    void EndRender();
    bool IsRenderBuffer1Locked() const;
    bool IsRenderBuffer2Locked() const;
    bool IsRenderActive() const;
    void SetOrientation(int orientation);
    int GetOrientation() const;
    bool IsPortrait() const;
    void UpdateCheatKeys();
    void MultiplayerSuspend();
    void RenderProgressBar();
    void CheckGeneralTrophiesStatus();

    // --- StartUp_States.cpp: leaving, restarting, the garage car ------------------------------------------
    int quitToMainMenu(bool restart, bool startReplay, bool stopSounds);
    int ReloadGame();
    int AutoloadNextTrack();
    virtual void RefreshLoadedCar(int slot);
    virtual void CleanLoadedCar();
    void LoadGarage();
    void Load3DTuningBtns();
    void Clean3DTuningBtns();

    // --- Game_Save.cpp: profile and records ----------------------------------------------------------------
    // "data.sav" (the profile, behind its magic) and one "<package file>.sav" a package (best times, scores and
    // shortcut flags of its scenes). Every save goes to a temporary file renamed over the old one; a file that
    // cannot be loaded is reported on standard error and kept aside, and the game goes on with a new profile.
    int SaveData(bool profileOnly);  // 0 (also before any load attempt, writing nothing); −1 on a failed write
    int LoadData(bool unused, bool languageOnly);  // 0; −1 missing, wrong magic or short "data.sav"
    int LoadTheLanguage();                         // LoadData(true, true)
    int ResetData();                               // "data.sav" becomes a 4-byte zero and the profile a new game
    int SavePackage(int package);                  // 0 or −1
    int LoadPackage(int package);                  // 0 or −1 (missing or bad file, nothing applied)
    int SavePackages();                            // every registered package, stopping at the first failure
    int LoadPackages();

    // --- Game_Achievements.cpp: the 17 achievements ------------------------------------------------------------
    bool IsAchievementLocked(int id) const;
    bool IsAchievementNewUnlocked(int id) const;
    int GetSpeedDemonCrtValue() const;
    bool CanAchievementBeUnlocked(int id) const;
    void IncAchievementCrtStatus(int id);
    void SetAchievementCrtStatus(int id, int value);
    int GetAchievementCrtStatus(int id);
    int GetAchievementTargetStatus(int id);
    void ResetAchievementsNewFlags();
    void ResetAchievementsNewMenuFlags();
    void ResetAchievements();
    bool CheckUnlockCondition(int id);
    void UpdateAchievements();
    int SaveAchievements(FILE* file);  // bytes written, −1 on failure
    int LoadAchievements(FILE* file);  // bytes read

    // --- Game_Progression.cpp: progression, unlocks and purchases -------------------------------------------
    // Below, "level" is the profile's completion level and "won" its count of distinct events won. An unlock
    // level of 100 means that no reached record of the trees names the item. Cities, slots and kits outside the
    // tables answer "locked", −1 or null.
    bool IsUnlockAll() const;     // the CHEAT_UNLOCK_ALL property: everything shows as open
    void ResetCityEventLocks();   // a new game's locks
    void RelockTuningKits();      // every kit back to its locked level, before a new game applies the trees
    bool IsCityLocked(int city);  // false at or beyond package 0's scene count
    bool isCityEventLocked(int city, int slot);
    int GetUnlockedCitiesCount();
    int GetUnlockedCityEventsCount(int city);
    bool DoUnlockCity(int city);                                 // opens slot 0 of a fully locked city
    int GetSlotIdxForCityEventTypePair(int city, int raceType);  // first slot of that race type, −1 none
    int GetTypeForCityEventSlotPair(int city, int slot);
    int GetNextEventSlotToPlay(int city);  // the first open slot never played, else the highest open; −1 none
    int getEventUnlockLevel(int city, int slot, int tree);  // tree 0 completion level, 1 events won
    int GetUnlockedBy(int unused);
    int getRaceTypeStringID(int raceType, bool unused);
    int getEventTipShort(int raceType);

    int GetCompletionPercent();    // the completion level the points reach, −1 to 48
    bool UpdateCompletionLevel();  // true when the level went up
    bool UpdateEventsWon();        // records the current city and race type as won; true when won grew
    int UpdateTracksUnlocking(int unused1, int unused2);  // both trees; 1
    void UnlockItemsForCompletionLevel(int level, bool unused);
    void UnlockItemsForEventsWon();
    int TraverseUnlockTree(int city, int& outCity, int& outSlot, bool& found);  // 1

    int getCarUnlockLevel(int model, bool skipCompletionTree);
    int getDecalUnlockLevel(int decal, bool eventsWonThreshold);
    int getRimsUnlockLevel(int rims);
    int getTuningUnlockValue(int kitType, int kitLevel, int tree);
    bool IsDecalLocked(int decal);
    int GetUnlockedDecals();  // of decals 0-14
    bool IsRimsLocked(int rims);
    bool IsTuningKitLocked(int category, int kitType, int n);

    bool IsCarLocked(int model, int package);      // false: every car is unlocked
    bool IsCarModelOwned(int model, int package);  // true; purchases ask the profile
    int GetUnlockedCarsCount();
    int GetOwnedCarsCount();
    int getCarModelPrice(int model, bool free);
    bool CanBuyCarModel(int model, int package);  // false for a model outside the profile's 100 owned flags
    // The save's answer; −2, nothing bought, when the money is short or the model has no owned flag.
    int BuyCarModel(int model, bool free);
    int GetCarType(int index);  // 0 bike, 1 car

    int GetTuningCategoryKitsCount(eTUNING_CATEGORY category);
    int GetTuningCategoryTypesCount(eTUNING_CATEGORY category);
    TUNING_KIT* GetTuningKit(int category, int kitType, int n);  // the n-th kit of that category and type
    int GetTuningKitIndex(int category, int kitType, int n);
    int GetTuningKitUnlockLevel(int index);
    int GetIconForTuningKit(int category, int kitType, int kitLevel);
    int GetTuningTypeNameStringIdx(int category, int kitType);
    // Kit marks are kept per car model.
    bool BuyTuningKit(int model, int category, int kitType, int n);
    bool EquipTuningKit(int model, int category, int kitType, int n);

    int getGirlUnlockLevel(int girl);
    bool IsGirlUnlocked(int girl);
    int GetUnlockedGirlsCount();
    float GetGirlBonus(int bonus);  // bonus 0-3 of the selected girl as a fraction; 0 without a girl

    int GetPlayerMoney();
    void LimitArcadeMoney();  // points and money at most 210000000
    void SetCrtScene_BestTime(int ms);
    void SetCrtScene_BestScore(int score);
    void SetCrtScene_ShortcutUnlocked(int shortcut, bool unlocked);
    bool GetCrtScene_ShortcutUnlocked(int shortcut);
    void Refresh_ScenesSprites(int oldScene, int newScene);

    int GameRankByType();
    bool GameWonByType();

    // --- Game_Sound.cpp: volumes and music --------------------------------------------------------------------
    // Volumes are percentages clamped to 0-100; each does nothing more without a sound manager.
    void SetMasterVolume(int v);  // kept as the master byte; the music factor follows it
    void SetSfxVolume(int v);     // kept as the effects byte
    void SetEngVolume(int v);
    void SetMusicVolume(int v);  // stored in the profile
    // Off: master 0. On: a master byte of 0 first takes the profile's effects volume; then that master applies.
    void SetSoundStatus(bool on);
    void CreateMusic(int id);  // loads track id and makes it current (not started); nothing when it is
    void StopMusic(bool unused);
    void StopAllAudio();
    void CleanGameSounds();                         // frees every sound (the menu loader)
    void RefreshGameSounds();                       // marks and loads what a race plays, frees the rest
    void PlaySound(int id, int volume, bool loop);  // priority 4 at volume × effects byte / 100 per cent
    void SampleSetVolume(int id, int volume, int unused);
    VolumeState m_volumes;

    // --- Data ----------------------------------------------------------------------------------------------
    int32_t m_nDeviceType = DEVICE_UNKNOWN;
    int32_t m_nOrientation = k_StartOrientation;
    int32_t m_nStartOrientation = k_StartOrientation;
    int32_t m_nStartTicks = 0;
    int32_t m_nRenderResX = 480;  // configuration values 0 and 1
    int32_t m_nRenderResY = 320;
    FrameClock m_clock;
    RaceClock m_race;
    SlowMotionState m_slowMotion;
    StateStack m_stack;
    DelayedActionQueue m_delayedActions;
    RaceParameters m_params;
    PackageTables m_tables;
    GameConfigTables m_gameCfg;
    AiTables m_ai;
    GarageState m_garage;
    RaceGrid m_grid;
    ServiceState m_services;
    ProgressionState m_progress;

    uint8_t m_bWasSuspended = 0;
    uint8_t m_bPauseOnResume = 0;
    // The race state's flags: its buttons are laid out again at its next step (the control options set it); a
    // menu over the paused race is open; the interface tutorial pop-up's state (−1 none showing).
    uint8_t m_bControlsChanged = 0;
    uint8_t m_bInRaceMenu = 0;
    int32_t m_nTutorialState = -1;
    uint8_t m_bStartupFinished = 0;
    uint8_t m_bReturnToCareer = 0;
    uint8_t m_bMusicBox = 0;
    uint8_t m_bSoundAskedCopy = 0;
    int32_t m_nTapMarker = 0;     // 2 on every finger release, −1 a fully run frame
    int32_t m_nLastReleaseX = 0;  // last finger release, landscape picture coordinates
    int32_t m_nLastReleaseY = 0;
    uint8_t m_nVisualOption = 2;
    CMath m_math;            // the float trigonometry tables, published as CMath::g_mathObject while the game lives
    CBigBuffer m_bigBuffer;  // the shared vertex buffer the game makes, resets and cleans

    // Profile data kept by Game and saved in "data.sav" (Game_Save.cpp); the city-event locks are m_progress's.
    SaveState m_save;
    AchievementTable m_achievements{};

    // Statistics of the renderer, written and never shown.
    static int32_t s_bufferGLSize;
    static int32_t s_bufferGLVertsNb;
    static int32_t s_bufferGLIndexSize;
    static std::array<int32_t, 30> s_used_shaders;
    static int32_t& s_draw_elemenst_call;  // the renderer's counters (g_renderCounters)
    static int32_t& s_texture_size;        // bytes of the textures bound

    // Owned objects.
    std::unique_ptr<StringManager> m_pStringManager;
    std::unique_ptr<SoundManager> m_pSoundManager;
    std::unique_ptr<GamePadManager> m_pGamePadManager;  // the class singleton, owned from the start-up on
    std::unique_ptr<PointSystem> m_pPointSystem;        // made by the configuration load, kept for the program's life
    std::unique_ptr<Scene> m_pScene;  // the race scene, from the race loader's step 33 until the next load
    std::unique_ptr<CTrailManager[]> m_trailManagers;  // an array of one, published as g_pTrailManager
};

extern Game* g_pMainGameClass;

// The start-up load: strings, configuration, libraries, packages, sprites and fonts. 0; a negative code when a
// required step failed (the failing loader has named its file on standard error) and the game cannot run.
int StartupLoadRoutine(void* unused);

// Focus changes from the shell; each guards against re-entry.
void GamePause();
void GameResume();
