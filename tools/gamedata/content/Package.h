// The data package "package_demo.bar": each of its sixteen libraries is built on its own into a file of the
// build folder, and the packer puts the sixteen files together. The generator's output table (outputs.txt) says
// which program makes each library; the ones this program makes are named here.
#pragma once

#include <string>
#include <vector>

#include "formats/ByteWriter.h"

// The bytes of the library named `name` ("config", "empty"); false, with a line on standard error, for a name
// this program does not make.
bool BuildLibrary(const std::string& name, Bytes& out);

// The package from the sixteen libraries in order; false unless there are exactly sixteen.
bool PackLibraries(const std::vector<Bytes>& libraries, Bytes& out);
