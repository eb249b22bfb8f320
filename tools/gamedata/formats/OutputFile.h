// Writing the generator's outputs: a file is replaced only when its bytes change, through a temporary file
// renamed over the old one, so a rebuild leaves unchanged outputs (and whatever depends on them) alone.
#pragma once

#include <string>

#include "formats/ByteWriter.h"

bool WriteFileIfChanged(const std::string& path, const Bytes& bytes);
bool WriteFileIfChanged(const std::string& path, const std::string& text);

// Moves a finished file over `path` when the two differ, else drops it.
bool ReplaceFileIfChanged(const std::string& finishedPath, const std::string& path);

bool ReadWholeFile(const std::string& path, Bytes& out);

// The last component of a path.
std::string FileNameOf(const std::string& path);
