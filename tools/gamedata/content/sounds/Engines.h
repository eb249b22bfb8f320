// The engine sounds of the sound library: the banks of the seven engine families, recorded by the engine model
// at the reference rpm that the car's sound preset plays each at pitch 1.0, the overrun rumbles, start-ups, the
// turbo whistle and the opponents' loops. Throttle-on samples are loud and open, throttle-off ones quieter,
// darker and looser; the spare slots of a bank repeat the sample below them.
#pragma once

#include <vector>

#include "content/music/Sequencer.h"
#include "content/sounds/EngineModel.h"

enum class EngineSampleKind {
    OnThrottle,
    OffThrottle,
    OnAndOff,   // one sample that both banks name
    Rumble,     // the overrun rumble, heard while the rpm falls fast
    StartUp,    // one-shot
    Whistle,    // the turbo's whistle loop
    Opponent,   // an opponent's engine, heard at pitch 1.0
};

struct EngineSample {
    int id = 0;
    int family = 0;  // 0 four, 1 four turbo, 2 bike, 3 V6, 4 V6 turbo, 5 V8, 6 V12
    EngineSampleKind kind = EngineSampleKind::OnThrottle;
    int rpm = 0;     // the rpm recorded; for the whistle the turbo rpm of pitch 1.0
};

// Every engine sample but the spare slots, in id order.
const std::vector<EngineSample>& EngineSamples();

// The sample that spare slot `id` repeats, or −1 when `id` is no spare slot.
int SpareEngineSlotSource(int id);

bool IsEngineSound(int id);

// The sound of engine sample `id` (a spare slot gives its source's); false for an id that is no engine sound.
bool EngineSound(int id, music::Pcm& out);

// The engine model of a family (0-6), for other sounds with an engine in them: a car passing by.
sfx::EngineSpec FamilyEngine(int family);
