#include "content/Package.h"

#include <cstdio>

#include "content/GameConfig.h"
#include "content/cars/CarRecords.h"
#include "content/cities/CityWorlds.h"
#include "content/cities/Missions.h"
#include "content/cities/RoadGeometry.h"
#include "formats/BarWriter.h"
#include "formats/Library0Writer.h"
#include "ids/PackageLibs.h"

namespace {

bool ConfigLibrary(Bytes& out) { return WriteLibrary0(Library0(), out); }

bool EmptyLibrary(Bytes& out) {
    out.clear();
    return true;
}

using LibraryBuilder = bool (*)(Bytes&);

struct NamedLibrary {
    const char* name = nullptr;
    LibraryBuilder build = nullptr;
};

// The libraries this program makes, by the names the generator's output table gives them.
const NamedLibrary k_Libraries[] = {
    {"config", ConfigLibrary},          // library 0: scenes, map offsets, car tables
    {"car-data", CarDataLibrary},       // library 3: car data records 0-40
    {"missions", MissionLibrary},       // library 7: the cities' waypoints and scripts
    {"track-files", TrackFileLibrary},  // library 1: placed objects, lights and nav lines
    {"lightmaps", LightmapLibrary},     // library 6
    {"emitters", EmitterLibrary},       // library 10: particle emitter placements
    {"visibility", VisibilityLibrary},  // library 11: visibility lists
    {"road-maps", RoadMapLibrary},      // library 12: the road maps of the twelve cities
    {"cutscenes", CutsceneLibrary},     // library 13: the cut-scenes, closed by the dummy entry
    {"empty", EmptyLibrary},            // a library whose content is still to come
};

}  // namespace

bool BuildLibrary(const std::string& name, Bytes& out) {
    for (const NamedLibrary& library : k_Libraries) {
        if (name == library.name) return library.build(out);
    }
    std::fprintf(stderr, "%s: no library named %s\n", k_MainPackageFile, name.c_str());
    return false;
}

bool PackLibraries(const std::vector<Bytes>& libraries, Bytes& out) {
    if (libraries.size() != static_cast<size_t>(k_PackageLibCount)) {
        std::fprintf(stderr, "%s: %zu libraries, a package has %d\n", k_MainPackageFile, libraries.size(),
                     k_PackageLibCount);
        return false;
    }
    BarTable table(BarKind::Narrow);
    for (const Bytes& lib : libraries) table.Add(lib);
    return table.Serialise(out);
}
