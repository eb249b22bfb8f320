/*
 * Collects the records of the makers listed in k_Sources into one vector and passes it to
 * WriteObjectLibrary, which produces the library's bytes. The makers run in table order, each
 * appending to what the earlier ones left. The first maker that returns false ends the build, and
 * then nothing is written to the output.
 */
#include "content/objects/ObjectLibrary.h"

#include <cstdio>
#include <vector>

#include "content/Particles.h"
#include "content/cities/CityWorlds.h"
#include "content/objects/AnimatedProps.h"
#include "content/objects/GameModels.h"
#include "content/objects/SkyDomes.h"
#include "content/objects/StreetFurniture.h"
#include "content/objects/VehicleModels.h"

namespace {

bool Vehicles(std::vector<ObjectRecord>& out) {
    for (int r = 0; r < VehicleRecordCount(); ++r) {
        ObjectRecord record;
        // The message names the record index from 0, not the object's id.
        if (!VehicleObject(r, record)) {
            std::fprintf(stderr, "object library: the body of car record %d does not fit\n", r);
            return false;
        }
        out.push_back(std::move(record));
    }
    return true;
}

bool Particles(std::vector<ObjectRecord>& out) {
    // The body callback is registered first, so that it is in place when ParticleObjects runs.
    SetParticleBodies(&ParticleBody);
    ParticleObjects(out);
    return true;
}

// Every city's pieces, laid along its own road.
bool TrackPieceObjects(std::vector<ObjectRecord>& out) { return CityTrackPieceRecords(out); }

using ObjectSource = bool (*)(std::vector<ObjectRecord>&);

// Every maker of objects; the writer sorts their records by id.
const ObjectSource k_Sources[] = {
    Vehicles,
    FigureObjects,
    GarageObjects,
    RaceObjects,
    Particles,
    SkyDomeObjects,
    AnimatedPropObjects,
    TrackPieceObjects,
    StreetFurnitureObjects,
};

}  // namespace

bool BuildObjectLibrary(Bytes& out) {
    std::vector<ObjectRecord> records;
    for (ObjectSource source : k_Sources) {
        if (!source(records)) return false;
    }
    return WriteObjectLibrary(std::move(records), out);
}
