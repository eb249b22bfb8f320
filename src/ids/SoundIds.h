// The sound ids of library 4 of package 0: 0-19 music tracks, 20-193 effects. The game plays them by these
// names and the sample-game generator writes them in this order, so both read the numbers from here.
#pragma once

// --- Library 4 --------------------------------------------------------------------------------------------------

constexpr int k_SoundLibraryOffsets = 195;  // offsets in the table; entry k is [offset k, offset k + 1)
constexpr int k_SoundCount = 194;           // ids 0-193
constexpr int k_MusicCount = 20;            // ids 0-19 are music for every operation
constexpr int k_FirstEffectSound = 20;
constexpr int k_LastSound = 193;
constexpr int k_EffectSlotCount = 175;  // slots for 20-194; 194 is never loaded

constexpr bool IsMusicSound(int id) { return id >= 0 && id < k_MusicCount; }
constexpr bool IsEffectSound(int id) { return id >= k_FirstEffectSound && id <= k_LastSound; }

// --- Music ------------------------------------------------------------------------------------------------------

enum eMUSIC : int {
    MUSIC_STING = 0,       // spare: a short sting
    MUSIC_MENU = 1,        // title and menu theme
    MUSIC_QUIET_LOOP = 2,  // spare: a quiet loop
    MUSIC_RACE_WON = 3,    // fanfare
    MUSIC_SUMMARY_A = 4,   // race summary themes; 5 is the one that plays
    MUSIC_SUMMARY = 5,
    MUSIC_RACE_FIRST = 6,  // 14 race tracks, one drawn at random per race
    MUSIC_RACE_LAST = 19,
};
constexpr int k_RaceMusicCount = MUSIC_RACE_LAST - MUSIC_RACE_FIRST + 1;

// --- Engine banks -----------------------------------------------------------------------------------------------

// A run of sound ids, first to last inclusive.
struct SoundRange {
    int first;
    int last;
};

enum eENGINE_SOUND : int {
    SOUND_ENGINE_FOUR_FIRST = 20,  // four-cylinder
    SOUND_ENGINE_FOUR_LAST = 30,
    SOUND_ENGINE_FOUR_START = 31,
    SOUND_ENGINE_FOUR_TURBO_FIRST = 32,
    SOUND_ENGINE_FOUR_TURBO_LAST = 44,
    SOUND_ENGINE_BIKE_FIRST = 45,
    SOUND_ENGINE_BIKE_LAST = 57,
    SOUND_ENGINE_V6_FIRST = 58,
    SOUND_ENGINE_V6_LAST = 69,
    SOUND_ENGINE_V6_START = 70,
    SOUND_ENGINE_V12_FIRST = 71,
    SOUND_ENGINE_V12_LAST = 83,
    SOUND_ENGINE_V12_START = 84,
    SOUND_ENGINE_V6_TURBO_FIRST = 85,
    SOUND_ENGINE_V6_TURBO_LAST = 96,
    SOUND_ENGINE_V6_TURBO_WHISTLE = 97,
    SOUND_ENGINE_V8_FIRST = 98,
    SOUND_ENGINE_V8_LAST = 112,         // 112 is the V8's start-up, inside its bank
    SOUND_OPPONENT_ENGINE_FIRST = 113,  // opponent engine loops, three timbres
    SOUND_OPPONENT_ENGINE_LAST = 115,
};

// The bank a race loads for the player's car, by engine family 0-6 (four, four turbo, bike, V6, V6 turbo, V8,
// V12); a family outside the table takes the last row.
// The on- and off-throttle banks with the rumble, not the start-up one-shots beside them.
inline constexpr SoundRange k_EngineSoundBanks[] = {
    {SOUND_ENGINE_FOUR_FIRST, SOUND_ENGINE_FOUR_LAST},
    {SOUND_ENGINE_FOUR_TURBO_FIRST, SOUND_ENGINE_FOUR_TURBO_LAST},
    {SOUND_ENGINE_BIKE_FIRST, SOUND_ENGINE_BIKE_LAST},
    {SOUND_ENGINE_V6_FIRST, SOUND_ENGINE_V6_LAST},
    {SOUND_ENGINE_V6_TURBO_FIRST, SOUND_ENGINE_V6_TURBO_LAST},
    {SOUND_ENGINE_V8_FIRST, SOUND_ENGINE_V8_LAST},
    {SOUND_ENGINE_V12_FIRST, SOUND_ENGINE_V12_LAST},
};
constexpr int k_EngineSoundBankCount = sizeof(k_EngineSoundBanks) / sizeof(k_EngineSoundBanks[0]);

