// The world of each city around its road, built from the same description as the road map so that what a player
// sees stands where the cars drive: the track pieces laid on the road's sections (main loop and shortcuts), the
// buildings of the road map's boxes with a skyline behind them, open ground out to where another part of the road
// begins, the tunnels of the mission data, lamps, trees, signs, bollards and billboards on the verges, street
// furniture, the city's animated props and landmark; its lights (a sun in every city, street-lamp spots and a
// highlight in the dark ones), the nav line, the lightmap of sunlight, shade and lamp pools, the effects that rise
// from the track, and the visibility list of every road section.
//
// Render space throughout: x is the road map's x negated, y its z, z up.
#pragma once

#include <vector>

#include "content/TrackPieces.h"
#include "formats/ByteWriter.h"
#include "formats/EmitterPlacementWriter.h"
#include "formats/LightmapWriter.h"
#include "formats/TrackFileWriter.h"
#include "formats/VisibilityWriter.h"

struct CityWorld {
    TrackPieceSet pieces;  // the city's own pieces, ids from TrackPieceFirstOfCity(city)
    TrackFile track;       // placed objects, lights and nav line
    Lightmap lightmap;
    std::vector<EmitterPlacement> emitters;
    std::vector<VisibilityList> visibility;  // one a road section, main loop first, then each shortcut
};

// False, with a line on standard error, when the city's road cannot be built or its world does not fit.
bool BuildCityWorld(int city, CityWorld& out);

// Every city's track pieces, for the object library.
bool CityTrackPieceRecords(std::vector<ObjectRecord>& out);

// The per-scene libraries of the twelve cities: 1 (placed objects, lights, nav lines), 6 (lightmaps), 10 (emitter
// placements) and 11 (visibility lists).
bool TrackFileLibrary(Bytes& out);
bool LightmapLibrary(Bytes& out);
bool EmitterLibrary(Bytes& out);
bool VisibilityLibrary(Bytes& out);
