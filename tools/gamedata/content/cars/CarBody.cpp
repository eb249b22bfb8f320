/*
 * Turns a table of car and bike dimensions into body outlines in metres, and those outlines into
 * collision vertices. Each table row selects a family silhouette held as fractions, and the
 * builder scales it into cross-sections from nose to tail and adds the wheels. The finished bodies
 * are cached in table order on first use, so a record number is an index into both the table and
 * the cache. The silhouettes are file-level vectors that the cached build reads once, so the first
 * request must come after this file's globals are constructed. In body space y is up from the
 * ground, z runs from the nose (negative) to the tail, and x is zero on the centre line.
 */
#include "content/cars/CarBody.h"

#include <cmath>

#include "ids/Vehicles.h"

namespace {

// A silhouette in fractions of the body: u runs from the nose (0) to the tail (1); heights are fractions of the
// body height, widths of the half width.
struct ProfilePoint {
    float u;
    float top;
    // Both widths are fractions of the same half width, so topWidth is not relative to width.
    // Equal values give upright sides, as on the pickup's bed.
    float width;     // at the shoulder
    float topWidth;  // at the roof
};

// Each profile lists its points by rising u, from exactly 0 to exactly 1, so the stations span the
// full body length in order. Each one also reaches 1.00 in both top and width somewhere; without
// that the body would fall short of the height and width its table row gives.
struct FamilyShape {
    float frontAxle;  // u of the front axle
    float rearAxle;
    float belt;  // shoulder line, fraction of the height
    std::vector<ProfilePoint> profile;
};

// clang-format off
const FamilyShape k_Hatch = {0.16f, 0.84f, 0.52f, {
    {0.00f, 0.42f, 0.86f, 0.80f}, {0.08f, 0.55f, 0.97f, 0.90f}, {0.24f, 0.62f, 1.00f, 0.92f},
    {0.42f, 1.00f, 1.00f, 0.80f}, {0.62f, 1.00f, 1.00f, 0.80f}, {0.86f, 0.96f, 1.00f, 0.80f},
    {0.97f, 0.82f, 0.98f, 0.82f}, {1.00f, 0.55f, 0.92f, 0.86f}}};
// The roof drops to 0.68 by u 0.80 and stays near that to the tail, which forms the boot deck; the
// hatch is still at 0.96 at u 0.86.
const FamilyShape k_Saloon = {0.17f, 0.80f, 0.50f, {
    {0.00f, 0.44f, 0.84f, 0.78f}, {0.09f, 0.57f, 0.96f, 0.90f}, {0.30f, 0.62f, 1.00f, 0.92f},
    {0.42f, 1.00f, 1.00f, 0.78f}, {0.68f, 1.00f, 1.00f, 0.78f}, {0.80f, 0.68f, 1.00f, 0.90f},
    {0.97f, 0.66f, 0.96f, 0.88f}, {1.00f, 0.50f, 0.90f, 0.84f}}};
const FamilyShape k_Coupe = {0.16f, 0.80f, 0.52f, {
    {0.00f, 0.38f, 0.82f, 0.74f}, {0.12f, 0.54f, 0.96f, 0.88f}, {0.42f, 0.62f, 1.00f, 0.92f},
    {0.55f, 1.00f, 1.00f, 0.74f}, {0.72f, 0.96f, 1.00f, 0.74f}, {0.88f, 0.70f, 1.00f, 0.88f},
    {1.00f, 0.56f, 0.92f, 0.84f}}};
const FamilyShape k_Muscle = {0.16f, 0.80f, 0.56f, {
    {0.00f, 0.50f, 0.88f, 0.82f}, {0.10f, 0.62f, 0.98f, 0.92f}, {0.40f, 0.66f, 1.00f, 0.94f},
    {0.52f, 1.00f, 1.00f, 0.76f}, {0.70f, 0.98f, 1.00f, 0.76f}, {0.82f, 0.78f, 1.00f, 0.94f},
    {0.97f, 0.78f, 1.00f, 0.94f}, {1.00f, 0.70f, 0.96f, 0.90f}}};
// The nose is low enough that the first two tops (0.26 and 0.46) lie under the belt of 0.58, so
// Build lowers the belt to the top at both.
const FamilyShape k_Wedge = {0.17f, 0.78f, 0.58f, {
    {0.00f, 0.26f, 0.80f, 0.70f}, {0.15f, 0.46f, 0.96f, 0.86f}, {0.35f, 0.66f, 1.00f, 0.84f},
    {0.50f, 1.00f, 1.00f, 0.66f}, {0.70f, 0.96f, 1.00f, 0.70f}, {0.90f, 0.82f, 1.00f, 0.92f},
    {1.00f, 0.74f, 0.96f, 0.90f}}};
// The points at u 0.55 and 0.57 make the near-upright back of the cab: on a 5.30 m body the top
// falls from 1.00 to 0.72 of the height within about 0.11 m.
const FamilyShape k_Pickup = {0.15f, 0.78f, 0.54f, {
    {0.00f, 0.50f, 0.90f, 0.84f}, {0.12f, 0.64f, 0.98f, 0.92f}, {0.30f, 0.68f, 1.00f, 0.94f},
    {0.38f, 1.00f, 1.00f, 0.82f}, {0.55f, 1.00f, 1.00f, 0.82f}, {0.57f, 0.72f, 1.00f, 1.00f},
    {0.98f, 0.72f, 1.00f, 1.00f}, {1.00f, 0.62f, 0.98f, 0.98f}}};
const FamilyShape k_BikeNaked = {0.10f, 0.86f, 0.60f, {
    {0.00f, 0.40f, 0.50f, 0.40f}, {0.18f, 0.78f, 1.00f, 0.90f}, {0.40f, 0.72f, 0.90f, 0.70f},
    {0.58f, 1.00f, 0.80f, 0.60f}, {0.80f, 0.80f, 0.70f, 0.50f}, {1.00f, 0.52f, 0.50f, 0.40f}}};
const FamilyShape k_BikeFaired = {0.10f, 0.86f, 0.58f, {
    {0.00f, 0.46f, 0.60f, 0.50f}, {0.14f, 0.88f, 1.00f, 0.70f}, {0.34f, 0.82f, 1.00f, 0.80f},
    {0.58f, 1.00f, 0.86f, 0.62f}, {0.84f, 0.78f, 0.70f, 0.50f}, {1.00f, 0.56f, 0.50f, 0.40f}}};
// clang-format on

const FamilyShape& ShapeOf(BodyFamily family, bool faired) {
    // The faired flag matters for bikes alone. The return after the switch catches a value with no
    // case, which then gets the saloon shape.
    switch (family) {
        case BodyFamily::Hatch:
            return k_Hatch;
        case BodyFamily::Saloon:
            return k_Saloon;
        case BodyFamily::Coupe:
            return k_Coupe;
        case BodyFamily::Muscle:
            return k_Muscle;
        case BodyFamily::Wedge:
            return k_Wedge;
        case BodyFamily::Pickup:
            return k_Pickup;
        case BodyFamily::Bike:
            return faired ? k_BikeFaired : k_BikeNaked;
    }
    return k_Saloon;
}

// Wheel radius and clearance are absolute, so changing a row's height does not move them. The
// lowest top of the profile must stay above the clearance or the section turns inside out: record
// 28 has a nose top of 0.26 * 1.08 = 0.28 m over a clearance of 0.08 m.
struct BodyParameters {
    BodyFamily family;
    bool faired;
    float length;  // metres
    float width;
    float height;
    float wheelRadius;
    float track;      // fraction of the width between the tyre centres
    float clearance;  // underside above the ground
};

using F = BodyFamily;

// Wheel size, track and stance grow with the class: street cars sit high on small wheels, supercars low and wide.
// clang-format off
const BodyParameters k_Bodies[k_CarRecordCount] = {
    // family       faired  length width height wheel  track clearance
    {F::Hatch,      false, 3.70f, 1.66f, 1.50f, 0.29f, 0.82f, 0.16f},  //  0 Pico
    {F::Hatch,      false, 3.90f, 1.70f, 1.46f, 0.30f, 0.82f, 0.16f},  //  1 Civet
    {F::Hatch,      false, 4.00f, 1.72f, 1.42f, 0.31f, 0.83f, 0.15f},  //  2 Brisa
    {F::Bike,       false, 2.00f, 0.74f, 1.40f, 0.30f, 0.00f, 0.16f},  //  3 Sparrow 250
    {F::Saloon,     false, 4.40f, 1.74f, 1.44f, 0.31f, 0.83f, 0.16f},  //  4 Volta
    {F::Bike,       true,  2.06f, 0.72f, 1.36f, 0.30f, 0.00f, 0.14f},  //  5 Kestrel 600
    {F::Saloon,     false, 4.60f, 1.78f, 1.42f, 0.32f, 0.84f, 0.15f},  //  6 Rondo
    {F::Coupe,      false, 4.30f, 1.76f, 1.32f, 0.32f, 0.84f, 0.14f},  //  7 Lynx GT
    {F::Saloon,     false, 4.75f, 1.80f, 1.42f, 0.33f, 0.84f, 0.15f},  //  8 Marlin
    {F::Coupe,      false, 4.45f, 1.80f, 1.30f, 0.33f, 0.85f, 0.13f},  //  9 Bravura
    {F::Muscle,     false, 4.80f, 1.90f, 1.36f, 0.34f, 0.85f, 0.14f},  // 10 Kodiak
    {F::Coupe,      false, 4.35f, 1.82f, 1.26f, 0.33f, 0.86f, 0.12f},  // 11 Stinger
    {F::Bike,       false, 2.10f, 0.78f, 1.38f, 0.31f, 0.00f, 0.14f},  // 12 Talon 900
    {F::Coupe,      false, 4.50f, 1.84f, 1.26f, 0.34f, 0.86f, 0.12f},  // 13 Falco
    {F::Saloon,     false, 4.70f, 1.84f, 1.36f, 0.34f, 0.86f, 0.12f},  // 14 Cobalt
    {F::Coupe,      false, 4.60f, 1.86f, 1.28f, 0.34f, 0.86f, 0.12f},  // 15 Meridian
    {F::Coupe,      false, 4.40f, 1.86f, 1.24f, 0.35f, 0.87f, 0.11f},  // 16 Vireo S
    {F::Bike,       true,  2.10f, 0.74f, 1.32f, 0.31f, 0.00f, 0.12f},  // 17 Raptor 1000
    {F::Muscle,     false, 4.90f, 1.94f, 1.32f, 0.35f, 0.87f, 0.12f},  // 18 Tornado
    {F::Wedge,      false, 4.40f, 1.90f, 1.20f, 0.35f, 0.87f, 0.11f},  // 19 Sirocco
    {F::Muscle,     false, 4.85f, 1.96f, 1.30f, 0.36f, 0.88f, 0.11f},  // 20 Atlas GT
    {F::Wedge,      false, 4.45f, 1.94f, 1.16f, 0.36f, 0.88f, 0.10f},  // 21 Nova R
    {F::Bike,       true,  2.12f, 0.72f, 1.30f, 0.31f, 0.00f, 0.12f},  // 22 Mako RR
    {F::Wedge,      false, 4.50f, 1.96f, 1.14f, 0.36f, 0.89f, 0.10f},  // 23 Aurora
    {F::Wedge,      false, 4.55f, 1.98f, 1.12f, 0.37f, 0.89f, 0.09f},  // 24 Hyperion
    {F::Wedge,      false, 4.60f, 2.00f, 1.12f, 0.37f, 0.89f, 0.09f},  // 25 Vortex
    {F::Wedge,      false, 4.65f, 2.00f, 1.10f, 0.37f, 0.90f, 0.09f},  // 26 Spectre
    {F::Wedge,      false, 4.70f, 2.02f, 1.10f, 0.38f, 0.90f, 0.08f},  // 27 Zenith
    {F::Wedge,      false, 4.75f, 2.04f, 1.08f, 0.38f, 0.90f, 0.08f},  // 28 Phantom X
    {F::Coupe,      false, 4.95f, 2.00f, 1.22f, 0.38f, 0.90f, 0.09f},  // 29 Titan V12
    {F::Saloon,     false, 4.80f, 1.84f, 1.46f, 0.33f, 0.84f, 0.16f},  // 30 police standard
    {F::Hatch,      false, 4.80f, 1.92f, 1.76f, 0.36f, 0.84f, 0.22f},  // 31 police SUV
    {F::Hatch,      false, 4.10f, 1.74f, 1.46f, 0.31f, 0.83f, 0.15f},  // 32 police hatchback
    {F::Saloon,     false, 4.80f, 1.84f, 1.46f, 0.33f, 0.84f, 0.16f},  // 33 sedan (road block 0)
    {F::Hatch,      false, 4.80f, 1.92f, 1.76f, 0.36f, 0.84f, 0.22f},  // 34 SUV (road block 1)
    {F::Hatch,      false, 4.10f, 1.74f, 1.46f, 0.31f, 0.83f, 0.15f},  // 35 hatchback (road block 2)
    {F::Hatch,      false, 5.20f, 2.00f, 2.20f, 0.34f, 0.84f, 0.20f},  // 36 van
    {F::Saloon,     false, 4.70f, 1.80f, 1.48f, 0.32f, 0.84f, 0.16f},  // 37 taxi
    {F::Pickup,     false, 5.30f, 1.96f, 1.84f, 0.38f, 0.84f, 0.24f},  // 38 pickup
    {F::Hatch,      false, 11.5f, 2.50f, 3.10f, 0.50f, 0.82f, 0.30f},  // 39 city bus
    {F::Pickup,     false, 12.5f, 2.50f, 3.60f, 0.50f, 0.82f, 0.40f},  // 40 car transporter
};
// clang-format on

CarBody Build(const BodyParameters& p) {
    CarBody body;
    body.family = p.family;
    body.faired = p.faired;
    body.length = p.length;
    body.width = p.width;
    body.height = p.height;
    body.wheelRadius = p.wheelRadius;
    body.groundClearance = p.clearance;
    const FamilyShape& shape = ShapeOf(p.family, p.faired);
    const float front = -p.length / 2.0f;
    // For record 0 this is (0.84 - 0.16) * 3.70 = 2.516 m.
    body.wheelbase = (shape.rearAxle - shape.frontAxle) * p.length;
    const bool bike = p.family == BodyFamily::Bike;
    body.trackWidth = bike ? 0.0f : p.width * p.track;
    const float halfWidth = p.width / 2.0f;
    for (const ProfilePoint& point : shape.profile) {
        BodyStation s;
        // The origin is at mid-length, so z runs from -length / 2 to +length / 2; record 0 goes
        // from -1.85 to 1.85.
        s.z = front + point.u * p.length;
        s.bottom = p.clearance;
        s.top = point.top * p.height;
        // The shoulder may not rise above the section's own top. On record 0 the belt is 0.52 *
        // 1.50 = 0.78 m, but the nose top is 0.42 * 1.50 = 0.63 m, so the nose station gets 0.63.
        s.belt = std::fmin(shape.belt * p.height, s.top);
        s.halfWidth = point.width * halfWidth;
        s.topHalfWidth = point.topWidth * halfWidth;
        body.stations.push_back(s);
    }
    // Bikes have a fixed tyre width, while other bodies scale it: 2.00 m of width gives 0.24 m.
    const float tyreWidth = bike ? 0.16f : 0.12f * p.width;
    const float frontZ = front + shape.frontAxle * p.length;
    const float rearZ = front + shape.rearAxle * p.length;
    if (bike) {
        // A bike has two wheels on the centre line, so code walking the wheels cannot count on
        // four. The radius is also the height of the wheel centre, which puts the tyre's lowest
        // point at y = 0.
        body.wheels.push_back({0.0f, p.wheelRadius, frontZ, p.wheelRadius, tyreWidth});
        body.wheels.push_back({0.0f, p.wheelRadius, rearZ, p.wheelRadius, tyreWidth});
    } else {
        const float x = body.trackWidth / 2.0f;
        // The order is front pair then rear pair, with negative x first in each. Record 0 has its
        // centres at x = -0.68 and 0.68, z = -1.258 and 1.258.
        body.wheels.push_back({-x, p.wheelRadius, frontZ, p.wheelRadius, tyreWidth});
        body.wheels.push_back({x, p.wheelRadius, frontZ, p.wheelRadius, tyreWidth});
        body.wheels.push_back({-x, p.wheelRadius, rearZ, p.wheelRadius, tyreWidth});
        body.wheels.push_back({x, p.wheelRadius, rearZ, p.wheelRadius, tyreWidth});
    }
    return body;
}

// Built once, on the first call, and never changed afterwards, so references to its elements stay
// valid until the program's statics are destroyed. A row left out of the table would be filled
// with zeros and yield a body of no size.
const std::vector<CarBody>& Bodies() {
    static const std::vector<CarBody> bodies = [] {
        std::vector<CarBody> all;
        for (const BodyParameters& p : k_Bodies) all.push_back(Build(p));
        return all;
    }();
    return bodies;
}

// Rounds to nearest, with halves away from zero, so x and -x give mirrored results. The scaled
// value must fit 16 bits: the longest body reaches 6.25 m from the origin, which allows at most
// about 5242 file units a metre.
int16_t FileUnits(float metres) {
    return static_cast<int16_t>(std::lround(metres * k_WorldUnitsPerMetre * k_MeshFileScale));
}

}  // namespace

