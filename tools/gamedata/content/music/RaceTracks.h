// The fourteen race tracks, music ids 6-19, one drawn at random per race: one style for the mood of each of the
// twelve cities and two more, each a drum loop, a bass line, an arpeggio, pads and a lead at 120-150 bpm.
// They share one arrangement of 40 bars (about 64-80 s): an intro, the groove, the lead, a break, the lead
// again higher, the groove and an outro.
#pragma once

#include "content/music/Sequencer.h"

constexpr int k_RaceTrackCount = 14;
constexpr int k_RaceTrackBars = 40;

// Track `index`, 0-13.
music::Song RaceTrack(int index);

// The tempo of track `index`, for checks.
double RaceTrackBpm(int index);
