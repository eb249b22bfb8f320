// The music of the sound library, ids 0-19: spare sting and quiet loop, the title theme (the intro trailer's,
// played in the menus), the race-won fanfare, the two summary themes and the fourteen race tracks.
#pragma once

#include "content/music/Sequencer.h"

// The song of music id `id`; false for an id outside 0-19.
bool GameMusic(int id, music::Song& out);
