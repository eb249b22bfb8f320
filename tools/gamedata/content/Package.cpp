#include "content/Package.h"

#include <cstdio>

#include "content/GameConfig.h"
#include "content/cars/CarRecords.h"
#include "content/cities/RoadGeometry.h"
#include "formats/BarWriter.h"
#include "formats/Library0Writer.h"
#include "ids/PackageLibs.h"

namespace {

bool ConfigLibrary(Bytes& out) { return WriteLibrary0(Library0(), out); }

bool EmptyEntry(Bytes& out) {
    out.clear();
    return true;
}

bool EmptyNarrowTable(Bytes& out) { return BarTable(BarKind::Narrow).Serialise(out); }
bool EmptyWideTable(Bytes& out) { return BarTable(BarKind::Wide).Serialise(out); }

using LibraryBuilder = bool (*)(Bytes&);

// What each library holds today. The decal overlays stay an empty table: nothing in the game reads them.
const LibraryBuilder k_Libraries[k_PackageLibCount] = {
    ConfigLibrary,     // 0: scenes, map offsets, car tables
    EmptyEntry,        // 1: TODO: placed objects, lights and nav lines of the twelve scenes
    EmptyEntry,        // 2: the object library: z5objects makes it
    CarDataLibrary,    // 3: car data records 0-40
    EmptyEntry,        // 4: TODO: sounds 0-193
    EmptyNarrowTable,  // 5: decal overlays
    EmptyEntry,        // 6: TODO: lightmaps
    EmptyEntry,        // 7: TODO: mission data (waypoints and scripts)
    EmptyEntry,        // 8: TODO: sprites 0-95
    EmptyWideTable,    // 9: TODO: the texture pack's entries
    EmptyEntry,        // 10: TODO: particle emitter placements
    EmptyEntry,        // 11: TODO: visibility lists
    RoadMapLibrary,    // 12: the road maps of the twelve cities
    EmptyEntry,        // 13: TODO: cut-scenes
    EmptyEntry,        // 14: TODO: car paint masks
    EmptyNarrowTable,  // 15: TODO: the string packs, six languages × four packs
};

}  // namespace

bool BuildLibrary(int lib, Bytes& out) {
    if (lib < 0 || lib >= k_PackageLibCount) {
        std::fprintf(stderr, "%s: no library %d\n", k_MainPackageFile, lib);
        return false;
    }
    return k_Libraries[lib](out);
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
