#include "content/sounds/EngineModel.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace sfx {

namespace {

using Complex = std::complex<double>;

constexpr double k_TopHz = 7500.0;    // no harmonic above: the pitch shifter drops frames, so keep clear of Nyquist
constexpr double k_TaperHz = 5500.0;  // from here harmonics fade out towards k_TopHz
constexpr double k_ThumpHz = 90.0;
constexpr double k_LowCutHz = 28.0;
constexpr size_t k_BlockFrames = 64;       // a run's harmonics are retuned this often
constexpr int k_RunPatternCycles = 2;      // a run repeats its pattern of cycle-to-cycle variation this often
constexpr double k_NoiseFloor = 0.15;      // combustion noise between firings, to its level on a firing
constexpr double k_NoiseDecay = 0.35;      // its decay after a firing, as a fraction of the firing interval
constexpr double k_OverrunMisfire = 0.12;  // chance of a weak pulse at closed throttle
constexpr double k_Headroom = 0.35;        // the sum's level into the saturation, per unit of drive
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
std::vector<Pulse> FiringPattern(const EngineDesign& design, int cycles, double throttle, Random& random) {
    const size_t cylinders = design.firingDegrees.size();
    const double irregular = 1.0 + 2.0 * (1.0 - throttle);
    const double interval = 1.0 / double(std::max<size_t>(1, cylinders));
    std::vector<Pulse> pulses;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (size_t c = 0; c < cylinders; ++c) {
            double gain = design.cylinderGain[c] * (1.0 + design.roughness * irregular * random.Gauss());
            if (random.Unit() < k_OverrunMisfire * (1.0 - throttle)) gain *= 0.25;
            const double at = cycle + design.firingDegrees[c] / 720.0 + design.timingJitter * interval * random.Gauss();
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

double Lean(const EngineDesign& design, double rpm) {
    return std::pow(std::max(0.05, rpm / (k_FormantRpm * design.maxRpm)), k_FormantLean);
}

// What the exhaust makes of a pulse at frequency hz: its resonances and body, rolled off above the brightness.
Complex Response(const EngineDesign& design, double hz, double rpm, double throttle) {
    if (hz <= 0.0 || hz >= k_TopHz) return Complex(0.0, 0.0);
    const double lean = Lean(design, rpm);
    Complex h(0.0, 0.0);
    for (const Resonance& r : design.exhaust) {
        const double at = r.hz * lean;
        h += r.gain / Complex(1.0, r.q * (hz / at - at / hz));
    }
    h += design.thump / Complex(1.0, hz / k_ThumpHz);
    const double bright =
        design.brightHz * (0.35 + 0.65 * throttle) * (0.25 + 0.75 * std::min(1.0, rpm / design.maxRpm));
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

// A firing as the noise layer hears it: when, how strong, and how fast its burst of noise dies.
struct Firing {
    double frame = 0.0;
    double gain = 1.0;
    double decayFrames = 1.0;
};

// The combustion noise's envelope: a decay after each firing. A loop's decays wrap round to its start.
Signal FiringEnvelope(const std::vector<Firing>& firings, size_t frames, bool wrap) {
    Signal env(frames, k_NoiseFloor);
    for (const Firing& f : firings) {
        const size_t length = static_cast<size_t>(5.0 * f.decayFrames) + 1;
        for (size_t k = 0; k < length; ++k) {
            const double t = std::ceil(f.frame) + double(k);
            size_t i = static_cast<size_t>(t);
            if (i >= frames) {
                if (!wrap) break;
                i %= frames;
            }
            env[i] += f.gain * std::exp(-(t - f.frame) / f.decayFrames);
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

void AddCrackle(Signal& out, const std::vector<Firing>& firings, double crackle, Random& random, bool wrap) {
    for (const Firing& f : firings)
        if (random.Unit() < 0.25 * crackle) AddPop(out, static_cast<size_t>(f.frame), random, wrap);
}

void NormaliseRms(Signal& s) {
    const double rms = Rms(s);
    if (rms > 0.0) Multiply(s, 1.0 / rms);
}

// What Combine mixes, each as long as the sound.
struct Layers {
    Signal harmonics{};
    Signal noise{};  // combustion noise, before its envelope
    Signal envelope{};
    Signal hiss{};
    Signal whine{};
};

// Harmonics, noise on the firings, hiss and whine, saturated together.
Signal Combine(const EngineDesign& design, Layers layers, double throttle) {
    NormaliseRms(layers.harmonics);
    for (size_t i = 0; i < layers.noise.size(); ++i) layers.noise[i] *= layers.envelope[i];
    NormaliseRms(layers.noise);
    NormaliseRms(layers.hiss);
    NormaliseRms(layers.whine);
    const double noiseGain = design.noise * (0.4 + 0.6 * throttle);
    const double hissGain = design.hiss * (0.6 + 0.4 * throttle);
    const double whineGain = design.whine * throttle * throttle;
    Signal out(layers.harmonics.size(), 0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double x =
            layers.harmonics[i] + noiseGain * layers.noise[i] + hissGain * layers.hiss[i] + whineGain * layers.whine[i];
        out[i] = std::tanh(design.drive * k_Headroom * x);
    }
    return out;
}

double WhineWave(double phase) { return SineWave(phase) + 0.2 * SineWave(2.0 * phase); }

size_t HarmonicCount(double cycleHz, int cycles) { return static_cast<size_t>(k_TopHz / (cycleHz / cycles)); }

// A steady loop: a whole number of cycles in a whole number of frames, and the rpm that makes them exact.
struct LoopTiming {
    int cycles = 1;
    size_t frames = 1;
    double rpm = 1000.0;
};

LoopTiming WholeCycles(double rpm, double seconds) {
    LoopTiming t;
    t.cycles = std::max(1, static_cast<int>(std::lround(seconds * CycleHz(rpm))));
    t.frames = static_cast<size_t>(std::lround(t.cycles * k_SampleRate / CycleHz(rpm)));
    t.rpm = 120.0 * t.cycles * k_SampleRate / double(t.frames);
    return t;
}

Signal LoopHarmonics(const EngineDesign& design, const std::vector<Pulse>& pattern, const LoopTiming& loop,
                     double throttle) {
    const size_t count = HarmonicCount(CycleHz(loop.rpm), loop.cycles);
    std::vector<Complex> amplitudes = PatternSpectrum(pattern, loop.cycles, count);
    for (size_t n = 1; n <= count; ++n)
        amplitudes[n] *= Response(design, double(n) * CycleHz(loop.rpm) / loop.cycles, loop.rpm, throttle);
    Signal harmonics(loop.frames, 0.0);
    AddHarmonics(amplitudes, loop.cycles, 0.0, double(loop.cycles) / double(loop.frames), 0, loop.frames, harmonics);
    return harmonics;
}

std::vector<Firing> LoopFirings(const EngineDesign& design, const std::vector<Pulse>& pattern, const LoopTiming& loop) {
    const double framesPerCycle = double(loop.frames) / loop.cycles;
    const double decay = k_NoiseDecay * framesPerCycle / double(design.firingDegrees.size());
    std::vector<Firing> firings;
    for (const Pulse& p : pattern) firings.push_back(Firing{p.cycle * framesPerCycle, p.gain, decay});
    return firings;
}

// The noise, hiss and whine of a loop, each seamless round it.
void AddLoopNoise(const EngineDesign& design, const LoopTiming& loop, Random& random, Layers& layers) {
    Svf noiseBand, hissBand;
    const double noiseHz = design.noiseHz * Lean(design, loop.rpm);
    layers.noise = FilteredLoop(WhiteNoise(loop.frames, random),
                                [&](double x) { return noiseBand.Step(x, noiseHz, design.noiseQ).band; });
    layers.hiss =
        FilteredLoop(WhiteNoise(loop.frames, random), [&](double x) { return hissBand.Step(x, 4200.0, 0.6).high; });
    const double whineHz = LoopHz(std::max(1.0, design.whineHzPerRpm * loop.rpm), loop.frames);
    layers.whine = Sweep(
        loop.frames, [&](double) { return whineHz; }, WhineWave);
}

// Where a loop should begin: midway in the longest gap between firings, so the seam falls where the exhaust is
// quiet. The loop is periodic, so any start plays the same; this one keeps its first sample near its last.
size_t QuietestStart(const std::vector<Firing>& firings, size_t frames) {
    if (firings.empty()) return 0;
    std::vector<double> at;
    for (const Firing& f : firings) at.push_back(f.frame);
    std::sort(at.begin(), at.end());
    double bestGap = -1.0, bestMid = 0.0;
    for (size_t i = 0; i < at.size(); ++i) {
        const double next = i + 1 < at.size() ? at[i + 1] : at[0] + double(frames);
        if (next - at[i] > bestGap) bestGap = next - at[i], bestMid = 0.5 * (at[i] + next);
    }
    return static_cast<size_t>(bestMid) % frames;
}

// An rpm and throttle curve, linear between its points.
class RunCurve {
public:
    explicit RunCurve(const std::vector<EnginePoint>& points) : m_points(points) {
        if (m_points.empty()) m_points.push_back(EnginePoint{});
    }
    EnginePoint At(double t) const {
        if (t <= m_points.front().seconds) return m_points.front();
        for (size_t i = 1; i < m_points.size(); ++i) {
            if (t > m_points[i].seconds) continue;
            const EnginePoint& a = m_points[i - 1];
            const EnginePoint& b = m_points[i];
            const double u = (t - a.seconds) / std::max(1e-9, b.seconds - a.seconds);
            return EnginePoint{t, a.rpm + u * (b.rpm - a.rpm), a.throttle + u * (b.throttle - a.throttle)};
        }
        return m_points.back();
    }
    double MeanThrottle() const {
        double sum = 0.0;
        for (const EnginePoint& p : m_points) sum += p.throttle;
        return sum / double(m_points.size());
    }
    double LowestRpm() const {
        double lowest = m_points.front().rpm;
        for (const EnginePoint& p : m_points) lowest = std::min(lowest, p.rpm);
        return lowest;
    }

private:
    std::vector<EnginePoint> m_points{};
};

// The harmonics of a run, retuned block by block to the curve; the firings that fall in each block are noted
// for the noise riding on them.
Signal RunHarmonics(const EngineDesign& design, const std::vector<Pulse>& pattern, const RunCurve& curve, size_t frames,
                    std::vector<Firing>& firings) {
    const int cycles = k_RunPatternCycles;
    const std::vector<Complex> lines =
        PatternSpectrum(pattern, cycles, HarmonicCount(CycleHz(curve.LowestRpm()), cycles));
    Signal harmonics(frames, 0.0);
    std::vector<Complex> amplitudes(lines.size(), Complex(0.0, 0.0));
    double cyclePos = 0.0;
    for (size_t from = 0; from < frames; from += k_BlockFrames) {
        const size_t n = std::min(frames - from, k_BlockFrames);
        const EnginePoint now = curve.At(SecondsAt(from + n / 2));
        const double cyclesPerFrame = CycleHz(now.rpm) / k_SampleRate;
        for (size_t h = 1; h < lines.size(); ++h)
            amplitudes[h] = lines[h] * Response(design, double(h) * CycleHz(now.rpm) / cycles, now.rpm, now.throttle);
        AddHarmonics(amplitudes, cycles, cyclePos, cyclesPerFrame, from, n, harmonics);
        const double next = cyclePos + cyclesPerFrame * double(n);
        const double decay = k_NoiseDecay / (cyclesPerFrame * double(design.firingDegrees.size()));
        for (double base = std::floor(cyclePos / cycles) * cycles; base < next; base += cycles) {
            for (const Pulse& p : pattern) {
                const double c = base + p.cycle;
                if (c >= cyclePos && c < next)
                    firings.push_back(Firing{double(from) + (c - cyclePos) / cyclesPerFrame, p.gain, decay});
            }
        }
        cyclePos = next;
    }
    return harmonics;
}

void AddRunNoise(const EngineDesign& design, const RunCurve& curve, size_t frames, Random& random, Layers& layers) {
    Svf noiseBand, hissBand;
    layers.noise = WhiteNoise(frames, random);
    for (size_t i = 0; i < frames; ++i) {
        const double hz = design.noiseHz * Lean(design, curve.At(SecondsAt(i)).rpm);
        layers.noise[i] = noiseBand.Step(layers.noise[i], hz, design.noiseQ).band;
    }
    layers.hiss = Filtered(WhiteNoise(frames, random), [&](double x) { return hissBand.Step(x, 4200.0, 0.6).high; });
    layers.whine = Sweep(
        frames, [&](double t) { return std::max(1.0, design.whineHzPerRpm * curve.At(t).rpm); }, WhineWave);
}

}  // namespace

Signal EngineLoop(const EngineDesign& design, double rpm, const EngineLoad& load, double seconds) {
    Random random(design.seed ^ static_cast<uint32_t>(rpm * 7.0) ^ static_cast<uint32_t>(load.throttle * 1000.0));
    const LoopTiming loop = WholeCycles(rpm, seconds);
    const std::vector<Pulse> pattern = FiringPattern(design, loop.cycles, load.throttle, random);
    const std::vector<Firing> firings = LoopFirings(design, pattern, loop);
    Layers layers;
    layers.harmonics = LoopHarmonics(design, pattern, loop, load.throttle);
    layers.envelope = FiringEnvelope(firings, loop.frames, true);
    AddLoopNoise(design, loop, random, layers);
    Signal out = Combine(design, std::move(layers), load.throttle);
    if (load.crackle > 0.0) AddCrackle(out, firings, load.crackle, random, true);
    std::rotate(out.begin(), out.begin() + static_cast<long>(QuietestStart(firings, loop.frames)), out.end());
    return out;
}

Signal EngineRun(const EngineDesign& design, const std::vector<EnginePoint>& points, double seconds) {
    Random random(design.seed * 31u + 17u);
    const RunCurve curve(points);
    const size_t frames = Frames(seconds);
    const std::vector<Pulse> pattern = FiringPattern(design, k_RunPatternCycles, curve.MeanThrottle(), random);
    std::vector<Firing> firings;
    Layers layers;
    layers.harmonics = RunHarmonics(design, pattern, curve, frames, firings);
    layers.envelope = FiringEnvelope(firings, frames, false);
    AddRunNoise(design, curve, frames, random, layers);
    return Combine(design, std::move(layers), curve.MeanThrottle());
}

}  // namespace sfx
