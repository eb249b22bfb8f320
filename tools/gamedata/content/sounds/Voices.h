// The voices of the sound library: the announcer naming each city at the start ("Harborline. Drivers ready!",
// or riders for a bike), the countdown, "Busted!" and the two unlock calls. They are spoken by espeak-ng and
// put through a radio: a narrow band, a little drive and a squelch at each end.
#pragma once

#include "content/music/Sequencer.h"

// false for an id that is no voice, or when the speech synthesiser cannot start (with a line on standard error).
bool VoiceSound(int id, music::Pcm& out);
