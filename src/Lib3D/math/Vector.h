// The float vectors and the quaternion of the render world: Vector3d for positions and directions (12 bytes in
// files, three little-endian floats), Vector2d for the ground plane and the screen, Quat for orientations.
// Angles are radians. The simulation keeps its own integer vectors; the scene converts between the two.
#pragma once

class Vector2d;

class Vector3d {
public:
    Vector3d() = default;
    Vector3d(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
    explicit Vector3d(const Vector2d& v);  // z = 0

    void Set(float vx, float vy, float vz) {
        x = vx;
        y = vy;
        z = vz;
    }

    Vector3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator-() const { return {-x, -y, -z}; }
    Vector3d operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3d operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3d& operator+=(const Vector3d& v);
    Vector3d& operator-=(const Vector3d& v);
    Vector3d& operator*=(float s);
    bool operator==(const Vector3d& v) const = default;

    float Dot(const Vector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    float LengthSq() const { return x * x + y * y + z * z; }
    float Length() const;

    // Scales to unit length; a vector not longer than 1e-5 is multiplied by its own length instead, so that a
    // near-zero vector stays near zero rather than blowing up.
    void Normalize();
    Vector3d Normalized() const;  // v / |v| without that guard: a zero vector gives NaNs

    // this = a × b. Safe when this is a or b.
    void CrossProduct(const Vector3d& a, const Vector3d& b);

    // The unit vector (0, 1, 0) turned by CMatrix::RotXYZ(a, b, c).
    void InitFromRot(float a, float b, float c);

    // Each component from the game's general random generator, lo..hi.
    void SetRand(float lo, float hi);

    // 12 bytes: x, y, z. Reader is the data reader (LZMAFile) or anything with its readFloat; a template so that
    // the math stays below the file room.
    template <typename Reader>
    void Load(Reader* file) {
        x = file->readFloat();
        y = file->readFloat();
        z = file->readFloat();
    }
    void ReverseEndian();

    // Kept for the scene code that names them; they compute nothing.
    void computeDeltaXY() {}
    void computeDelta() {}
    void computeAngles() {}

    // Signed distance of p from the line through a and b: the cross term in the XY plane over the 3D length
    // of b − a.
    static float PointLineDistance(const Vector3d& a, const Vector3d& b, const Vector3d& p);
    // out = p − a when p lies on a's side of the segment's end at a, else p − b.
    static void PointSegmentDistance(const Vector3d& a, const Vector3d& b, const Vector3d& p, Vector3d& out);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class Vector2d {
public:
    Vector2d() = default;
    Vector2d(float vx, float vy) : x(vx), y(vy) {}

    Vector2d operator+(const Vector2d& v) const { return {x + v.x, y + v.y}; }
    Vector2d operator-(const Vector2d& v) const { return {x - v.x, y - v.y}; }
    Vector2d operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vector2d& v) const = default;

    float Length() const;
    void Normalize();  // the same guard as Vector3d::Normalize
    void Swap(Vector2d& other);

    static float Cross(const Vector2d& a, const Vector2d& b);         // a.x·b.y − a.y·b.x
    static float AngleBetween(const Vector2d& a, const Vector2d& b);  // signed, from a to b
    static void RotateAsPoint(Vector2d& v, float angle);              // counter-clockwise about the origin
    static void Translate(Vector2d& v, const Vector2d& d);            // v += d

    // 1 and the crossing point in out when segment p1-p2 meets segment q1-q2 (ends included, within 1e-6);
    // 0 for parallel or missing segments, out untouched.
    static int SegIntersect(const Vector2d& p1, const Vector2d& p2, const Vector2d& q1, const Vector2d& q2,
                            Vector2d& out);

    float x = 0.0f;
    float y = 0.0f;
};

// A quaternion (x, y, z, w), w last. A unit one is a rotation.
class Quat {
public:
    Quat() = default;  // (0, 0, 0, 0)
    Quat(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}
    // The rotation by angle about the axis, which need not be unit length (but must not be zero).
    Quat(const Vector3d& axis, float angle);

    Quat operator*=(float s);  // all four; returns a copy
    Quat operator/=(float s);
    Quat operator~() const { return {-x, -y, -z, w}; }  // the conjugate

    Vector3d rotate(const Vector3d& v) const;  // the vector part of q·(v, 0)·q̄
    Quat rotate(const Quat& p) const;          // q·p·q̄
    float Module() const;                      // length of all four components

    float getYaw() const;
    float getRoll() const;
    float getPitch() const;

    // out = q1 and q2 mixed by t along the shorter arc, then made unit length: spherical when asked and the two
    // are more than a hair apart, linear otherwise. out may be q1 or q2.
    static void Lerp(bool spherical, const Quat& q1, const Quat& q2, float t, Quat& out);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

Quat operator*(const Quat& a, const Quat& b);      // the Hamilton product
Quat operator*(const Quat& q, const Vector3d& v);  // q·(v, 0)
Quat operator*(const Vector3d& v, const Quat& q);  // (v, 0)·q
Quat operator/(const Quat& q, float s);
