// The three generators; each draw advances only its own state.
#include "core/Random.h"

// Keeps three 32-bit states, which the public functions pass by reference to shared helpers that
// step the state and then shape its upper 16 bits. A seed repeats its results only if the calls
// keep their kind and order, since integer ranges take two steps and the others one.
uint32_t g_nRandomSeed = 0;
uint32_t g_nRandomSeedInGame = 0;
uint32_t g_nRandomSeedTraffic = 0;

namespace rng {

namespace {
constexpr double k_RawSpread = 65537.0;  // raw × 65537 fills 32 bits
constexpr double k_TwoTo32 = 4294967296.0;
}  // namespace

float InRange(uint32_t state, float a, float b) {
    // Raw 65535 gives 4294967295 / 4294967296, and raw 32768 about 0.5000076.
    const double factor = static_cast<double>(state >> k_RawShift) * k_RawSpread / k_TwoTo32;
    // Rounding to float can still return b itself: for 0..1, raw 65535 gives 1.
    return a + static_cast<float>(static_cast<double>(b - a) * factor);
}

}  // namespace rng

namespace {

int DrawRaw(uint32_t& state) {
    state = rng::Step(state);
    return rng::Raw(state);
}

int DrawInt(uint32_t& state, int a, int b) {
    state = rng::Step2(state);
    return rng::InRange(state, a, b);
}

float DrawFloat(uint32_t& state, float a, float b) {
    state = rng::Step(state);
    return rng::InRange(state, a, b);
}

}  // namespace

int getRand() { return DrawRaw(g_nRandomSeed); }
int getRand(int a, int b) { return DrawInt(g_nRandomSeed, a, b); }
float getRand(float a, float b) { return DrawFloat(g_nRandomSeed, a, b); }
void setRand(uint32_t seed) { g_nRandomSeed = seed; }

int getRandInGame() { return DrawRaw(g_nRandomSeedInGame); }
int getRandInGame(int a, int b) { return DrawInt(g_nRandomSeedInGame, a, b); }
float getRandInGame(float a, float b) { return DrawFloat(g_nRandomSeedInGame, a, b); }
void setRandInGame(uint32_t seed) { g_nRandomSeedInGame = seed; }

int getRandTraffic() { return DrawRaw(g_nRandomSeedTraffic); }
int getRandTraffic(int a, int b) { return DrawInt(g_nRandomSeedTraffic, a, b); }
void setRandTraffic(uint32_t seed) { g_nRandomSeedTraffic = seed; }
