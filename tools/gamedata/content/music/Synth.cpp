/*
 * Synthesizes single notes as mono float samples, one function per instrument or family.
 * RenderNote converts beats to seconds and pitch to hertz, picks the instrument and scales the
 * result by velocity. Most instruments run oscillators or noise through a swept filter and a
 * decay, computing one sample per pass. Oscillators and filters carry state from sample to sample,
 * so each is created afresh for a note and stepped once per sample. Only the noise generator
 * outlives a note: the caller owns it, and every drum and the riser advance it.
 */
#include "content/music/Synth.h"

#include <algorithm>
#include <cmath>

namespace music {

namespace {

constexpr double k_Pi = 3.14159265358979323846;
constexpr double k_TwoPi = 2.0 * k_Pi;
constexpr double k_A4Hz = 440.0;
constexpr int k_A4Pitch = 69;

// The instruments' filter: cutoffs from 20 Hz, the damping 1 / resonance.
class Filter {
public:
    Svf::Out Step(double in, double cutoffHz, double resonance, int sampleRate) {
        // The tangent in Svf::Step runs away as the cutoff nears half the sample rate, so the
        // limit of 0.45 keeps sweeps below that at low rates: at 8000 Hz nothing goes above 3600
        // Hz.
        return m_svf.Step(in, std::clamp(cutoffHz, 20.0, 0.45 * sampleRate), 1.0 / resonance, sampleRate);
    }

private:
    Svf m_svf;
};

// A sawtooth with its step smoothed, so high notes do not whistle with aliases.
class Saw {
public:
    explicit Saw(double phase = 0.0) : m_phase(phase) {}

    double Step(double hz, int sampleRate) {
        const double dt = hz / sampleRate;
        // The value is taken before the phase advances, so the starting phase is heard in the
        // first sample.
        double v = 2.0 * m_phase - 1.0 - Blep(m_phase, dt);
        m_phase += dt;
        // One subtraction is enough only while the frequency stays below the sample rate; Blep
        // relies on a phase from 0 up to 1.
        if (m_phase >= 1.0) m_phase -= 1.0;
        return v;
    }

private:
    // Corrects the one sample on either side of the wrap, where `dt` is the phase step. Just
    // before the wrap the result nears 1 and just after it −1; subtracted from the raw saw's 1 and
    // −1, both give about 0, so the jump passes through the middle. Elsewhere the saw is
    // untouched.
    static double Blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double m_phase = 0.0;
};

class Sine {
public:
    double Step(double hz, int sampleRate) {
        const double v = std::sin(k_TwoPi * m_phase);
        m_phase += hz / sampleRate;
        if (m_phase >= 1.0) m_phase -= 1.0;
        return v;
    }

private:
    double m_phase = 0.0;
};

// Attack, decay to a sustain level, held for the note's length, then released.
struct Envelope {
    double attack = 0.005;  // seconds
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;

    // Level at `t` seconds for a note held `held` seconds. A note shorter than its attack releases
    // from the level it reached: with an attack of 8 ms and a hold of 4 ms, that is 0.5.
    double At(double t, double held) const {
        double level = 0.0;
        if (t < attack)
            level = t / attack;
        else
            level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
        if (t <= held) return level;
        // The inner call returns before the release branch because its time equals `held`, so the
        // recursion is one deep.
        const double atRelease = At(held, held);
        // The factor 4 makes `release` the time to fall to about 2 % of the level at note end.
        return atRelease * std::exp(-(t - held) / release * 4.0);
    }
    // By 1.5 releases the level is about 0.25 % of where the release began, low enough to end the
    // buffer without a click.
    double Tail() const { return release * 1.5; }
};

double Cents(double cents) { return std::pow(2.0, cents / 1200.0); }

// At least one sample, even for a note of no length, so Riser can divide by the size.
std::vector<float> Buffer(double seconds, int sampleRate) {
    return std::vector<float>(static_cast<size_t>(std::max(1.0, seconds * sampleRate)), 0.0f);
}

// Drums ---------------------------------------------------------------------------------------------------

std::vector<float> Kick(int sr, Noise& noise) {
    std::vector<float> out = Buffer(0.45, sr);
    Sine body;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        // The pitch drops from 173 Hz towards 48 Hz with a time constant of 30 ms, which gives the
        // thump.
        const double hz = 48.0 + 125.0 * std::exp(-t / 0.03);
        const double amp = std::exp(-t / 0.26);
        const double click = noise.Next() * std::exp(-t / 0.0015) * 0.35;
        // The click is added after the tanh, so the saturation of the body does not squash it.
        out[i] = float(std::tanh(1.6 * body.Step(hz, sr) * amp) + click);
    }
    return out;
}

std::vector<float> Snare(int sr, Noise& noise) {
    std::vector<float> out = Buffer(0.32, sr);
    Sine low, high;
    Filter hp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        const double tone =
            0.55 * low.Step(185.0, sr) * std::exp(-t / 0.055) + 0.25 * high.Step(330.0, sr) * std::exp(-t / 0.035);
        // The noise decays more slowly than both tones, so the hit starts with a body and ends as
        // rattle.
        const double rattle = hp.Step(noise.Next(), 1800.0, 0.7, sr).high * std::exp(-t / 0.10);
        out[i] = float(tone + 0.8 * rattle);
    }
    return out;
}

