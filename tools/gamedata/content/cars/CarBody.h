// The body of every vehicle of the sample game, described once by a few parameters: its family silhouette,
// its size and its wheels. The car data takes its collision mesh from it and the object library draws the body
// from the same description, so the car a player sees is the box the physics pushes around.
//
// Body space: metres, x to the right, y up from the ground, z backwards (the nose points to −z), the origin
// under the middle of the body's length.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

enum class BodyFamily : int32_t {
    Hatch,   // tall, short
    Saloon,  // three-box
    Coupe,   // long bonnet
    Muscle,  // wide, high rear
    Wedge,   // low, flat supercar
    Pickup,  // cab and bed
    Bike,    // naked or faired
};

// One cross-section of the silhouette, front to back.
struct BodyStation {
    float z = 0.0f;          // along the body
    float bottom = 0.0f;     // underside above the ground
    float belt = 0.0f;       // the shoulder line, where the body is widest
    float top = 0.0f;        // roof line (or fairing, tank and seat of a bike)
    float halfWidth = 0.0f;  // at the shoulder
    float topHalfWidth = 0.0f;
};

struct WheelPlacement {
    float x = 0.0f;  // centre of the tyre
    float y = 0.0f;  // = radius: the tyre stands on the ground
    float z = 0.0f;
    float radius = 0.0f;
    float width = 0.0f;
};

struct CarBody {
    BodyFamily family = BodyFamily::Saloon;
    bool faired = false;  // bikes: a full fairing; cars: unused
    float length = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float wheelbase = 0.0f;
    float trackWidth = 0.0f;  // between the tyre centres
    float wheelRadius = 0.0f;
    float groundClearance = 0.0f;
    std::vector<BodyStation> stations;   // the silhouette, nose first
    std::vector<WheelPlacement> wheels;  // front left, front right, rear left, rear right; a bike: front, rear
};

constexpr float k_WorldUnitsPerMetre = 64.0f;
// Car records store their mesh at half scale; the loader doubles every coordinate.
constexpr float k_MeshFileScale = 0.5f;

// The body of car data record r (0-29 the player cars, 30-32 police, 33-40 traffic).
const CarBody& BodyOfRecord(int record);
int BodyRecordCount();

struct MeshVertex {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

// The low-detail hull of a body as the car record stores it (half world units): eight points a station, the
// underside and roof on the centre line, the two underside corners, the two shoulders and the two roof corners.
std::vector<MeshVertex> CollisionMeshOf(const CarBody& body);
