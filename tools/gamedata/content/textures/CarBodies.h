// The textures of the thirty player cars: body texture 0, the recolourable paint (256 × 256), its menu variant
// and its paint-zone mask; texture 1, lights and grille; texture 2, the cabin. Paint is drawn in hue 300 (zone 1,
// the main paint) and hue 200 (zone 2, stripes and trim) with value at least 0.3; glass, rubber and chrome are
// pure greys (no hue), lights keep their own colours outside every zone.
//
// Body texture 0 is laid out in bands, so every car model maps its panels to the same places. Rectangles are in
// pixels of the picture, y down from its top; a texture coordinate is (x / 256, 1 − y / 256).
#pragma once

#include <cstdint>

#include "content/textures/Picture.h"
#include "formats/PaintMaskWriter.h"

struct BodyRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;  // exclusive
    int y1 = 0;
};

constexpr int k_CarBodySide = 256;
constexpr BodyRect k_BodySidePanel = {0, 0, 256, 96};      // flanks, front to the left; sills at the bottom
constexpr BodyRect k_BodyTopPanel = {0, 96, 256, 160};     // bonnet, roof and boot seen from above, front left
constexpr BodyRect k_BodyFrontFace = {0, 160, 128, 208};   // grille, headlights, bumper
constexpr BodyRect k_BodyRearFace = {128, 160, 256, 208};  // tail lights, number plate, bumper
constexpr BodyRect k_BodyGlass = {0, 208, 256, 240};       // windows, a reflection streak across
constexpr BodyRect k_BodyTrim = {0, 240, 256, 256};        // chrome (left half) and rubber (right half)

struct CarBodyArt {
    Picture picture;
    PaintZones zones;  // in the texture's stored order (rows bottom-up)
};

// Car model 0-29 (object id model + 1). The menu variant is the same car drawn with a showroom shine.
CarBodyArt CarBody(int model, bool menu);
Picture CarLights(int model);  // 64 × 64: headlights, tail lights, grille, wheel hub
Picture CarCabin(int model);   // 64 × 64: seats, dashboard, steering wheel