std::vector<float> Clap(int sr, Noise& noise) {
    std::vector<float> out = Buffer(0.35, sr);
    Filter bp;
    constexpr double k_Bursts[] = {0.0, 0.011, 0.023};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        double env = 0.0;
        // The largest burst wins instead of the sum, so the envelope never exceeds 1. Each burst
        // has fallen to about 0.2 when the next one strikes.
        for (double b : k_Bursts)
            if (t >= b) env = std::max(env, std::exp(-(t - b) / 0.007));
        // The tail starts with the third burst but lies under it at first, taking over about 3 ms
        // later.
        if (t >= k_Bursts[2]) env = std::max(env, 0.7 * std::exp(-(t - k_Bursts[2]) / 0.11));
        out[i] = float(2.2 * bp.Step(noise.Next(), 1300.0, 1.4, sr).band * env);
    }
    return out;
}

// Hats and cymbals: noise and a cluster of detuned square partials, the metallic shimmer, kept high.
std::vector<float> Metal(int sr, Noise& noise, double seconds, double decay, double cutoffHz) {
    std::vector<float> out = Buffer(seconds, sr);
    constexpr double k_Partials[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double phases[6] = {};
    Filter hp1, hp2;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        double metal = 0.0;
        for (int p = 0; p < 6; ++p) {
            // The factor 1.6 shifts the whole cluster up, to about 328-1280 Hz. These fundamentals
            // lie below the cutoffs RenderNote passes, so mainly their upper harmonics are heard.
            phases[p] += k_Partials[p] * 1.6 / sr;
            phases[p] -= std::floor(phases[p]);
            metal += phases[p] < 0.5 ? 1.0 : -1.0;
        }
        const double mix = 0.09 * metal + 0.6 * noise.Next();
        // Two high-passes in series double the slope. Each needs its own Filter, as the state of
        // one cannot serve two signals.
        const double bright = hp2.Step(hp1.Step(mix, cutoffHz, 0.7, sr).high, cutoffHz, 0.7, sr).high;
        out[i] = float(bright * std::exp(-t / decay));
    }
    return out;
}

std::vector<float> Riser(int sr, Noise& noise, double seconds) {
    std::vector<float> out = Buffer(seconds, sr);
    Filter lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = double(i) / double(out.size());
        // Equal times multiply the cutoff by equal ratios, so the sweep sounds even: halfway it is
        // about 1549 Hz, not 4150. The level grows with the square of `x` and is highest where the
        // note ends.
        const double cutoff = 300.0 * std::pow(8000.0 / 300.0, x);
        out[i] = float(lp.Step(noise.Next(), cutoff, 2.5, sr).band * x * x * 1.5);
    }
    return out;
}

// Pitched voices ------------------------------------------------------------------------------------------

std::vector<float> Bass(int sr, double hz, double held) {
    const Envelope env{0.003, 0.12, 0.75, 0.05};
    std::vector<float> out = Buffer(held + env.Tail(), sr);
    Saw saw;
    Sine sub;
    Filter lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        // The sine adds weight an octave below the note.
        const double osc = saw.Step(hz, sr) + 0.6 * sub.Step(hz * 0.5, sr);
        const double cutoff = 220.0 + 1500.0 * std::exp(-t / 0.08);
        // The tanh comes before the envelope, so the tone keeps the same drive while the note
        // fades.
        out[i] = float(std::tanh(1.4 * lp.Step(osc, cutoff, 1.6, sr).low) * env.At(t, held));
    }
    return out;
}

