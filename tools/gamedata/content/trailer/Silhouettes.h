// Vehicles seen side-on as dark silhouettes with a rim of light: the body families of the game's cars, for
// the intro trailer. A vehicle faces left (its front at x) and stands on groundY.
#pragma once

#include <cairo.h>

enum class BodyStyle { CityHatch, Saloon, Coupe, Muscle, Wedge, Pickup, Bike, Police };

struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

struct VehicleLook {
    Rgb rim{1.0, 0.72, 0.25};  // the light catching its edges
    double wheelTurn = 0.0;    // radians, so the spokes spin with the distance travelled
    double beams = 1.0;        // headlight strength 0-1
    bool lightBarRed = true;   // a police light bar's phase
};

// Draws the vehicle `length` pixels long from x (front) to x + length.
void DrawVehicle(cairo_t* cr, BodyStyle style, double x, double groundY, double length, const VehicleLook& look);

// Horizontal light streaks trailing a vehicle, from x to x + length, fading out to the right.
void DrawSpeedStreaks(cairo_t* cr, double x, double groundY, double length, double height, const Rgb& colour,
                      unsigned seed);
