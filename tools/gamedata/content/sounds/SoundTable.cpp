/*
 * Turns a sound id into PCM: music ids are rendered from their song, and other ids are offered to
 * the engine, effect and voice makers in that order until one accepts.
 */
#include "content/sounds/SoundTable.h"

#include <cstdio>

#include "content/music/GameMusic.h"
#include "content/sounds/Dsp.h"
#include "content/sounds/Effects.h"
#include "content/sounds/Engines.h"
#include "content/sounds/Voices.h"
#include "ids/SoundIds.h"

static_assert(k_SoundSampleRate == sfx::k_SampleRate);

bool MakeGameSound(int id, GameSound& out) {
    out = GameSound{};
    if (IsMusicSound(id)) {
        music::Song song;
        if (!GameMusic(id, song)) return false;
        out.music = true;
        out.pcm = music::Render(song, k_SoundSampleRate);
        // A song that renders to no samples counts as a failure.
        return !out.pcm.stereo.empty();
    }
    if (EngineSound(id, out.pcm) || EffectSound(id, out.pcm) || VoiceSound(id, out.pcm)) return true;
    std::fprintf(stderr, "sounds: nothing makes sound %d\n", id);
    return false;
}