std::vector<float> Pluck(int sr, double hz, double held) {
    const Envelope env{0.002, 0.09, 0.15, 0.08};
    std::vector<float> out = Buffer(held + env.Tail(), sr);
    // Different starting phases keep the two saws from beginning in step and doubling their first
    // jump.
    Saw a(0.0), b(0.37);
    Filter lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        // The saws lie 12 cents apart, which at 440 Hz makes them beat about three times a second.
        const double osc = a.Step(hz * Cents(-6), sr) + b.Step(hz * Cents(6), sr);
        const double cutoff = 600.0 + 5000.0 * std::exp(-t / 0.06);
        out[i] = float(0.5 * lp.Step(osc, cutoff, 1.2, sr).low * env.At(t, held));
    }
    return out;
}

std::vector<float> Lead(int sr, double hz, double held) {
    const Envelope env{0.008, 0.22, 0.7, 0.18};
    std::vector<float> out = Buffer(held + env.Tail(), sr);
    Saw a(0.0), b(0.21), octave(0.55);
    Sine vibrato;
    Filter lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        // Vibrato sets in at 0.18 s and reaches its full quarter semitone at 0.43 s, so short
        // notes stay steady.
        const double depth = std::clamp((t - 0.18) / 0.25, 0.0, 1.0) * 0.25;  // semitones, after the attack
        const double f = hz * std::pow(2.0, depth * vibrato.Step(5.5, sr) / 12.0);
        const double osc = a.Step(f * Cents(-9), sr) + b.Step(f * Cents(9), sr) + 0.35 * octave.Step(2.0 * f, sr);
        const double cutoff = 1800.0 + 4200.0 * std::exp(-t / 0.25);
        out[i] = float(0.45 * lp.Step(osc, cutoff, 1.1, sr).low * env.At(t, held));
    }
    return out;
}

std::vector<float> Pad(int sr, double hz, double held) {
    // The attack is tied to the length so that a short chord still reaches full level: held for
    // 0.5 s it rises in 0.2 s. With a sustain of 1 the decay has no effect.
    const Envelope env{std::min(0.35, held * 0.4), 1.0, 1.0, 0.6};
    std::vector<float> out = Buffer(held + env.Tail(), sr);
    Saw voices[4] = {Saw(0.0), Saw(0.29), Saw(0.61), Saw(0.83)};
    constexpr double k_Detune[4] = {-14, -5, 5, 14};
    Filter lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        double osc = 0.0;
        for (int v = 0; v < 4; ++v) osc += voices[v].Step(hz * Cents(k_Detune[v]), sr);
        // The sweep takes 4 s between 600 and 1600 Hz. It restarts at 1100 Hz with every note, so
        // notes struck together move together.
        const double cutoff = 1100.0 + 500.0 * std::sin(k_TwoPi * 0.25 * t);  // a slow sweep breathes
        out[i] = float(0.25 * lp.Step(osc, cutoff, 0.9, sr).low * env.At(t, held));
    }
    return out;
}

std::vector<float> Tom(int sr, double hz, Noise& noise) {
    std::vector<float> out = Buffer(0.4, sr);
    Sine body;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        // The pitch starts at 1.6 times the note and settles on it with a time constant of 20 ms.
        const double f = hz * (1.0 + 0.6 * std::exp(-t / 0.02));
        const double skin = noise.Next() * std::exp(-t / 0.004) * 0.3;
        out[i] = float(std::tanh(1.3 * body.Step(f, sr) * std::exp(-t / 0.16)) + skin);
    }
    return out;
}

// A square as the difference of two smoothed saws half a cycle apart.
std::vector<float> Square(int sr, double hz, double held) {
    const Envelope env{0.005, 0.15, 0.6, 0.1};
    std::vector<float> out = Buffer(held + env.Tail(), sr);
    Saw a1(0.0), a2(0.5), b1(0.13), b2(0.63);
    Filter lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        const double fa = hz * Cents(-7), fb = hz * Cents(7);
        // Two saws half a cycle apart differ by −1 in one half and 1 in the other. Both saws of a
        // pair must be stepped at the same frequency, or they drift and the pulse width changes.
        const double osc = (a1.Step(fa, sr) - a2.Step(fa, sr)) + 0.8 * (b1.Step(fb, sr) - b2.Step(fb, sr));
        const double cutoff = 2500.0 + 2500.0 * std::exp(-t / 0.12);
        out[i] = float(0.3 * lp.Step(osc, cutoff, 0.9, sr).low * env.At(t, held));
    }
    return out;
}

