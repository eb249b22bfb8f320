// Nitro: a dull refusal, the burn of each level (a thump, then a flame roar that opens up and holds), its
// fading tail, and the pick-ups' bright chimes.
#include <algorithm>
#include <cmath>

#include "content/sounds/EffectKit.h"
#include "content/sounds/EffectSounds.h"

namespace sfx {

namespace {

// The burn's roar on one side: noise opening from a low rumble to `topHz` and held, fluttering.
Signal Roar(double seconds, double topHz, Random& random) {
    const size_t frames = Frames(seconds);
    Signal out(frames, 0.0);
    // Each filter keeps its own history, so body and jet can't share one.
    Svf body, jet;
    OnePole flutter;
    for (size_t i = 0; i < frames; ++i) {
        const double t = SecondsAt(i);
        const double open = Smooth(t, 0.0, 0.45);
        // The low-pass opens from 500 Hz to `topHz` in the first 0.45 s, while the jet band stays
        // put at 0.45 of `topHz`, 1575 Hz for a top of 3500.
        const double hz = 500.0 + (topHz - 500.0) * open;
        const double n = random.Uniform();
        const double roar = body.Step(n, hz, 0.9).low + 0.35 * jet.Step(n, 0.45 * topHz, 3.0).band;
        // Noise low-passed at 14 Hz is slow and faint, so 2.5 lifts it into an audible flutter
        // around 1. It takes a second random draw each frame, so adding or moving draws changes
        // the whole roar.
        const double shake = 1.0 + 2.5 * flutter.Low(random.Uniform(), 14.0);
        out[i] = roar * shake * Smooth(t, 0.0, 0.06) * (1.0 - Smooth(t, seconds - 0.45, seconds));
    }
    return out;
}

// Air rushing up: noise through a band that climbs.
Signal Swish(double seconds, double fromHz, double toHz, Random& random) {
    Signal out(Frames(seconds), 0.0);
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsAt(i);
        const double hz = fromHz * std::pow(toHz / fromHz, t / seconds);
        // The half sine is zero at the start and the end, so the swish needs no other fade.
        out[i] = band.Step(random.Uniform(), hz, 2.0).band * std::sin(k_Pi * t / seconds);
    }
    return out;
}

}  // namespace

Stereo NitroRefused() {
    Random random(116);
    Signal out(Frames(0.34), 0.0);
    // The second buzz is lower and starts at 0.13 s, after the first has ended at 0.11.
    for (auto [at, hz] : {std::pair{0.0, 185.0}, std::pair{0.13, 150.0}}) {
        Svf lp;
        Signal buzz = Sweep(
            Frames(0.11), [&](double) { return hz; }, [](double ph) { return SoftSquare(ph, 2.5); });
        for (size_t i = 0; i < buzz.size(); ++i)
            buzz[i] = lp.Step(buzz[i], 900.0, 0.7).low * AttackDecay(SecondsAt(i), 0.004, 0.05);
        AddInto(out, buzz, Frames(at));
    }
    AddInto(out, Burst(0.12, 0.04, 700.0, 250.0, random), 0, 0.5);
    return Place(out);
}

Stereo NitroBurn(int level) {
    // Levels outside 1 to 3 take the nearest one. The burns then last 1.6, 2.0 and 2.4 s with tops
    // of 2100, 2800 and 3500 Hz, long enough that `Roar` has opened before its closing 0.45 s
    // fade.
    const int l = std::clamp(level, 1, 3);
    const double seconds = 1.2 + 0.4 * l;
    const double topHz = 1400.0 + 700.0 * l;
    // Each side has its own seed, so the two roars differ and spread across the stereo field.
    // Separate generators also make the result independent of which `Roar` call is evaluated
    // first.
    Random left(0x11700u + unsigned(l)), right(0x11780u + unsigned(l));
    Signal thump = Sweep(
        Frames(0.35), [](double t) { return 45.0 + 40.0 * std::exp(-t / 0.05); }, SineWave);
    for (size_t i = 0; i < thump.size(); ++i) thump[i] *= AttackDecay(SecondsAt(i), 0.004, 0.12);
    Stereo out = Wide(Roar(seconds, topHz, left), Roar(seconds, topHz, right));
    // Measured before the thump goes in, so thump and hiss are both scaled from the roar alone:
    // the thump's gain is 0.7, 0.9 or 1.1 of this peak by level.
    const double roarLevel = std::max(Peak(out.left), Peak(out.right));
    MixInto(out, Place(thump), 0, roarLevel * (0.5 + 0.2 * l));
    if (l == 3) {  // the top level hisses as well
        // This carries on from where the left roar left its generator, so it must stay after the
        // `Roar` calls.
        Signal high = BandNoise(Frames(seconds), 6000.0, 0.8, left);
        for (size_t i = 0; i < high.size(); ++i)
            high[i] *= Smooth(SecondsAt(i), 0.1, 0.5) * (1.0 - Smooth(SecondsAt(i), seconds - 0.5, seconds));
        // Dividing by the hiss's own peak sets it against the roar's; the 1e-9 keeps a silent hiss
        // from dividing by zero.
        MixInto(out, Place(high), 0, 0.25 * roarLevel / std::max(1e-9, Peak(high)));
    }
    return out;
}

