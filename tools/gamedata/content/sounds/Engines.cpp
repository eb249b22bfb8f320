#include "content/sounds/Engines.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "content/sounds/Dsp.h"
#include "content/sounds/EngineModel.h"
#include "ids/EngineBanks.h"
#include "ids/SoundIds.h"

using namespace sfx;

namespace {

enum class EngineSampleKind {
    OnThrottle,
    OffThrottle,
    OnAndOff,  // one sample that both banks name
    Rumble,    // the overrun rumble, heard while the rpm falls fast
    StartUp,   // one-shot
    Whistle,   // the turbo's whistle loop
    Opponent,  // an opponent's engine, heard at pitch 1.0
};

struct EngineSample {
    int id = 0;
    int family = 0;  // 0 four, 1 four turbo, 2 bike, 3 V6, 4 V6 turbo, 5 V8, 6 V12
    EngineSampleKind kind = EngineSampleKind::OnThrottle;
    int rpm = 0;  // the rpm recorded; for the whistle the turbo rpm of pitch 1.0
};

constexpr double k_LoopSeconds = 0.5;
constexpr double k_RumbleLoopSeconds = 0.8;  // longer, so that its pops repeat less plainly

// Levels, RMS in dB of full scale: louder with rpm, the overrun well below the load.
constexpr double k_OnThrottleDb = -16.0;
constexpr double k_OffThrottleDb = -22.0;
constexpr double k_RpmLiftDb = 6.0;  // from idle to the top of the rev range
constexpr double k_RumbleDb = -18.0;
constexpr double k_OpponentDb = -15.0;
constexpr double k_WhistleDb = -22.0;
constexpr double k_StartUpPeakDb = -3.0;

enum eFAMILY : int { FOUR, FOUR_TURBO, BIKE, V6, V6_TURBO, V8, V12, FAMILY_COUNT };

struct Family {
    int idleRpm = 1000;
    int maxRpm = 7000;
    EngineDesign design{};
};

std::vector<double> EvenFiring(int cylinders) {
    std::vector<double> angles;
    for (int c = 0; c < cylinders; ++c) angles.push_back(720.0 * c / cylinders);
    return angles;
}

// A cross-plane V8 fires every 90°, but in the order 1-8-4-3-6-5-7-2 its banks take turns unevenly; with the
// right bank's pipes a little longer and quieter, each bank's uneven beat comes through: the V8 burble.
EngineDesign CrossPlaneV8() {
    EngineDesign s;
    constexpr bool k_LeftBank[8] = {true, false, false, true, false, true, true, false};  // in firing order
    for (int i = 0; i < 8; ++i) {
        s.firingDegrees.push_back(90.0 * i + (k_LeftBank[i] ? 0.0 : 11.0));
        s.cylinderGain.push_back(k_LeftBank[i] ? 1.0 : 0.7);
    }
    s.exhaust = {{85, 1.1, 1.0}, {260, 1.6, 0.75}, {750, 2.2, 0.4}, {1900, 3.0, 0.15}};
    s.thump = 0.7;
    s.brightHz = 2600;
    s.roughness = 0.16;
    s.timingJitter = 0.025;
    s.noise = 0.3;
    s.noiseHz = 1200;
    s.noiseQ = 0.7;
    s.hiss = 0.04;
    s.drive = 1.8;
    return s;
}

EngineDesign FourCylinder() {
    EngineDesign s;
    s.firingDegrees = {0.0, 182.0, 359.0, 543.0};
    s.cylinderGain = {1.0, 0.96, 1.02, 0.94};
    s.exhaust = {{160, 1.2, 1.0}, {520, 2.0, 0.7}, {1500, 3.0, 0.35}, {3200, 4.0, 0.15}};
    s.thump = 0.35;
    s.brightHz = 3800;
    s.roughness = 0.06;
    s.timingJitter = 0.01;
    s.noise = 0.25;
    s.noiseHz = 2200;
    s.hiss = 0.04;
    s.drive = 1.4;
    return s;
}

// The same block breathing through a turbocharger: the exhaust muffled, an intake rush and the compressor.
EngineDesign FourCylinderTurbo() {
    EngineDesign s = FourCylinder();
    s.exhaust = {{140, 1.0, 1.0}, {450, 1.5, 0.6}, {1200, 2.5, 0.25}};
    s.brightHz = 2600;
    s.noise = 0.32;
    s.noiseHz = 1500;
    s.hiss = 0.09;
    s.whine = 0.07;
    s.whineHzPerRpm = 0.7;
    return s;
}

// A four-cylinder superbike: high resonances, a hard-driven sum and rasp on every firing.
EngineDesign Superbike() {
    EngineDesign s;
    s.firingDegrees = {0.0, 184.0, 357.0, 546.0};
    s.cylinderGain = {1.0, 0.9, 1.05, 0.92};
    s.exhaust = {{240, 1.3, 0.8}, {900, 2.0, 0.8}, {2400, 2.5, 0.6}, {4200, 3.0, 0.3}};
    s.thump = 0.2;
    s.brightHz = 6000;
    s.roughness = 0.12;
    s.timingJitter = 0.02;
    s.noise = 0.5;
    s.noiseHz = 3000;
    s.noiseQ = 1.0;
    s.hiss = 0.06;
    s.drive = 2.2;
    return s;
}

EngineDesign SixCylinder() {
    EngineDesign s;
    s.firingDegrees = EvenFiring(6);
    for (int c = 0; c < 6; ++c) {
        s.firingDegrees[static_cast<size_t>(c)] += c % 2 ? 6.0 : 0.0;  // the right bank's longer pipes
        s.cylinderGain.push_back(c % 2 ? 0.85 : 1.0);
    }
    s.exhaust = {{120, 1.2, 1.0}, {380, 1.8, 0.7}, {1100, 2.5, 0.35}, {2600, 3.0, 0.12}};
    s.thump = 0.5;
    s.brightHz = 3200;
    s.roughness = 0.08;
    s.timingJitter = 0.012;
    s.noise = 0.25;
    s.noiseHz = 1800;
    s.hiss = 0.04;
    s.drive = 1.6;
    return s;
}

EngineDesign SixCylinderTurbo() {
    EngineDesign s = SixCylinder();
    s.exhaust = {{110, 1.0, 1.0}, {340, 1.6, 0.6}, {950, 2.2, 0.25}};
    s.brightHz = 2400;
    s.noise = 0.3;
    s.noiseHz = 1300;
    s.hiss = 0.08;
    s.whine = 0.06;
    s.whineHzPerRpm = 0.8;
    s.drive = 1.4;
    return s;
}

// Twelve even firings a cycle, every cylinder alike: smooth, with its energy high up.
EngineDesign TwelveCylinder() {
    EngineDesign s;
    s.firingDegrees = EvenFiring(12);
    s.cylinderGain = {1.0, 0.98, 1.02, 0.99, 1.01, 0.97, 1.0, 1.02, 0.98, 1.0, 0.99, 1.01};
    s.exhaust = {{260, 1.2, 0.8}, {820, 2.0, 0.8}, {2100, 2.5, 0.6}, {4200, 3.0, 0.35}};
    s.thump = 0.25;
    s.brightHz = 5500;
    s.roughness = 0.03;
    s.timingJitter = 0.005;
    s.noise = 0.18;
    s.noiseHz = 3000;
    s.hiss = 0.04;
    s.drive = 1.3;
    return s;
}

// Idle and top rpm of each family's sound preset, from the bank table the game shares.
const Family& FamilyOf(int family) {
    static const Family k_Families[FAMILY_COUNT] = {
        {EngineBanksOf(FOUR).idleRpm, EngineBanksOf(FOUR).maxRpm, FourCylinder()},
        {EngineBanksOf(FOUR_TURBO).idleRpm, EngineBanksOf(FOUR_TURBO).maxRpm, FourCylinderTurbo()},
        {EngineBanksOf(BIKE).idleRpm, EngineBanksOf(BIKE).maxRpm, Superbike()},
        {EngineBanksOf(V6).idleRpm, EngineBanksOf(V6).maxRpm, SixCylinder()},
        {EngineBanksOf(V6_TURBO).idleRpm, EngineBanksOf(V6_TURBO).maxRpm, SixCylinderTurbo()},
        {EngineBanksOf(V8).idleRpm, EngineBanksOf(V8).maxRpm, CrossPlaneV8()},
        {EngineBanksOf(V12).idleRpm, EngineBanksOf(V12).maxRpm, TwelveCylinder()},
    };
    return k_Families[std::clamp(family, 0, FAMILY_COUNT - 1)];
}

EngineDesign DesignOf(int family, uint32_t seed) {
    EngineDesign s = FamilyOf(family).design;
    s.maxRpm = FamilyOf(family).maxRpm;
    s.seed = seed;
    return s;
}

// Each bank as the sound presets play it (ids/EngineBanks.h): sample id and reference rpm, throttle-on and
// throttle-off, each recording once (a second voice or a repeated id plays the same recording); a sample named
// by both banks is recorded at part throttle. Then the rumble (the rpm it is recorded at: its reference when its
// pitch follows the rpm, else a mid-range one) and the start-up.
struct BankEntry {
    int id = 0;
    int rpm = 0;
};
struct BankContent {
    int family = 0;
    std::vector<BankEntry> on{};
    std::vector<BankEntry> off{};
    BankEntry rumble{-1, 0};
    int startUp = -1;
};

// The recording rpm of the rumbles heard at pitch 1.0.
struct SteadyRumble {
    int family = 0;
    int rpm = 0;
};
constexpr SteadyRumble k_SteadyRumbleRpm[] = {{FOUR_TURBO, 5000}, {BIKE, 7000}, {V8, 4500}, {V12, 5000}};

std::vector<BankEntry> Recordings(std::span<const EngineSampleRow> rows) {
    std::vector<BankEntry> entries;
    for (const EngineSampleRow& row : rows) {
        const bool again =
            std::any_of(entries.begin(), entries.end(), [&](const BankEntry& e) { return e.id == row.id; });
        if (row.id == EngineSampleOf(row.id) && !again) entries.push_back({row.id, row.referenceRpm});
    }
    return entries;
}

BankContent BankOf(int family) {
    const EngineBankTable& table = EngineBanksOf(family);
    BankContent bank{family,
                     Recordings(table.on),
                     Recordings(table.off),
                     {table.rumbleId, table.rumbleReferenceRpm},
                     table.startUpId};
    for (const SteadyRumble& steady : k_SteadyRumbleRpm)
        if (steady.family == family && bank.rumble.rpm == 0) bank.rumble.rpm = steady.rpm;
    return bank;
}

const std::vector<BankContent>& Banks() {
    static const std::vector<BankContent> k_Banks = {BankOf(FOUR), BankOf(FOUR_TURBO), BankOf(BIKE), BankOf(V6),
                                                     BankOf(V12),  BankOf(V6_TURBO),   BankOf(V8)};
    return k_Banks;
}

const int k_WhistlePitchRpm = WhistlePitchRpm(V6_TURBO);  // the whistle plays at pitch 1.0 at this turbo rpm

// The opponents' engines, heard at pitch 1.0 while they cruise: three timbres for the race's car slots.
struct OpponentContent {
    int id = 0;
    int family = 0;
    int rpm = 0;
};
constexpr OpponentContent k_Opponents[] = {
    {SOUND_OPPONENT_ENGINE_FIRST, V8, 4200},
    {SOUND_OPPONENT_ENGINE_FIRST + 1, FOUR, 5200},
    {SOUND_OPPONENT_ENGINE_LAST, V6, 4600},
};

std::vector<EngineSample> BuildSamples() {
    std::vector<EngineSample> samples;
    for (const BankContent& bank : Banks()) {
        for (const BankEntry& e : bank.on) samples.push_back({e.id, bank.family, EngineSampleKind::OnThrottle, e.rpm});
        for (const BankEntry& e : bank.off) {
            auto same =
                std::find_if(samples.begin(), samples.end(), [&](const EngineSample& s) { return s.id == e.id; });
            if (same != samples.end())
                same->kind = EngineSampleKind::OnAndOff;
            else
                samples.push_back({e.id, bank.family, EngineSampleKind::OffThrottle, e.rpm});
        }
        if (bank.rumble.id >= 0)
            samples.push_back({bank.rumble.id, bank.family, EngineSampleKind::Rumble, bank.rumble.rpm});
        if (bank.startUp >= 0)
            samples.push_back({bank.startUp, bank.family, EngineSampleKind::StartUp, FamilyOf(bank.family).idleRpm});
    }
    samples.push_back({SOUND_ENGINE_V6_TURBO_WHISTLE, V6_TURBO, EngineSampleKind::Whistle, k_WhistlePitchRpm});
    for (const OpponentContent& o : k_Opponents) samples.push_back({o.id, o.family, EngineSampleKind::Opponent, o.rpm});
    std::sort(samples.begin(), samples.end(), [](const EngineSample& a, const EngineSample& b) { return a.id < b.id; });
    return samples;
}

// Every engine sample but the spare slots, in id order.
const std::vector<EngineSample>& EngineSamples() {
    static const std::vector<EngineSample> k_Samples = BuildSamples();
    return k_Samples;
}

// The sample that spare slot `id` repeats, or −1 when `id` is no spare slot.
int SpareEngineSlotSource(int id) {
    for (int spare : k_SpareEngineSounds)
        if (spare == id) return id - 1;
    return -1;
}

const EngineSample* Find(int id) {
    for (const EngineSample& s : EngineSamples())
        if (s.id == id) return &s;
    return nullptr;
}

double RpmLift(int family, double rpm) { return k_RpmLiftDb * std::min(1.0, rpm / FamilyOf(family).maxRpm); }

// A bank sample: steady at its rpm, on the load or on the overrun.
music::Pcm BankLoop(const EngineSample& s) {
    const EngineDesign design = DesignOf(s.family, 0x0e61e000u + static_cast<uint32_t>(s.id));
    double throttle = 1.0, level = k_OnThrottleDb;
    if (s.kind == EngineSampleKind::OffThrottle) throttle = 0.0, level = k_OffThrottleDb;
    if (s.kind == EngineSampleKind::OnAndOff) throttle = 0.55, level = 0.5 * (k_OnThrottleDb + k_OffThrottleDb);
    const Signal loop = EngineLoop(design, s.rpm, EngineLoad{throttle, 0.0}, k_LoopSeconds);
    return ToPcmAtRms(Place(loop), level + RpmLift(s.family, s.rpm));
}

// The overrun rumble: closed throttle, loose firings and pops in the pipes.
music::Pcm Rumble(const EngineSample& s) {
    const EngineDesign design = DesignOf(s.family, 0x7a3b1e00u + static_cast<uint32_t>(s.id));
    const Signal loop = EngineLoop(design, s.rpm, EngineLoad{0.0, 1.0}, k_RumbleLoopSeconds);
    return ToPcmAtRms(Place(loop), k_RumbleDb);
}

music::Pcm Opponent(const EngineSample& s) {
    EngineDesign design = DesignOf(s.family, 0x0990e000u + static_cast<uint32_t>(s.id));
    design.brightHz *= 0.7;  // heard from another car, through the air and a body
    const Signal loop = EngineLoop(design, s.rpm, EngineLoad{0.8, 0.0}, k_LoopSeconds);
    return ToPcmAtRms(Place(loop), k_OpponentDb);
}

constexpr double k_CrankSeconds = 0.6;
constexpr double k_CrankRpm = 240.0;
constexpr double k_RunSeconds = 1.9;

// The starter motor's whirr, slowed by each compression it turns against, with the thump of each.
Signal Cranking(const Family& family, Random& random) {
    const double compressionsHz = k_CrankRpm / 60.0 * double(family.design.firingDegrees.size()) / 2.0;
    const Signal starter = Sweep(
        Frames(k_CrankSeconds),
        [&](double t) { return 165.0 + 30.0 * t / k_CrankSeconds - 18.0 * SineWave(compressionsHz * t); },
        [](double ph) { return SoftSquare(ph, 3.0); });
    Svf body;
    Signal crank(starter.size(), 0.0);
    for (size_t i = 0; i < crank.size(); ++i) {
        const double t = SecondsAt(i);
        const double against = 0.5 + 0.5 * SineWave(compressionsHz * t + 0.25);
        const double thump = SineWave(55.0 * t) * Decay(std::fmod(t, 1.0 / compressionsHz), 0.03);
        const double whirr = body.Step(starter[i] + 0.3 * random.Uniform(), 900.0, 0.9).band;
        crank[i] = (0.55 + 0.45 * against) * whirr * Smooth(t, 0.0, 0.03) + 0.6 * thump;
    }
    return crank;
}

// The engine catching: a flare well above idle on the first firings, then settling, faded out at the end so
// that the idle loop takes over.
Signal CatchAndSettle(const EngineSample& s) {
    const double idle = FamilyOf(s.family).idleRpm;
    const std::vector<EnginePoint> curve = {
        {0.0, 450.0, 1.0},        {0.32, 2.4 * idle, 1.0}, {0.4, 2.3 * idle, 0.0},
        {0.95, 1.15 * idle, 0.1}, {1.4, idle, 0.15},       {k_RunSeconds, idle, 0.15},
    };
    Signal run = EngineRun(DesignOf(s.family, 0x57a27100u + static_cast<uint32_t>(s.id)), curve, k_RunSeconds);
    for (size_t i = 0; i < run.size(); ++i) {
        const double t = SecondsAt(i);
        run[i] *= Smooth(t, 0.0, 0.04) * (1.0 - Smooth(t, k_RunSeconds - 0.35, k_RunSeconds));
    }
    return run;
}

music::Pcm StartUp(const EngineSample& s) {
    Random random(0x57a27000u + static_cast<uint32_t>(s.id));
    Signal all = Cranking(FamilyOf(s.family), random);
    Signal run = CatchAndSettle(s);
    Multiply(all, 0.5 / std::max(1e-9, Peak(all)));
    Multiply(run, 1.0 / std::max(1e-9, Peak(run)));
    AddInto(all, run, Frames(k_CrankSeconds - 0.05));
    return ToPcm(Place(all), k_StartUpPeakDb);
}

// The turbo's whistle: a pure tone over a breath of air, wavering a little; the rpm sets its pitch in play.
music::Pcm Whistle() {
    const size_t frames = Frames(k_LoopSeconds);
    const double hz = LoopHz(1650.0, frames);
    const double waver = LoopHz(6.0, frames);
    Random random(0x97u);
    Signal tone = Sweep(
        frames, [&](double t) { return hz * (1.0 + 0.004 * SineWave(waver * t)); },
        [](double ph) { return SineWave(ph) + 0.12 * SineWave(2.0 * ph); });
    Svf air;
    const Signal breath = FilteredLoop(WhiteNoise(frames, random), [&](double x) { return air.Step(x, hz, 6.0).band; });
    AddInto(tone, breath, 0, 0.8 * Rms(tone) / std::max(1e-9, Rms(breath)));
    return ToPcmAtRms(Place(tone), k_WhistleDb);
}

}  // namespace

sfx::EngineDesign FamilyEngine(int family) { return DesignOf(family, 0xfa000000u + static_cast<uint32_t>(family)); }

bool EngineSound(int id, music::Pcm& out) {
    const int source = SpareEngineSlotSource(id);
    const EngineSample* s = Find(source >= 0 ? source : id);
    if (!s) return false;
    switch (s->kind) {
        case EngineSampleKind::OnThrottle:
        case EngineSampleKind::OffThrottle:
        case EngineSampleKind::OnAndOff:
            out = BankLoop(*s);
            break;
        case EngineSampleKind::Rumble:
            out = Rumble(*s);
            break;
        case EngineSampleKind::StartUp:
            out = StartUp(*s);
            break;
        case EngineSampleKind::Whistle:
            out = Whistle();
            break;
        case EngineSampleKind::Opponent:
            out = Opponent(*s);
            break;
    }
    return true;
}