// Two-operator FM: the modulator at 3.5 times the note, its depth dying away faster than the tone.
std::vector<float> Bell(int sr, double hz, double held) {
    // The buffer runs 1.2 s past the note, four time constants of the release, leaving under 2 %
    // of the level.
    const double seconds = held + 1.2;
    std::vector<float> out = Buffer(seconds, sr);
    Sine modulator;
    // The carrier keeps its own phase because Sine has no way to add the modulator's offset.
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        // The depth falls from 3 to 0.4, so the upper partials die first and a nearly plain tone
        // is left. At a ratio of 3.5 many of those partials miss the harmonics of the note, hence
        // the metallic strike.
        const double index = 0.4 + 2.6 * std::exp(-t / 0.08);
        const double m = modulator.Step(3.5 * hz, sr);
        const double v = std::sin(k_TwoPi * phase + index * m);
        phase += hz / sr;
        if (phase >= 1.0) phase -= 1.0;
        const double release = t <= held ? 1.0 : std::exp(-(t - held) / 0.3);
        out[i] = float(0.5 * v * std::min(1.0, t / 0.002) * std::exp(-t / 0.7) * release);
    }
    return out;
}

}  // namespace

// A state-variable filter giving low, band and high outputs from one step. The coefficients are
// worked out on every call, so the cutoff may move from sample to sample; the two stored values
// are the filter's memory and assume one call per sample.
Svf::Out Svf::Step(double in, double cutoffHz, double damping, int sampleRate) {
    // The tangent makes up for the frequency warping of the digital form, so the cutoff falls
    // where it was asked for.
    const double g = std::tan(k_Pi * cutoffHz / sampleRate);
    const double k = damping;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - m_ic2;
    const double v1 = a1 * m_ic1 + a2 * v3;
    const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    // High is what remains of the input after the damped band and the low are taken away, so the
    // three always add back to the input.
    return Out{v2, v1, in - k * v1 - v2};
}

// A xorshift generator: the same starting state gives the same sequence. A state of 0 would stay 0
// and yield a constant −1, so the state must start nonzero.
float Noise::Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return float(double(m_state) / 2147483648.0 - 1.0);
}

// Twelve semitones double the frequency: 69 gives 440 Hz, 57 gives 220 and 60 about 261.6.
double PitchToHz(double pitch) { return k_A4Hz * std::pow(2.0, (pitch - k_A4Pitch) / 12.0); }

std::vector<float> RenderNote(Voice voice, const Note& note, double secondsPerBeat, int sampleRate, Noise& noise) {
    // A quarter beat at 120 bpm is held for 0.125 s. The fixed-length drums ignore this value.
    const double held = note.length * secondsPerBeat;
    const double hz = PitchToHz(note.pitch);
    std::vector<float> out;
    switch (voice) {
        case Voice::Kick:
            out = Kick(sampleRate, noise);
            break;
        case Voice::Snare:
            out = Snare(sampleRate, noise);
            break;
        case Voice::Clap:
            out = Clap(sampleRate, noise);
            break;
        case Voice::ClosedHat:
            // The last three arguments are buffer seconds, decay time constant and cutoff; the
            // three cymbal sounds differ only in these.
            out = Metal(sampleRate, noise, 0.09, 0.022, 7000.0);
            break;
        case Voice::OpenHat:
            out = Metal(sampleRate, noise, 0.45, 0.16, 6500.0);
            break;
        case Voice::Crash:
            out = Metal(sampleRate, noise, 2.2, 0.65, 4500.0);
            break;
        case Voice::Riser:
            out = Riser(sampleRate, noise, held);
            break;
        case Voice::Bass:
            out = Bass(sampleRate, hz, held);
            break;
        case Voice::Pluck:
            out = Pluck(sampleRate, hz, held);
            break;
        case Voice::Lead:
            out = Lead(sampleRate, hz, held);
            break;
        case Voice::Pad:
            out = Pad(sampleRate, hz, held);
            break;
        case Voice::Tom:
            out = Tom(sampleRate, hz, noise);
            break;
        case Voice::Square:
            out = Square(sampleRate, hz, held);
            break;
        case Voice::Bell:
            out = Bell(sampleRate, hz, held);
            break;
    }
    // Velocity is applied after synthesis, so a soft hit is a quieter copy with the same tone.
    for (float& s : out) s *= note.velocity;
    return out;
}

}  // namespace music
