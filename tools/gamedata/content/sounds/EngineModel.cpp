#include "content/sounds/EngineModel.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace sfx {

namespace {

using Complex = std::complex<double>;

constexpr double k_TopHz = 7500.0;          // no harmonic above: the pitch shifter drops frames, so keep clear of Nyquist
constexpr double k_TaperHz = 5500.0;        // from here harmonics fade out towards k_TopHz
constexpr double k_ThumpHz = 90.0;
constexpr double k_LowCutHz = 28.0;
constexpr double k_BlockFrames = 64;        // a run's harmonics are retuned this often
constexpr int k_RunPatternCycles = 2;       // a run repeats its pattern of cycle-to-cycle variation this often
constexpr double k_NoiseFloor = 0.15;       // combustion noise between firings, to its level on a firing
constexpr double k_NoiseDecay = 0.35;       // its decay after a firing, as a fraction of the firing interval
constexpr double k_OverrunMisfire = 0.12;   // chance of a weak pulse at closed throttle
constexpr double k_Headroom = 0.35;         // the sum's level into the saturation, per unit of drive
// The resonances lean with the rpm, by (rpm / k_FormantRpm of the top)^k_FormantLean: gas moves faster through
// the pipes, and a higher sample sounds higher as well as faster.
constexpr double k_FormantRpm = 0.4;
constexpr double k_FormantLean = 0.45;

// One firing within a pattern of m cycles.
struct Pulse {
    double cycle = 0.0;  // 0 … m
    double gain = 1.0;
};

// The firings of m cycles, each cylinder's strength and timing varied a little from cycle to cycle.
std::vector<Pulse> FiringPattern(const EngineSpec& spec, int cycles, double throttle, Random& random) {
    const size_t cylinders = spec.firingDegrees.size();
    const double irregular = 1.0 + 2.0 * (1.0 - throttle);
    const double interval = 1.0 / double(std::max<size_t>(1, cylinders));
    std::vector<Pulse> pulses;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (size_t c = 0; c < cylinders; ++c) {
            double gain = spec.cylinderGain[c] * (1.0 + spec.roughness * irregular * random.Gauss());
            if (random.Unit() < k_OverrunMisfire * (1.0 - throttle)) gain *= 0.25;
            const double at = cycle + spec.firingDegrees[c] / 720.0 + spec.timingJitter * interval * random.Gauss();
            pulses.push_back(Pulse{at - std::floor(at / cycles) * cycles, std::max(0.05, gain)});
        }
    }
    return pulses;
}

// The line spectrum of the pulse pattern: harmonic n of the pattern's period, n = 1 … count.
std::vector<Complex> PatternSpectrum(const std::vector<Pulse>& pulses, int cycles, size_t count) {
    std::vector<Complex> lines(count + 1, Complex(0.0, 0.0));
    for (const Pulse& p : pulses) {
        const Complex step = std::polar(1.0, -k_TwoPi * p.cycle / cycles);
        Complex w = step;
        for (size_t n = 1; n <= count; ++n) {
            lines[n] += p.gain * w;
            w *= step;
        }
    }
    return lines;
}

double Lean(const EngineSpec& spec, double rpm) {
    return std::pow(std::max(0.05, rpm / (k_FormantRpm * spec.maxRpm)), k_FormantLean);
}

// What the exhaust makes of a pulse at frequency hz: its resonances and body, rolled off above the brightness.
Complex Response(const EngineSpec& spec, double hz, double rpm, double throttle) {
    if (hz <= 0.0 || hz >= k_TopHz) return Complex(0.0, 0.0);
    const double lean = Lean(spec, rpm);
    Complex h(0.0, 0.0);
    for (const Resonance& r : spec.exhaust) {
        const double at = r.hz * lean;
        h += r.gain / Complex(1.0, r.q * (hz / at - at / hz));
    }
    h += spec.thump / Complex(1.0, hz / k_ThumpHz);
    const double bright = spec.brightHz * (0.35 + 0.65 * throttle) * (0.25 + 0.75 * std::min(1.0, rpm / spec.maxRpm));
    const Complex rollOff = 1.0 / Complex(1.0, hz / bright);
    h *= rollOff * rollOff;
    h *= Complex(0.0, hz / k_LowCutHz) / Complex(1.0, hz / k_LowCutHz);
    if (hz > k_TaperHz) h *= 1.0 - Smooth(hz, k_TaperHz, k_TopHz);
    return h;
}

