// What the effect sounds share: struck modes, noise bursts, tyre squeal and loop-safe placement. Internal to
// content/sounds.
#pragma once

#include <functional>
#include <vector>

#include "content/sounds/Dsp.h"

namespace sfx {

// A struck resonance: a decaying sine.
struct Mode {
    double hz = 440.0;
    double decay = 0.1;  // seconds to fall by e
    double gain = 1.0;
};

// The modes struck together at t = 0, with a short attack so the strike does not click.
Signal Modes(const std::vector<Mode>& modes, double seconds, double attack = 0.0005);

// A small bright note: a soft square that rings down.
Signal Blip(double hz, double seconds, double decay);

// White noise through a band-pass.
Signal BandNoise(size_t frames, double hz, double q, Random& random);

// A struck bell: its partials over the fundamental `hz`.
Signal BellNote(double hz, double seconds, double decay);

// Noise through a low-pass whose corner falls from `fromHz` to `toHz` over the sound, dying away with `decay`
// and faded out over its last 30 %.
Signal Burst(double seconds, double decay, double fromHz, double toHz, Random& random);

// A tyre's squeal: a stick-slip tone whose pitch follows `hz(t)` with a jitter, over filtered rubber noise.
Signal Squeal(double seconds, const std::function<double(double)>& hz, Random& random);

// Adds `event` at `at` into a loop, wrapping its tail round to the start.
void AddWrapped(Signal& loop, const Signal& event, size_t at, double gain = 1.0);

// Frequencies of a loop's tone scaled so that the tone makes whole cycles in the loop.
Signal LoopSweep(size_t frames, const std::vector<double>& hzPerFrame, double (*wave)(double));

double Bell(double t, double centre, double width);  // a bump of height 1 at `centre`

}  // namespace sfx
