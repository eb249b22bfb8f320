// The view camera and its interpolated parameters.
#include "Lib3D/render/Camera.h"

#include <cmath>

// --- IPARAM ------------------------------------------------------------------------------------------------------

void IPARAM::set(float value, int mode, int speed) {
    // A jump stores the value before the start is read below, so start and target become equal. A
    // glide leaves the value alone and lets update() move it.
    if ((mode & k_IParamJump) != 0) {
        m_fPrevValue = m_fValue;
        m_fValue = value;
        m_bActive = 0;
    } else {
        m_bActive = 1;
    }
    m_fPrevStart = m_fStart;
    m_fStart = m_fValue;
    m_fTarget = value;
    m_fRequested = value;
    m_nMode = mode;
    if ((mode & k_IParamGlide) != 0) {
        // Integer division sets the length: speed 64 gives 16 steps and speed 300 gives 3. Speed
        // 2048 gives 0, which the clamp below raises to 1.
        int steps = speed == 0 ? k_IParamDefaultSteps : k_IParamSpeedScale / speed;
        if (steps < 1) {
            steps = 1;  // a speed beyond the scale arrives in one step instead of dividing by zero
        }
        // The step is signed, so the same addition glides up or down: 0 to 8 in 16 steps adds 0.5
        // per update.
        m_fStep = (m_fTarget - m_fStart) / static_cast<float>(steps);
    }
}

int IPARAM::update() {
    // Returning this early also keeps m_fPrevValue at the value from before the jump.
    if ((m_nMode & k_IParamJump) != 0) {
        return 0;
    }
    m_fPrevValue = m_fValue;
    if ((m_nMode & k_IParamGlide) == 0 || m_bActive == 0) {
        return m_bActive;
    }
    m_fValue += m_fStep;
    // Within one step of the target (or on it, which also ends a glide of no length) the value snaps there.
    if (std::fabs(m_fValue - m_fTarget) < std::fabs(m_fStep) || m_fValue == m_fTarget) {
        m_fValue = m_fTarget;
        m_bActive = 0;
    }
    return m_bActive;
}

// --- CCamera: placing --------------------------------------------------------------------------------------------

CCamera::CCamera() = default;

void CCamera::setPos(float x, float y, float z, int mode, int speed) {
    m_x.set(x, mode, speed);
    m_y.set(y, mode, speed);
    m_z.set(z, mode, speed);
}

void CCamera::setPos(const Vector3d& p, int mode, int speed) { setPos(p.x, p.y, p.z, mode, speed); }

void CCamera::setX(float x, int mode, int speed) { m_x.set(x, mode, speed); }

void CCamera::setY(float y, int mode, int speed) { m_y.set(y, mode, speed); }

void CCamera::setZ(float z, int mode, int speed) { m_z.set(z, mode, speed); }

Vector3d CCamera::GetPos() const { return {m_x.m_fValue, m_y.m_fValue, m_z.m_fValue}; }

// Only the orientation and the stored target change here; m_viewMtx keeps its old contents until
// update() or updateMatrix() runs. The eye is the current interpolated position, so during a glide
// the direction is taken from where the camera is now, not from where it is heading.
void CCamera::LookAt(const Vector3d& target, Vector3d& up) {
    up.Normalize();
    const Vector3d eye = GetPos();
    m_workMtx.LookAtForCamera(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    m_workMtx.GetQuaternion(m_orientation);
    m_target = target;
}

void CCamera::LookAt(float x, float y, float z) {
    const Vector3d eye = GetPos();
    CMatrix look;
    look.LookAtForCamera(eye.x, eye.y, eye.z, x, y, z, 0.0f, 0.0f, 1.0f);
    look.GetQuaternion(m_orientation);
    m_target.Set(x, y, z);
}

// --- CCamera: each step ------------------------------------------------------------------------------------------

void CCamera::update() {
    // All three advance every step, whichever of them still moves.
    const int movingX = m_x.update();
    const int movingY = m_y.update();
    const int movingZ = m_z.update();
    m_bMoving = (movingX | movingY | movingZ) != 0 ? 1 : 0;
    updateMatrix();
}

void CCamera::updateMatrix() {
    // The rotation goes in first and the translation second, so a world point is shifted by minus
    // the eye before it is turned. A point at the eye therefore lands on the origin.
    m_viewMtx.SetQuaternion(m_orientation.x, m_orientation.y, m_orientation.z, m_orientation.w);
    m_viewMtx.Translate(-m_x.m_fValue, -m_y.m_fValue, -m_z.m_fValue);
    m_worldMtx.Load(m_viewMtx.Inverse());
}

// --- CCamera: free moves -----------------------------------------------------------------------------------------

void CCamera::TranslateOnAxis(const Vector3d& axis, float d) {
    // The shift is d times the axis length, so d is a distance only for a unit axis; the callers
    // below normalise theirs first.
    const Vector3d shift = axis * d;
    const Vector3d eye = GetPos() + shift;
    const Vector3d target = m_target + shift;
    // The eye has to jump before LookAt, which reads it back through GetPos. With a glide the
    // look-at would still start from the old position.
    setPos(eye, k_IParamJump, 0);
    LookAt(target.x, target.y, target.z);
}

void CCamera::MoveFrontBack(float d) {
    Vector3d axis = m_target - GetPos();
    axis.Normalize();
    TranslateOnAxis(axis, d);
}

void CCamera::Strafecamera(float d) {
    Vector3d axis;
    // The cross product is perpendicular to m_up, so with up (0, 0, 1) a strafe keeps the eye's
    // height.
    axis.CrossProduct(m_target - GetPos(), m_up);
    axis.Normalize();
    TranslateOnAxis(axis, d);
}

void CCamera::Rotate(Vector3d axis, float a) {
    axis.Normalize();
    // A unit quaternion holds half the angle, in radians: a quarter turn about +z gives z and w of
    // about 0.707 each. The axis must be unit length for this, and as it is passed by value the
    // caller's vector stays unchanged.
    const float s = std::sin(a * 0.5f);
    const Quat turn(axis.x * s, axis.y * s, axis.z * s, std::cos(a * 0.5f));
    const Vector3d eye = GetPos();
    // Only the offset from eye to target is turned, so the eye stays put and the target keeps its
    // distance.
    const Vector3d look = eye + turn.rotate(m_target - eye);
    LookAt(look.x, look.y, look.z);
}

void CCamera::TurnLeftRight(float a) { Rotate(Vector3d(0.0f, 0.0f, 1.0f), a); }

void CCamera::LookUpDown(float a) {
    Vector3d side;
    side.CrossProduct(m_target - GetPos(), m_up);
    side.Normalize();
    Rotate(side, a);
}
