// Small services every unit may call without a Game: the millisecond clock, a few operations that answer fixed values
// on this platform, and the formatting rules behind Game's number, money, time and date texts. The formatting
// rules take the language (0-5) as an argument so they can be checked in every language; the Game methods pass
// the string manager's language.
#pragma once

#include <cstddef>
#include <cstdint>

class CTrailManager;

#include "Lib3D/text/TextHooks.h"  // k_WideLanguage
#include "core/LittleEndian.h"     // ReverseEndianF32

// --- Clock ---------------------------------------------------------------------------------------------------
int32_t GetCurrentTimeMiliseconds();   // the platform millisecond clock; every timer of the game reads it
int64_t GetCurrentTimeMicroseconds();  // that × 1000 (no caller)

// --- Utilities -------------------------------------------------------------------------------------------------
float Clamp(float v, float lo, float hi);  // lo when v < lo, hi when v > hi, else v
void* MYMEMSET(void* dst, int value, size_t n);
CTrailManager* libTrails(int i);  // entry i of the tyre-mark trail manager array (only 0 exists)

constexpr int k_PlatformId = 11;
int GetPlatform();         // 11
int IsGameKitAvailable();  // 0: no online play here
void autoStartGame();      // nothing
void enterLeaderBoard();   // nothing

const char* DEBUG_GetAIState(int state);  // the AI state's name, "NOT KNOWN" for the rest (no caller)

// Texts of string pack 0 with their length in units (neither has a caller).
constexpr int k_TwitterMessageFirstString = 1494;
const unsigned short* GetStringFromGame(int id, int& length);
const unsigned short* GetTwitterMessage(int i, int& length);

// --- Formatting rules by language --------------------------------------------------------------------------------
namespace services {

constexpr int k_LanguageCount = 6;  // 0-5; 5 writes with the wide-character fonts
constexpr int k_WideLanguage = text::k_WideLanguage;

// Capacities of the texts below, terminating 0 included.
constexpr size_t k_NumberTextSize = 16;  // "-2,147,483,648"
constexpr size_t k_MoneyTextSize = 20;   // "-2 147 483 648 $"
constexpr size_t k_TimeTextSize = 16;    // "71582:47.1004" at most
constexpr size_t k_DateTextSize = 24;

// n in decimal, digits grouped by three with the language's separator and a leading '-' for negatives; the
// magnitude is taken in 64 bits, so INT_MIN is written whole. out holds k_NumberTextSize bytes.
void FormatNumber(int n, int language, char* out);

// The same digits as 16-bit text with the currency sign: "$%s" or "%s $", "-$%s" or "-%s $" for negatives.
// out holds capacity units (k_MoneyTextSize is enough for any int).
void FormatMoney(int n, int language, unsigned short* out, size_t capacity);

// The fraction of a precise race time: ms mod 1000 plus the sum, mod 10, of the decimal digits of ms below its
// leading one. The race clock moves in 40-ms steps, so this gives the last digit some variety; it can pass 999.
uint32_t PrecisionFraction(uint32_t ms);

// "%02d:%02d.%03d" of minutes, seconds and a fraction, as 16-bit text.
void FormatMinutesSecondsFraction(uint32_t ms, uint32_t fraction, unsigned short* out, size_t capacity);

// Dates with two-digit day and month and a four-digit year; '.' between them in languages 2 and 5, '/' in the
// others; month first in language 0, year first (then month and day) in language 5, day first in the rest.
void FormatDate(int day, int month, int year, int language, unsigned short* out, size_t capacity);
// "%d%d%s%d%d" of four digits with the language's date separator in the middle.
void FormatDate(int a, int b, int c, int d, int language, unsigned short* out, size_t capacity);

// The font to use for a font id: unchanged except in language 5, which uses the wide-character fonts.
int LanguageFontIndex(int font, int language);

// Speed by the profile's speed unit (1 = miles per hour).
constexpr int k_SpeedUnitKmh = 0;  // the profile's default
constexpr int k_SpeedUnitMph = 1;
constexpr int k_StrSpeedKmh = 24;
constexpr int k_StrSpeedMph = 25;
int SpeedMetricsIndex(int speedUnit);    // 0 for mph, 1 for km/h
int SpeedValue(int kmh, int speedUnit);  // kmh × 615 / 1000 for mph
int SpeedMetricsString(int speedUnit);   // string id of the unit's name

// Shortening a name to a width. The measure answers the width of a 16-bit text in pixels.
using TextWidthFn = int (*)(const unsigned short* text, const void* context);
// Copies in to out (capacity units, truncating); when the copy is wider than maxWidth its last three characters
// (all of them, when it has fewer) become dots, and then the text before the dots loses one character at a time
// while it is still too wide and characters remain.
void ShrinkText(const unsigned short* in, unsigned short* out, size_t capacity, int maxWidth, TextWidthFn width,
                const void* context);

// Opponents and laps of a career race by its race type.
struct CareerProps {
    int32_t opponents = 5;
    int32_t laps = 3;
};
CareerProps CareerPropsForRaceType(int raceType);

// Replay frame events, as the recorder stores them with a value each (at most 30 a frame).
enum eREPLAY_EVENT : int32_t {
    REPLAY_EVENT_CAMERA_VIEW = 1,  // value: the view
    REPLAY_EVENT_CAR_RANKS = 2,    // value: the places of cars 0-7, 4 bits a car
    REPLAY_EVENT_POWERUPS = 4,     // the scene's power-ups respawned
    REPLAY_EVENT_SOUND = 8,        // value: the sound id
};
constexpr int k_ReplaySoundPriority = 4;

// A rank event packs a car's race place into 4 bits a car: car i takes bits 4i to 4i + 3, so
// only cars 0-7 fit; false for any other car.
constexpr int k_RankBitsPerCar = 4;
constexpr int k_MaxRankedCars = 8;
bool ReplayRankField(int32_t value, int car, int& rank);
constexpr int k_CameraViewCount = 8;  // views 0-7
bool IsReplayCameraView(int view);
bool IsReplaySound(int sound);

}  // namespace services
