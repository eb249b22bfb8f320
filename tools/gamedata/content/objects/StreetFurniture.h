// The street furniture a race knocks about (objects of type 98, one animation): wooden crates, barrels, benches,
// market stalls, fence panels and pallet stacks that knock when hit, metal bins and newspaper boxes that clang,
// and the survey peg the tracks keep hidden. Each stands on its own origin, so a track places it many times.
#pragma once

#include <vector>

#include "formats/ObjectWriter.h"

// Appends the pieces; false when one does not fit the format.
bool StreetFurnitureObjects(std::vector<ObjectRecord>& out);
