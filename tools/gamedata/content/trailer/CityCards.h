// One picture a city for the trailer's montage: its sky, its landmark and its name, each city in its own
// palette so they read apart at a glance.
#pragma once

#include <cairo.h>

#include "content/trailer/Fonts.h"

// Fills width × height with city `city` (0-11); `progress` 0-1 runs over the moment it is shown.
void DrawCityCard(cairo_t* cr, const GeneratorFonts& fonts, int city, double width, double height, double progress);
