/*
 * Sources, filters and envelopes work out one value per call, and the buffer functions add, place
 * and scale whole signals. The filters and the generator carry state between calls, so samples
 * must be fed once and in order. Place or Wide gives a signal two sides, MixInto layers them, and
 * ToPcm or ToPcmAtRms picks one gain for both sides and hands over to Scaled.
 */
#include "content/sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {

constexpr double k_Int16Max = 32767.0;
constexpr double k_PeakCeilingDb = -0.5;

// Both sides are read up to the left side's length, so the right must be at least as long. Values
// are limited to ±32767 before rounding, or a loud one would not fit 16 bits.
music::Pcm Scaled(const Stereo& sound, double scale) {
    music::Pcm pcm;
    pcm.sampleRate = k_SampleRate;
    pcm.stereo.resize(sound.Frames() * 2);
    for (size_t i = 0; i < sound.Frames(); ++i) {
        const auto clamp = [](double v) {
            return static_cast<int16_t>(std::lround(std::clamp(v, -k_Int16Max, k_Int16Max)));
        };
        pcm.stereo[2 * i] = clamp(sound.left[i] * scale * k_Int16Max);
        pcm.stereo[2 * i + 1] = clamp(sound.right[i] * scale * k_Int16Max);
    }
    return pcm;
}

}  // namespace

size_t Frames(double seconds) { return static_cast<size_t>(std::max(0L, std::lround(seconds * k_SampleRate))); }

double SecondsAt(size_t frame) { return double(frame) / k_SampleRate; }

// A xorshift step: a zero state would stay zero for ever, hence the constructor's replacement for
// a zero seed.
uint32_t Random::Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

double Random::Uniform() { return double(Next()) / 2147483648.0 - 1.0; }

double Random::Unit() { return double(Next()) / 4294967296.0; }

double Random::Gauss() {
    return (Uniform() + Uniform() + Uniform() + Uniform()) * 0.8660254;
}  // spread √(4/3)·0.866 = 1

// For n of zero or less nothing is drawn, so the sequence does not move on.
int Random::Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }

Svf::Out Svf::Step(double in, double hz, double q) {
    return m_core.Step(in, std::clamp(hz, 10.0, 0.45 * k_SampleRate), 1.0 / std::max(q, 0.05), k_SampleRate);
}

// High calls this too, so using both on one filter for the same sample would advance its state
// twice.
double OnePole::Low(double in, double hz) {
    const double a = 1.0 - std::exp(-k_TwoPi * std::clamp(hz, 1.0, 0.45 * k_SampleRate) / k_SampleRate);
    m_state += a * (in - m_state);
    return m_state;
}

double Decay(double t, double seconds) { return t < 0.0 ? 0.0 : std::exp(-t / seconds); }

double AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// With `from` equal to `to` one of the two early returns is taken, so the division never meets
// zero.
double Smooth(double t, double from, double to) {
    if (t <= from) return 0.0;
    if (t >= to) return 1.0;
    return 0.5 - 0.5 * std::cos(k_Pi * (t - from) / (to - from));
}

Signal WhiteNoise(size_t frames, Random& random) {
    Signal out(frames, 0.0);
    for (double& v : out) v = random.Uniform();
    return out;
}

// Over 44100 frames the step is 0.5 Hz, so 440.3 Hz becomes 881 cycles, 440.5 Hz. At least one
// cycle is kept; `frames` must not be zero.
double LoopHz(double hz, size_t frames) {
    const double perFrame = double(k_SampleRate) / double(frames);
    return std::max(1.0, std::round(hz / perFrame)) * perFrame;
}

double SineWave(double phase) { return std::sin(k_TwoPi * phase); }

double SoftSquare(double phase, double hardness) { return std::tanh(hardness * SineWave(phase)) / std::tanh(hardness); }

void AddInto(Signal& to, const Signal& from, size_t at, double gain) {
    if (to.size() < at + from.size()) to.resize(at + from.size(), 0.0);
    for (size_t i = 0; i < from.size(); ++i) to[at + i] += gain * from[i];
}

void Multiply(Signal& signal, double gain) {
    for (double& v : signal) v *= gain;
}

double Peak(const Signal& signal) {
    double peak = 0.0;
    for (double v : signal) peak = std::max(peak, std::fabs(v));
    return peak;
}

double Rms(const Signal& signal) {
    double sum = 0.0;
    for (double v : signal) sum += v * v;
    return signal.empty() ? 0.0 : std::sqrt(sum / double(signal.size()));
}

// The √2 makes the centre unity gain on both sides; hard left gives 1.41 and 0.
Stereo Place(const Signal& mono, double pan) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * k_Pi;
    Stereo out{mono, mono};
    Multiply(out.left, std::cos(angle) * std::sqrt(2.0));
    Multiply(out.right, std::sin(angle) * std::sqrt(2.0));
    return out;
}

Stereo Wide(const Signal& left, const Signal& right) {
    Stereo out{left, right};
    const size_t n = std::max(left.size(), right.size());
    out.left.resize(n, 0.0);
    out.right.resize(n, 0.0);
    return out;
}

void MixInto(Stereo& to, const Stereo& from, size_t at, double gain) {
    AddInto(to.left, from.left, at, gain);
    AddInto(to.right, from.right, at, gain);
    // Frames() looks at the left side alone, so both sides are padded to one length.
    const size_t n = std::max(to.left.size(), to.right.size());
    to.left.resize(n, 0.0);
    to.right.resize(n, 0.0);
}

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

music::Pcm ToPcm(const Stereo& sound, double peakDb) {
    // The tiny floor keeps silence from dividing by zero.
    const double peak = std::max({Peak(sound.left), Peak(sound.right), 1e-12});
    return Scaled(sound, DbToGain(peakDb) / peak);
}

music::Pcm ToPcmAtRms(const Stereo& sound, double rmsDb) {
    const double rms =
        std::max(std::sqrt(0.5 * (Rms(sound.left) * Rms(sound.left) + Rms(sound.right) * Rms(sound.right))), 1e-12);
    const double peak = std::max({Peak(sound.left), Peak(sound.right), 1e-12});
    // The smaller gain wins: at RMS 0.1 and peak 1.0, a −12 dB target asks for 2.51 but the
    // ceiling allows 0.944.
    return Scaled(sound, std::min(DbToGain(rmsDb) / rms, DbToGain(k_PeakCeilingDb) / peak));
}

}  // namespace sfx
