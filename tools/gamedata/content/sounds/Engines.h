// The engine sounds of the sound library: the banks of the seven engine families, recorded by the engine model
// at the reference rpm that the car's sound preset plays each at pitch 1.0, the overrun rumbles, start-ups, the
// turbo whistle and the opponents' loops. Throttle-on samples are loud and open, throttle-off ones quieter,
// darker and looser; the spare slots of a bank repeat the sample below them.
#pragma once

#include "content/music/Sequencer.h"
#include "content/sounds/EngineModel.h"

// The sound of engine sample `id` (a spare slot gives its source's); false for an id that is no engine sound.
bool EngineSound(int id, music::Pcm& out);

// The engine model of a family (0-6), for other sounds with an engine in them: a car passing by.
sfx::EngineDesign FamilyEngine(int family);