// Adds harmonics n = 1 … lines − 1 of a pattern of `cycles` cycles to out[from, from + frames), starting at
// `cyclePos` and advancing `cyclesPerFrame` a frame.
void AddHarmonics(const std::vector<Complex>& amplitudes, int cycles, double cyclePos, double cyclesPerFrame,
                  size_t from, size_t frames, Signal& out) {
    const Complex phaseStep = std::polar(1.0, k_TwoPi * cyclePos / cycles);
    const Complex rateStep = std::polar(1.0, k_TwoPi * cyclesPerFrame / cycles);
    Complex phase(1.0, 0.0), rate(1.0, 0.0);
    for (size_t n = 1; n < amplitudes.size(); ++n) {
        phase *= phaseStep;
        rate *= rateStep;
        const Complex a = amplitudes[n];
        if (a == Complex(0.0, 0.0)) continue;
        double re = phase.real(), im = phase.imag();
        const double wr = rate.real(), wi = rate.imag();
        for (size_t k = 0; k < frames; ++k) {
            out[from + k] += a.real() * re - a.imag() * im;
            const double r = re * wr - im * wi;
            im = re * wi + im * wr;
            re = r;
        }
    }
}

// The combustion noise's envelope: a decay after each firing, at `pulseFrames` positions. A loop's decays wrap.
Signal FiringEnvelope(const std::vector<double>& pulseFrames, const std::vector<double>& gains,
                      const std::vector<double>& decayFrames, size_t frames, bool wrap) {
    Signal env(frames, k_NoiseFloor);
    for (size_t p = 0; p < pulseFrames.size(); ++p) {
        const double start = pulseFrames[p];
        const size_t length = static_cast<size_t>(5.0 * decayFrames[p]) + 1;
        for (size_t k = 0; k < length; ++k) {
            const double t = std::ceil(start) + double(k);
            size_t i = static_cast<size_t>(t);
            if (i >= frames) {
                if (!wrap) break;
                i %= frames;
            }
            env[i] += gains[p] * std::exp(-(t - start) / decayFrames[p]);
        }
    }
    return env;
}

// A short bright pop at a frame: the overrun's crackle. A loop's pops wrap.
void AddPop(Signal& out, size_t at, Random& random, bool wrap) {
    const size_t length = Frames(0.006 + 0.006 * random.Unit());
    Svf band;
    const double hz = 1800.0 + 1600.0 * random.Unit();
    const double gain = 1.2 + 1.2 * random.Unit();
    for (size_t k = 0; k < length + Frames(0.01); ++k) {
        const double burst = k < length ? random.Uniform() * AttackDecay(SecondsAt(k), 0.0004, 0.003) : 0.0;
        size_t i = at + k;
        if (i >= out.size()) {
            if (!wrap) break;
            i %= out.size();
        }
        out[i] += gain * band.Step(burst, hz, 1.4).band;
    }
}

void NormaliseRms(Signal& s) {
    const double rms = Rms(s);
    if (rms > 0.0) Multiply(s, 1.0 / rms);
}

// Harmonics, noise on the firings, hiss and whine, saturated together.
Signal Combine(const EngineSpec& spec, Signal harmonics, Signal noise, const Signal& envelope, Signal hiss,
               Signal whine, double throttle) {
    NormaliseRms(harmonics);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] *= envelope[i];
    NormaliseRms(noise);
    NormaliseRms(hiss);
    NormaliseRms(whine);
    Signal out(harmonics.size(), 0.0);
    const double noiseGain = spec.noise * (0.4 + 0.6 * throttle);
    const double hissGain = spec.hiss * (0.6 + 0.4 * throttle);
    const double whineGain = spec.whine * throttle * throttle;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = harmonics[i] + noiseGain * noise[i] + hissGain * hiss[i] + whineGain * whine[i];
        out[i] = std::tanh(spec.drive * k_Headroom * x);
    }
    return out;
}

