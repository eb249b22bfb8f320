// The animated props of the cities (objects 3000-3199) that loop one animation while a race runs: harbour and
// dock cranes slewing their jibs with the hook riding out and down, flags whose cloth bends in the wind (a mesh
// skinned between the pole's top and the cloth's tip), a windmill and an exhaust fan turning.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ObjectWriter.h"

constexpr uint16_t k_ObjHarbourCrane = 3000;  // Harborline
constexpr uint16_t k_ObjDockCrane = 3001;     // Industria
constexpr uint16_t k_ObjTownFlag = 3010;      // Old Quarter
constexpr uint16_t k_ObjPassFlag = 3011;      // Alpine Pass
constexpr uint16_t k_ObjWindmill = 3020;      // Vineyard Hills
constexpr uint16_t k_ObjExhaustFan = 3021;    // Industria

// Appends the props; false when one does not fit the format.
bool AnimatedPropObjects(std::vector<ObjectRecord>& out);
