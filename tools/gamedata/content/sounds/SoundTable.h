// Every sound of the sound library by id: music (ids 0-19) rendered by the sequencer, engines by the engine
// model, effects synthesised, voices spoken. The generator writes music as Ogg Vorbis and the rest as WAV.
#pragma once

#include "content/music/Sequencer.h"

struct GameSound {
    bool music = false;
    music::Pcm pcm{};
};

constexpr int k_SoundSampleRate = 22050;  // the mixer's rate: nothing is resampled as it plays

// false, with a line on standard error, for an id outside 0-193 or a sound that cannot be made.
bool MakeGameSound(int id, GameSound& out);
