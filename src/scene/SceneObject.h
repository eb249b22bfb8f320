// The scene object tree: everything placed in the race world that is not a car's physics body. CGameObject is a
// world matrix with a small movement model that scripts drive (position, look-at point, targets, speeds, waypoint
// following, yaw turning); SceneObject adds the object id and the attributes of a placed object; StaticSceneObject
// is drawn by an animation player of an object of the object library and is what the static-world batch, the
// physics map and the particle emitters see of a placed object; CPowerup is a road pick-up.
//
// Units: the render world (floats; a vehicle position (x, y, z) is drawn at (−x, z, y)); speeds in render units a
// second, one logic step being 1/25 s; yaw in radians; jump angles 2048 units a turn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"
#include "Lib3D/render/StaticWorld.h"
#include "vehicle/MapSceneObject.h"

class CAniMgr;
class CCar;
class CarSceneObject;
class Texture;
struct WAYPOINT;

constexpr float k_LogicStepsPerSecond = 25.0f;
constexpr float k_LookAtSettleDistance = 3.0f;  // a look-at this close to its target stops turning

// --- CGameObject ------------------------------------------------------------------------------------------------

class CGameObject {
public:
    CGameObject();
    virtual ~CGameObject() = default;
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // --- Virtual operations, in slot order ----------------------------------------------------------------------
    virtual Vector3d GetUPVector();  // (0, 0, 1)
    // One logic step of the scripted movement. An object whose destroy request is set is removed from the scene
    // and deleted at the end: the caller must not touch it after an Update that returned true.
    virtual bool Update();

    // --- Accessors (none recomputes a step) ---------------------------------------------------------------------
    void SetSpawnWaypoint(WAYPOINT* w) { m_spawnWaypoint = w; }
    WAYPOINT* GetSpawnWaypoint() const { return m_spawnWaypoint; }
    WAYPOINT* GetNextWaypoint() const { return m_nextWaypoint; }
    void SetNextWaypoint(WAYPOINT* w);  // also clears the waypoint's fired flag
    Vector3d GetPosition() const { return m_position; }
    Vector3d GetLookAt() const { return m_lookAt; }
    void SetFollowGroundRotation(bool on) { m_followGround = on; }
    bool GetFollowGroundRotation() const { return m_followGround; }
    float GetYaw() const { return m_yaw; }
    float GetTargetYaw() const { return m_targetYaw; }
    void SetTargetPosition(Vector3d p) { m_targetPosition = p; }
    Vector3d GetTargetPosition() const { return m_targetPosition; }
    void SetTargetLookAt(Vector3d p);
    Vector3d GetTargetLookAt() const { return m_targetLookAt; }
    void SetMoveSpeed(float s) { m_moveSpeed = s; }
    float GetMoveSpeed() const { return m_moveSpeed; }
    void SetLookAtSpeed(float s) { m_lookAtSpeed = s; }
    float GetLookAtSpeed() const { return m_lookAtSpeed; }

    // --- Placement ----------------------------------------------------------------------------------------------
    void SetPosition(Vector3d p);                      // also the world matrix translation
    void SetLookAt(Vector3d p);                        // rebuilds the world matrix looking from the position at p, z up
    void SetQuat(float x, float y, float z, float w);  // the rotation; the translation is cleared
    void SetTranslation(float x, float y, float z);
    void GetTranslation(Vector3d& out) const;

    // --- Movement -----------------------------------------------------------------------------------------------
    void SetAcceleration(int steps, float targetSpeed);
    void ComputeTargetPosSpeed();
    void ComputeTargetLookAtSpeed();
    bool MoveTowardTarget();  // true while moving
    bool LookTowardTarget();  // true while turning
    void SetYaw(float a, bool absolute);
    void SetTargetYaw(float a, bool absolute);
    void ExecWaypointScript(WAYPOINT* w);

