// "ia.bar": ten AI records of 22 int16 each (groups of 5, 8, 6 and 3 values), back to back, no header.
#pragma once

#include <array>

#include "config/GameTables.h"
#include "formats/ByteWriter.h"

using AiRecordTable = std::array<AiRecord, k_AiRecords>;

constexpr int k_AiRecordBytes = 2 * k_AiRecordValues;  // 44

Bytes WriteIa(const AiRecordTable& records);
