// The road of a city built from its description: the main loop's centre line and cross-sections, the shortcuts
// with their gate boxes, and the buildings beside the road, as the road map holds them.
#pragma once

#include <vector>

#include "formats/ByteWriter.h"
#include "formats/RoadMapWriter.h"

// Figures of a built road, for the generator's checks and the tests.
struct RoadFigures {
    int mainSections = 0;
    double spacing = 0.0;  // world units between main-loop centres
    double lapMetres = 0.0;
    double minTurnRadius = 0.0;     // metres, along the main loop
    double minClearance = 0.0;      // world units between the centre lines of parts of the road that do not meet
    std::vector<int> shortcutFrom;  // main sections where the shortcuts leave and rejoin
    std::vector<int> shortcutTo;
};

// False, with a line on standard error, when the description cannot make a road that cars can drive.
bool BuildCityRoadMap(int city, RoadMapData& out, RoadFigures* figures = nullptr);

// Library 12: the road map of every city, city c in variant c + 1.
bool RoadMapLibrary(Bytes& out);