// Where a loop should begin: midway in the longest gap between firings, so the seam falls where the exhaust is
// quiet. The loop is periodic, so any start plays the same; this one keeps its first sample near its last.
size_t QuietestStart(std::vector<double> pulseFrames, size_t frames) {
    if (pulseFrames.empty()) return 0;
    std::sort(pulseFrames.begin(), pulseFrames.end());
    double bestGap = -1.0, bestMid = 0.0;
    for (size_t i = 0; i < pulseFrames.size(); ++i) {
        const double next = i + 1 < pulseFrames.size() ? pulseFrames[i + 1] : pulseFrames[0] + double(frames);
        if (next - pulseFrames[i] > bestGap) bestGap = next - pulseFrames[i], bestMid = pulseFrames[i] + 0.5 * (next - pulseFrames[i]);
    }
    return static_cast<size_t>(bestMid) % frames;
}

size_t HarmonicCount(double cycleHz, int cycles) { return static_cast<size_t>(k_TopHz / (cycleHz / cycles)); }

}  // namespace

Signal EngineLoop(const EngineSpec& spec, double rpm, const EngineLoad& load, double seconds) {
    Random random(spec.seed ^ static_cast<uint32_t>(rpm * 7.0) ^ static_cast<uint32_t>(load.throttle * 1000.0));
    const int cycles = std::max(1, static_cast<int>(std::lround(seconds * CycleHz(rpm))));
    const size_t frames = static_cast<size_t>(std::lround(cycles * k_SampleRate / CycleHz(rpm)));
    const double loopRpm = 120.0 * cycles * k_SampleRate / double(frames);  // the rpm of whole cycles in the loop

    const std::vector<Pulse> pulses = FiringPattern(spec, cycles, load.throttle, random);
    const size_t count = HarmonicCount(CycleHz(loopRpm), cycles);
    std::vector<Complex> amplitudes = PatternSpectrum(pulses, cycles, count);
    for (size_t n = 1; n <= count; ++n)
        amplitudes[n] *= Response(spec, n * CycleHz(loopRpm) / cycles, loopRpm, load.throttle);
    Signal harmonics(frames, 0.0);
    AddHarmonics(amplitudes, cycles, 0.0, double(cycles) / double(frames), 0, frames, harmonics);

    const double framesPerCycle = double(frames) / cycles;
    const double decay = k_NoiseDecay * framesPerCycle / double(spec.firingDegrees.size());
    std::vector<double> at, gains, decays;
    for (const Pulse& p : pulses) {
        at.push_back(p.cycle * framesPerCycle);
        gains.push_back(p.gain);
        decays.push_back(decay);
    }
    const Signal envelope = FiringEnvelope(at, gains, decays, frames, true);
    Svf noiseBand, hissBand;
    const double noiseHz = spec.noiseHz * Lean(spec, loopRpm);
    const Signal noise = FilteredLoop(WhiteNoise(frames, random),
                                      [&](double x) { return noiseBand.Step(x, noiseHz, spec.noiseQ).band; });
    const Signal hiss = FilteredLoop(WhiteNoise(frames, random),
                                     [&](double x) { return hissBand.Step(x, 4200.0, 0.6).high; });
    const double whineHz = LoopHz(std::max(1.0, spec.whineHzPerRpm * loopRpm), frames);
    const Signal whine = Sweep(frames, [&](double) { return whineHz; },
                               [](double ph) { return SineWave(ph) + 0.2 * SineWave(2.0 * ph); });

    Signal out = Combine(spec, std::move(harmonics), noise, envelope, hiss, whine, load.throttle);
    if (load.crackle > 0.0)
        for (double p : at)
            if (random.Unit() < 0.25 * load.crackle) AddPop(out, static_cast<size_t>(p), random, true);
    const size_t start = QuietestStart(at, frames);
    std::rotate(out.begin(), out.begin() + static_cast<long>(start), out.end());
    return out;
}

