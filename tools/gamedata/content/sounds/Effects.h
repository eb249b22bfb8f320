// The race and menu effects of the sound library, synthesised from shaped noise and tones: tyres are filtered
// noise with a squeal, crashes noise bursts with a metal ring and flying debris, wooden objects knock and metal
// ones clang, menu clicks are short and soft. The loops among them (kerbs, drift, sirens, ambient) play round
// without a seam.
#pragma once

#include "content/music/Sequencer.h"

// The sound of effect `id`; false for an id that is no such effect (engines and voices are elsewhere).
bool EffectSound(int id, music::Pcm& out);
