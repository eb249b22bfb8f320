// The per-scene directory that opens the libraries holding one record a scene (placed objects, lightmaps, mission
// data, emitter placements, visibility lists, road maps): a wide table whose entry v is scene variant v, counted
// from 1, and whose entry 0 repeats entry 1 so that an index of 0 still reads a whole scene.
#pragma once

#include <vector>

#include "formats/ByteWriter.h"

// The library of the scenes' records in variant order (scenes[0] is variant 1); false (a line on standard error)
// when there are none or the table cannot hold them.
bool WriteSceneDirectory(const std::vector<Bytes>& scenes, Bytes& out);
