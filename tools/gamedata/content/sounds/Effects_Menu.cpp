// The menus' sounds: short and soft, so that they sit under the music.
#include <cmath>

#include "content/sounds/EffectKit.h"
#include "content/sounds/EffectSounds.h"

namespace sfx {

namespace {

// A rounded tone gliding from one pitch to another and dying away.
Signal Tap(double fromHz, double toHz, double seconds, double decay) {
    // The glide is geometric, so equal times cover equal musical intervals: `MenuBack`'s 620 to
    // 380 Hz passes about 485 Hz halfway, not 500. `std::min` holds the end pitch if t overruns.
    Signal tone = Sweep(
        Frames(seconds), [&](double t) { return fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds)); },
        [](double ph) { return SineWave(ph) + 0.15 * SineWave(2.0 * ph); });
    Svf lp;
    // One filter runs through the samples in order, as it carries state between them. The envelope
    // goes on first, so the filter rounds its attack too.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = lp.Step(tone[i] * AttackDecay(SecondsAt(i), 0.002, decay), 3000.0, 0.7).low;
    return tone;
}

}  // namespace

Stereo MenuBack() { return Place(Tap(620.0, 380.0, 0.12, 0.035)); }

Stereo MenuChange() {
    Random random(155);
    Signal tick = Tap(1250.0, 1250.0, 0.06, 0.012);
    AddInto(tick, Burst(0.01, 0.002, 5000.0, 3000.0, random), 0, 0.3);
    return Place(tick);
}

Stereo MenuSelect() {
    // The second note starts at 0.045 s and lasts 0.11, ending at 0.155, just inside the buffer.
    Signal out(Frames(0.16), 0.0);
    AddInto(out, Tap(700.0, 700.0, 0.08, 0.035));
    AddInto(out, Tap(1050.0, 1050.0, 0.11, 0.04), Frames(0.045));
    return Place(out);
}

Stereo RaceButton() {
    Random random(157);
    Signal click = Tap(900.0, 800.0, 0.06, 0.015);
    Signal tick = BandNoise(Frames(0.01), 2000.0, 1.0, random);
    for (size_t i = 0; i < tick.size(); ++i) tick[i] *= Decay(SecondsAt(i), 0.0015);
    AddInto(click, tick, 0, 0.6);
    return Place(click);
}

Stereo MenuRefused() {
    Signal out(Frames(0.2), 0.0);
    for (double at : {0.0, 0.1}) {
        // A fresh filter for each buzz keeps the first from colouring the second, so both come out
        // alike.
        Svf lp;
        Signal buzz = Sweep(
            Frames(0.07), [](double) { return 220.0; }, [](double ph) { return SoftSquare(ph, 2.0); });
        for (size_t i = 0; i < buzz.size(); ++i)
            buzz[i] = lp.Step(buzz[i], 1200.0, 0.7).low * AttackDecay(SecondsAt(i), 0.004, 0.03);
        AddInto(out, buzz, Frames(at));
    }
    return Place(out);
}

// A spray can's hiss, then a small chime: the new paint is on.
Stereo PaintApplied() {
    Random random(159);
    const double seconds = 0.62;
    Svf band, high;
    Signal spray(Frames(seconds), 0.0);
    for (size_t i = 0; i < spray.size(); ++i) {
        const double t = SecondsAt(i);
        // One noise sample feeds both filters, so the two bands belong to the same hiss.
        const double n = random.Uniform();
        spray[i] = (band.Step(n, 6000.0, 0.9).band + 0.5 * high.Step(n, 3000.0, 0.7).high) * Smooth(t, 0.0, 0.02) *
                   (1.0 - Smooth(t, 0.33, 0.43));
    }
    // The chime enters at 0.36 s, while the spray is still fading (0.33 to 0.43), and ends at
    // 0.61.
    AddInto(spray, BellNote(1318.5, 0.25, 0.08), Frames(0.36), 0.6);
    return Place(spray);
}

}  // namespace sfx
