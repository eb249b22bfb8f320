// The driving data of every vehicle of the sample game: the car data records 0-40 of library 3 (30 player cars,
// 3 police cars, 8 traffic vehicles) with their gears, handling, camera values, paint presets and the collision
// mesh of their body.
#pragma once

#include <vector>

#include "formats/CarDataWriter.h"

std::vector<CarRecordFile> CarDataRecords();

// Library 3 as the package holds it.
bool CarDataLibrary(Bytes& out);
