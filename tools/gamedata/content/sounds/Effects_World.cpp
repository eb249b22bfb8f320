// The world around the race: the finish bell, police sirens (a start and two loops), an oncoming horn, cars
// rushing past, and the loops of fountains, crane motors and crowds.
#include <algorithm>
#include <cmath>

#include "content/sounds/EffectKit.h"
#include "content/sounds/EffectSounds.h"
#include "content/sounds/Engines.h"

namespace sfx {

namespace {

constexpr double k_SpeedOfSound = 343.0;  // m/s

// A siren's tone through its horn speaker; `loop` filters it round so a loop keeps no seam.
Signal SirenVoice(const Signal& tone, bool loop) {
    Svf horn, low;
    const auto speaker = [&](double x) {
        const double band = horn.Step(x, 1300.0, 0.45).band;
        return std::tanh(1.6 * (band + 0.6 * low.Step(x, 500.0, 0.7).high));
    };
    return loop ? FilteredLoop(tone, speaker) : Filtered(tone, speaker);
}

double SirenWave(double phase) { return SoftSquare(phase, 2.5); }

// Something passing at `metresPerSecond`, `closest` metres from the listener at time `at`: its Doppler factor,
// its loudness (1 at the closest point) and its side, −1 left … 1 right.
struct Pass {
    double doppler = 1.0;
    double loudness = 1.0;
    double side = 0.0;
};
Pass Passing(double t, double at, double metresPerSecond, double closest) {
    const double x = metresPerSecond * (t - at);
    const double d = std::sqrt(x * x + closest * closest);
    return Pass{1.0 / (1.0 + metresPerSecond * x / (d * k_SpeedOfSound)), closest / d, x / d};
}

// A mono sound moving from one side to the other as `Passing` says.
Stereo Moving(const Signal& mono, double at, double metresPerSecond, double closest) {
    Stereo out{Signal(mono.size(), 0.0), Signal(mono.size(), 0.0)};
    for (size_t i = 0; i < mono.size(); ++i) {
        const Pass p = Passing(SecondsAt(i), at, metresPerSecond, closest);
        const double angle = (0.85 * p.side + 1.0) * 0.25 * k_Pi;
        out.left[i] = mono[i] * p.loudness * std::cos(angle) * std::sqrt(2.0);
        out.right[i] = mono[i] * p.loudness * std::sin(angle) * std::sqrt(2.0);
    }
    return out;
}

// Slow swells that make whole cycles in a loop of `frames`.
double Swell(double t, size_t frames, double hz, double phase) { return SineWave(LoopHz(hz, frames) * t + phase); }

}  // namespace

Stereo FinishLine() {
    Random random(143);
    Signal out(Frames(1.4), 0.0);
    AddInto(out, BellNote(1568.0, 1.4, 0.45), 0, 0.6);
    AddInto(out, BellNote(2093.0, 1.26, 0.5), Frames(0.14), 0.6);
    Signal air = BandNoise(Frames(0.5), 3000.0, 0.8, random);
    for (size_t i = 0; i < air.size(); ++i) air[i] *= std::sin(k_Pi * SecondsAt(i) / 0.5);
    AddInto(out, air, 0, 0.25);
    return Place(out);
}

Stereo SirenStart() {
    const double seconds = 1.4;
    Signal tone = Sweep(
        Frames(seconds), [&](double t) { return 450.0 + 850.0 * (1.0 - std::exp(-t / 0.45)); }, SirenWave);
    Signal out = SirenVoice(tone, false);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= Smooth(SecondsAt(i), 0.0, 0.25);
    return Place(out);
}

// The wail: one slow rise and fall a loop.
Stereo SirenWailLoop() {
    const size_t frames = Frames(2.4);
    std::vector<double> hz(frames);
    for (size_t i = 0; i < frames; ++i)
        hz[i] = 700.0 + 650.0 * (0.5 - 0.5 * std::cos(k_TwoPi * double(i) / double(frames)));
    return Place(SirenVoice(LoopSweep(frames, hz, SirenWave), true));
}

// The yelp: four quick sweeps a second.
Stereo SirenYelpLoop() {
    const size_t frames = Frames(1.0);
    constexpr int k_Sweeps = 4;
    std::vector<double> hz(frames);
    for (size_t i = 0; i < frames; ++i)
        hz[i] = 750.0 + 800.0 * (0.5 - 0.5 * std::cos(k_TwoPi * k_Sweeps * double(i) / double(frames)));
    return Place(SirenVoice(LoopSweep(frames, hz, SirenWave), true));
}

// An oncoming car leaning on its two-tone horn as it goes by.
Stereo WrongWayHorn() {
    constexpr double k_Seconds = 1.3, k_At = 0.6, k_Speed = 30.0, k_Closest = 4.0;
    const size_t frames = Frames(k_Seconds);
    Signal horn(frames, 0.0);
    double low = 0.0, high = 0.0;
    Svf body;
    for (size_t i = 0; i < frames; ++i) {
        const double t = SecondsAt(i);
        const double d = Passing(t, k_At, k_Speed, k_Closest).doppler;
        low += 415.0 * d / k_SampleRate;
        high += 523.0 * d / k_SampleRate;
        const double x = SoftSquare(low - std::floor(low), 3.0) + SoftSquare(high - std::floor(high), 3.0);
        horn[i] = std::tanh(1.5 * body.Step(x, 1400.0, 0.7).band) * Smooth(t, 0.03, 0.06) * (1.0 - Smooth(t, 1.1, 1.2));
    }
    return Moving(horn, k_At, k_Speed, k_Closest);
}

// Air torn by a car close by: a band of noise rising and falling with it.
Stereo Whoosh(int variant) {
    constexpr double k_Seconds[3] = {0.6, 0.75, 0.9};
    constexpr double k_BaseHz[3] = {700.0, 1000.0, 1400.0};
    const int v = std::clamp(variant, 0, 2);
    Random random(0x148u + unsigned(v));
    const double seconds = k_Seconds[v], centre = 0.45 * seconds;
    Svf band, body;
    Signal air(Frames(seconds), 0.0);
    for (size_t i = 0; i < air.size(); ++i) {
        const double t = SecondsAt(i);
        const double n = random.Uniform();
        const double hz = k_BaseHz[v] * (0.6 + 1.2 * Bell(t, centre, 0.2 * seconds));
        const double rise = t < centre ? Bell(t, centre, 0.16 * seconds) : Bell(t, centre, 0.26 * seconds);
        air[i] = (band.Step(n, hz, 1.2).band + 0.6 * body.Step(n, 0.5 * hz, 0.7).low) * rise;
    }
    const double speed = v % 2 ? -30.0 : 30.0;  // alternate sides
    return Moving(air, centre, speed, 3.0);
}

// A car of the traffic going by: its engine, Doppler-shifted, and the roar of its tyres.
Stereo PassBy() {
    constexpr double k_Seconds = 2.0, k_At = 0.95, k_Speed = 26.0, k_Closest = 5.0, k_Rpm = 2600.0;
    Random random(151);
    std::vector<EnginePoint> curve;
    for (double t = 0.0; t <= k_Seconds + 1e-9; t += 0.05)
        curve.push_back({t, k_Rpm * Passing(t, k_At, k_Speed, k_Closest).doppler, 0.55});
    Signal engine = EngineRun(FamilyEngine(3), curve, k_Seconds);
    Multiply(engine, 1.0 / std::max(1e-9, Rms(engine)));
    Svf lp;
    Signal tyres = Filtered(WhiteNoise(engine.size(), random), [&](double x) { return lp.Step(x, 800.0, 0.7).low; });
    Multiply(tyres, 0.8 / std::max(1e-9, Rms(tyres)));
    AddInto(engine, tyres);
    for (size_t i = 0; i < engine.size(); ++i)
        engine[i] *= Smooth(SecondsAt(i), 0.0, 0.2) * (1.0 - Smooth(SecondsAt(i), k_Seconds - 0.3, k_Seconds));
    return Moving(engine, k_At, k_Speed, k_Closest);
}

// Water falling into a basin: a hiss that swells, and drops plinking, a little different on each side.
Stereo FountainLoop() {
    const size_t frames = Frames(2.0);
    Stereo out;
    for (int side = 0; side < 2; ++side) {
        Random random(0x152u + unsigned(side));
        Svf splash;
        Signal s = FilteredLoop(WhiteNoise(frames, random), [&](double x) { return splash.Step(x, 3500.0, 0.5).band; });
        for (size_t i = 0; i < frames; ++i) {
            const double t = SecondsAt(i);
            s[i] *= 1.0 + 0.3 * Swell(t, frames, 0.5, 0.1 * side) + 0.2 * Swell(t, frames, 1.5, 0.3 + 0.2 * side);
        }
        Multiply(s, 0.5 / std::max(1e-9, Peak(s)));
        for (int drop = 0; drop < 35; ++drop) {
            const double hz = 1200.0 + 1800.0 * random.Unit();
            Signal plink = Sweep(
                Frames(0.05), [&](double t) { return hz * (1.0 + 8.0 * t); }, SineWave);
            for (size_t i = 0; i < plink.size(); ++i) plink[i] *= AttackDecay(SecondsAt(i), 0.001, 0.012);
            AddWrapped(s, plink, static_cast<size_t>(random.Unit() * double(frames)), 0.25 + 0.35 * random.Unit());
        }
        (side ? out.right : out.left) = s;
    }
    return out;
}

// A crane's electric motor: its hum, the gears' whine and the clank of the cable drum.
Stereo CraneMotorLoop() {
    Random random(153);
    const size_t frames = Frames(1.5);
    const double humHz = LoopHz(100.0, frames);
    Signal hum = Sweep(
        frames, [&](double) { return humHz; },
        [](double ph) { return SineWave(ph) + 0.5 * SineWave(2.0 * ph) + 0.3 * SineWave(3.0 * ph); });
    std::vector<double> whineHz(frames);
    for (size_t i = 0; i < frames; ++i) whineHz[i] = 820.0 * (1.0 + 0.01 * Swell(SecondsAt(i), frames, 2.0, 0.0));
    AddInto(hum, LoopSweep(frames, whineHz, SineWave), 0, 0.25);
    Svf lp;
    const Signal rumble =
        FilteredLoop(WhiteNoise(frames, random), [&](double x) { return lp.Step(x, 200.0, 0.7).low; });
    AddInto(hum, rumble, 0, 1.5);
    for (double at : {0.3, 1.05})
        AddWrapped(hum, Modes({{300.0, 0.1, 1.0}, {700.0, 0.07, 0.6}, {1600.0, 0.04, 0.3}}, 0.4), Frames(at), 1.2);
    return Place(hum);
}

// A crowd talking: voices of noise shaped like vowels, each with its own syllable rhythm and place.
Stereo CrowdLoop() {
    Random random(192);
    const size_t frames = Frames(3.0);
    Stereo out{Signal(frames, 0.0), Signal(frames, 0.0)};
    constexpr int k_Voices = 14;
    for (int v = 0; v < k_Voices; ++v) {
        Svf vowel;
        const double formant = 350.0 + 950.0 * random.Unit();
        Signal voice =
            FilteredLoop(WhiteNoise(frames, random), [&](double x) { return vowel.Step(x, formant, 3.0).band; });
        const double syllables = 3.0 + 3.0 * random.Unit(), phrase = 0.33 + 0.67 * random.Unit();
        const double p1 = random.Unit(), p2 = random.Unit();
        for (size_t i = 0; i < frames; ++i) {
            const double t = SecondsAt(i);
            const double syllable = std::max(0.0, Swell(t, frames, syllables, p1));
            voice[i] *= syllable * syllable * (0.5 + 0.5 * Swell(t, frames, phrase, p2));
        }
        MixInto(out, Place(voice, random.Uniform() * 0.9));
    }
    Svf bed;
    const Signal murmur =
        FilteredLoop(WhiteNoise(frames, random), [&](double x) { return bed.Step(x, 700.0, 0.5).band; });
    MixInto(out, Place(murmur), 0, 0.6 * Rms(out.left) / std::max(1e-9, Rms(murmur)));
    return out;
}

// The crowd cheering a win: a roar that swells and fades, whistles and clapping.
Stereo CrowdCheer() {
    constexpr double k_Seconds = 3.2;
    const size_t frames = Frames(k_Seconds);
    Stereo out;
    for (int side = 0; side < 2; ++side) {
        Random random(0x193u + unsigned(side));
        Svf low, high;
        Signal roar(frames, 0.0);
        for (size_t i = 0; i < frames; ++i) {
            const double t = SecondsAt(i);
            const double n = random.Uniform();
            roar[i] = (low.Step(n, 900.0, 0.6).band + 0.5 * high.Step(n, 2200.0, 1.0).band) * Smooth(t, 0.0, 0.35) *
                      (1.0 - Smooth(t, 1.2, k_Seconds));
        }
        (side ? out.right : out.left) = roar;
    }
    Random random(0x193u);
    const double level = std::max(Peak(out.left), Peak(out.right));
    for (int w = 0; w < 4; ++w) {
        const double from = 1800.0 + 400.0 * random.Unit();
        Signal whistle = Sweep(
            Frames(0.5), [&](double t) { return from * (1.0 + 0.45 * std::sin(k_Pi * t / 0.5)); }, SineWave);
        for (size_t i = 0; i < whistle.size(); ++i) whistle[i] *= std::sin(k_Pi * SecondsAt(i) / 0.5);
        MixInto(out, Place(whistle, random.Uniform()), Frames(0.3 + 1.6 * random.Unit()), 0.3 * level);
    }
    for (int c = 0; c < 90; ++c) {
        Signal clap = BandNoise(Frames(0.04), 1400.0, 1.2, random);
        for (size_t i = 0; i < clap.size(); ++i) clap[i] *= Decay(SecondsAt(i), 0.008);
        const double at = 0.2 + 2.6 * random.Unit();
        MixInto(out, Place(clap, random.Uniform()), Frames(at), 0.9 * level * (1.0 - Smooth(at, 1.5, 2.8) * 0.6));
    }
    return out;
}

}  // namespace sfx
