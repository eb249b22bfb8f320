// The building blocks of the game's sound effects: a noise source, filters, envelopes and buffers at the
// mixer's rate, 22050 Hz. Effects are worked out in doubles, mono or stereo, and turned into 16-bit samples
// only at the end. A loop is built so that its last sample runs on into its first: its tones hold whole cycles
// and its noise is filtered round the loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/music/Sequencer.h"
#include "content/music/Synth.h"

namespace sfx {

constexpr int k_SampleRate = 22050;
constexpr double k_Pi = 3.14159265358979323846;
constexpr double k_TwoPi = 2.0 * k_Pi;

using Signal = std::vector<double>;

struct Stereo {
    Signal left{};
    Signal right{};
    size_t Frames() const { return left.size(); }
};

size_t Frames(double seconds);
double SecondsAt(size_t frame);

// A small, fast generator: the same seed gives the same sound on every build.
class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    double Uniform();  // −1 … 1
    double Unit();     // 0 … 1
    double Gauss();    // about normal, mean 0, spread 1
    int Below(int n);  // 0 … n − 1

private:
    uint32_t Next();
    uint32_t m_state = 1;
};

// The effects' filter, the sequencer's state-variable filter at the effects' rate: cutoffs from 10 Hz, q at least
// 0.05.
class Svf {
public:
    using Out = music::Svf::Out;
    Out Step(double in, double hz, double q);

private:
    music::Svf m_core;
};

// A one-pole smoother: Low follows the input with the given corner, High is what Low leaves out.
class OnePole {
public:
    double Low(double in, double hz);
    double High(double in, double hz) { return in - Low(in, hz); }

private:
    double m_state = 0.0;
};

// Envelopes of time t in seconds: an exponential decay, and a linear attack into one.
double Decay(double t, double seconds);
double AttackDecay(double t, double attack, double decay);
// 0 before `from`, rising to 1 at `to` along a raised cosine.
double Smooth(double t, double from, double to);

Signal WhiteNoise(size_t frames, Random& random);

// The frequency nearest `hz` that makes whole cycles in `frames`: what a loop's tones play at.
double LoopHz(double hz, size_t frames);

// `step` is run over the signal twice round and the second pass kept, so that a loop's filtered noise has no
// seam; its filters must forget within one loop.
template <class Step>
Signal FilteredLoop(const Signal& in, Step step) {
    Signal out(in.size(), 0.0);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < in.size(); ++i) out[i] = step(in[i]);
    return out;
}

template <class Step>
Signal Filtered(const Signal& in, Step step) {
    Signal out(in.size(), 0.0);
    for (size_t i = 0; i < in.size(); ++i) out[i] = step(in[i]);
    return out;
}

// A tone whose frequency follows `hz(t)`, its phase carried on from sample to sample.
template <class Hz, class Wave>
Signal Sweep(size_t frames, Hz hz, Wave wave, double phase = 0.0) {
    Signal out(frames, 0.0);
    for (size_t i = 0; i < frames; ++i) {
        out[i] = wave(phase);
        phase += hz(SecondsAt(i)) / k_SampleRate;
        phase -= static_cast<double>(static_cast<long long>(phase));
    }
    return out;
}

// Waves of a phase 0-1.
double SineWave(double phase);
double SoftSquare(double phase, double hardness);  // a square with rounded edges: hardness 1 is a sine, more is squarer

void AddInto(Signal& to, const Signal& from, size_t at = 0, double gain = 1.0);
void Multiply(Signal& signal, double gain);
double Peak(const Signal& signal);
double Rms(const Signal& signal);

// A mono sound placed in the stereo field: pan −1 left … 1 right, at constant power.
Stereo Place(const Signal& mono, double pan = 0.0);
// Two slightly different mono sounds, one a side: a wide source such as a crowd or rain.
Stereo Wide(const Signal& left, const Signal& right);
void MixInto(Stereo& to, const Stereo& from, size_t at = 0, double gain = 1.0);

double DbToGain(double db);

// The stereo sound as 16-bit samples, its peak brought to `peakDb` dB of full scale.
music::Pcm ToPcm(const Stereo& sound, double peakDb);
// A looping sound brought to an RMS level, with its peak held below −0.5 dB of full scale.
music::Pcm ToPcmAtRms(const Stereo& sound, double rmsDb);

}  // namespace sfx
