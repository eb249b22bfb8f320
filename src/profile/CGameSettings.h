// CGameSettings: the player's profile, options and progress, one object behind
// CSingleton<CGameSettings>::GetInstance(). Game_Save.cpp writes it to "data.sav" and reads it back; the menus,
// the race code and the progression rules read and write its fields directly.
//
// The per-car tables (owned cars, kit marks, new-car marks) exist from Init (or the first full load) to Release;
// before that they are empty and the accessors below answer as for a new game.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "profile/CCarAspect.h"
#include "profile/ProfileHost.h"

class ProfileHost;

constexpr int k_ProfileCarModels = 100;      // owned cars, new-car marks and kit tables, indexed by model id
constexpr int k_ProfileKitsPerCar = 30;      // one mark pair per kit of the kit table
constexpr int k_ProfileCities = 12;          // cities of the career grid
constexpr int k_ProfileEventsWonBytes = 30;  // one bit a city event, two cities a byte
constexpr int k_ProfileMenuOptions = 4;      // the four option bytes kept for the menus
constexpr int k_ProfileFlagBytes = 6;
constexpr int k_ProfileMenuBytes = 8;  // the car colour menu keeps an int32 in the last four
constexpr int k_ProfileKeptInts = 2;
constexpr int k_MaxTutorialsSeen = 29;
constexpr int k_NoBestRank = 255;  // best rank of a city event never finished

// Indices of the six flag bytes.
enum ePROFILE_FLAG : int {
    PROFILE_FLAG_RACE_BUTTONS = 0,      // on-screen race buttons
    PROFILE_FLAG_SOUND_ASKED = 1,       // the sound question was answered
    PROFILE_FLAG_TUTORIAL_RUNNING = 5,  // set while an interface tutorial shows
};

// Steering schemes of the race controls (control mode).
enum eCONTROL_MODE : int { CONTROL_MODE_0 = 0, CONTROL_MODE_1 = 1, CONTROL_MODE_2 = 2 };
constexpr int k_ControlModeCount = 3;

enum eSPEED_UNIT : int { SPEED_UNIT_KMH = 0, SPEED_UNIT_MPH = 1 };

// Camera views the player chooses among (the race camera numbers every view).
constexpr int k_FirstPlayerCameraView = 4;  // interior
constexpr int k_DefaultCameraView = 5;      // chase
constexpr int k_LastPlayerCameraView = 6;   // far chase

constexpr int k_MinimapStyleCount = 3;  // 0 off, 1 track, 2 radar
constexpr int k_NoGirl = -1;
constexpr int k_GirlCount = 5;
constexpr int k_NoLanguage = -1;
constexpr int k_LanguageCount = 6;

constexpr int k_DefaultHandling = 4;
constexpr int k_RaceHandling = 3;  // what ApplyPerformanceSettings sets for races
constexpr int k_FullSpeedPercent = 100;
constexpr int k_DefaultTilt = 100;   // accelerometer sensitivity, 50-150
constexpr int k_TiltFlagsBase = 50;  // SaveFlags stores tilt − 50 in six bits
constexpr int k_DefaultVolume = 100;
constexpr int k_DefaultEngineVolume = 50;
constexpr int k_MasterVolumeNeverSet = -1;
constexpr int k_FirstNewCarModel = 11;  // the car a new game announces in the garage

// New-car marks.
enum eNEW_CAR_MARK : uint8_t { NEW_CAR_NONE = 0, NEW_CAR_NEW = 1, NEW_CAR_SEEN = 2 };

// The two marks a car model keeps for one kit of the kit table.
struct KitMark {
    uint8_t owned = 0;
    uint8_t equipped = 0;
};
using CarKitMarks = std::array<KitMark, k_ProfileKitsPerCar>;

class CGameSettings {
public:
    CGameSettings() = default;

    int Init();      // allocates the per-car tables and resets to a new game; 0
    int Reset();     // a new game; 0
    void Release();  // frees the per-car tables

    // The profile fields of "data.sav" after the magic, in file order; bytes written, −1 for a null file or a
    // failed write.
    int Save(FILE* file);
    // Reads what Save wrote: bytes read; 0 when only the language was read; −1 for a null file. A short file
    // leaves the fields after it as they were. Every value that later code uses as an index is checked and,
    // when out of range, takes its new-game value.
    int Load(FILE* file, bool languageOnly);

    // The fixed race values: handling 3, full speed, the race aids off.
    void ApplyPerformanceSettings();
    // The driving options packed into one word for the replay header, and back.
    void SaveFlags(unsigned& word) const;
    void LoadFlags(unsigned word);

    void SetEventWon(int city, int slot);
    bool IsEventWon(int city, int slot) const;
    bool wasTutorialSeen(int id) const;
    void markTutorialAsSeen(int id);

