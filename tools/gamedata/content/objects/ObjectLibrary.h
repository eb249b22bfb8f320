// Library 2 of the sample game: every object of the package, ascending by id, with the end row.
#pragma once

#include "formats/ByteWriter.h"

// The library; false (after a line on standard error) when an object does not fit its format.
bool BuildObjectLibrary(Bytes& out);
