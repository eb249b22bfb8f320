/*
 * Two fixed tables turn a city or car model number into its English name; the build checks their
 * lengths against the id counts, and a number outside a table gives an empty string.
 */
#include "content/text/Names.h"

#include "ids/Cities.h"
#include "ids/Vehicles.h"

namespace {

// The position is the city number, so a name inserted midway renumbers those after it.
constexpr const char* k_CityNames[] = {
    "Harborline", "Old Quarter",  "Neon Bay",  "Canyon Run", "Alpine Pass",    "Riverside",
    "Industria",  "Sunset Strip", "Fjordholm", "Midtown",    "Vineyard Hills", "Midnight Loop",
};
static_assert(sizeof k_CityNames / sizeof k_CityNames[0] == k_CityCount);

// Names must stay ASCII, because Packs.cpp widens each byte into one character.
constexpr const char* k_CarNames[] = {
    "Pico",     "Civet",       "Brisa",   "Sparrow 250", "Volta",     "Kestrel 600", "Rondo",   "Lynx GT",
    "Marlin",   "Bravura",     "Kodiak",  "Stinger",     "Talon 900", "Falco",       "Cobalt",  "Meridian",
    "Vireo S",  "Raptor 1000", "Tornado", "Sirocco",     "Atlas GT",  "Nova R",      "Mako RR", "Aurora",
    "Hyperion", "Vortex",      "Spectre", "Zenith",      "Phantom X", "Titan V12",
};
static_assert(sizeof k_CarNames / sizeof k_CarNames[0] == k_PlayerCarCount);

}  // namespace

const char* CityName(int city) { return city >= 0 && city < k_CityCount ? k_CityNames[city] : ""; }

const char* CarName(int model) { return model >= 0 && model < k_PlayerCarCount ? k_CarNames[model] : ""; }