    // --- Data ---------------------------------------------------------------------------------------------------
    CMatrix m_worldMatrix;
    bool m_destroyRequest = false;  // script action 382: the next Update removes and deletes the object
    std::array<float, 3> m_spawnPosition{};
    std::array<float, 4> m_spawnQuat{};  // x, y, z, w
    Vector3d m_position{};
    Vector3d m_lookAt{};
    Vector3d m_targetPosition{};
    Vector3d m_targetLookAt{};
    Vector3d m_positionStep{};  // render units a logic step
    Vector3d m_lookAtStep{};
    WAYPOINT* m_spawnWaypoint = nullptr;  // borrowed from the mission data: the key scripts find the object by
    WAYPOINT* m_nextWaypoint = nullptr;
    float m_yaw = 0.0f;
    float m_targetYaw = 0.0f;
    bool m_yawMode = false;       // the look-at point follows the yaw
    float m_lookDistance = 0.0f;  // horizontal distance from the position to the look-at point
    float m_sideOffset = 0.0f;    // always 0
    float m_lookHeight = 0.0f;    // look-at height minus position height
    float m_yawStep = 0.0f;       // radians a logic step
    float m_moveSpeed = 0.0f;     // render units a second
    float m_lookAtSpeed = 0.0f;   // logic steps a look-at or yaw change takes; 0 or less: no change
    float m_acceleration = 0.0f;  // move-speed change a logic step
    int32_t m_accelerationSteps = 0;
    bool m_followGround = false;  // moves only horizontally and looks level
};

// --- Attributes of a placed object ------------------------------------------------------------------------------

constexpr int k_AttributeListMax = 5;  // particle systems and sounds of one object
constexpr int k_AttributeLineMax = 255;
constexpr int k_AttributeNameMax = 99;
constexpr int k_AttributeValueMax = 255;

struct ObjAttributes {
    ObjAttributes() = default;
    ObjAttributes(const ObjAttributes&) = default;
    // Copies what a spawned object takes over from its placed original: not billboard, crash on landing or ramp.
    ObjAttributes& operator=(const ObjAttributes& other);

    int32_t particleCount = 0;
    std::array<int32_t, k_AttributeListMax> particles{};  // particle-system object ids started at load
    int32_t soundCount = 0;
    std::array<int32_t, k_AttributeListMax> sounds{};  // one ambient sound a animation, −1 none
    bool destroyable = false;
    bool invisible = false;
    bool jumpObject = false;
    bool staticCollision = false;
    bool billboard = false;  // an animated object turns to face the player's car
    int32_t jumpAngle = 0;   // 2048 units a turn
    bool ignoreInFlight = false;
    bool crashOnLanding = false;  // kept; nothing reads it
    bool ramp = false;            // no attribute sets it
};

// --- SceneObject ------------------------------------------------------------------------------------------------

constexpr uint32_t k_ObjectIdMask = 0xffff;
constexpr int k_ObjectIndexShift = 16;
constexpr uint32_t k_ObjectIndexMask = 0x0fff0000;

class SceneObject : public CGameObject {
public:
    SceneObject(int objectId, int index);
    ~SceneObject() override = default;

    // --- Virtual operations added, in slot order ----------------------------------------------------------------
    virtual int Load(int objectId, int package) = 0;
    virtual void Render(unsigned flags) = 0;
    virtual void SetAnim(int anim, bool loop, int speedPercent) = 0;
    virtual int GetNumAnims() { return 0; }
    virtual int GetCrtAnim() { return 0; }

    // --- The attribute text of the track file ---------------------------------------------------------------------
    // Lines "name = value"; unknown names and lines without '=' are ignored, lists stop at five numbers and
    // every line, name and value is cut at its limit.
    void ParseObjectAttributes(const char* text);
    // Splits one line at its first '=' into a trimmed name and value (both empty without '=').
    static void ParseLineAttribute(const char* line, char* name, char* value);
    void InitAttribute(const char* name, const char* value);

