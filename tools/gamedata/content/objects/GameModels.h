// The animated objects the game names by fixed id besides the vehicles: the bike rider (70) and the car driver
// (79), the garage room (300), the power-ups (500-506), the spark and debris meshes (510-513), the 3D tuning
// buttons (600) and the road reflection (900); and the library entries of the particle systems (30800-30808).
#pragma once

#include <vector>

#include "formats/ObjectWriter.h"

// Each appends its records; false when one does not fit the format.
bool FigureObjects(std::vector<ObjectRecord>& out);
bool GarageObjects(std::vector<ObjectRecord>& out);
bool RaceObjects(std::vector<ObjectRecord>& out);

// The particle systems' entries: the effects fill in what each system emits. A system without a body yet is an
// empty record, which the library refuses to build, harmlessly.
struct ParticleSystemEntry {
    uint16_t id = 0;
    const char* role = "";
};
const std::vector<ParticleSystemEntry>& ParticleSystemEntries();
// The record body of a particle system (after the type code); empty until the effects give one.
using ParticleBodyFn = Bytes (*)(uint16_t id);
void SetParticleBodies(ParticleBodyFn bodies);
void ParticleObjects(std::vector<ObjectRecord>& out);
