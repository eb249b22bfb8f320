// Library 3 of a data package, the car data: int16 N, N index entries of int32 offset + 2 spare bytes, then the
// records, record k at 2 + 6N + offset(k). A record, G its gear rows and n its colour rows:
//   int8 G; G × five uint16 (end km/h, length %, rpm at start, rpm at end, turn rate); 6 spare bytes;
//   uint8 brake deceleration, uint8 road slowdown; 4 spare bytes; uint16 sliding base, uint16 drift side factor;
//   uint16 steering rate, uint16 second steering value; four uint16 camera views; thirteen int16 camera placement;
//   two float32 (unused, launch gravity); uint8 gear-change frames, 1 spare byte; two float32 shake angles in
//   degrees; int32 mass factor; uint8 class; 16 menu statistic bytes; int32 n, int32 colour menu value, int32
//   garage menu value; n × twelve float32 colours; uint16 V; V × three int16 mesh vertices (half world units).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

struct CarGearFile {
    uint16_t endKmh = 0;
    uint16_t lengthPercent = 0;
    uint16_t rpmStart = 0;
    uint16_t rpmEnd = 0;
    uint16_t turnRate = 0;  // 720 = one turn a second at full lock
};

struct CarMeshVertexFile {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

struct CarRecordFile {
    std::vector<CarGearFile> gears;  // row 0 is the base of the speed range
    uint8_t brakeDecel = 0;
    uint8_t roadSlowdown = 0;
    uint16_t slidingBase = 0;
    uint16_t driftSideFactor = 0;
    uint16_t steeringRate = 0;
    uint16_t steeringSecond = 0;
    std::array<uint16_t, 4> cameraViews{};
    std::array<int16_t, 13> cameraPlacement{};
    float unusedFloat = 0.0f;
    float launchGravity = 0.0f;
    uint8_t gearChangeFrames = 0;
    std::array<float, 2> shakeDegrees{};
    int32_t massFactor = 0;
    uint8_t vehicleClass = 0;
    std::array<uint8_t, 16> menuStats{};
    int32_t colourMenuValue = 0;
    int32_t garageMenuValue = 0;
    std::vector<std::array<float, 12>> colours;
    std::vector<CarMeshVertexFile> mesh;
};

// Appends one record as the loader reads it.
void WriteCarRecord(const CarRecordFile& record, ByteWriter& out);
// The library of records 0..N−1. False, after a line on standard error, when a record does not fit the format
// (no gears or more than 127, more vertices than a uint16 counts).
bool WriteCarDataLibrary(const std::vector<CarRecordFile>& records, Bytes& out);
