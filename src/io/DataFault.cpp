// The damaged-library line and the start-up's stop mark.
#include "io/DataFault.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "core/Singleton.h"
#include "ids/PackageLibs.h"
#include "io/GamePackageMgr.h"

namespace datafault {

namespace {

// Indexed by library number, so the order matters: entry 9 is "textures". A missing name would
// still compile and leave a null pointer at the end.
constexpr std::array<const char*, k_PackageLibCount> k_LibraryNames = {
    "configuration", "scenes",   "objects",  "car data",   "sounds",    "decals",     "lightmaps",  "missions",
    "sprites",       "textures", "emitters", "visibility", "road maps", "animations", "car models", "strings",
};

bool s_seen = false;
// One flag per library number, whichever file it belongs to.
std::array<bool, k_PackageLibCount> s_reported{};

void Print(const char* file, int library, const char* format, va_list args) {
    // Set before the early return, so a repeated fault that prints nothing still counts as seen.
    s_seen = true;
    const bool known = library >= 0 && library < k_PackageLibCount;
    if (known && s_reported[static_cast<size_t>(library)]) return;
    // A number outside the table has no flag, so its faults are printed each time.
    if (known) s_reported[static_cast<size_t>(library)] = true;
    char what[256] = {};
    // Longer messages are cut to 255 characters.
    std::vsnprintf(what, sizeof what, format, args);
    S_Print("\"%s\", library %d (%s): %s", file != nullptr ? file : "?", library,
            known ? k_LibraryNames[static_cast<size_t>(library)] : "unknown", what);
}

}  // namespace

void ReportLibrary(const char* file, int library, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Print(file, library, format, args);
    va_end(args);
}

void ReportPackageLibrary(int package, int library, const char* format, ...) {
    const CGamePackage* pkg = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(package);
    va_list args;
    va_start(args, format);
    // Without a package object, the main package's file name stands in for the name.
    Print(pkg != nullptr ? pkg->GetName() : k_MainPackageFile, library, format, args);
    va_end(args);
}

bool Seen() { return s_seen; }

void Clear() {
    // Both are reset together, so a library reported before can print again.
    s_seen = false;
    s_reported = {};
}

}  // namespace datafault
