// The short pieces around the races: a sting and a quiet loop (spare tracks 0 and 2), the fanfare of a race won
// (3) and the two themes of the race summary (4 and 5, the one that plays). All in the title theme's A minor
// family, so the game keeps one voice.
#pragma once

#include "content/music/Sequencer.h"

music::Song Sting();
music::Song QuietLoop();
music::Song RaceWonFanfare();
music::Song SummaryTheme(bool second);
