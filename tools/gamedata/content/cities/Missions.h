// The mission data of the twelve cities (library 7), laid along each city's road: the start-up waypoint at the
// start line with the start-up script, the six grid spawns, checkpoints, enter, leave and speed triggers,
// tunnels, zone messages, power-up spawns, police road blocks in the escape cities and the camera path of the
// intro. The start-up script sets the city's sky, fog, shortcut rule, flip-books, road bank, car lights and
// materials, bloom record and intro. Also the cut-scene library (library 13), so far its closing entry alone.
#pragma once

#include <vector>

#include "formats/ByteWriter.h"
#include "formats/MissionDataWriter.h"

// False, with a line on standard error, when the city's road cannot be built or its data does not fit.
bool BuildCityMission(int city, MissionData& out);

// The sky dome the start-up script of a city chooses (object 990-999).
int CityMissionSkyDome(int city);

// The main-loop sections at the middle of the city's tunnels; a tunnel's area is the square of half side
// k_TunnelHalfSize round its section's centre.
std::vector<int> CityTunnelSections(int city);
constexpr float k_TunnelHalfSize = 1100.0f;

// Library 7: city c in variant c + 1.
bool MissionLibrary(Bytes& out);

// Library 13: the cut-scenes of the cities, ending with the dummy entry the game never opens.
bool CutsceneLibrary(Bytes& out);
