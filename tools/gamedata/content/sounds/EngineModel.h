// The engine sound model: a firing engine as the sum of the harmonics of its cycle. Each cylinder fires once in
// two turns of the crank; its pulse goes through the exhaust's resonances, which stay put in Hz while the
// harmonics move with the rpm, so the timbre changes over the rev range as a real engine's does. The firing
// angles and strengths of the cylinders set which harmonics stand out: an even-firing V12 is smooth, a
// cross-plane V8 with its banks heard apart burbles. A noise layer rides on each firing, with a steady hiss
// and, for a turbocharged engine, the compressor's whine.
//
// A loop holds a whole number of engine cycles and every harmonic a whole number of its periods, so it plays
// round without a seam at its reference rpm, and the game's pitch shifter takes it to the rpm around that.
#pragma once

#include <cstdint>
#include <vector>

#include "content/sounds/Dsp.h"

namespace sfx {

struct Resonance {
    double hz = 100.0;
    double q = 1.0;
    double gain = 1.0;
};

struct EngineDesign {
    std::vector<double> firingDegrees{};  // each cylinder's firing angle in the 720° cycle
    std::vector<double> cylinderGain{};   // and the strength of its pulse, one a cylinder
    std::vector<Resonance> exhaust{};     // exhaust and body resonances
    double thump = 0.4;                   // the low body under each pulse, beside the resonances
    double brightHz = 3500.0;             // roll-off at full throttle and top rpm; it closes as either falls
    double maxRpm = 7000.0;
    double roughness = 0.08;     // cycle-to-cycle spread of the pulses' strength
    double timingJitter = 0.01;  // and of their timing, as a fraction of a firing interval
    double noise = 0.3;          // combustion noise on each firing, to the harmonics
    double noiseHz = 2000.0;
    double noiseQ = 0.8;
    double hiss = 0.05;  // intake and valve-train hiss, steady
    double whine = 0.0;  // turbocharger whine at full throttle; 0 for none
    double whineHzPerRpm = 0.0;
    double drive = 1.5;  // saturation of the sum, for grit
    uint32_t seed = 1;
};

struct EngineLoad {
    double throttle = 1.0;  // 0 on the overrun … 1 at full load
    double crackle = 0.0;   // 0-1: how often the exhaust pops on the overrun
};

// A seamless loop of about `seconds` at `rpm`.
Signal EngineLoop(const EngineDesign& design, double rpm, const EngineLoad& load, double seconds);

// An engine following an rpm and throttle curve, linear between its points: start-ups and passing cars.
struct EnginePoint {
    double seconds = 0.0;
    double rpm = 1000.0;
    double throttle = 0.0;
};
Signal EngineRun(const EngineDesign& design, const std::vector<EnginePoint>& points, double seconds);

// The cycle frequency of an engine: one cycle is two turns, in which each cylinder fires once.
constexpr double CycleHz(double rpm) { return rpm / 120.0; }

}  // namespace sfx
