// The animated props of the cities (objects 3000-3199) that loop one animation while a race runs: harbour and
// dock cranes slewing their jibs with the hook riding out and down, flags whose cloth bends in the wind (a mesh
// skinned between the pole's top and the cloth's tip), a windmill and an exhaust fan turning, a helicopter with
// its rotors spinning, and a fence that a car smashes (its animation 1).
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ObjectWriter.h"
#include "ids/ObjectIds.h"

// Appends the props; false when one does not fit the format.
bool AnimatedPropObjects(std::vector<ObjectRecord>& out);
