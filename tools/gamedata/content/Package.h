// The data package "package_demo.bar": each of its sixteen libraries is built on its own into a file of the
// build folder, and the packer puts the sixteen files together. A library that a later part of the generator
// fills only changes which build step makes its file.
#pragma once

#include <vector>

#include "formats/ByteWriter.h"

// The bytes of library `lib` as this program builds it; false for a library number outside 0-15.
bool BuildLibrary(int lib, Bytes& out);

// The package from the sixteen libraries in order; false unless there are exactly sixteen.
bool PackLibraries(const std::vector<Bytes>& libraries, Bytes& out);
