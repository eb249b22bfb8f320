// The title theme: the game's signature tune, 132 bpm in A minor, eleven bars (20 s) that the intro trailer is
// cut to. The named bars are where its sections begin, for pictures that move with it.
#pragma once

#include "content/music/Sequencer.h"

constexpr double k_TitleThemeBpm = 132.0;
constexpr int k_TitleIntroBar = 0;   // a swelling chord and a riser
constexpr int k_TitleGrooveBar = 1;  // drums, bass and arpeggio
constexpr int k_TitleHookBar = 5;    // the lead's hook over the full beat
constexpr int k_TitleBuildBar = 9;   // a run up and a snare roll
constexpr int k_TitleHitBar = 10;    // the last chord, left to ring
constexpr int k_TitleThemeBars = 11;

music::Song TitleTheme();
