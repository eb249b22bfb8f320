// The sample game's shader presets: a record for every id the game names, each id below the highest one, and
// the unnamed ids as copies of the default shader.
#pragma once

#include <vector>

#include "formats/ShaderSettingsWriter.h"
#include "ids/ShaderIds.h"

constexpr int k_ShaderRecordCount = 57;  // ids 0-56
static_assert(k_ShaderRecordCount >= k_MinShaderRecords, "the file reaches every id the game names");

std::vector<ShaderFileRecord> ShaderRecords();
