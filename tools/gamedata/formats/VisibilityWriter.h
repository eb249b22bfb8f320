// A scene's visibility lists in library 11: uint16 section count, then per road section in the road map's order
// (main loop, then the shortcuts) an int16 count and that many int16 placed-object indices, the objects that may
// be seen from that section.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

using VisibilityList = std::vector<int16_t>;

// False (a line on standard error) for more sections than a uint16 counts, a list longer than an int16 counts or
// a negative index.
bool WriteVisibilityLists(const std::vector<VisibilityList>& sections, Bytes& out);