Signal EngineRun(const EngineSpec& spec, const std::vector<EnginePoint>& curve, double seconds) {
    Random random(spec.seed * 31u + 17u);
    const size_t frames = Frames(seconds);
    const auto at = [&](double t) {
        if (t <= curve.front().seconds) return curve.front();
        for (size_t i = 1; i < curve.size(); ++i) {
            if (t > curve[i].seconds) continue;
            const double u = (t - curve[i - 1].seconds) / (curve[i].seconds - curve[i - 1].seconds);
            return EnginePoint{t, curve[i - 1].rpm + u * (curve[i].rpm - curve[i - 1].rpm),
                               curve[i - 1].throttle + u * (curve[i].throttle - curve[i - 1].throttle)};
        }
        return curve.back();
    };
    double meanThrottle = 0.0, lowestRpm = curve.front().rpm;
    for (const EnginePoint& p : curve) {
        meanThrottle += p.throttle / double(curve.size());
        lowestRpm = std::min(lowestRpm, p.rpm);
    }
    const int cycles = k_RunPatternCycles;
    const std::vector<Pulse> pulses = FiringPattern(spec, cycles, meanThrottle, random);
    const size_t count = HarmonicCount(CycleHz(lowestRpm), cycles);
    const std::vector<Complex> lines = PatternSpectrum(pulses, cycles, count);

    Signal harmonics(frames, 0.0);
    std::vector<double> pulseAt, gains, decays;
    double cyclePos = 0.0;
    for (size_t from = 0; from < frames; from += static_cast<size_t>(k_BlockFrames)) {
        const size_t n = std::min(frames - from, static_cast<size_t>(k_BlockFrames));
        const EnginePoint now = at(SecondsAt(from + n / 2));
        const double cyclesPerFrame = CycleHz(now.rpm) / k_SampleRate;
        std::vector<Complex> amplitudes(lines.size(), Complex(0.0, 0.0));
        for (size_t h = 1; h < lines.size(); ++h)
            amplitudes[h] = lines[h] * Response(spec, h * CycleHz(now.rpm) / cycles, now.rpm, now.throttle);
        AddHarmonics(amplitudes, cycles, cyclePos, cyclesPerFrame, from, n, harmonics);
        // The firings that fall in this block, for the noise riding on them.
        const double next = cyclePos + cyclesPerFrame * double(n);
        for (double base = std::floor(cyclePos / cycles) * cycles; base < next; base += cycles) {
            for (const Pulse& p : pulses) {
                const double c = base + p.cycle;
                if (c < cyclePos || c >= next) continue;
                pulseAt.push_back(double(from) + (c - cyclePos) / cyclesPerFrame);
                gains.push_back(p.gain);
                decays.push_back(k_NoiseDecay / (cyclesPerFrame * double(spec.firingDegrees.size())));
            }
        }
        cyclePos = next;
    }
    const Signal envelope = FiringEnvelope(pulseAt, gains, decays, frames, false);
    Svf noiseBand, hissBand;
    Signal noise = WhiteNoise(frames, random);
    for (size_t i = 0; i < frames; ++i)
        noise[i] = noiseBand.Step(noise[i], spec.noiseHz * Lean(spec, at(SecondsAt(i)).rpm), spec.noiseQ).band;
    const Signal hiss = Filtered(WhiteNoise(frames, random), [&](double x) { return hissBand.Step(x, 4200.0, 0.6).high; });
    const Signal whine = Sweep(frames, [&](double t) { return std::max(1.0, spec.whineHzPerRpm * at(t).rpm); },
                               [](double ph) { return SineWave(ph) + 0.2 * SineWave(2.0 * ph); });
    return Combine(spec, std::move(harmonics), noise, envelope, hiss, whine, meanThrottle);
}

}  // namespace sfx
