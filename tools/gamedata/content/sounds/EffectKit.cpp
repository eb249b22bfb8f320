/*
 * These generators build a whole mono signal from the oscillators, filters and envelopes of Dsp,
 * working out the time of each sample from its index. Noise comes from the caller's Random, so the
 * order of calls and draws decides the result for a given seed. AddWrapped and LoopSweep serve
 * loops, where the end has to meet the start.
 */
#include "content/sounds/EffectKit.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Each mode is summed over the full length, and gains are not normalised. `attack` must be above
// zero, since the first sample divides 0 by it.
Signal Modes(const std::vector<Mode>& modes, double seconds, double attack) {
    Signal out(Frames(seconds), 0.0);
    for (const Mode& m : modes) {
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = SecondsAt(i);
            out[i] += m.gain * std::sin(k_TwoPi * m.hz * t) * std::min(1.0, t / attack) * std::exp(-t / m.decay);
        }
    }
    return out;
}

Signal Blip(double hz, double seconds, double decay) {
    Signal tone = Sweep(
        Frames(seconds), [&](double) { return hz; }, [](double ph) { return SoftSquare(ph, 1.6); });
    for (size_t i = 0; i < tone.size(); ++i) tone[i] *= AttackDecay(SecondsAt(i), 0.003, decay);
    return tone;
}

Signal BandNoise(size_t frames, double hz, double q, Random& random) {
    Svf band;
    return Filtered(WhiteNoise(frames, random), [&](double x) { return band.Step(x, hz, q).band; });
}

// The higher a partial, the sooner it dies: at 440 Hz with a decay of 1 s, the second sounds at
// 1214 Hz and decays over 0.5 s.
Signal BellNote(double hz, double seconds, double decay) {
    return Modes({{hz, decay, 1.0},
                  {hz * 2.76, decay * 0.5, 0.45},
                  {hz * 5.40, decay * 0.3, 0.25},
                  {hz * 8.93, decay * 0.2, 0.1}},
                 seconds, 0.001);
}

Signal Burst(double seconds, double decay, double fromHz, double toHz, Random& random) {
    Signal out(Frames(seconds), 0.0);
    Svf lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsAt(i);
        // The corner falls by equal ratios, so both ends must be above zero: from 5000 to 300 Hz
        // it passes 1225 Hz at half time.
        const double hz = fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds));
        out[i] = lp.Step(random.Uniform(), hz, 0.8).low * AttackDecay(t, 0.001, decay) *
                 (1.0 - Smooth(t, 0.7 * seconds, seconds));
    }
    return out;
}

Signal Squeal(double seconds, const std::function<double(double)>& hz, Random& random) {
    const size_t frames = Frames(seconds);
    OnePole jitter, grip;
    Svf rubber, tone;
    Signal out(frames, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = SecondsAt(i);
        // An 18 Hz smoother leaves little of the noise's swing, so it is scaled up again before it
        // bends the pitch.
        const double wobble = jitter.Low(random.Uniform(), 18.0) * 9.0;  // the slip's pitch wanders
        phase += hz(t) * (1.0 + 0.03 * wobble) / k_SampleRate;
        phase -= std::floor(phase);
        const double stick = 0.6 + 0.4 * std::fabs(grip.Low(random.Uniform(), 35.0) * 6.0);
        const double squeal = SoftSquare(phase, 1.8) + 0.35 * SineWave(2.0 * phase + 0.1);
        const double noise = rubber.Step(random.Uniform(), 2600.0, 0.7).band;
        out[i] = tone.Step(squeal * stick, hz(t) * 1.5, 0.8).low + 0.5 * noise;
    }
    return out;
}

void AddWrapped(Signal& loop, const Signal& event, size_t at, double gain) {
    if (loop.empty()) return;
    // In a loop of 1000, an event of 300 at 900 fills 900-999 and then 0-199; a longer one goes
    // round again.
    for (size_t k = 0; k < event.size(); ++k) loop[(at + k) % loop.size()] += gain * event[k];
}

Signal LoopSweep(size_t frames, const std::vector<double>& hzPerFrame, double (*wave)(double)) {
    double cycles = 0.0;
    for (double hz : hzPerFrame) cycles += hz / k_SampleRate;
    // A sum of 100.4 cycles is scaled down to 100, so the phase ends where it began. `hzPerFrame`
    // needs one entry per frame and a sum above zero.
    const double scale = std::max(1.0, std::round(cycles)) / cycles;
    Signal out(frames, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        out[i] = wave(phase);
        phase += hzPerFrame[i] * scale / k_SampleRate;
        phase -= std::floor(phase);
    }
    return out;
}

double Bell(double t, double centre, double width) {
    const double x = (t - centre) / width;
    return std::exp(-x * x);
}

}  // namespace sfx
