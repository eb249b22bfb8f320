#include "content/objects/ObjectLibrary.h"

#include <cstdio>
#include <vector>

#include "content/Particles.h"
#include "content/TrackPieces.h"
#include "content/objects/AnimatedProps.h"
#include "content/objects/GameModels.h"
#include "content/objects/SkyDomes.h"
#include "content/objects/VehicleModels.h"

namespace {

bool Vehicles(std::vector<ObjectRecord>& out) {
    for (int r = 0; r < VehicleRecordCount(); ++r) {
        ObjectRecord record;
        if (!VehicleObject(r, record)) {
            std::fprintf(stderr, "object library: the body of car record %d does not fit\n", r);
            return false;
        }
        out.push_back(std::move(record));
    }
    return true;
}

bool Particles(std::vector<ObjectRecord>& out) {
    SetParticleBodies(&ParticleBody);
    ParticleObjects(out);
    return true;
}

// The hand-made harbour block stands for the cities' own pieces until their descriptions give them.
bool TrackPieceObjects(std::vector<ObjectRecord>& out) {
    TrackPieceSet set;
    if (!BuildTrackPieces(SampleTrack(), k_ObjTrackPieceFirst, set)) return false;
    for (ObjectRecord& r : set.records) out.push_back(std::move(r));
    return true;
}

using ObjectSource = bool (*)(std::vector<ObjectRecord>&);

// Every maker of objects; the writer sorts their records by id.
const ObjectSource k_Sources[] = {
    Vehicles,  FigureObjects,  GarageObjects,       RaceObjects,
    Particles, SkyDomeObjects, AnimatedPropObjects, TrackPieceObjects,
};

}  // namespace

bool BuildObjectLibrary(Bytes& out) {
    std::vector<ObjectRecord> records;
    for (ObjectSource source : k_Sources) {
        if (!source(records)) return false;
    }
    return WriteObjectLibrary(std::move(records), out);
}
