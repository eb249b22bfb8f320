// Library 4 of the data package, the sounds: int16 count, then count int32 offsets measured from the end of the
// offset table, then the sound files back to back. The count is one more than the sounds, so that sound k is
// the bytes from offset k to offset k + 1 and the last offset is the end of the data.
#pragma once

#include <vector>

#include "formats/ByteWriter.h"

// false, with a line on standard error, when there are more sounds than the count reaches or more bytes than
// an int32 offset does.
bool WriteSoundLibrary(const std::vector<Bytes>& sounds, Bytes& out);
