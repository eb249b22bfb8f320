// A small PNG writer for saved frames: 8-bit RGBA, no interlace.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The PNG file of a width × height RGBA picture, top row first; empty when the sizes are not positive or the
// picture cannot be compressed.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba);

// Writes EncodePng's bytes to a file; false, with a line on standard error, when that fails.
bool WritePng(const char* path, int width, int height, const uint8_t* rgba);

}  // namespace platform
