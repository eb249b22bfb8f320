// Collisions: a noise burst for the blow, struck metal ringing after it and debris scattering, at a size to
// fit each cause, from a cone's plastic bonk to a car wrecked against a wall.
#include <algorithm>
#include <cmath>

#include "content/sounds/EffectKit.h"
#include "content/sounds/EffectSounds.h"

namespace sfx {

namespace {

// The low thump of a heavy blow.
Signal Boom(double hz, double decay, double seconds) {
    Signal out = Sweep(
        Frames(seconds), [&](double t) { return hz * (1.0 + 0.8 * std::exp(-t / 0.04)); }, SineWave);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= AttackDecay(SecondsAt(i), 0.002, decay);
    return out;
}

// Bits flying and landing: small high pings, thinning out, each placed somewhere in the stereo field.
void AddDebris(Stereo& out, int pieces, double from, double to, double fromHz, double toHz, double gain,
               Random& random) {
    for (int k = 0; k < pieces; ++k) {
        const double u = random.Unit();
        const double at = from + (to - from) * u * u;  // most fall early
        const double hz = fromHz + (toHz - fromHz) * random.Unit();
        Signal ping = Modes({{hz, 0.02 + 0.05 * random.Unit(), 1.0}, {hz * 1.47, 0.015, 0.5}}, 0.15, 0.0003);
        MixInto(out, Place(ping, random.Uniform() * 0.8), Frames(at), gain * (1.0 - 0.6 * u));
    }
}

// Struck metal: inharmonic partials, the spread and decay set by the size of the piece.
std::vector<Mode> MetalModes(double baseHz, double decay) {
    return {{baseHz, decay, 1.0},
            {baseHz * 2.39, decay * 0.8, 0.7},
            {baseHz * 4.1, decay * 0.6, 0.5},
            {baseHz * 5.9, decay * 0.45, 0.35},
            {baseHz * 8.55, decay * 0.3, 0.2}};
}

}  // namespace

Stereo Wreck(int variant) {
    Random random(0x132u + unsigned(variant));
    const double seconds = 2.0;
    Signal blow = Boom(50.0 + 10.0 * variant, 0.25, seconds);
    AddInto(blow, Burst(0.6, 0.3, 5000.0, 300.0, random), 0, 1.3);
    AddInto(blow, Modes(MetalModes(variant ? 420.0 : 310.0, 0.9), seconds), Frames(0.01), 0.35);
    if (variant == 1) {  // the car tumbles and hits again
        AddInto(blow, Boom(70.0, 0.12, 0.6), Frames(0.38), 0.6);
        AddInto(blow, Burst(0.4, 0.15, 3000.0, 400.0, random), Frames(0.38), 0.8);
    }
    Stereo out = Place(blow);
    AddDebris(out, 28, 0.05, 1.5, variant ? 1800.0 : 2500.0, variant ? 4500.0 : 6500.0, 0.12,
              random);  // glass and trim
    return out;
}

Stereo Impact(int variant) {
    Random random(0x134u + unsigned(variant));
    constexpr double k_Metal[3] = {380.0, 520.0, 300.0};
    Signal hit = Boom(65.0 + 8.0 * variant, 0.1, 0.7);
    AddInto(hit, Burst(0.25, 0.09 + 0.03 * variant, 3500.0, 500.0, random), 0, 1.2);
    AddInto(hit, Modes(MetalModes(k_Metal[variant % 3], 0.28), 0.7), Frames(0.005), 0.3);
    Stereo out = Place(hit);
    AddDebris(out, 4 + 2 * variant, 0.02, 0.4, 1500.0, 4000.0, 0.08, random);
    return out;
}

Stereo ObjectHit() {
    Random random(137);
    Signal hit = Modes({{180.0, 0.08, 1.0}, {410.0, 0.05, 0.6}, {760.0, 0.03, 0.4}}, 0.4, 0.001);
    Signal crack = BandNoise(Frames(0.1), 1200.0, 1.0, random);
    for (size_t i = 0; i < crack.size(); ++i) crack[i] *= Decay(SecondsAt(i), 0.02);
    AddInto(hit, crack, 0, 1.2);
    Stereo out = Place(hit);
    AddDebris(out, 5, 0.05, 0.3, 900.0, 2500.0, 0.1, random);
    return out;
}

// Metal grinding along a wall: a harsh band of noise, shaken unevenly, with a squeal on top.
Stereo WallScrape() {
    Random random(138);
    const double seconds = 0.8;
    const size_t frames = Frames(seconds);
    Svf grind, squealBand;
    OnePole rough;
    Signal out(frames, 0.0);
    for (size_t i = 0; i < frames; ++i) {
        const double t = SecondsAt(i);
        const double n = random.Uniform();
        const double shake = 0.4 + std::fabs(rough.Low(random.Uniform(), 45.0) * 7.0);
        const double squeal = squealBand.Step(n, 2700.0 + 300.0 * std::sin(k_TwoPi * 3.0 * t), 12.0).band;
        out[i] = (grind.Step(n, 1800.0, 1.5).band * shake + 1.5 * squeal) * Smooth(t, 0.0, 0.02) *
                 (1.0 - Smooth(t, seconds - 0.15, seconds));
    }
    return Place(out);
}

// A plastic cone: a hollow bonk, quickly gone.
Stereo ConeHit() {
    Random random(139);
    Signal bonk = Modes({{320.0, 0.05, 1.0}, {830.0, 0.03, 0.5}, {1500.0, 0.02, 0.3}}, 0.3, 0.001);
    AddInto(bonk, Burst(0.02, 0.003, 4000.0, 2000.0, random), 0, 0.8);
    return Place(bonk);
}

Stereo WallCrash() {
    Random random(140);
    const double seconds = 1.4;
    Signal blow = Boom(45.0, 0.35, seconds);
    AddInto(blow, Burst(0.7, 0.25, 4500.0, 250.0, random), 0, 1.4);
    AddInto(blow, Modes(MetalModes(260.0, 0.6), seconds), Frames(0.01), 0.35);
    Stereo out = Place(blow);
    AddDebris(out, 12, 0.05, 1.0, 1200.0, 3500.0, 0.1, random);
    return out;
}

// A bin or a newspaper box: a clang that rings.
Stereo MetalObject() {
    Random random(141);
    Signal clang =
        Modes({{520.0, 0.7, 1.0}, {1380.0, 0.5, 0.7}, {2210.0, 0.35, 0.5}, {3100.0, 0.25, 0.35}, {4300.0, 0.15, 0.2}},
              1.0, 0.0005);
    AddInto(clang, Burst(0.03, 0.005, 6000.0, 3000.0, random), 0, 1.0);
    AddInto(clang, Modes({{160.0, 0.05, 1.0}}, 0.2), 0, 0.6);
    return Place(clang);
}

// A crate or a fence: a dry knock, the splinters, and a board falling.
Stereo WoodenObject() {
    Random random(142);
    Signal knock = Modes({{180.0, 0.06, 1.0}, {420.0, 0.04, 0.7}, {910.0, 0.025, 0.5}}, 0.45, 0.0008);
    for (int k = 0; k < 12; ++k) {
        Signal splinter = BandNoise(Frames(0.01), 3000.0, 1.5, random);
        for (size_t i = 0; i < splinter.size(); ++i) splinter[i] *= Decay(SecondsAt(i), 0.002);
        AddInto(knock, splinter, Frames(0.01 + 0.14 * random.Unit()), 0.35);
    }
    AddInto(knock, Modes({{240.0, 0.05, 1.0}, {560.0, 0.03, 0.6}}, 0.2, 0.0008), Frames(0.13), 0.45);
    return Place(knock);
}

}  // namespace sfx
