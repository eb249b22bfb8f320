// The sky domes (objects 990-999): a hemisphere over the track with the city's sky painted inside and a skirt
// below the horizon, and a copy of it on a reflection shader that only the wet-road pass draws.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ObjectWriter.h"
#include "ids/ObjectIds.h"

// The dome a city's races show.
uint16_t SkyDomeOfCity(int city);

// Appends the ten domes; false when one does not fit the format.
bool SkyDomeObjects(std::vector<ObjectRecord>& out);
