// Damaged data in a library of a data package: the one line on standard error that names the file, the library
// and what is wrong, and the mark that stops the start-up. Every library the start-up reads (configuration,
// sounds, sprites, textures, strings) is required, so the shell ends the program with status 1 once a fault was
// reported; the trace alone would say nothing to a player.
#pragma once

#include "core/Debug.h"

namespace datafault {

// "\"package_demo.bar\", library 8 (sprites): <what>". Only the first fault of a library is printed: one
// damaged table would otherwise give a line for every entry read through it.
void ReportLibrary(const char* file, int library, const char* format, ...) Z5_PRINTF(3, 4);
// The same for a registered package, by id.
void ReportPackageLibrary(int package, int library, const char* format, ...) Z5_PRINTF(3, 4);

bool Seen();   // a fault was reported since the start (or the last Clear)
void Clear();  // for a game started afresh in the same process

}  // namespace datafault
