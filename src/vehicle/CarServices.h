// The services the driving model asks of the game around it: the logical rate, the profile, the configuration
// values, the sound effects of a car. Each works without a Game (the tests, the tools): the rate is then 25, the
// sounds are silent.
#pragma once

#include <cstdint>

class CGameSettings;

namespace carsvc {

int Fps();                 // the game's current logical rate, 25 normally
CGameSettings& Profile();  // the player's profile
int CfgInt(int key);       // int(CFG::Get(key))
float Cfg(int key);
uint32_t NowMs();  // the millisecond clock of the timers
// Milliseconds from a time stamp of that clock to now. A stamp of 0 is "never": it lies beyond every window, so a
// race does not play differently for the clock having started a moment or an hour before it.
uint32_t MsSince(uint32_t stampMs);
int32_t FrameStartMs();  // the game's frame start time
// The game's logic step counter: flights are clocked by it, so a replay flies them as the race did.
int32_t LogicStep();
int EffectVolume();          // the profile's effect volume, 0-100
int AiParam(int index);      // entry index (0..46) of the AI parameters of "gamecfg.bar"; 0 without a Game
int PenaltyValue(int kind);  // ePENALTY_KIND: entry 13 + kind of the first AI record; 0 without one
// The game's five car constants: the display pose's pitch and roll scales (0, 1) and the turning constants in
// tenths of a degree (2, 3, 4); without a Game the values the game starts with, 70, 70, 90, 60, 55.
int32_t CarConstant(int index);

// Sound effects by id: started on a free channel with a priority at a volume in percent of the effect volume.
void PlaySample(int id, int priority, int volumePercent, bool loop = false);
void StopSample(int id);
bool IsSamplePlaying(int id);

// The achievement counter id of the current game goes up by one; nothing without a Game.
void IncAchievement(int id);

// The game's race playback and slow motion: false, 0 and 0 without a Game.
bool IsReplay();
int SlowMotionDivisor();
float SlowMotionFramePerc();          // how far the slow motion is between two logic steps, 0..1
void SetSceneBestTime(int ms);        // the best lap of the current scene
int CurrentSceneId();                 // the scene the race runs in; 0 without a Game
bool IsRecordingRace();               // the race recorder records this race
int CompletionPercent();              // the career's completion level; 0 without a Game
bool ShortcutUnlocked(int shortcut);  // found in the current scene before; false without a Game
void SetShortcutUnlocked(int shortcut);

}  // namespace carsvc