// A record outside the table, negative ones included, gets the body of record 0 instead of an
// error. Callers that must tell the two apart can check against BodyRecordCount first.
const CarBody& BodyOfRecord(int record) {
    const std::vector<CarBody>& bodies = Bodies();
    if (record < 0 || record >= static_cast<int>(bodies.size())) return bodies[0];
    return bodies[static_cast<size_t>(record)];
}

int BodyRecordCount() { return static_cast<int>(Bodies().size()); }

// Emits eight vertices a station, nose to tail: bottom and top on the centre line, then bottom,
// belt and top for the negative side and again for the positive side. A hatch with its eight
// stations gives 64. Wheels add nothing, and the result is a plain list of points without faces.
std::vector<MeshVertex> CollisionMeshOf(const CarBody& body) {
    std::vector<MeshVertex> mesh;
    for (const BodyStation& s : body.stations) {
        const int16_t z = FileUnits(s.z);
        mesh.push_back({0, FileUnits(s.bottom), z});
        mesh.push_back({0, FileUnits(s.top), z});
        for (const float side : {-1.0f, 1.0f}) {
            mesh.push_back({FileUnits(side * s.halfWidth), FileUnits(s.bottom), z});
            mesh.push_back({FileUnits(side * s.halfWidth), FileUnits(s.belt), z});
            // The top corner uses its own half width, so it stays apart from the belt corner
            // wherever the two widths differ, even at stations where the belt was lowered to the
            // top.
            mesh.push_back({FileUnits(side * s.topHalfWidth), FileUnits(s.top), z});
        }
    }
    return mesh;
}