Stereo NitroTail() {
    Random random(160);
    const double seconds = 0.9;
    Signal out(Frames(seconds), 0.0);
    Svf lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsAt(i);
        // The cut-off falls geometrically from 2200 to 300 Hz, passing about 812 Hz halfway, so
        // the tail dulls as it fades.
        out[i] = lp.Step(random.Uniform(), 2200.0 * std::pow(300.0 / 2200.0, t / seconds), 0.8).low * Decay(t, 0.3);
    }
    // Uneven gaps of 0.15 and 0.19 s keep the pops from sounding like a beat, and the gain falls
    // with each one's start time.
    for (double at : {0.12, 0.27, 0.46}) {
        Signal pop = BandNoise(Frames(0.02), 2400.0, 1.3, random);
        for (size_t i = 0; i < pop.size(); ++i) pop[i] *= AttackDecay(SecondsAt(i), 0.0005, 0.004);
        AddInto(out, pop, Frames(at), 2.5 * Decay(at, 0.4));
    }
    return Place(out);
}

Stereo PickupNitro(bool big) {
    Random random(big ? 121 : 120);
    const std::vector<double> notes =
        big ? std::vector<double>{659.3, 830.6, 987.8, 1318.5, 1661.2} : std::vector<double>{1318.5, 1661.2, 1975.5};
    const double step = big ? 0.06 : 0.05;
    const double seconds = big ? 0.85 : 0.45;
    Signal out(Frames(seconds), 0.0);
    // Each note is shortened by its own delay, so all end together at `seconds`: the big pick-up's
    // fifth starts at 0.24 s and gets 0.61. Only that last note has the long 0.25 decay.
    for (size_t n = 0; n < notes.size(); ++n)
        AddInto(out, Blip(notes[n], seconds - step * double(n), big && n + 1 == notes.size() ? 0.25 : 0.07),
                Frames(step * double(n)), 0.5);
    AddInto(out, Swish(seconds * 0.7, big ? 900.0 : 2000.0, big ? 7000.0 : 6500.0, random), 0, big ? 0.5 : 0.35);
    if (big) {
        Signal whoomp = Sweep(
            Frames(0.3), [](double t) { return 70.0 + 60.0 * (1.0 - t / 0.3); }, SineWave);
        for (size_t i = 0; i < whoomp.size(); ++i) whoomp[i] *= AttackDecay(SecondsAt(i), 0.01, 0.1);
        AddInto(out, whoomp, 0, 0.6);
    }
    return Place(out);
}

Stereo PickupToken(bool second) {
    if (!second) {  // a coin: a short note and a higher one that rings
        Signal out(Frames(0.42), 0.0);
        AddInto(out, Blip(987.8, 0.08, 0.03), 0, 0.6);
        AddInto(out, Blip(1318.5, 0.34, 0.1), Frames(0.07), 0.6);
        return Place(out);
    }
    Signal out(Frames(0.75), 0.0);  // three bells climbing
    const double notes[] = {1046.5, 1318.5, 1568.0};
    // The bells start 0.08 s apart and are shortened to match, so all three end at 0.75 s.
    for (int n = 0; n < 3; ++n) AddInto(out, BellNote(notes[n], 0.75 - 0.08 * n, 0.25), Frames(0.08 * n), 0.5);
    return Place(out);
}

Stereo PickupRepair() {
    Random random(124);
    Signal out(Frames(0.85), 0.0);
    for (int click = 0; click < 6; ++click) {  // a ratchet turning
        Signal tick = BandNoise(Frames(0.01), 3500.0, 2.0, random);
        for (size_t i = 0; i < tick.size(); ++i) tick[i] *= Decay(SecondsAt(i), 0.0015);
        AddInto(tick, Modes({{2200.0, 0.012, 0.4}}, 0.05));
        AddInto(out, tick, Frames(0.045 * click));
    }
    // The pitch climbs one octave, 520 to 1040 Hz, with a 7 Hz vibrato of one per cent.
    Signal rise = Sweep(
        Frames(0.5),
        [](double t) { return 520.0 * std::pow(2.0, t / 0.5) * (1.0 + 0.01 * std::sin(k_TwoPi * 7.0 * t)); },
        [](double ph) { return SineWave(ph) + 0.3 * SineWave(2.0 * ph); });
    for (size_t i = 0; i < rise.size(); ++i)
        rise[i] *= Smooth(SecondsAt(i), 0.0, 0.05) * (1.0 - Smooth(SecondsAt(i), 0.3, 0.5));
    // The rise waits until 0.3 s, after the last click has started at 0.225, and ends at 0.8.
    AddInto(out, rise, Frames(0.3), 0.5);
    return Place(out);
}

}  // namespace sfx
