// The scene object tree: scripted movement, placed-object attributes, drawing and visibility of placed objects,
// road pick-ups and the object lists.
#include "scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/objects/DisplayListObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/String16.h"
#include "app/Game.h"
#include "audio/SoundManager.h"
#include "config/CfgFile.h"
#include "ids/CfgKeys.h"
#include "ids/PointEvents.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

namespace {

constexpr float k_DegToRadTrack = 0.017453292f;
// The jump angle is stored in these units, 2048 to a full turn, so a right angle is 512.
constexpr float k_AngleUnitsPerTurn = 2048.0f;
constexpr float k_TwoPi = 6.2831855f;

// The slow-motion divisor a step is divided by on a slow-motion frame, else 1.
float SlowMotionScale() {
    // A divisor of zero or less counts as no slow motion, so callers can divide by the result
    // without testing it.
    const Game* game = g_pMainGameClass;
    if (game == nullptr || !game->SlowMotionSkipUpdate() || game->m_slowMotion.divisor <= 0) {
        return 1.0f;
    }
    return static_cast<float>(game->m_slowMotion.divisor);
}

float HorizontalLength(const Vector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// --- CGameObject --------------------------------------------------------------------------------------------------

CGameObject::CGameObject() = default;

Vector3d CGameObject::GetUPVector() { return {0.0f, 0.0f, 1.0f}; }

// Clearing the fired flag arms the waypoint's script again, so a route that comes back to a
// waypoint runs the script at each arrival. The flag sits in the waypoint itself and is therefore
// shared by the objects that head for it.
void CGameObject::SetNextWaypoint(WAYPOINT* w) {
    m_nextWaypoint = w;
    if (w != nullptr) {
        w->fired = false;
    }
}

// Stores the target only. The step towards it comes from ComputeTargetLookAtSpeed, which has to
// run after this call. An object that follows the ground looks at its own height, so the height
// passed in is dropped.
void CGameObject::SetTargetLookAt(Vector3d p) {
    m_yawMode = false;
    m_targetLookAt = p;
    if (m_followGround) {
        m_targetLookAt.z = m_position.z;
    }
}

void CGameObject::SetPosition(Vector3d p) {
    m_position = p;
    m_worldMatrix.SetTranslation(p.x, p.y, p.z);
    // The target height moves with the object, so the step must be worked out again. As the step
    // is a share of the difference that remains, it shrinks while the look point closes in.
    if (m_followGround) {
        m_targetLookAt.z = p.z;
        ComputeTargetLookAtSpeed();
    }
}

void CGameObject::SetLookAt(Vector3d p) {
    m_yawMode = false;
    m_lookAt = p;
    m_worldMatrix.LookAtForObject(m_position.x, m_position.y, m_position.z, p.x, p.y, p.z, 0.0f, 0.0f, 1.0f);
}

// Sets the rotation and puts the matrix back at the origin. m_position is not changed, so the
// matrix has to be given its place again afterwards, with SetPosition or SetTranslation.
void CGameObject::SetQuat(float x, float y, float z, float w) {
    m_worldMatrix.SetQuaternion(x, y, z, w);
    m_worldMatrix.SetTranslation(0.0f, 0.0f, 0.0f);
}

// Moves the matrix alone. m_position, which the scripted movement works from, keeps its value, and
// the next SetPosition overwrites the translation set here.
void CGameObject::SetTranslation(float x, float y, float z) { m_worldMatrix.SetTranslation(x, y, z); }

void CGameObject::GetTranslation(Vector3d& out) const { m_worldMatrix.GetTranslation(out); }

// A change over no steps at all takes the target speed at once.
void CGameObject::SetAcceleration(int steps, float targetSpeed) {
    if (steps <= 0) {
        m_moveSpeed = targetSpeed;
        m_acceleration = 0.0f;
        m_accelerationSteps = 0;
        return;
    }
    // Going from speed 10 to 40 in 15 steps gives 2 per step; Update adds it once per call until
    // the step counter reaches 0.
    m_acceleration = (targetSpeed - m_moveSpeed) / static_cast<float>(steps);
    m_accelerationSteps = steps;
}

void CGameObject::ComputeTargetPosSpeed() {
    if (m_moveSpeed <= 0.0f) {
        m_positionStep = {};
        return;
    }
    // The difference gives only the direction, while the length of the step is the speed per
    // second divided by the logic steps per second. When the object already stands on its target
    // the old step is kept, and MoveTowardTarget then sees a distance of 0 and reports arrival.
    const Vector3d d = m_targetPosition - m_position;
    const float length = d.Length();
    if (length > 0.0f) {
        m_positionStep = d * ((m_moveSpeed / k_LogicStepsPerSecond) / length);
    }
}

// m_lookAtSpeed works as a number of steps, not as a rate: a yaw difference of 1.2 with a value of
// 30 gives 0.04 per step, and a larger value turns more slowly. Zero or less stops the turning.
void CGameObject::ComputeTargetLookAtSpeed() {
    if (m_lookAtSpeed <= 0.0f) {
        m_yawStep = 0.0f;
        m_lookAtStep = {};
        return;
    }
    if (m_yawMode) {
        m_yawStep = (m_targetYaw - m_yaw) / m_lookAtSpeed;
    } else {
        m_lookAtStep = (m_targetLookAt - m_lookAt) / m_lookAtSpeed;
    }
}

// Returns true while the object is still on its way and false once it has arrived or has no step
// to make. Update takes false as the sign to handle the next waypoint.
bool CGameObject::MoveTowardTarget() {
    Vector3d s = m_positionStep / SlowMotionScale();
    if (m_followGround) {
        // Giving the target the object's own height keeps height out of the arrival test;
        // otherwise a ground follower could never get close enough to a waypoint that lies above
        // or below it.
        m_targetPosition.z = m_position.z;
        s.z = 0.0f;
    }
    const float stepLength = s.Length();
    // Arrival is declared when the next step would reach or pass the target, so the object does
    // not overshoot and swing back. With a step of 2 and 1.5 left to go, the object has arrived.
    if ((m_targetPosition - m_position).Length() <= stepLength || stepLength == 0.0f) {
        // The last part of the way is closed by jumping to the waypoint itself. A ground follower
        // stays where it is, since the waypoint's height would replace its own.
        if (!m_followGround && m_nextWaypoint != nullptr) {
            SetPosition(m_nextWaypoint->position);
        }
        m_positionStep = {};
        return false;
    }
    SetPosition(m_position + s);
    return true;
}

bool CGameObject::LookTowardTarget() {
    if (m_yawMode) {
        // The step is added while it is shorter than the angle left; the last one is replaced by
        // the exact target, so rounding does not build up in the final yaw.
        if (std::fabs(m_yawStep) < std::fabs(m_targetYaw - m_yaw)) {
            m_yaw += m_yawStep;
            SetYaw(m_yaw, true);
            return true;
        }
        m_yaw = m_targetYaw;
        SetYaw(m_yaw, true);
        return false;
    }
    const Vector3d s = m_lookAtStep / SlowMotionScale();
    const float d = (m_targetLookAt - m_lookAt).Length();
    const float l = s.Length();
    if (d <= 0.0f || (l < d && d - l <= k_LookAtSettleDistance)) {
        m_lookAtStep = {};
        // The look point stays where it is, but the matrix is still rebuilt, because the object
        // may have moved earlier in the same Update.
        SetLookAt(m_lookAt);
        return false;
    }
    SetLookAt(m_lookAt + s);
    return true;
}

// In relative mode the bearing, distance and height of the present look point are measured first
// and the angle is added to that bearing. In absolute mode the values of the last measurement are
// used again, so a relative call has to come before it. From position (0, 0, 0) and look point (3,
// 4, 2) the distance is 5 and the height 2; a later absolute yaw of 0 puts the look point at (5,
// 0, 2).
void CGameObject::SetYaw(float a, bool absolute) {
    if (absolute) {
        m_yaw = a;
    } else {
        const Vector3d d = m_lookAt - m_position;
        m_yaw = a + std::atan2(d.y, d.x);
        m_lookDistance = HorizontalLength(d);
        m_sideOffset = 0.0f;
        m_lookHeight = d.z;
    }
    const float c = std::cos(m_yaw);
    const float s = std::sin(m_yaw);
    m_lookAt = m_position +
               Vector3d(m_lookDistance * c - m_sideOffset * s, m_lookDistance * s + m_sideOffset * c, m_lookHeight);
    m_yawMode = true;
}

void CGameObject::SetTargetYaw(float a, bool absolute) {
    // A relative turn by 0 changes no direction but measures the yaw, distance and height that the
    // later absolute calls in LookTowardTarget rely on. Angles are not wrapped, so a relative
    // target of 2π is a full turn.
    SetYaw(0.0f, false);
    m_targetYaw = absolute ? a : m_yaw + a;
    m_yawMode = true;
}

void CGameObject::ExecWaypointScript(WAYPOINT* w) {
    if (w == nullptr || w->fired) {
        return;
    }
    if (w->scriptId != -1) {
        // The flag is set before the script runs, so a script that leads back to this waypoint
        // does not start itself again. Waypoints without a script are never marked here.
        w->fired = true;
        if (Scene* scene = CurrentScene(); scene != nullptr) {
            scene->RunScript(w->scriptId);
        }
    }
}

// Runs one logic step: speed, movement, waypoint script, next target, then the look direction. A
// true result means that the scene has destroyed this object, and the caller must not touch it
// again.
bool CGameObject::Update() {
    if (m_accelerationSteps > 0) {
        --m_accelerationSteps;
        m_moveSpeed += m_acceleration;
        // The step vector carries the speed in its length, so each change of speed needs a new
        // one.
        ComputeTargetPosSpeed();
    }
    if (!MoveTowardTarget() && m_nextWaypoint != nullptr) {
        // The script may set another next waypoint, so the one just reached is kept here and its
        // first link decides where the object goes.
        WAYPOINT* reached = m_nextWaypoint;
        ExecWaypointScript(reached);
        Scene* scene = CurrentScene();
        WAYPOINT* next = reached->linkCount > 0 && scene != nullptr && scene->m_pMission != nullptr
                             ? scene->m_pMission->GetWaypoint(reached->links[0])
                             : nullptr;
        // At the end of a route the last waypoint stays in place and later updates arrive at it
        // again; its fired flag is what keeps the script from running each time.
        if (next != nullptr) {
            SetNextWaypoint(next);
            m_targetPosition = next->position;
            ComputeTargetPosSpeed();
        }
    }
    LookTowardTarget();
    // The destroy request is handled last because no member may be used once the scene has removed
    // the object.
    if (m_destroyRequest) {
        if (Scene* scene = CurrentScene(); scene != nullptr && scene->DestroyAnimatedObject(this)) {
            return true;  // this object is gone
        }
    }
    return false;
}

// --- ObjAttributes --------------------------------------------------------------------------------------------------

ObjAttributes& ObjAttributes::operator=(const ObjAttributes& other) {
    particleCount = other.particleCount;
    particles = other.particles;
    soundCount = other.soundCount;
    sounds = other.sounds;
    destroyable = other.destroyable;
    invisible = other.invisible;
    jumpObject = other.jumpObject;
    staticCollision = other.staticCollision;
    jumpAngle = other.jumpAngle;
    ignoreInFlight = other.ignoreInFlight;
    return *this;
}

// --- SceneObject ----------------------------------------------------------------------------------------------------

SceneObject::SceneObject(int objectId, int index)
    : m_idWord((static_cast<uint32_t>(objectId) & k_ObjectIdMask) |
               ((static_cast<uint32_t>(index) << k_ObjectIndexShift) & k_ObjectIndexMask)),
      m_index(index) {}

namespace {

// Copies at most `limit` characters of [from, to) into out, trimmed of spaces, tabs and carriage returns.
void CopyTrimmed(const char* from, const char* to, char* out, size_t limit) {
    // The limit applies before trimming, so leading spaces use up part of it. The output needs
    // room for limit + 1 characters.
    const size_t n = std::min(static_cast<size_t>(to - from), limit);
    std::memcpy(out, from, n);
    out[n] = '\0';
    char* trimmed = str16::trim(out);
    if (trimmed != out) {
        // Source and destination overlap in the same buffer, which memcpy does not allow; the
        // extra byte moves the terminator along.
        std::memmove(out, trimmed, std::strlen(trimmed) + 1);
    }
}

// Comma-separated decimal integers, at most five; a malformed number reads as 0.
int ParseIdList(const char* value, std::array<int32_t, k_AttributeListMax>& out) {
    int count = 0;
    const char* p = value;
    while (*p != '\0' && count < k_AttributeListMax) {
        // atoi skips leading spaces and stops at the comma, so the text need not be cut up. The
        // value "12, 7,x" gives 12, 7 and 0 with a count of 3; an empty value gives a count of 0,
        // and entries past the count keep what they held.
        out[static_cast<size_t>(count++)] = std::atoi(p);
        p = std::strchr(p, ',');
        if (p == nullptr) {
            break;
        }
        ++p;
    }
    return count;
}

}  // namespace

// Splits at the first equals sign, so "a = b=c" gives the name "a" and the value "b=c". Without an
// equals sign both come out empty, which the caller takes as a line to skip. The buffers must hold
// k_AttributeNameMax + 1 and k_AttributeValueMax + 1 characters.
void SceneObject::ParseLineAttribute(const char* line, char* name, char* value) {
    name[0] = '\0';
    value[0] = '\0';
    const char* equals = std::strchr(line, '=');
    if (equals == nullptr) {
        return;
    }
    CopyTrimmed(line, equals, name, k_AttributeNameMax);
    CopyTrimmed(equals + 1, equals + 1 + std::strlen(equals + 1), value, k_AttributeValueMax);
}

void SceneObject::ParseObjectAttributes(const char* text) {
    if (text == nullptr) {
        return;
    }
    char line[k_AttributeLineMax + 1] = {0};
    char name[k_AttributeNameMax + 1] = {0};
    char value[k_AttributeValueMax + 1] = {0};
    const char* p = text;
    while (*p != '\0') {
        const char* end = std::strchr(p, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        // A line that is too long is cut, and its rest is dropped instead of being read as another
        // line, because the next start is taken from the line break and not from the kept length.
        const size_t kept = std::min(length, static_cast<size_t>(k_AttributeLineMax));
        std::memcpy(line, p, kept);
        line[kept] = '\0';
        ParseLineAttribute(line, name, value);
        if (name[0] != '\0') {
            InitAttribute(name, value);
        }
        // The last line may end without a line break; it has been handled by now, and there is no
        // next start to compute.
        if (end == nullptr) {
            break;
        }
        p = end + 1;
    }
}

// Names and values are compared exactly, including case, and unknown names are ignored. For the
// flags that take "true", any other value clears the flag, so the last line with a name decides.
// The destroyable flag is only ever set here, by "all" or "player".
void SceneObject::InitAttribute(const char* name, const char* value) {
    ObjAttributes& a = m_attributes;
    const auto is = [&](const char* n) { return std::strcmp(name, n) == 0; };
    const bool isTrue = std::strcmp(value, "true") == 0;
    if (is("particles")) {
        a.particleCount = ParseIdList(value, a.particles);
    } else if (is("sounds")) {
        a.soundCount = ParseIdList(value, a.sounds);
    } else if (is("destroyable")) {
        if (std::strcmp(value, "all") == 0 || std::strcmp(value, "player") == 0) {
            a.destroyable = true;
        }
    } else if (is("invisible")) {
        a.invisible = isTrue;
    } else if (is("collision")) {
        a.staticCollision = std::strcmp(value, "static") == 0;
    } else if (is("jump_object")) {
        a.jumpObject = isTrue;
    } else if (is("jump_angle")) {
        // In single precision, in this order, truncated: 45 degrees give −256.
        const float degrees = static_cast<float>(std::atof(value));
        a.jumpAngle = static_cast<int32_t>(degrees * -k_DegToRadTrack * k_AngleUnitsPerTurn / k_TwoPi);
    } else if (is("ignore_in_flight")) {
        a.ignoreInFlight = isTrue;
    } else if (is("billboard")) {
        a.billboard = isTrue;
    } else if (is("activate_crash_on_landing")) {
        a.crashOnLanding = isTrue;
    }
}

// --- StaticSceneObject ----------------------------------------------------------------------------------------------

StaticSceneObject::StaticSceneObject(int objectId, int index) : SceneObject(objectId, index) {}

StaticSceneObject::~StaticSceneObject() = default;

bool StaticSceneObject::Update() { return SceneObject::Update(); }

int StaticSceneObject::Load(int objectId, int package) {
    // The old player goes first, so a failed load leaves the object without a model, a state that
    // the other methods test for, and not with the previous one.
    m_pAniMgr.reset();
    if (g_pObjLib == nullptr) {
        return k_ObjErrNotInLibrary;
    }
    const auto id = static_cast<unsigned short>(objectId);
    // The library is asked first and loads only when it does not hold the object yet; the second
    // lookup is needed because LoadObject returns a status and not the object.
    CAniObj* object = g_pObjLib->GetObjAnim(id, package);
    if (object == nullptr) {
        if (g_pObjLib->LoadObject(id, package) != 0) {
            return k_ObjErrNotInLibrary;
        }
        object = g_pObjLib->GetObjAnim(id, package);
        if (object == nullptr) {
            return k_ObjErrNotInLibrary;
        }
    }
    m_pAniMgr = CAniMgr::LoadAni(object);
    if (!m_pAniMgr) {
        return k_ObjErrNoPlayer;
    }
    m_pAniMgr->SetAnim(0, true, k_AnimSpeedNormal);
    m_pAniMgr->SetTextures();
    CheckTransparency();
    const int type = object->GetType();
    const bool animated = type == ANIOBJ_TYPE_ANIM_94 || type == ANIOBJ_TYPE_ANIM_96 || type == ANIOBJ_TYPE_ANIM_MTL ||
                          type == ANIOBJ_TYPE_ANIM_NAMED;
    // Only an animated model with alpha gets a blended render item of its own. The item points
    // back to this object, so it must not be used after the object is gone.
    if (animated && m_hasAlpha) {
        m_transparentItem = std::make_unique<gxRenderItem>();
        m_transparentItem->bucket = BUCKET_BLENDED;
        m_transparentItem->owner = this;
        m_transparentItem->renderFlags = k_RenderDrawsItself;
    }
    return 0;
}

namespace {

// Display-list models count as a single mesh. Each other type is read as AniObj_v4, so a new model
// type that is not built on that class needs a branch of its own before the cast.
int MeshCountOf(CAniMgr& manager) {
    CAniObj* object = manager.GetAniObj();
    if (object == nullptr) {
        return 0;
    }
    const int type = object->GetType();
    if (type == ANIOBJ_TYPE_DLIST_PLAIN || type == ANIOBJ_TYPE_DLIST_BATCHED) {
        return 1;
    }
    return static_cast<int>(static_cast<AniObj_v4*>(object)->m_meshes.size());
}

// Guards the casts to AniObj_v4 and AniMgr_v4 in GetNumAnims and EmitterPlaceholderMatrix. A null
// object counts as not animated.
bool IsAnimatedKind(const CAniObj* object) {
    if (object == nullptr) {
        return false;
    }
    const int type = const_cast<CAniObj*>(object)->GetType();
    return type == ANIOBJ_TYPE_ANIM_94 || type == ANIOBJ_TYPE_ANIM_96 || type == ANIOBJ_TYPE_ANIM_MTL ||
           type == ANIOBJ_TYPE_ANIM_NAMED;
}

}  // namespace

void StaticSceneObject::Render(unsigned) {
    if (!m_pAniMgr || g_pLib3D == nullptr) {
        return;
    }
    PosMtxStack& stack = g_pLib3D->m_matrices.position[0];
    // Draws with the view matrix left by the last visibility test, so that test has to run before
    // Render. The push here is matched by the pop at the end; a return between the two would leave
    // the stack one level too deep.
    stack.PushMatrix(&m_viewMatrix, 0);
    stack.LoadCrtMtxInGPU();
    m_pAniMgr->ClearComputedPivots();
    m_pAniMgr->ComputeBasePivot();
    m_pAniMgr->EvalMorphs();
    m_pAniMgr->SendBuffersToGPU(false, 0, 1);
    m_pAniMgr->RenderMeshRange(0, MeshCountOf(*m_pAniMgr), false);
    m_pAniMgr->ClearBuffersFromGPU();
    stack.PopMatrix();
}

void StaticSceneObject::SetAnim(int anim, bool loop, int speedPercent) {
    if (!m_pAniMgr) {
        return;
    }
    m_pAniMgr->SetAnim(anim, loop, speedPercent);
    // The pose is brought up to date at once, because IsVisible skips that work for objects far
    // from the camera and they would go on showing the old animation.
    m_pAniMgr->UpdateAnim();
}

int StaticSceneObject::GetNumAnims() {
    if (!m_pAniMgr || !IsAnimatedKind(m_pAniMgr->GetAniObj())) {
        return 0;
    }
    return static_cast<int>(static_cast<AniObj_v4*>(m_pAniMgr->GetAniObj())->m_animations.size());
}

int StaticSceneObject::GetCrtAnim() { return m_pAniMgr ? m_pAniMgr->GetCrtAnim() : 0; }

void StaticSceneObject::SetFrame(float frame) {
    if (m_pAniMgr) {
        m_pAniMgr->SetFrame(frame);
    }
}

float StaticSceneObject::GetCrtFrame() { return m_pAniMgr ? m_pAniMgr->GetCrtFrame() : 0.0f; }

void StaticSceneObject::SetTexMap(int stage, Texture** holder) {
    if (m_pAniMgr) {
        m_pAniMgr->SetTexMap(stage, holder);
    }
}

// Besides answering, this prepares the drawing: it stores the view matrix for Render, the squared
// camera distance for sorting and the visible flag. When it returns false, the matrix and the
// distance may be left from an earlier call.
bool StaticSceneObject::IsVisible() {
    m_visible = false;
    if (m_hidden || !m_pAniMgr || g_pLib3D == nullptr || g_pLib3D->GetCamera() == nullptr) {
        return false;
    }
    const CCamera& camera = *g_pLib3D->GetCamera();
    const Vector3d c = camera.GetPos();
    Vector3d t;
    m_worldMatrix.GetTranslation(t);
    // A cheap test on the two ground axes that drops distant objects before the matrix product and
    // the player's own test.
    if (std::fabs(c.x - t.x) > k_FarTestRange || std::fabs(c.y - t.y) > k_FarTestRange) {
        return false;
    }
    m_viewMatrix.SetMult(&camera.m_viewMtx, &m_worldMatrix);
    if (!m_pAniMgr->IsVisible(&m_viewMatrix)) {
        return false;
    }
    // In view space the camera is the origin, so the squared length of the translation is already
    // the squared distance to the camera.
    Vector3d v;
    m_viewMatrix.GetTranslation(v);
    m_cameraDistance2 = v.LengthSq();
    // A visible object beyond this distance keeps its last pose, which saves the animation work
    // where it would hardly be seen.
    if (m_cameraDistance2 < k_AnimateDistance2) {
        m_pAniMgr->UpdateAnim();
    }
    m_visible = true;
    return true;
}

// Handles two sorts of object. Movable ones ignore the potentially-visible flag and are tested by
// their player with a fresh view matrix; the others are tested by their bounding sphere alone, and
// m_viewMatrix is not updated for them.
bool StaticSceneObject::IsVisible2() {
    m_visible = false;
    if (m_hidden || !(m_potentiallyVisible || m_kind == PLACED_KIND_MOVABLE) || g_pLib3D == nullptr ||
        g_pLib3D->GetCamera() == nullptr) {
        return false;
    }
    const Lib3D& lib = *g_pLib3D;
    const CCamera& camera = *lib.GetCamera();
    const Vector3d c = camera.GetPos();
    // Where the object stands: the centre of its bounding sphere once the static-world batch has measured it (a
    // piece laid out in world coordinates keeps an identity placement), else its placement.
    Vector3d t;
    m_worldMatrix.GetTranslation(t);
    if (m_kind != PLACED_KIND_MOVABLE && m_boundingRadius > 0.0f) t = m_batchCentre;
    const float far = lib.GetFarClip();
    // A very large object skips the range test, since its centre can lie beyond the far clip
    // distance while its near side is still in view.
    if (m_boundingRadius < k_BigObjectFarClipShare * far &&
        (std::fabs(c.x - t.x) > far || std::fabs(c.y - t.y) > far)) {
        return false;
    }
    bool visible = false;
    if (m_kind == PLACED_KIND_MOVABLE) {
        if (!m_pAniMgr) {
            return false;
        }
        m_viewMatrix.SetMult(&camera.m_viewMtx, &m_worldMatrix);
        // The pose is updated before the test and at any distance, unlike in IsVisible, so the
        // player judges the movable object in its present pose.
        m_pAniMgr->UpdateAnim();
        visible = m_pAniMgr->IsVisible(&m_viewMatrix);
    } else {
        float centre[3] = {t.x, t.y, t.z};
        camera.m_viewMtx.TransformVector(centre);
        visible = lib.SphereInFrustum(Vector3d(centre[0], centre[1], centre[2]), m_boundingRadius) != 0;
    }
    if (visible) {
        // The distance is taken from the point chosen above, so a batched piece with an identity
        // placement is sorted by its sphere's centre and not by the world origin.
        const Vector3d d = c - t;
        m_cameraDistance2 = d.LengthSq();
    }
    m_visible = visible;
    return visible;
}

void StaticSceneObject::CheckTransparency() { m_hasAlpha = m_pAniMgr && m_pAniMgr->HasAlpha(); }

// Carries the ray into model space, keeps the nearest hit among the meshes and carries that point
// back to world space. On a miss none of the outputs is written. Texture, distance and texture
// coordinates may be null; origin, direction and hit may not.
bool StaticSceneObject::RayIntersect(Vector3d* origin, Vector3d* direction, Vector3d* hit, float* distance,
                                     Texture** texture, float* u, float* v) {
    if (origin == nullptr || direction == nullptr || hit == nullptr || !m_pAniMgr) {
        return false;
    }
    CMatrix world(m_worldMatrix);
    const CMatrix* inverse = world.Inverse();
    float a[3] = {origin->x, origin->y, origin->z};
    // The direction is carried over as a second point on the ray, so that the translation cancels
    // out in the difference. For an object moved by (4, 0, 0), origin (10, 0, 0) and direction (0,
    // 0, −1) become the points (6, 0, 0) and (6, 0, −1), which gives the direction (0, 0, −1)
    // again.
    float b[3] = {origin->x + direction->x, origin->y + direction->y, origin->z + direction->z};
    inverse->TransformVector(a);
    inverse->TransformVector(b);
    Vector3d localOrigin(a[0], a[1], a[2]);
    Vector3d localDirection(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    bool found = false;
    float best = 0.0f;
    Vector3d bestHit;
    Texture* bestTexture = nullptr;
    float bestU = 0.0f;
    float bestV = 0.0f;
    for (int mesh = MeshCountOf(*m_pAniMgr) - 1; mesh >= 0; --mesh) {
        Vector3d meshHit;
        float meshDistance = 0.0f;
        Texture* meshTexture = nullptr;
        float meshU = 0.0f;
        float meshV = 0.0f;
        if (m_pAniMgr->RayIntersect(mesh, &localOrigin, &localDirection, &meshHit, &meshDistance, &meshTexture, &meshU,
                                    &meshV) == 0) {
            continue;
        }
        // The comparison is strict and the loop runs downwards, so of two hits at the same
        // distance the mesh with the higher index is kept.
        if (!found || meshDistance < best) {
            found = true;
            best = meshDistance;
            bestHit = meshHit;
            bestTexture = meshTexture;
            bestU = meshU;
            bestV = meshV;
        }
    }
    if (!found) {
        return false;
    }
    float p[3] = {bestHit.x, bestHit.y, bestHit.z};
    m_worldMatrix.TransformVector(p);
    *hit = Vector3d(p[0], p[1], p[2]);
    // This is the distance the mesh test reported for the model-space ray, passed on without
    // conversion.
    if (distance != nullptr) *distance = best;
    if (texture != nullptr) *texture = bestTexture;
    if (u != nullptr) *u = bestU;
    if (v != nullptr) *v = bestV;
    return true;
}

void StaticSceneObject::ShiftUV(float u, float v) {
    // Shifts are limited to one whole texture either way, so 2.5 becomes 1.
    m_uvShiftU = std::clamp(u, -1.0f, 1.0f);
    m_uvShiftV = std::clamp(v, -1.0f, 1.0f);
    m_uvShiftActive = m_uvShiftU != 0.0f || m_uvShiftV != 0.0f;
    if (Scene* scene = CurrentScene(); scene != nullptr) {
        // Raised for a shift of zero as well, so the scene also learns that a shift has ended.
        scene->m_uvShiftPending = true;
    }
}

void StaticSceneObject::OnBodyCollided(int, float) {}

// Returns null for models of any other type, which makes the result both the batched mesh and the
// test for one. GetGroupStageTex relies on it before casting the player to CAniMgrDLists.
StaticWorldMesh* StaticSceneObject::GetBatchMesh() {
    if (!m_pAniMgr) {
        return nullptr;
    }
    CAniObj* object = m_pAniMgr->GetAniObj();
    if (object == nullptr || object->GetType() != ANIOBJ_TYPE_DLIST_BATCHED) {
        return nullptr;
    }
    return static_cast<CAniObjDLists*>(object);
}

Texture* StaticSceneObject::GetGroupStageTex(int group, int stage) {
    if (GetBatchMesh() == nullptr) {
        return nullptr;
    }
    return static_cast<CAniMgrDLists*>(m_pAniMgr.get())->GetGroupStageTex(group, stage);
}

void StaticSceneObject::SetBatchBounds(const Vector3d& position, float radius) {
    m_batchCentre = position;
    // A radius above 0 is what makes IsVisible2 use the batch centre instead of the placement. A
    // movable object keeps its own radius, as its visibility comes from the player.
    if (m_kind != PLACED_KIND_MOVABLE) {
        m_boundingRadius = radius;
    }
}

// Without a model both corners are zero, which describes a box of no size at the origin.
// GetModelQuaternion reads the rotation that belongs to this box from the same call.
void StaticSceneObject::GetModelBox(Vector3d& first, Vector3d& second) const {
    first = {};
    second = {};
    if (!m_pAniMgr || m_pAniMgr->GetAniObj() == nullptr) {
        return;
    }
    float lower[3] = {0.0f, 0.0f, 0.0f};
    float upper[3] = {0.0f, 0.0f, 0.0f};
    float quat[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    m_pAniMgr->GetAniObj()->GetCollisionBox(lower, upper, quat);
    first = Vector3d(lower[0], lower[1], lower[2]);
    second = Vector3d(upper[0], upper[1], upper[2]);
}

// The fallback is the identity rotation, so a caller can apply the result even when there is no
// model.
Quat StaticSceneObject::GetModelQuaternion() const {
    if (!m_pAniMgr || m_pAniMgr->GetAniObj() == nullptr) {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    float lower[3] = {0.0f, 0.0f, 0.0f};
    float upper[3] = {0.0f, 0.0f, 0.0f};
    float quat[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    m_pAniMgr->GetAniObj()->GetCollisionBox(lower, upper, quat);
    return {quat[0], quat[1], quat[2], quat[3]};
}

Vector3d StaticSceneObject::GetTranslation() const {
    Vector3d t;
    m_worldMatrix.GetTranslation(t);
    return t;
}

bool StaticSceneObject::EmitterPlaceholderMatrix(int placeholder, CMatrix& out) {
    if (!m_pAniMgr || !IsAnimatedKind(m_pAniMgr->GetAniObj())) {
        return false;
    }
    auto* manager = static_cast<AniMgr_v4*>(m_pAniMgr.get());
    // The index comes from outside and is checked against the model's own placeholder list before
    // use. When the method returns false, the output matrix has not been written.
    if (placeholder < 0 || placeholder >= static_cast<int>(manager->Object()->m_placeholders.size())) {
        return false;
    }
    manager->ComputeRelativePCH(placeholder, &out, false);
    return true;
}

// --- CPowerup -------------------------------------------------------------------------------------------------------

namespace {

struct PowerupKind {
    int32_t type = 0;
    int32_t objectId = 0;
    int32_t sound = -1;  // −1 silent
};
// Ties each type to the object drawn and the sound played. A type without a row falls back to the
// default object and is picked up silently; its effect is a separate case in Pick, so a new type
// needs both.
constexpr std::array<PowerupKind, 7> k_PowerupKinds = {{
    {POWERUP_TYPE_NITRO_1, 500, 120},
    {POWERUP_TYPE_TOKEN_A, 502, 122},
    {POWERUP_TYPE_DAMAGE_1, 504, 124},
    {POWERUP_TYPE_EMPTY, 506, -1},
    {POWERUP_TYPE_NITRO_2, 501, 121},
    {POWERUP_TYPE_TOKEN_B, 503, 123},
    {POWERUP_TYPE_DAMAGE_2, 505, 124},
}};
constexpr int32_t k_PowerupDefaultObject = 500;
constexpr int k_PowerupAchievement = 7;
constexpr int k_PowerupSoundPriority = 3;
constexpr int k_PowerupTexturesFirst = 20000;
constexpr int k_PowerupTexturesLast = 22999;
constexpr float k_DamageScale = 300.0f / 100.0f;  // the repair's percentage of a body's full damage

const PowerupKind* KindOf(int type) {
    for (const PowerupKind& k : k_PowerupKinds) {
        if (k.type == type) return &k;
    }
    return nullptr;
}

bool IsToken(int type) { return type == POWERUP_TYPE_TOKEN_A || type == POWERUP_TYPE_TOKEN_B; }

}  // namespace

// Starts with object id 0 and no index; Spawn supplies the real ones and loads the model.
CPowerup::CPowerup() : StaticSceneObject(0, -1) {}

int CPowerup::GetAnmByType() const {
    const PowerupKind* kind = KindOf(m_powerupType);
    return kind != nullptr ? kind->objectId : k_PowerupDefaultObject;
}

// A power-up whose object will not load stays unavailable: it is never tested nor picked.
void CPowerup::Spawn(int type, int index, Vector3d* position) {
    m_powerupType = type;
    m_index = index;
    m_available = true;
    m_loaded = false;
    // The object id has to be set before loading, because both load calls read it back through
    // ObjectId().
    SetObjectId(GetAnmByType());
    if (g_pObjLib != nullptr) {
        g_pObjLib->LoadObject(static_cast<unsigned short>(ObjectId()), 0);
    }
    if (Load(ObjectId(), 0) != 0) {
        m_available = false;
        return;
    }
    m_loaded = true;
    if (g_pTexLib != nullptr) {
        g_pTexLib->RefreshRange(g_pTexLib->GetTexIdSafe(k_PowerupTexturesFirst, 0),
                                g_pTexLib->GetTexIdSafe(k_PowerupTexturesLast, 0) + 1, 0, false);
    }
    // Removes the rotation that Render gave the matrix during an earlier life of this power-up.
    // SetPosition follows because the identity also clears the translation.
    m_worldMatrix.LoadIdentity();
    if (position != nullptr) {
        SetPosition(*position);
    }
    SetAnim(0, true, k_AnimSpeedNormal);
}

// Makes a picked power-up available again. Tokens come back only when forced, the other types on
// each call, and one whose model failed to load stays out.
void CPowerup::Respawn(bool forced) {
    if (!m_loaded) {
        return;
    }
    if (!IsToken(m_powerupType) || forced) {
        m_available = true;
    }
}

bool CPowerup::Update() {
    // The visibility test also prepares the drawing, and it makes sight a condition: a power-up
    // that the camera does not see is neither moved nor picked.
    if (!m_loaded || !m_available || !IsVisible()) {
        return false;
    }
    if (StaticSceneObject::Update()) {
        return true;
    }
    Scene* scene = CurrentScene();
    CCar* car = scene != nullptr ? scene->GetPlayerCar() : nullptr;
    // Nothing is picked during the start countdown, nor while the car's m_CrashFrame differs from
    // −1.
    if (car == nullptr || car->m_CrashFrame != -1 || scene->m_race.startCountdown > 0) {
        return false;
    }
    // The car's position uses other axes than the scene: x is negated, and y and z change places.
    // A car at (100, 20, 300) stands at (−100, 300, 20) here, with its height last.
    const Vector3d carRender(static_cast<float>(-car->m_position.x), static_cast<float>(car->m_position.z),
                             static_cast<float>(car->m_position.y));
    if ((m_position - carRender).LengthSq() < k_PowerupPickDistance2) {
        // Cleared before the effect is applied, so later updates return early and a car that stays
        // within reach does not pick it again until Respawn.
        m_available = false;
        Pick(car, scene->m_carBodies.player);
    }
    return false;
}

// Counts each pick towards the achievement, the empty type included, then applies the effect and
// plays the sound. A missing car or car object skips the effect only.
void CPowerup::Pick(CCar* car, CarSceneObject* carObject) {
    if (g_pMainGameClass != nullptr) {
        g_pMainGameClass->IncAchievementCrtStatus(k_PowerupAchievement);
    }
    switch (m_powerupType) {
        case POWERUP_TYPE_NITRO_1:
            if (car != nullptr) car->AddNitro(CFG::Get(CFG_POWERUP_NITRO_1));
            break;
        case POWERUP_TYPE_NITRO_2:
            if (car != nullptr) car->AddNitro(CFG::Get(CFG_POWERUP_NITRO_2));
            break;
        case POWERUP_TYPE_TOKEN_A:
            if (car != nullptr) car->NotifyEvent(POINT_EVENT_TOKEN_A, 1);
            break;
        case POWERUP_TYPE_TOKEN_B:
            if (car != nullptr) car->NotifyEvent(POINT_EVENT_TOKEN_B, 1);
            break;
        case POWERUP_TYPE_DAMAGE_1:
        case POWERUP_TYPE_DAMAGE_2: {
            const int key = m_powerupType == POWERUP_TYPE_DAMAGE_1 ? CFG_POWERUP_DAMAGE_1 : CFG_POWERUP_DAMAGE_2;
            // A configured value of 50 repairs 50 × 3 = 150 units of damage; fractions are cut
            // off.
            const int repair = static_cast<int>(CFG::Get(key) * k_DamageScale);
            if (carObject != nullptr) carObject->ReduceDamage(repair);
            break;
        }
        default:
            break;
    }
    if (const PowerupKind* kind = KindOf(m_powerupType); kind != nullptr && kind->sound >= 0) {
        SoundManager::SampleStart(kind->sound, false, 0, 0, k_PowerupSoundPriority);
    }
}

void CPowerup::Render(unsigned) {
    if (!m_loaded || !m_visible || !m_available || g_pLib3D == nullptr || g_pLib3D->GetCamera() == nullptr) {
        return;
    }
    const Vector3d camera = g_pLib3D->GetCamera()->GetPos();
    // The point opposite the camera as seen from the power-up: with the power-up at x = 10 and the
    // camera at x = 4 it is x = 16. Keeping the power-up's own height makes it turn about the
    // vertical axis without tilting.
    const Vector3d away(m_position.x - (camera.x - m_position.x), m_position.y - (camera.y - m_position.y),
                        m_position.z);
    SetLookAt(away);
    StaticSceneObject::Render(0u);
    IsVisible();  // the visible flag and distance of the turned pose
}

// --- ObjectList -----------------------------------------------------------------------------------------------------

void ObjectList::InsertObjectAtListEnd(StaticSceneObject* object) {
    // The list is linked through the object's own m_pNext, so an object can be in only one list at
    // a time, and inserting it into a second one would break the first.
    object->m_pNext = nullptr;
    if (tail != nullptr) {
        tail->m_pNext = object;
    } else {
        head = object;
    }
    tail = object;
}

void ObjectList::InsertObjectAtListStart(StaticSceneObject* object) {
    object->m_pNext = head;
    head = object;
    // Only an empty list has no tail; the new object is then both ends.
    if (tail == nullptr) {
        tail = object;
    }
}

void ObjectList::InsertObjectInListOnPosition(StaticSceneObject* object, int position) {
    if (position >= count || head == nullptr) {
        InsertObjectAtListEnd(object);
        return;
    }
    StaticSceneObject* after = head;
    // Stops at the object after which the new one goes. For position 2 in A, B, C it takes one
    // step to B, which gives A, B, new, C. The second condition ends the walk at the last object
    // should count be larger than the chain.
    for (int i = 0; i < std::max(position - 1, 0) && after->m_pNext != nullptr; ++i) {
        after = after->m_pNext;
    }
    object->m_pNext = after->m_pNext;
    after->m_pNext = object;
    if (tail == after) {
        tail = object;
    }
}

// Expects a list already sorted in the same direction and distances set by a visibility test. The
// comparison is strict, so equal distances keep their order of insertion: adding 40 to the
// descending list 90, 40, 10 puts it after the 40 already there.
void ObjectList::InsertObjectWithSort(StaticSceneObject* object, bool ascending) {
    StaticSceneObject* previous = nullptr;
    for (StaticSceneObject* o = head; o != nullptr; previous = o, o = o->m_pNext) {
        const bool before = ascending ? o->m_cameraDistance2 > object->m_cameraDistance2
                                      : o->m_cameraDistance2 < object->m_cameraDistance2;
        if (before) {
            object->m_pNext = o;
            if (previous != nullptr) {
                previous->m_pNext = object;
            } else {
                head = object;
            }
            // The new object went in front of an existing one, so the tail is still right and
            // needs no change.
            return;
        }
    }
    InsertObjectAtListEnd(object);
}

// --- Spark meshes ---------------------------------------------------------------------------------------------------

namespace {

// Adapts a StaticSceneObject to the SparkMesh interface, so that sparks can be drawn without
// knowledge of scene objects. Render uses the view matrix that IsVisible computes, so IsVisible
// has to be called first.
class SparkSceneObject final : public SparkMesh {
public:
    explicit SparkSceneObject(int objectId) : m_object(objectId, -1) {}

    int Load() { return m_object.Load(m_object.ObjectId(), 0); }
    int ObjectId() const override { return m_object.ObjectId(); }
    void SetPosition(const Vector3d& position) override { m_object.SetPosition(position); }
    // Hands out the live matrix: writing a whole matrix through it also replaces the translation
    // made by SetPosition.
    CMatrix& Matrix() override { return m_object.m_worldMatrix; }
    bool IsVisible() override { return m_object.IsVisible(); }
    void Render() override { m_object.Render(0u); }

private:
    StaticSceneObject m_object;
};

}  // namespace

// Returns null when the model does not load; the unfinished mesh is freed on the way out, so a
// caller never receives one without a model.
std::unique_ptr<SparkMesh> MakeSparkSceneObject(int objectId) {
    auto mesh = std::make_unique<SparkSceneObject>(objectId);
    if (mesh->Load() != 0) {
        return nullptr;
    }
    return mesh;
}
