/*
 * Builds the oriented boxes that the swept box test works on, evaluates a ramp's height, and flies
 * a knocked object. SetBoxFromVertices derives centre, axes and half extents from four corners in
 * float, then hands them to SetBox, which stores them as integers. Update continues the flight
 * whose direction, speeds and duration Collide has set, one frame per call.
 */
#include "vehicle/CollisionBody.h"

#include <cmath>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"

namespace {

constexpr float k_HalfPi = 1.5707964f;
constexpr float k_ThreeHalfPi = 4.712389f;
constexpr float k_AxisScale = 4096.0f;

Vector3d ToFloat(const Vector4s& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// v turned about y by `angle` radians and brought to unit length.
Vector3d TurnedAboutY(const Vector3d& v, float angle) {
    CMatrix turn;
    turn.DefRotateY(angle);
    const float in[3] = {v.x, v.y, v.z};
    float out[3] = {0.0f, 0.0f, 0.0f};
    turn.TransformVector(out, in);
    Vector3d result(out[0], out[1], out[2]);
    // The input may have any length, as SetBoxFromVertices passes an unscaled half edge.
    result.Normalize();
    return result;
}

Vector4s TruncatedAxis(const Vector3d& unit) {
    return {static_cast<int32_t>(unit.x * k_AxisScale), static_cast<int32_t>(unit.y * k_AxisScale),
            static_cast<int32_t>(unit.z * k_AxisScale)};
}

}  // namespace

void CCollisionBody::SetBox(const Vector4s& centre, const Vector4s& axisA, const Vector4s& axisB, int extentA,
                            int extentB) {
    m_centre = centre;
    m_axisA = axisA;
    m_axisB = axisB;
    // The floor of 1 also keeps m_radius above zero, which the collision tests take to mean no
    // body.
    m_extentA = extentA - k_BoxExtentMargin < 1 ? 1 : extentA - k_BoxExtentMargin;
    m_extentB = extentB - k_BoxExtentMargin < 1 ? 1 : extentB - k_BoxExtentMargin;
    m_radius = Lib3D_NameSpace::ISqrt(static_cast<uint32_t>(m_extentA) * static_cast<uint32_t>(m_extentA) +
                                      static_cast<uint32_t>(m_extentB) * static_cast<uint32_t>(m_extentB));
}

void CCollisionBody::SetBoxFromVertices(const Vector4s& c0, const Vector4s& c1, const Vector4s& c2,
                                        const Vector4s& c3) {
    const Vector3d f0 = ToFloat(c0);
    const Vector3d f1 = ToFloat(c1);
    const Vector3d f2 = ToFloat(c2);
    const Vector3d f3 = ToFloat(c3);
    const Vector3d centre = (f0 + f1 + f2 + f3) * 0.25f;
    // c0 and c1 share the plus side of A, c0 and c2 that of B, so c3 lies opposite c0. Corners
    // (100, 50), (100, -50), (-100, 50), (-100, -50) in (x, z) give half extents 100 and 50.
    const Vector3d a = (f0 + f1) * 0.5f - centre;
    const Vector3d b = (f0 + f2) * 0.5f - centre;

    Vector3d axisA;
    float extentA = 1.0f;
    const float lengthA = a.Length();
    // Corners collapsed along A leave no direction to normalise, so the axis comes from B with
    // extent 1.
    if (lengthA == 0.0f) {
        axisA = TurnedAboutY(b, k_HalfPi);
    } else {
        axisA = a / lengthA;
        extentA = lengthA;
    }
    Vector3d axisB;
    float extentB = 1.0f;
    const float lengthB = b.Length();
    if (lengthB == 0.0f) {
        axisB = TurnedAboutY(axisA, k_ThreeHalfPi);
    } else {
        axisB = b / lengthB;
        extentB = lengthB;
    }
    const Vector4s intCentre(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y),
                             static_cast<int32_t>(centre.z));
    SetBox(intCentre, TruncatedAxis(axisA), TruncatedAxis(axisB), static_cast<int>(extentA), static_cast<int>(extentB));
}

int32_t CRampCollisionBody::GetGroundY(int32_t x, int32_t z) const {
    using namespace Lib3D_NameSpace;
    // Solves Ax + By + Cz + D = 0 for y; m_planeB must not be zero.
    const int32_t sum = Add32(Add32(Mul32(m_planeA, x), Mul32(m_planeC, z)), m_planeD);
    return -(sum / m_planeB);
}

void CCollidableBody::Update() {
    const int32_t t = m_flightFrame + 1;
    m_flightFrame = t;
    const int32_t length = m_flightDirection.Length();
    const int32_t s = length != 0 ? m_horizontalSpeed * t / length : 0;
    m_flightOffset.x = m_flightDirection.x * s;
    m_flightOffset.z = m_flightDirection.z * s;
    // Recomputed from the frame count, not accumulated. A launch speed of 100 gives a duration of
    // 40, where 4000 - 4000 brings the height back to 0.
    m_flightOffset.y = m_launchVerticalSpeed * t - (5 * t * t) / 2;
    if (t >= m_flightDuration) m_active = 0;
}