    int ObjectId() const { return static_cast<int>(m_idWord & k_ObjectIdMask); }
    void SetObjectId(int id) { m_idWord = (m_idWord & ~k_ObjectIdMask) | (static_cast<uint32_t>(id) & k_ObjectIdMask); }

    // --- Data ---------------------------------------------------------------------------------------------------
    uint32_t m_idWord = 0;  // bits 0-15 the object id, bits 16-27 its index
    ObjAttributes m_attributes;
    int32_t m_index = -1;  // place in the scene's placed objects, or the spawn count of a spawned object
    std::unique_ptr<gxRenderItem> m_transparentItem;  // drawn in the blended bucket by the object itself
    CMatrix m_viewMatrix;                             // camera view × world, from the visibility tests
};

// --- StaticSceneObject ------------------------------------------------------------------------------------------

// The placed-object kinds of the track file.
enum ePLACED_KIND : uint8_t {
    PLACED_KIND_PLAIN = 0,
    PLACED_KIND_ROAD = 1,
    PLACED_KIND_REFLECTION_ADD = 2,
    PLACED_KIND_REFLECTION_BLEND = 3,
    PLACED_KIND_MOVABLE = 4,   // a movable collidable object
    PLACED_KIND_HIDDEN_A = 5,  // hidden objects: plain ones once loaded
    PLACED_KIND_HIDDEN_B = 6,
};

constexpr int k_ObjErrNotInLibrary = -101;
constexpr int k_ObjErrNoPlayer = -105;
constexpr float k_FarTestRange = 20000.0f;          // IsVisible: farther on x or y is never visible
constexpr float k_AnimateDistance2 = 225000000.0f;  // closer (squared, 15000 units) animates
constexpr float k_BigObjectFarClipShare = 0.8f;     // a radius from this share of the far clip skips the x/y test

class StaticSceneObject : public SceneObject, public StaticWorldObject, public IMapSceneObject, public EmitterParent {
public:
    StaticSceneObject(int objectId, int index);
    ~StaticSceneObject() override;

    // --- SceneObject slots ----------------------------------------------------------------------------------------
    bool Update() override;
    int Load(int objectId, int package) override;  // 0, k_ObjErrNotInLibrary or k_ObjErrNoPlayer
    void Render(unsigned flags) override;          // the argument is not read
    void SetAnim(int anim, bool loop, int speedPercent) override;
    int GetNumAnims() override;
    int GetCrtAnim() override;
    virtual void SetFrame(float frame);
    virtual float GetCrtFrame();
    virtual void SetTexMap(int stage, Texture** holder);

    // --- Visibility and picking -----------------------------------------------------------------------------------
    bool IsVisible();   // animated objects, power-ups, car bodies
    bool IsVisible2();  // the draw-order pass, after the caller set the renderer's far clip
    void CheckTransparency();
    bool RayIntersect(Vector3d* origin, Vector3d* direction, Vector3d* hit, float* distance, Texture** texture,
                      float* u, float* v);
    void ShiftUV(float u, float v);

    // --- StaticWorldObject: what the static-world batch reads and writes -----------------------------------------
    StaticWorldMesh* GetBatchMesh() override;
    Texture* GetGroupStageTex(int group, int stage) override;
    const CMatrix& GetWorldMatrix() const override { return m_worldMatrix; }
    const CMatrix& GetAnimatedMatrix() const override { return m_viewMatrix; }
    uint8_t GetObjectType() const override { return m_kind; }
    int32_t GetSceneIndex() const override { return m_index; }
    bool IsVisibleFlagSet() const override { return m_visible; }
    void SetVisibleFlag(bool visible) override { m_visible = visible; }
    float GetCameraDistance2() const override { return m_cameraDistance2; }
    void SetBatchBounds(const Vector3d& position, float radius) override;
    void Render() override { Render(0u); }