// A second voice of an engine sample is started as this + the sample id; both voices share its pitch shifter.
constexpr int k_SecondVoiceOffset = 1000;

// --- Race effects -----------------------------------------------------------------------------------------------

enum eSOUND : int {
    SOUND_NITRO_REFUSED = 116,
    SOUND_NITRO_LEVEL1 = 117,
    SOUND_NITRO_LEVEL2 = 118,
    SOUND_NITRO_LEVEL3 = 119,
    SOUND_PICKUP_SMALL_NITRO = 120,
    SOUND_PICKUP_BIG_NITRO = 121,
    SOUND_PICKUP_TOKEN_A = 122,
    SOUND_PICKUP_TOKEN_B = 123,
    SOUND_PICKUP_REPAIR = 124,
    SOUND_BRAKE_SCREECH = 125,
    SOUND_DRIFT_START = 126,   // also the preview of the sound options
    SOUND_KERB_COBBLES = 127,  // rolling on the kerb of scene 2
    SOUND_KERB_ASPHALT = 128,
    SOUND_DRIFT_TYRES = 129,  // loop while drifting
    SOUND_LANDING = 130,
    SOUND_LAUNCH_WHEELSPIN = 131,  // at GO
    SOUND_WRECK_A = 132,
    SOUND_WRECK_B = 133,
    SOUND_IMPACT_A = 134,  // car to car
    SOUND_IMPACT_B = 135,
    SOUND_IMPACT_C = 136,
    SOUND_OBJECT_HIT = 137,
    SOUND_WALL_SCRAPE = 138,
    SOUND_GENERIC_HIT = 139,
    SOUND_WALL_CRASH = 140,
    SOUND_METAL_OBJECT = 141,
    SOUND_WOODEN_OBJECT = 142,
    SOUND_FINISH_LINE = 143,
    SOUND_SIREN_START = 144,
    SOUND_SIREN_LOOP_A = 145,
    SOUND_SIREN_LOOP_B = 146,
    SOUND_WRONG_WAY = 147,
    SOUND_WHOOSH_A = 148,  // pass-by whooshes
    SOUND_WHOOSH_B = 149,
    SOUND_WHOOSH_C = 150,
    SOUND_PASS_BY = 151,
    SOUND_AMBIENT_FOUNTAIN = 152,  // ambient loops named by objects' sound attribute
    SOUND_AMBIENT_CRANE = 153,
    SOUND_MENU_BACK = 154,
    SOUND_MENU_CHANGE = 155,
    SOUND_MENU_SELECT = 156,
    SOUND_MENU_RACE_BUTTON = 157,  // in-race buttons
    SOUND_MENU_REFUSED = 158,
    SOUND_MENU_PAINT = 159,
    SOUND_NITRO_TAIL = 160,
    SOUND_ANNOUNCER_FIRST = 161,  // start announcer: scene s, car 159 + 2s, bike 160 + 2s
    SOUND_ANNOUNCER_LAST = 184,
    SOUND_COUNT_ONE = 185,  // countdown voices
    SOUND_COUNT_TWO = 186,
    SOUND_COUNT_THREE = 187,
    SOUND_COUNT_GO = 188,
    SOUND_BUSTED = 189,
    SOUND_NEW_CAR = 190,
    SOUND_NEW_CITY = 191,
    SOUND_AMBIENT_CROWD = 192,
    SOUND_CROWD_CHEER = 193,
};

constexpr int k_AnnouncerCarBase = 159;  // + 2 × scene id
constexpr int k_AnnouncerBikeBase = 160;
constexpr int AnnouncerSound(int sceneId, bool bike) {
    return (bike ? k_AnnouncerBikeBase : k_AnnouncerCarBase) + 2 * sceneId;
}

// Spare slots of the engine banks, which hold a copy of a neighbouring sample.
inline constexpr int k_SpareEngineSounds[] = {21, 24, 40, 46, 59, 72, 86, 99};
