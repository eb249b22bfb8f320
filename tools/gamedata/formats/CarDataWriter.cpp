/*
 * Encodes car records field by field into one body while noting where each begins, then puts the
 * count and the index in front. The index must precede records whose lengths vary, hence the
 * separate body buffer. A record that does not fit ends the work with the caller's buffer
 * untouched.
 */
#include "formats/CarDataWriter.h"

#include <cstdio>

namespace {

constexpr int k_IndexEntryBytes = 6;
constexpr size_t k_MaxGearRows = 127;  // G is a signed byte
constexpr size_t k_MaxVertices = 0xffff;

}  // namespace

void WriteCarRecord(const CarRecordFile& r, ByteWriter& out) {
    // The count is narrowed unchecked here: a direct caller must pass at most 127 gears, which
    // WriteCarDataLibrary tests beforehand.
    out.I8(static_cast<int8_t>(r.gears.size()));
    for (const CarGearFile& g : r.gears) {
        out.U16(g.endKmh);
        out.U16(g.lengthPercent);
        out.U16(g.rpmStart);
        out.U16(g.rpmEnd);
        out.U16(g.turnRate);
    }
    out.Zeros(6);
    out.U8(r.brakeDecel);
    out.U8(r.roadSlowdown);
    out.Zeros(4);
    out.U16(r.slidingBase);
    out.U16(r.driftSideFactor);
    out.U16(r.steeringRate);
    out.U16(r.steeringSecond);
    for (const uint16_t v : r.cameraViews) out.U16(v);
    for (const int16_t v : r.cameraPlacement) out.I16(v);
    out.F32(r.unusedFloat);
    out.F32(r.launchGravity);
    out.U8(r.gearChangeFrames);
    out.U8(0);
    for (const float a : r.shakeDegrees) out.F32(a);
    out.I32(r.massFactor);
    out.U8(r.vehicleClass);
    for (const uint8_t b : r.menuStats) out.U8(b);
    out.I32(static_cast<int32_t>(r.colours.size()));
    out.I32(r.colourMenuValue);
    out.I32(r.garageMenuValue);
    for (const auto& row : r.colours)
        for (const float v : row) out.F32(v);
    out.U16(static_cast<uint16_t>(r.mesh.size()));
    for (const CarMeshVertexFile& v : r.mesh) {
        out.I16(v.x);
        out.I16(v.y);
        out.I16(v.z);
    }
}

bool WriteCarDataLibrary(const std::vector<CarRecordFile>& records, Bytes& out) {
    ByteWriter body;
    std::vector<int32_t> offsets;
    for (size_t i = 0; i < records.size(); ++i) {
        const CarRecordFile& r = records[i];
        if (r.gears.empty() || r.gears.size() > k_MaxGearRows || r.mesh.size() > k_MaxVertices) {
            std::fprintf(stderr, "car data: record %zu does not fit the format\n", i);
            return false;
        }
        // Taken before the record is written and counted from the first record. With two records,
        // the first having one gear, no colours and no mesh (118 bytes), the offsets are 0 and 118
        // and the second record starts at 2 + 12 + 118 = 132.
        offsets.push_back(static_cast<int32_t>(body.Size()));
        WriteCarRecord(r, body);
    }
    ByteWriter lib;
    lib.I16(static_cast<int16_t>(records.size()));
    for (const int32_t offset : offsets) {
        lib.I32(offset);
        lib.Zeros(k_IndexEntryBytes - 4);
    }
    lib.Append(body.Data());
    out = lib.Take();
    return true;
}
