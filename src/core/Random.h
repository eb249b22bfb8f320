// The game's three random number generators: one linear congruential step, state × 1664525 + 1013904223
// (mod 2^32), and the raw value state >> 16 (0-65535). The general generator serves the camera, the weather, the
// crash angles and the menus; the in-race one is saved with a recording and put back for its replay so that a
// replay draws the same numbers; the traffic one is seeded from the in-race one by the scene so that the traffic
// distribution repeats from the same seed.
#pragma once

#include <cstdint>

extern uint32_t g_nRandomSeed;         // general; seeded from the millisecond clock at start-up
extern uint32_t g_nRandomSeedInGame;   // in-race; seeded from the clock, saved and restored by the recorder
extern uint32_t g_nRandomSeedTraffic;  // traffic; set by the scene from the in-race generator

namespace rng {

constexpr uint32_t k_Multiplier = 1664525u;
constexpr uint32_t k_Increment = 1013904223u;
// Two steps folded into one: k_Multiplier² and k_Increment × (k_Multiplier + 1), both mod 2^32.
constexpr uint32_t k_Multiplier2 = 389569705u;
constexpr uint32_t k_Increment2 = 1196435762u;
constexpr int k_RawShift = 16;

constexpr uint32_t Step(uint32_t state) { return state * k_Multiplier + k_Increment; }
constexpr uint32_t Step2(uint32_t state) { return state * k_Multiplier2 + k_Increment2; }
constexpr int Raw(uint32_t state) { return static_cast<int>(state >> k_RawShift); }

static_assert(Step2(0u) == Step(Step(0u)) && Step2(12345u) == Step(Step(12345u)) &&
                  Step2(0xffffffffu) == Step(Step(0xffffffffu)),
              "the folded constants must equal two single steps");

// a + raw mod (b − a + 1), the span taken unsigned; a span that wraps to 0 (the whole int range) adds the raw
// value itself. Callers pass b ≥ a; both ends can come out.
constexpr int InRange(uint32_t state, int a, int b) {
    const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
    const uint32_t raw = state >> k_RawShift;
    const uint32_t offset = span == 0u ? raw : raw % span;
    return static_cast<int>(static_cast<uint32_t>(a) + offset);
}

// a + (b − a) × raw × 65537 / 2^32: raw × 65537 spreads the 16 bits over 32, so the factor runs from 0 to just
// under 1. Worked in double so that the factor never rounds up to 1 before it is scaled.
float InRange(uint32_t state, float a, float b);

}  // namespace rng

// General generator.
int getRand();                    // one step, the raw value (no caller)
int getRand(int a, int b);        // two steps, a..b
float getRand(float a, float b);  // one step, a..b
void setRand(uint32_t seed);

// In-race generator.
int getRandInGame();
int getRandInGame(int a, int b);
float getRandInGame(float a, float b);  // no caller
void setRandInGame(uint32_t seed);

// Traffic generator.
int getRandTraffic();  // no caller
int getRandTraffic(int a, int b);
void setRandTraffic(uint32_t seed);
