// The integer vectors of the simulation side: Vector4s (x, y, z and a w that rides along), Vector2s, the
// quaternion Quat4s, and a few ray and triangle tests. Directions are 12-bit fixed point (4096 = 1.0), positions
// plain world units (64 a metre). Every operation rounds exactly as written here: replays repeat it bit for bit.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/math/FixedPoint.h"

// Below this largest component a 3-vector's squared length fits a signed 32-bit sum (3·26755² ≥ 2^31).
constexpr int32_t k_SafeLength3Limit = 26755;
// The same for two components (2·32768² ≥ 2^31).
constexpr int32_t k_SafeLength2Limit = 32768;
// Normalize limits positive components above this to k_NormalizeClamp and leaves negative ones as they are; the
// asymmetry stays, since the road planes and the driving model were tuned with its results.
constexpr int32_t k_NormalizeClampAbove = 34999;
constexpr int32_t k_NormalizeClamp = 35000;

// For axis i the two other axes, in increasing order: the plane a triangle is projected on.
using AxisPair = std::array<int32_t, 2>;
inline constexpr std::array<AxisPair, 3> kPlanes = {{{1, 2}, {0, 2}, {0, 1}}};

struct Vector4s {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t w = 0;  // carried along untouched; a vector returned by value has w = 0

    constexpr Vector4s() = default;
    constexpr Vector4s(int32_t px, int32_t py, int32_t pz) : x(px), y(py), z(pz) {}
    constexpr Vector4s(int32_t px, int32_t py, int32_t pz, int32_t pw) : x(px), y(py), z(pz), w(pw) {}

    // Component 0, 1 or 2.
    constexpr int32_t Get(int32_t axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    // --- Lengths and sizes ----------------------------------------------------------------------------------
    int32_t Length() const;         // ISqrt(x² + y² + z²), the sum in 32 bits: components below 26755
    int32_t SafeLength() const;     // the length of any vector, scaled down first when it is long
    void Normalize();               // to length 4096; a zero vector stays zero
    int32_t SafeNormalize();        // 0 for a zero vector (unchanged), else 1
    void Resize(int32_t n);         // to length n; components below 26755
    int32_t SafeResize(int32_t n);  // 0 for a zero vector (unchanged), else 1
    void Scale(int32_t s);          // each component (c·s) >> 12

    // --- Products and projections ---------------------------------------------------------------------------
    Vector4s CrossShift(const Vector4s& v) const;  // (this × v) >> 12 per component
    // this = the projection of a on dir (dir normalised first).
    void GetProjection(const Vector4s& a, const Vector4s& dir);
    // 2·p − a, p the projection of a on dir; this is left as it was.
    Vector4s GetReflexion(const Vector4s& a, const Vector4s& dir) const;

    // --- Rotations about y, rounded half up ----------------------------------------------------------------
    void SelfRotateY(int32_t angle);
    Vector4s GetRotatedY(int32_t angle) const;

    // --- Components ----------------------------------------------------------------------------------------
    void GetMin(const Vector4s* v);  // per-component minimum into this
    void GetMax(const Vector4s* v);
    int32_t GetMainAxis() const;  // the axis of the largest |component|; a tie picks the lower axis
    // k + j·z + i·y·z: the cell of a grid whose sizes are this vector's y and z.
    int32_t LinIndex(int32_t i, int32_t j, int32_t k) const;

    static const AxisPair& GetReciprocalAxis(int32_t axis) { return kPlanes[axis]; }
    static const Vector4s& NullVector();
    // Ground distance at 1/16 resolution: x and z shifted right by 4 before the difference, the root shifted
    // back; so far-apart points on a large map never overflow.
    static int32_t DistanceBetween(const Vector4s& a, const Vector4s& b);

    Vector4s& operator+=(const Vector4s& v);
    Vector4s& operator-=(const Vector4s& v);
    // x, y and z only: w is no part of the vector's value.
    constexpr bool operator==(const Vector4s& v) const { return x == v.x && y == v.y && z == v.z; }
};

inline constexpr Vector4s kNullvector{};

Vector4s operator+(const Vector4s& a, const Vector4s& b);
Vector4s operator-(const Vector4s& a, const Vector4s& b);
Vector4s operator-(const Vector4s& a);
Vector4s operator/(const Vector4s& v, int32_t d);  // each component divided, truncating toward zero

struct Vector2s {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2s() = default;
    constexpr Vector2s(int32_t px, int32_t py) : x(px), y(py) {}

    int32_t Length() const;   // ISqrt(x² + y²): components below 32768
    int32_t Length2() const;  // x² + y² in 32 bits
    int32_t SafeLength() const;
    void Normalize();  // each component (c << 12) / L
    int32_t SafeNormalize();
    void Resize(int32_t n);
    int32_t SafeResize(int32_t n);

    // Turned by angle, rounded half up: x′ = (x·cos + y·sin + 2048) >> 12, y′ = (y·cos − x·sin + 2048) >> 12.
    void SelfRotate(int32_t angle);
    Vector2s GetRotated(int32_t angle) const;

    // 1 when b lies on the right of a or along it (a.x·b.y − a.y·b.x ≤ 0), else 0.
    static int32_t RightSide(const Vector2s& a, const Vector2s& b);
    // 1 when the segments p1p2 and q1q2 meet (end points included), 0 when apart or parallel.
    static int32_t Intersect(const Vector2s& p1, const Vector2s& p2, const Vector2s& q1, const Vector2s& q2);

    constexpr bool operator==(const Vector2s& v) const { return x == v.x && y == v.y; }
};

Vector2s operator+(const Vector2s& a, const Vector2s& b);
Vector2s operator-(const Vector2s& a, const Vector2s& b);
Vector2s operator/(const Vector2s& v, int32_t d);

// Crash and push clips store their orientations as quaternions in 16.16 fixed point (65536 = 1.0); the blend
// and the normalisation below work at that scale.
constexpr int32_t k_QuatOne = 65536;

struct Quat4s {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t w = 0;

    // To unit length (65536): each component times 65536 over the float length, truncated; a zero quaternion
    // is left as it is.
    void Normalize();
    // The blend of q1 and q2 at t along the shorter arc: spherical when asked and the two are not nearly equal.
    static void Lerp(bool spherical, const Quat4s& q1, const Quat4s& q2, float t, Quat4s& out);
};

// --- Ray and triangle tests (offered; nothing in the race calls them) --------------------------------------

// Where the line origin + t·dir meets the plane through point with that normal: 0 when the line is parallel
// (or so nearly that t cannot be formed), else 1 with out set. Negative t is accepted.
int32_t RayPlaneInter(const Vector4s& point, const Vector4s& normal, const Vector4s& origin, const Vector4s& dir,
                      Vector4s& out);
// 1 when the segment from origin to origin + dir crosses the triangle ABC of that normal.
int32_t RaytriangleIntersect(const Vector4s& a, const Vector4s& b, const Vector4s& c, const Vector4s& normal,
                             const Vector4s& origin, const Vector4s& dir, bool bothSides);
// The squared distance from origin to the hit point, which then replaces end; 0x7FFFFFFF when the segment misses
// or the hit is not nearer than end.
int32_t FindRaytriangleIntersectionPoint(const Vector4s& a, const Vector4s& b, const Vector4s& c,
                                         const Vector4s& normal, const Vector4s& origin, Vector4s& end, bool bothSides);
// The squared distance from p to the line origin + t·dir.
int32_t PointRayDist2(const Vector4s& origin, const Vector4s& dir, const Vector4s& p);