    // --- IMapSceneObject: what the physics map reads ------------------------------------------------------------
    uint32_t GetPlacedFlags() const override { return m_flags; }
    bool HasRampByte() const override { return m_attributes.ramp; }
    void GetModelBox(Vector3d& first, Vector3d& second) const override;
    Quat GetModelQuaternion() const override;
    const CMatrix& GetObjectMatrix() const override { return m_worldMatrix; }
    Vector3d GetTranslation() const override;
    bool PassesOverAirborneCars() const override { return m_attributes.ignoreInFlight; }
    void SetCollisionBody(CStaticCollisionBody* body) override { m_collisionBody = body; }
    void OnBodyCollided(int carIndex, float distance) override;  // nothing

    // --- EmitterParent: effects that follow the object ------------------------------------------------------------
    const CMatrix& EmitterWorldMatrix() const override { return m_worldMatrix; }
    bool EmitterPlaceholderMatrix(int placeholder, CMatrix& out) override;

    // --- Data -----------------------------------------------------------------------------------------------------
    bool m_visible = false;
    bool m_hidden = false;  // never drawn nor tested visible
    std::unique_ptr<CAniMgr> m_pAniMgr;
    StaticSceneObject* m_pNext = nullptr;  // the ObjectList link
    bool m_hasAlpha = false;
    uint8_t m_flags = 0;  // the high nibble of the kind byte; k_PlacedStaticCollision marks a collision body
    uint8_t m_kind = PLACED_KIND_PLAIN;
    float m_cameraDistance2 = 0.0f;
    float m_boundingRadius = 0.0f;                    // set by the batch for objects not of the movable kind
    Vector3d m_batchCentre{};                         // world position of the bounding centre, from the batch
    int32_t m_destroyScript = -1;                     // run when a car smashes the object
    bool m_potentiallyVisible = false;                // from the visibility lists, each frame
    CStaticCollisionBody* m_collisionBody = nullptr;  // borrowed from the physics map
    float m_uvShiftU = 0.0f;                          // −1..1
    float m_uvShiftV = 0.0f;
    bool m_uvShiftActive = false;
};

// --- CPowerup ---------------------------------------------------------------------------------------------------

enum ePOWERUP_TYPE : int32_t {
    POWERUP_TYPE_NITRO_1 = 11,
    POWERUP_TYPE_TOKEN_A = 12,
    POWERUP_TYPE_DAMAGE_1 = 13,
    POWERUP_TYPE_EMPTY = 14,
    POWERUP_TYPE_NITRO_2 = 15,
    POWERUP_TYPE_TOKEN_B = 16,
    POWERUP_TYPE_DAMAGE_2 = 17,
};

constexpr float k_PowerupPickDistance2 = 90000.0f;  // squared, 300 units

class CPowerup : public StaticSceneObject {
public:
    CPowerup();

    bool Update() override;  // picks the power-up when the player's car drives over it
    void Render(unsigned flags) override;

    void Spawn(int type, int index, Vector3d* position);
    int GetAnmByType() const;
    void Respawn(bool forced);  // tokens come back only when forced
    void Pick(CCar* car, CarSceneObject* carObject);

    bool m_available = false;  // on the road and pickable
    int32_t m_powerupType = 0;
    bool m_loaded = false;  // the spawn loaded its object; an unloaded power-up is never available
};

// --- ObjectList -------------------------------------------------------------------------------------------------

// A singly linked list of borrowed objects. Its count is read and never changed by its operations.
struct ObjectList {
    void InsertObjectAtListEnd(StaticSceneObject* object);
    void InsertObjectAtListStart(StaticSceneObject* object);
    void InsertObjectInListOnPosition(StaticSceneObject* object, int position);
    void InsertObjectWithSort(StaticSceneObject* object, bool ascending);
    void Empty() { head = tail = nullptr; }

    StaticSceneObject* head = nullptr;
    StaticSceneObject* tail = nullptr;
    int32_t count = 0;
};

// A mesh of spark debris: a scene object of package 0 placed by a position and a matrix (the effects' spark pool
// asks the game for these). Null when the object cannot be loaded.
std::unique_ptr<SparkMesh> MakeSparkSceneObject(int objectId);