    // Per-car tables, safe before Init (answer 0, ignore writes) and for a model outside 0-99.
    bool IsCarOwned(int model) const;
    void SetCarOwned(int model, bool owned);
    uint8_t GetNewCarMark(int model) const;
    void SetNewCarMark(int model, uint8_t mark);
    KitMark* GetKitMark(int model, int kit);  // null outside the tables
    const KitMark* GetKitMark(int model, int kit) const;
    bool TablesAllocated() const { return !m_ownedCars.empty(); }

    static int CityEventIndex(int city, int slot) { return city * 4 + slot; }

    // --- Options --------------------------------------------------------------------------------------------
    int32_t m_nLanguage = k_NoLanguage;  // language id 0-5; −1 = not chosen yet
    uint8_t m_nControlMode = CONTROL_MODE_1;
    uint8_t m_bAutoAccel = 1;                 // automatic acceleration (race buttons, acceleration step)
    uint8_t m_bOption2 = 1;                   // no reader
    uint8_t m_bGrip = 1;                      // more grip, read by the grip and drift code
    uint8_t m_bStrongerBrakes = 0;            // brake power 220 instead of 180; also the tyre marks
    uint8_t m_bShortFirstGear = 0;            // first gear 60 % long
    uint8_t m_bBrakeDistance = 0;             // braking scaled by the brake distance
    int16_t m_nHandling = k_DefaultHandling;  // 3 in races
    int32_t m_nMinimapStyle = 0;              // 0 off, 1 track, 2 radar
    std::array<uint8_t, k_ProfileMenuOptions> m_menuOptions{};
    uint8_t m_nMaxSpeedPercent = 0;  // set by ApplyPerformanceSettings; not saved
    uint8_t m_nPerformance = 0;      // likewise
    int32_t m_nTiltSensitivity = k_DefaultTilt;
    int32_t m_nSfxVolume = k_DefaultVolume;            // 0-100
    int32_t m_nMusicVolume = k_DefaultVolume;          // 0-100
    int32_t m_nMasterVolume = k_MasterVolumeNeverSet;  // 0-100, −1 = never set
    int32_t m_nEngineVolume = k_DefaultEngineVolume;   // 0-100
    int32_t m_nSpeedUnit = SPEED_UNIT_KMH;
    std::array<uint8_t, k_ProfileFlagBytes> m_flags{};  // ePROFILE_FLAG
    uint8_t m_bShowCarRanks = 1;
    int32_t m_nReserved = 0;
    uint8_t m_nUnsaved = 2;  // not saved
    std::array<uint8_t, k_ProfileMenuBytes> m_menuBytes{};
    int32_t m_nCameraView = k_DefaultCameraView;  // 4, 5 or 6

    // --- Progress -------------------------------------------------------------------------------------------
    int32_t m_nPoints = 0;  // level points
    int32_t m_nMoney = 0;
    int32_t m_nEventsWon = 0;                                        // distinct career events won
    std::array<uint8_t, k_ProfileEventsWonBytes> m_eventsWonBits{};  // see SetEventWon
    int32_t m_nCarSlot = 0;  // the car chosen in the garage (mirrored into Game)
    std::array<int32_t, k_ProfileKeptInts> m_keptInts{-1, 0};
    int32_t m_nBestLevel = 0;                                  // highest completion level reached
    int32_t m_nCompletionLevel = 0;                            // follows from the points; never read from the file
    int32_t m_nSelectedGirl = k_NoGirl;                        // 0-4
    std::array<int32_t, k_ProfileCityEvents> m_bestScores{};   // per city event: best score (money)
    std::array<uint8_t, k_ProfileCityEvents> m_bestRanks{};    // best place, 255 none after a reset
    std::array<uint8_t, k_ProfileCityEvents> m_timesPlayed{};  // career races run

    // --- Cars -----------------------------------------------------------------------------------------------
    std::vector<uint8_t> m_ownedCars;                                    // 100 from Init: 1 = owned, by model id
    std::vector<CarKitMarks> m_tuningKits;                               // 100 from Init: per model, per kit
    std::vector<uint8_t> m_newCarMarks;                                  // 100 from Init: eNEW_CAR_MARK
    std::array<CarAspectRecord, k_CarAspectSlots> m_carAspects{};        // by slot (the car's object id)
    std::array<CarAspectRecord, k_CarAspectSlots> m_secondCarAspects{};  // written by SaveTo on request

    // --- Interface tutorials already shown ---------------------------------------------------------------------
    int32_t m_nTutorialsSeen = 0;
    std::array<int32_t, k_MaxTutorialsSeen> m_tutorialsSeen{};

private:
    void AllocateTables();
    void ResetOptions(ProfileHost* host);
    void ResetProgress();
    void ResetCars();
};
