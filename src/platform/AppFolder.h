// The application folder the game reads its data from and saves into. The shell sets it at start-up (tests point
// it at a folder of their own); the file reader, the settings file and the save paths read it.
#pragma once

extern char* _thePath;  // no trailing slash; null or empty for the current folder

constexpr int k_MaxPath = 4100;  // an application-folder path with its terminating zero
