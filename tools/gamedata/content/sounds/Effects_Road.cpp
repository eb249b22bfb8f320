// Tyres and the road: squeals of braking, drifting and wheelspin, the kerbs rolling under the wheels (loops),
// and a landing.
#include <algorithm>
#include <cmath>

#include "content/sounds/EffectKit.h"
#include "content/sounds/EffectSounds.h"

namespace sfx {

namespace {

void Shape(Signal& s, double attack, double release) {
    const double seconds = SecondsAt(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = SecondsAt(i);
        s[i] *= Smooth(t, 0.0, attack) * (1.0 - Smooth(t, seconds - release, seconds));
    }
}

// A bump under the tyre: a low thud and the rattle of the body.
Signal Bump(double hz, double gain, Random& random) {
    Signal thud = Modes({{hz, 0.025, 1.0}, {hz * 2.3, 0.012, 0.3}}, 0.12, 0.002);
    Signal rattle = BandNoise(Frames(0.06), 650.0, 1.2, random);
    for (size_t i = 0; i < rattle.size(); ++i) rattle[i] *= Decay(SecondsAt(i), 0.012);
    AddInto(thud, rattle, 0, 0.5);
    Multiply(thud, gain);
    return thud;
}

// Rolling rumble round a loop: low-passed noise, filtered round so it has no seam.
Signal RoadRumble(size_t frames, double hz, Random& random) {
    Svf lp;
    return FilteredLoop(WhiteNoise(frames, random), [&](double x) { return lp.Step(x, hz, 0.7).low; });
}

}  // namespace

Stereo BrakeScreech() {
    Random random(125);
    Signal s = Squeal(
        1.0, [](double t) { return 1900.0 - 500.0 * t; }, random);
    Shape(s, 0.04, 0.25);
    return Place(s);
}

Stereo DriftStart() {
    Random random(126);
    Signal s = Squeal(
        1.1, [](double t) { return 1500.0 + 200.0 * Smooth(t, 0.0, 0.4) + 40.0 * std::sin(k_TwoPi * 2.5 * t); },
        random);
    Shape(s, 0.06, 0.3);
    return Place(s);
}

// The drift's held squeal: its tone, wobble and grip flutter all make whole cycles in the loop.
Stereo DriftLoop() {
    Random random(129);
    const size_t frames = Frames(1.0);
    const double wobble = LoopHz(3.0, frames);
    const double slow = LoopHz(1.0, frames);
    std::vector<double> hz(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = SecondsAt(i);
        hz[i] = 1550.0 * (1.0 + 0.025 * SineWave(wobble * t) + 0.015 * SineWave(slow * t + 0.3));
    }
    Signal tone =
        LoopSweep(frames, hz, [](double ph) { return SoftSquare(ph, 1.8) + 0.35 * SineWave(2.0 * ph + 0.1); });
    OnePole grip;
    const Signal flutter = FilteredLoop(WhiteNoise(frames, random), [&](double x) { return grip.Low(x, 30.0) * 6.0; });
    Svf rubber, soften;
    const Signal noise =
        FilteredLoop(WhiteNoise(frames, random), [&](double x) { return rubber.Step(x, 2600.0, 0.7).band; });
    for (size_t i = 0; i < frames; ++i) tone[i] = tone[i] * (0.6 + 0.4 * std::fabs(flutter[i])) + 0.5 * noise[i];
    return Place(FilteredLoop(tone, [&](double x) { return soften.Step(x, 2300.0, 0.8).low; }));
}

// Cobbles: uneven stones knocking the tyres some twenty times a second, over a deep rumble.
Stereo KerbCobblesLoop() {
    Random random(127);
    const size_t frames = Frames(1.0);
    Signal loop = RoadRumble(frames, 240.0, random);
    Multiply(loop, 0.6 / std::max(1e-9, Peak(loop)));
    constexpr int k_Stones = 21;
    for (int k = 0; k < k_Stones; ++k) {
        const double at = (k + 0.35 * random.Uniform()) / k_Stones;
        AddWrapped(loop, Bump(75.0 + 40.0 * random.Unit(), 0.6 + 0.4 * random.Unit(), random),
                   static_cast<size_t>(std::max(0.0, at) * double(frames)));
    }
    return Place(loop);
}

// A rumble strip: even ridges, thirty-two a second, buzzing through the body.
Stereo KerbAsphaltLoop() {
    Random random(128);
    const size_t frames = Frames(0.5);
    Signal loop = RoadRumble(frames, 180.0, random);
    Multiply(loop, 0.4 / std::max(1e-9, Peak(loop)));
    constexpr int k_Ridges = 16;
    for (int k = 0; k < k_Ridges; ++k)
        AddWrapped(loop, Bump(95.0, 0.8 + 0.1 * random.Uniform(), random), frames * static_cast<size_t>(k) / k_Ridges);
    return Place(loop);
}

Stereo Landing() {
    Random random(130);
    Signal out = Sweep(
        Frames(0.7), [](double t) { return 40.0 + 25.0 * std::exp(-t / 0.06); }, SineWave);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= AttackDecay(SecondsAt(i), 0.003, 0.16);
    AddInto(out, Burst(0.3, 0.07, 900.0, 200.0, random), 0, 0.7);
    AddInto(out, Modes({{220.0, 0.06, 0.5}, {530.0, 0.04, 0.35}, {1240.0, 0.02, 0.2}}, 0.3),
            Frames(0.03));  // the suspension clunks
    for (int k = 0; k < 5; ++k) AddInto(out, Bump(160.0 + 60.0 * random.Unit(), 0.15, random), Frames(0.08 + 0.05 * k));
    return Place(out);
}

Stereo LaunchWheelspin() {
    Random random(131);
    Signal s = Squeal(
        1.3, [](double t) { return 1200.0 + 600.0 * Smooth(t, 0.0, 0.9); }, random);
    Svf lp;
    const Signal roar = Filtered(WhiteNoise(s.size(), random), [&](double x) { return lp.Step(x, 700.0, 0.7).low; });
    AddInto(s, roar, 0, 1.2);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= Smooth(SecondsAt(i), 0.0, 0.03) * Decay(SecondsAt(i), 0.6);
    return Place(s);
}

}  // namespace sfx
