// The drawn bodies of every vehicle, from the same parametric description the car data takes its hull from:
// the thirty player cars and bikes (objects 1-30) in the 35-mesh layout the car scene object draws (bodies,
// wheels, lights, beams, damage parts, shadow), the police (80-82, 10 meshes) and the traffic (84-91, 11 meshes)
// in the shorter layout of the police and traffic drawing (body, second body part, shadow, lights, brake lights,
// headlights, wheels, extra part), each with its pivots and placeholders.
#pragma once

#include <cstdint>

#include "formats/ObjectWriter.h"

constexpr int k_VehicleMeshes = 35;
constexpr int k_VehiclePivots = 11;  // 0 base, 1 body, 2 steering, 3-6 wheels, 7-10 low-detail wheels

// The object id of car data record r (0-29 player cars, 30-32 police, 33-40 traffic).
uint16_t VehicleObjectId(int record);
int VehicleRecordCount();

// The record of car data record r's body; false when it does not fit the format.
bool VehicleObject(int record, ObjectRecord& out);
