// The vehicles of a race: CCarBase, the physics body every vehicle shares; CCar, a driven car (the player's,
// an AI rival, a police or road-block car, the garage's display car); CTrafficCar, a traffic vehicle that the
// scene moves along the road. One input record drives a car for one fixed step: the car input mask below with
// the analog steering value m_steerInput beside it, filled alike by the player's controls, the AI and a replay.
//
// Units: positions int32 world units (64 a metre, y up); directions and matrices 12-bit fixed point (4096 = 1);
// angles 2048 a turn; m_fSpeed and the nitro tank are floats (speed in world units a logic step); times in logic
// steps unless a name says milliseconds.
//
// The header follows the source files: Car.cpp (objects, queries, mesh, envelope), CarData.cpp (the loader),
// Car_Speed.cpp (gearbox, braking, nitro), Car_Steering.cpp (steering, drift, the driving step), then the files
// of the ground, collisions, crashes, pose, contacts, race bookkeeping, AI and sound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/math/CMatrix44.h"
#include "Lib3D/math/FixedVector.h"
#include "ids/PointEvents.h"
#include "ids/Vehicles.h"
#include "vehicle/CarArrays.h"
#include "vehicle/CollisionBody.h"

class Game;
class LZMAFile;
class ByteSpanReader;
class RoadStruct;
struct RoadSection;
class CConvexHull;
class CarSounds;
struct CarSoundParameters;
class ParticleEmitterGroup;
struct TUNING_KIT;
struct WAYPOINT;
struct CCarSettings;
class CCarBase;
class CCar;
class CTrafficCar;
class Vector2d;

// --- Car input mask ---------------------------------------------------------------------------------------------
enum eCAR_INPUT : int32_t {
    CAR_INPUT_LEFT = 0x01,
    CAR_INPUT_RIGHT = 0x02,
    CAR_INPUT_ACCELERATE = 0x04,
    CAR_INPUT_BRAKE = 0x08,
    CAR_INPUT_EXTRA_DECEL = 0x10,  // handled by the braking; no producer sets it
    CAR_INPUT_NITRO = 0x20,
    CAR_INPUT_REVERSE = 0x40,
    CAR_INPUT_EXTRA_ACCEL = 0x80,  // handled by the gearbox; no producer sets it
};
constexpr int32_t k_CarInputSteerBits = CAR_INPUT_LEFT | CAR_INPUT_RIGHT;

// The recorder keeps the mask in bits 0-7 and the low 16 bits of the analog steering in bits 8-23.
constexpr int32_t PackRecordedInput(int32_t mask, int32_t steer) { return (mask & 0xff) | ((steer & 0xffff) << 8); }

// --- Car state flags (m_stateFlags) -------------------------------------------------------------------------------
enum eCAR_STATE : uint32_t {
    CAR_STATE_BRAKING = 0x1,  // brake lights on
    CAR_STATE_ACCEL_PITCH_LIMIT = 0x2,
    CAR_STATE_SPEED_NOT_NEGATIVE = 0x4,  // cleared whenever the speed is not negative
    CAR_STATE_AIRBORNE = 0x8,
    CAR_STATE_REVERSING = 0x10,
    CAR_STATE_WRONG_WAY = 0x20,
    CAR_STATE_CRASHED = 0x40,      // this step
    CAR_STATE_TOUCHED_CAR = 0x80,  // this step
    CAR_STATE_FULL_LOCK = 0x100,
    CAR_STATE_ACCELERATING = 0x200,
    CAR_STATE_DRIFT_LOW = 0x400,  // with CAR_STATE_DRIFT_HIGH: drifting
    CAR_STATE_CRASH_END_MARK =
        0x800,  // cleared with the airborne and crashed flags when a crash ends or a cop respawns
    CAR_STATE_NITRO = 0x1000,
    CAR_STATE_AGAINST_ROAD = 0x2000,
    CAR_STATE_LOCAL = 0x4000,
    CAR_STATE_HEADLIGHTS = 0x8000,
    CAR_STATE_CLOSE_PASS = 0x10000,
    CAR_STATE_CONTACT_MARK_A = 0x20000,  // kept to the next step
    CAR_STATE_CONTACT_MARK_B = 0x40000,
    CAR_STATE_OUT_OF_RACE = 0x100000,
    CAR_STATE_RETIRE = 0x200000,
    CAR_STATE_CONTACT_SIDE_A = 0x800000,  // cleared by ClearCollision
    CAR_STATE_CONTACT_SIDE_B = 0x1000000,
    CAR_STATE_LANDED = 0x2000000,
    CAR_STATE_BIKE = 0x4000000,
    CAR_STATE_FORCED_BRAKE = 0x8000000,
    CAR_STATE_BUSTED = 0x20000000,
    CAR_STATE_TOOK_DOWN = 0x40000000,
    CAR_STATE_DRIFT_HIGH = 0x80000000u,
};
constexpr uint32_t k_CarStateDrifting = CAR_STATE_DRIFT_LOW | CAR_STATE_DRIFT_HIGH;

constexpr int32_t k_StepFlagAirborne = 0x8;  // m_stepFlags: airborne during this step

// --- Collision flags (m_collisionFlags) ---------------------------------------------------------------------------
enum eCOLLISION_FLAG : int32_t {
    COLLISION_AXIS_A_PLUS = 0x1,
    COLLISION_AXIS_A_MINUS = 0x2,
    COLLISION_AXIS_B_MINUS = 0x4,
    COLLISION_AXIS_B_PLUS = 0x8,
    COLLISION_ON_ROAD = 0x200,
    COLLISION_BORDER_400 = 0x400,
    COLLISION_OFF_ROAD = 0x800,
    COLLISION_WALL = 0x1000,
    COLLISION_WALL_1001 = 0x1001,
    COLLISION_WALL_1002 = 0x1002,
    COLLISION_STATIC = 0x2000,
    COLLISION_IMPASSABLE = 0x4000,
    COLLISION_BORDER = 0x8000,
    COLLISION_FALL = 0x10000,
};

// --- Constants shared by the vehicle files ------------------------------------------------------------------------
constexpr int32_t k_CarMaxGears = 8;  // gear rows; row 0 is the bottom of the speed range
constexpr int32_t k_CarMinGears = 2;
constexpr int32_t k_CarMaxColourRows = 16;
constexpr int32_t k_CarColourFloats = 12;
constexpr int32_t k_CarMenuStatBytes = 16;
constexpr int32_t k_CarCameraPlacement = 13;
constexpr int32_t k_CarCameraViews = 4;
constexpr int32_t k_CarWheels = 4;
constexpr int32_t k_CarHulls = 4;
constexpr int32_t k_DriftLaneSlots = 1024;
constexpr int32_t k_RaceClockCount = 5;
constexpr int32_t k_CarSkillWords = 16;
constexpr int32_t k_CarNitroExhausts = 2;
constexpr int32_t k_GripFull = 1048576;
constexpr int32_t k_PenaltyMax = 4096;
constexpr int32_t k_TuningMenuCarIndex = -123;
constexpr int32_t k_Never = 2147483647;  // an impact or mass no contact reaches
constexpr float k_Gravity = 9.81f;       // m/s²
constexpr float k_LaunchGravityStart = 2.5f;
constexpr int32_t k_ImpassableRoadPitch = 284;  // angle units

// The flag word of a takedown question (the contacts build it for each car they ask).
constexpr int32_t k_TakedownFlagFrontFree = 0x1;  // the asked car's front is not in contact
constexpr int32_t k_TakedownFlagWall = 0x2;       // the asked car touches a wall, border or static object
constexpr int32_t k_TakedownFlagOtherFrontFree = 0x10;
constexpr int32_t k_TakedownFlagOtherWall = 0x20;
constexpr int32_t k_TakedownFlagHeadOn = 0x100;
constexpr int32_t k_TakedownFlagFrontTouch = 0x200;  // not head-on, at least one front in contact

// The values of the penalty record (the error penalty adds them; the last is the per-step decay).
enum ePENALTY_KIND : int32_t {
    PENALTY_WALL = 0,  // wall or border scrape
    PENALTY_OFF_ROAD = 1,
    PENALTY_SEPARATOR = 2,  // a contact of collision flag 0x400
    PENALTY_CAR_CONTACT = 3,
    PENALTY_FIFTH = 4,  // the crash damage of the ground following
    PENALTY_DECAY = 5,
};

// AI states the driving model tests (the AI director sets them).
constexpr int32_t k_AiStateWaitForStart = -1;
constexpr int32_t k_AiStateCatchUp = 1;
constexpr int32_t k_AiStateEscort = 4;
constexpr int32_t k_AiStateRaceBeginning = 5;
// The other AI states, the position classes of a car against the player's and the lanes the AI steers for
// (Car_AI*.cpp).
constexpr int32_t k_AiStateWaitForPlayer = 0;
constexpr int32_t k_AiStateNeutral = 2;
constexpr int32_t k_AiStateFollow = 3;
constexpr int32_t k_AiStateRaceEnd = 6;
enum ePLAYER_POSITION : int32_t {
    PLAYER_POS_FAR_BEHIND = 1,    // the player is at least 4000 units ahead
    PLAYER_POS_BEHIND = 2,        // 2500..3999 ahead; also every finished AI car
    PLAYER_POS_CLOSE_BEHIND = 3,  // 1000..2499 ahead
    PLAYER_POS_NEAR = 4,          // less than 1000 units apart
    PLAYER_POS_AHEAD = 5,         // this car is at least 1000 units ahead of the player
};
enum eESCORT_STATE : int32_t {
    ESCORT_APPROACH = 0,      // 20 units to the player's side, level with it
    ESCORT_ALONGSIDE = 1,     // the same point; after 2 s a random choice of 2 or 3
    ESCORT_CUT_IN = 2,        // straight ahead of the player, bumper to bumper, then brake
    ESCORT_SIDE_BY_SIDE = 3,  // beside the player with a gap of four of its own half widths
    ESCORT_SIDE_SWIPE = 4,    // beside the player, overlapping its side by 50 units, 20 units ahead
};
constexpr int32_t k_AiLaneNone = -2;     // a lane scan that found nothing
constexpr int32_t k_AiLaneUnset = -999;  // m_aiCurrentLane before the first choice
// Lane bits of the lane scan: lane −1, 0, +1.
constexpr int32_t k_AiLaneBitLeft = 0x1;
constexpr int32_t k_AiLaneBitCentre = 0x2;
constexpr int32_t k_AiLaneBitRight = 0x4;
// Indices of AiPersonalityLatches: the u8 latches and the times (ms of race time).
constexpr size_t k_PerkLowered = 0;
constexpr size_t k_PerkRaised = 1;
constexpr size_t k_PerkTableAdjusted = 2;
constexpr size_t k_PerkSwitched = 3;     // personality 4 became 2
constexpr size_t k_PerkContactMark = 4;  // personality 0 after its third contact; not read
constexpr size_t k_PerkLoweredAt = 0;
constexpr size_t k_PerkRaisedAt = 1;
constexpr size_t k_PerkTopTwoSince = 2;

// The part of a perpendicular to b (a − b × (a·b) / (b·b)), with the products scaled down to stay small; a when b
// is zero.
Vector4s VectorPartNotInSameDirection(const Vector4s& a, Vector4s b);
// The yaw (0..2047) whose forward vector points along v in the ground plane, and the road heading (as the road
// map's section headings count it) of a car's yaw.
int32_t CarYawFacing(const Vector4s& v);
int32_t RoadHeadingOfYaw(int32_t yaw);

// A contact with a vehicle at this time (ms) lies within the near-pass cool-down: the pass it was given pays
// nothing.
bool TouchedRecently(uint32_t lastContactMs);
// The scene's police cars leave the race (the local car recovered from a bust or a crash).
void WithdrawScenePolice();

// --- Car data (CarData.cpp) -------------------------------------------------------------------------------------

// Results of InitCar: 0, or the step that found the car data bad.
enum eCAR_DATA_RESULT : int32_t {
    CAR_DATA_OK = 0,
    CAR_DATA_NO_LIBRARY = -1,   // no package or no library 3 in it
    CAR_DATA_TRUNCATED = -2,    // the index or the record ends past the library
    CAR_DATA_BAD_INDEX = -3,    // the record index is not below the record count
    CAR_DATA_BAD_OFFSET = -4,   // the record offset lies outside the library
    CAR_DATA_BAD_GEARS = -5,    // gear count outside 2..8 (row 0 is the base)
    CAR_DATA_BAD_COLOURS = -6,  // colour row count outside 0..16
    CAR_DATA_BAD_MESH = -7,     // no vertex, or more than a car hull holds
};
constexpr int32_t k_CarMaxMeshVertices = 4096;  // a car hull has tens; more is a broken record

// How a car starts: written by the scene for race cars, police and road blocks, by the menus for their car.
struct CCarSettings {
    int32_t firstWord = 0;  // not read
    int32_t recordIndex = 0;
    int32_t packageId = 0;
    int32_t startSection = 0;
    const Vector4s* startPosition = nullptr;  // borrowed
    const Vector4s* startRotation = nullptr;  // pitch, yaw, roll
    int32_t unused1 = 0;
    int32_t startPlace = 0;  // grid place, the AI's start rank
    int32_t unused2 = 0;
    uint8_t inRace = 1;  // 0: the car starts out of the race
    int32_t driverName = 0;
    uint8_t human = 1;  // 0: the AI setup below is used
    int32_t aiSkill = 0;
    int32_t aiPersonality = 0;
};

// --- Race clock ---------------------------------------------------------------------------------------------------
// A time counted in logic steps, converted at the game's current logical rate.
struct CCarTiming {
    int32_t m_frames = 0;

    int GetTimeInMilliSeconds() const;       // frames × 1000 / fps
    void SetFramesFromMilliSeconds(int ms);  // frames = ms × fps / 1000
};

// --- Collision mesh -----------------------------------------------------------------------------------------------
// A shared vertex array: every owner that holds it counts once, the last Release frees it.
struct Vector4sArray {
    std::shared_ptr<std::vector<Vector4s>> m_data;
    int16_t m_count = 0;

    void Release();
    int32_t ShareCount() const { return static_cast<int32_t>(m_data.use_count()); }
    Vector4s* Data() const { return m_data ? m_data->data() : nullptr; }
};

// The same for the three-int16 vertices of a mesh animation.
struct AnimVector3 {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};
struct AnimVector3Array {
    std::shared_ptr<std::vector<AnimVector3>> m_data;
    int16_t m_count = 0;

    void Release();
};

// A car's collision mesh in mesh space (forward is −z) with the body sizes taken from it.
class CMesh {
public:
    CMesh() = default;
    virtual ~CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    void SetVertices(Vector4sArray& v);  // releases the current array and shares v
    void DestroyVertices();              // releases the vertex array and every animation array

    Vector4sArray m_vertices;
    StaticArray<AnimVector3Array> m_animVertices;  // empty for a car
    int32_t m_lengthFront = 0;                     // −(minimum z)
    int32_t m_lengthRear = 0;                      // maximum z
    int32_t m_halfWidth = 0;                       // maximum |x|
    int32_t m_height = 0;                          // maximum y − minimum y
};

// --- Police chase ---------------------------------------------------------------------------------------------
enum eCOP_CHASE_STATE : int32_t {
    COP_CHASE_BEFORESTART = 0,
    COP_CHASE_START = 1,
    COP_CHASE_ALIGN = 2,
    COP_CHASE_CUTOFF = 3,
    COP_CHASE_WINDUP = 4,
    COP_CHASE_SMASH = 5,
    COP_CHASE_BUSTED = 6,
    COP_CHASE_GOTAWAY = 7,
    COP_CHASE_OVER_TUNNEL = 8,  // not entered by the chase
};
constexpr int32_t k_AiStateCopChase = 7;
// Indices of CCar::m_copRoles.
constexpr size_t k_CopRoleSmash = 0;
constexpr size_t k_CopRoleAlign = 1;
constexpr size_t k_CopRoleCutOff = 2;

// --- Police roof light --------------------------------------------------------------------------------------------
// Flashes in series: `Start(n, period, pause, delay)` lights n flashes of two toggles `period` ms apart, then
// pauses; a series after a pause starts lit and shows one flash more. The renderer draws the light while m_on.
struct CStrobe {
    void Start(uint8_t flashes, uint32_t period, uint32_t pause, uint32_t delay);
    void UpdateStrobe();  // every drawn frame

    uint8_t m_on = 0;
    uint8_t m_pauseEnded = 0;
    int32_t m_toggleCount = 0;
    uint32_t m_lastToggle = 0;  // ms
    int32_t m_state = 0;        // 0 off, 1 waiting for the delay, 2 flashing, 3 pausing
    uint8_t m_togglesPerSeries = 0;
    uint32_t m_period = 0;  // ms
    uint32_t m_pause = 0;   // ms
    uint32_t m_delay = 0;   // ms
};

// --- Grouped state of the body ------------------------------------------------------------------------------------

// One row of the gear table in car units.
struct GearRow {
    int32_t endSpeed = 0;  // speed units
    int32_t length = 0;    // 12-bit fraction, 4096 = 100 %
    int32_t rpmStart = 0;
    int32_t rpmEnd = 0;
    int32_t turnRate = 0;
};

// The jump and flight of the ground following.
struct JumpState {
    float displayPitch = 0.0f;   // body pitch, angle units; a jump without an angle launches at it
    Vector4s takeOffPosition{};  // its y is the jump base height
    int32_t flightPitchCopy = 0;
    int32_t takeOffRoll = 0;
    float launchSpeed = 0.0f;  // m/s
    float flightPitch = 0.0f;  // angle units
    float launchAngle = 0.0f;  // radians
    float launchAngleCopy = 0.0f;
    float landingPitch = 0.0f;
    float lastJumpCheckSection = -1.0f;
    int32_t jumpHeight = 0;
    int32_t takeOffFrame = 0;
    int32_t jumpScale = 30;  // a first jump off a ramp flies at once
    uint8_t jumpPending = 0;
    uint8_t wrongWayAtTakeOff = 0;
    uint8_t pushVelocityLatch = 0;
};

// The display animations of the body; state words −1 idle, steps −1.0 on a fresh start.
struct BodyAnimation {
    std::array<float, 4> landingBrake{0.0f, 0.0f, -1.0f, 0.0f};  // landing and forced brake
    std::array<float, 4> balanceBounce{};
    std::array<int32_t, 6> balanceOffsets{};
    std::array<float, 6> rotationFilter{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};  // −1.0 = not yet set
    std::array<std::array<float, k_CarWheels>, 2> suspension{};
    std::array<int32_t, 3> balanceAccumulators{};
    std::array<int32_t, 5> states{-1, -1, -1, -1, -1};  // landing, forced brake, balance, bounce, spare
    Vector4s displayPose{};
};

// The wheels on the road.
struct WheelState {
    std::array<Vector4s, k_CarWheels> previous{Vector4s{-1, -1, -1}, Vector4s{-1, -1, -1}, Vector4s{-1, -1, -1},
                                               Vector4s{-1, -1, -1}};  // −1 = unset
    std::array<Vector4s, k_CarWheels> positions{};
    int32_t lowest = 0;
    int32_t highest = 0;
    std::array<uint8_t, k_CarWheels> lanes{};
    std::array<int32_t, k_CarWheels> sections{};
    std::array<uint8_t, k_CarWheels> triangleHalves{};
};

// Where the car lies across and along its section.
struct RoadPlacement {
    int32_t roadSide = 0;
    int32_t edgeSide = 0;
    int32_t inSectionPos = 0;  // 0..4095 along the section
};

// The frontal collision that slows a car over a few steps.
struct FrontalCollision {
    int32_t total = -1;  // budget at the start; −1 = none runs
    int32_t remaining = -1;
    int32_t threshold = 0;
    int32_t quarter = 0;  // decrement of the next step

    bool IsRunning() const { return total != -1; }
};

// The crash and push clips and the respawn search.
struct ClipState {
    uint8_t crashStarted = 0;
    std::array<int32_t, 3> crashSections{};  // section, next, previous when the crash began
    int32_t crashStartSpeed = 0;
    int32_t crashSteps = 0;
    uint8_t pushMirrored = 0;
    int32_t pushSteps = 0;
    std::array<int32_t, 3> safeSections{};  // previous, chosen, next of the last safe search
    Vector4s clipBase{};
    Vector4s clipDrift{};
};

// Motion carried over from the collisions.
struct PushMotion {
    Vector4s prevStepVelocity{};
    Vector4s pushVelocity{};
    int32_t pushSpin = 0;
};

// Contacts of this and the last steps.
struct ContactState {
    CCarBase* collidingCar = nullptr;      // this step; borrowed
    CCarBase* lastCollidingCar = nullptr;  // of the previous contact
    CCollisionBody* rampBody = nullptr;    // borrowed; set by no vehicle code
    int32_t framesSinceCarContact = 0;
    int32_t borderContactFrames = 0;
    int32_t contactFrames = 0;
    std::array<int32_t, 2> staticContact{};  // x, z of the last static-body contact
    Vector4s wallImpact{};
    Vector4s carImpact{};
};

// --- Contacts, crashes, pose and race bookkeeping: the state of Car_Collision*.cpp, Car_Crash.cpp, Car_Pose.cpp,
// Car_Contacts.cpp and Car_Race.cpp that the groups above do not hold -------------------------------------------

// Indices of BodyAnimation::states.
constexpr int32_t k_AnimLanding = 0;
constexpr int32_t k_AnimForcedBrake = 1;
constexpr int32_t k_AnimBalance = 2;
constexpr int32_t k_AnimBounce = 3;
constexpr int32_t k_AnimBalanceSide = 4;  // side word of the balance swing; 0 once the swing ends
constexpr int32_t k_AnimIdle = -1;
// Indices of BodyAnimation::landingBrake (the landing and forced-brake pitch).
constexpr int32_t k_PitchAnimated = 0;
constexpr int32_t k_PitchTarget = 1;
constexpr int32_t k_PitchStep = 2;  // −1.0 on a fresh start
constexpr int32_t k_PitchStrength = 3;
// Indices of BodyAnimation::balanceBounce (the side bounce and the balance swing).
constexpr int32_t k_SwingValue = 0;
constexpr int32_t k_SwingTarget = 1;
constexpr int32_t k_SwingStep = 2;  // −1.0 on a fresh start
constexpr int32_t k_SwingAmplitude = 3;
constexpr float k_AnimFreshStart = -1.0f;
// Rows of BodyAnimation::suspension: the drawn offsets (read by the ground pitch) and this frame's kicks.
constexpr int32_t k_SuspensionOffset = 0;
constexpr int32_t k_SuspensionKick = 1;

// Per-wheel springs and the balance of the drawn body.
struct PoseState {
    std::array<float, k_CarWheels> smoothedKick{};
    std::array<float, k_CarWheels> kickPeak{};
    std::array<int32_t, k_CarWheels> prevWheelLane{-1, -1, -1, -1};  // −1 = not yet seen
    int32_t balanceRoll = 0;                                         // smoothed roll while a pitch animation runs
    std::array<int32_t, 3> balanceInputs{};                          // the three angles of the previous call
};

// Indices of CCar::m_skillPoints.
constexpr int32_t k_SkillTotal = 0;
constexpr int32_t k_SkillDriftPending = 1;
constexpr int32_t k_SkillSceneA = 2;  // three accumulators the scene's skill display reads and clears
constexpr int32_t k_SkillSceneB = 3;
constexpr int32_t k_SkillSceneC = 4;
constexpr int32_t k_SkillTopSpeedLatch = 5;
constexpr int32_t k_SkillTopSpeedPoints = 6;
constexpr int32_t k_SkillTopSpeedCompanion = 7;
constexpr int32_t k_SkillBestPlace = 8;
constexpr int32_t k_SkillPlacesGained = 9;
constexpr int32_t k_SkillOvertaking = 10;
constexpr int32_t k_SkillLapPoints = 11;

// --- CCarBase -----------------------------------------------------------------------------------------------------
class CCarBase {
public:
    CCarBase();
    virtual ~CCarBase();
    CCarBase(const CCarBase&) = delete;
    CCarBase& operator=(const CCarBase&) = delete;
    CCarBase(CCarBase&&) = default;
    CCarBase& operator=(CCarBase&&) = default;

    // --- Virtual operations, in slot order -------------------------------------------------------------------
    virtual int GetCarMass(bool forCollision) = 0;
    virtual int GetCarBounceFactor() = 0;
    virtual Vector4s GetCarRotation3d() = 0;
    virtual int GetCarRotation2d() const = 0;
    virtual Vector4s GetCarForwardShifted12() = 0;
    virtual Vector4s GetCarRightShifted12() = 0;
    virtual void GetCarForwardAndRight3dShifted12(Vector4s& forward, Vector4s& right) = 0;
    virtual bool IsCarCollidable() const = 0;
    virtual int ImpactNeededToTakeDown(const CCarBase& other, int flags) = 0;
    virtual void AddRotation(const Vector4s& v) = 0;
    virtual void SetRotation(const Vector4s& v);
    virtual int GetBorderCrashThreshold(bool hard);
    virtual int GetCarClass(bool nitroAware);
    virtual CCar* CastToCCar() { return nullptr; }
    virtual const CCar* CastToCCar() const { return nullptr; }
    virtual CTrafficCar* CastToCTrafficCar() { return nullptr; }
    virtual const CTrafficCar* CastToCTrafficCar() const { return nullptr; }
    virtual int GetSpeed() { return m_speedMagnitude; }
    virtual int GetMaxSpeed();
    virtual void ComputeGroundRotMtx(int& pitch, int& yaw, int& roll);

    // --- Car.cpp: mesh, box and sections ---------------------------------------------------------------------
    // Reads the vertex count and vertices of a car record: 0, or −1 for an empty or too large mesh or a record
    // that ends inside it (no mesh is kept then).
    int LoadMesh(ByteSpanReader& in);
    void DeleteMesh();
    void ComputeCollisionBody();
    int GetLengthFront() const;
    int GetLengthRear() const;
    int GetHalfWidth() const;
    int GetHeight() const;
    const RoadSection* GetSection() const;
    int GetPrevSectionIndexCar(int n) const;
    int GetNextSectionIndexCar(int n) const;
    const RoadSection* GetPrevSectionCar(int n) const;
    const RoadSection* GetNextSectionCar(int n) const;

    // --- Car_Steering.cpp ------------------------------------------------------------------------------------
    void UpdateDirectionVector();
    void InitFrontalCollision(int threshold, int unused);
    void SetVelocity(float v);

    // --- Car_Ground.cpp: ground following, wheels, road factor, velocity and impacts ---------------------------
    // Section tracking, border collision, jump detection, ground or flight height and road factor of one step;
    // crossShortcuts goes to the section tracking unchanged.
    void UpdateSectionAndGroundY(const RoadStruct* road, bool crossShortcuts);
    void UpdateGroundY(const RoadStruct* road);
    void ComputeWheelPositionAndLanes(const RoadStruct* road);
    int GetGroundUnderWheel(const RoadStruct* road, int wheel, int x, int z);
    // Each wheel's y from the road under it, keeping the lowest and highest wheel (ties keep the earlier one).
    void SetWheelGroundHeights(const RoadStruct* road);
    int ComputeForwardGroundY(const RoadStruct* road, int n);  // the ground n × 116 units ahead
    void ComputeRoadFactor();
    // The first k of the nine cross-section lines that the car lies on or left of; 9 right of them all; −1
    // without a road.
    int GetSegmentIdx(const RoadStruct* road);
    void UpdateRotation() {}
    void SetInitialVelocity(const Vector4s& v);
    void UpdateVelocity();
    void UpdatePushVelocity();
    void ClearCollision();
    void NoteWallImpact(const Vector4s& impulse, const Vector4s& normal);
    void NoteCarImpact(const Vector4s& impulse, const Vector4s& normal);
    // --- Car_Jump.cpp: take-off and flight -------------------------------------------------------------------
    void InitJump(const RoadStruct* road, float angle);  // angle 0.0: the ground pitch
    void UpdateJumpY(const RoadStruct* road);
    void DetectJumpStart(const RoadStruct* road, int yCur, int yPrev, int yPrevB, int yNext);
    // Pitch strictly between k_ImpassableRoadPitch and 2048 − k_ImpassableRoadPitch: too steep to drive.
    static bool IsSectionImpassable(const RoadStruct& road, int section);

    // --- Car_Crash.cpp: crash and push clips -------------------------------------------------------------------
    void CrashBegin(CCarBase* other);
    int PushBegin(CCarBase* other);
    Vector4s UpdatePush();
    void CarCrashAdjustPosition(int frame, int yaw, Vector4s& p);
    void CarPushAdjustPosition(int frame, int yaw, Vector4s& p);
    void ForcePosition(Vector4s position, Vector4s rotation);  // the rotation is not used

    // --- Car_Pose.cpp: display pose ----------------------------------------------------------------------------
    void UpdateSuspensions();
    void ComputeCarBalance(int& a, int& b, int& c);
    void ComputeCarRotation(int& gx, int& gy, int& gz, int& bx, int& by, int& bz);
    void UpdateBounceAnim(int& a, int& b, int& c);
    void UpdateForcedBrakeAnim(int unused1, int yaw, int unused2);

    // --- Car_Contacts.cpp ----------------------------------------------------------------------------------------
    bool AreCarsAlignedForParalelSideImpact(CCarBase* other);
    // The rest of the contacts, crash and pose operations.
    bool AreCarsAlignedAlmostParalel(CCarBase* other);
    bool AreCarsAlignedForSideImpact(CCarBase* other);
    bool AreCarsAlignedForFrontBackImpact(CCarBase* other);
    bool AreCarsAlignedForFrontalImpact(CCarBase* other);
    void InitBounce(CCarBase* other);        // the side bounce after a side hit
    void InitPushRotation(CCarBase* other);  // the spin a push gives
    // Which of this driven car and the other vehicle a contact wrecks, if any, and the wrecks started.
    void DoCrashEffects(CCarBase* other);
    // The part of a square to b: |a| × sin of the angle between them.
    float GetImpactForceBetweenVectors(Vector2d a, Vector2d b);
    int ComputePlayerPositionFrontBehind();  // 5 ahead of the player's car, 2 level with it or behind
    // Car_Crash.cpp: the nearest stretch of passable road from start; out = previous, chosen, next (−1 none).
    bool SearchSafeSectionToRespawn(const RoadStruct* road, int start, bool backwards, int* out);
    // Car_Pose.cpp.
    void UpdateLandAnim(int pitch, int roll, int third);
    void UpdateBalanceAnim(int& a, int& b, int& c);

    // --- Data ----------------------------------------------------------------------------------------------------
    uint8_t m_crashEffectLatch = 0;  // wrecked by the local car at nitro level 3
    uint8_t m_vehicleKind = 255;     // 255 new, 0 driven car, 1 traffic
    uint8_t m_fixedObstacle = 0;     // a road block: its contacts with cars wreck nobody

    JumpState m_jump;
    BodyAnimation m_anim;
    Vector4s m_rotation{};  // pitch, yaw, roll; the yaw stays in 0..2047

    CMatrix44 m_rotMatrix;
    Vector4s m_forward{};  // minus the matrix's third row
    Vector4s m_right{};    // the matrix's first row
    FrontalCollision m_frontal;
    float m_gravity = k_Gravity;

    const RoadStruct* m_road = nullptr;  // borrowed: the current scene's road map
    int32_t m_section = 0;
    int32_t m_prevSection = 0;
    int32_t m_nextSection = 0;
    RoadPlacement m_placement;

    int32_t m_CrashFrame = -1;     // frame of the running crash clip
    int32_t m_pushFrame = -1;      // frame of the running push clip
    int32_t m_CrashAnimIndex = 0;  // ECarAnim of the crash clip
    int32_t m_pushClip = 0;        // ECarAnim of the push clip
    int32_t m_crashEndFrames = 0;  // steps on the crash clip's last frame
    ClipState m_clip;

    CCollisionBody m_collisionBody;
    uint8_t m_collisionBodyBuilt = 0;

    // Gearbox and speed (Car_Speed.cpp).
    std::array<GearRow, k_CarMaxGears> m_gears{};
    int32_t m_firstGearLength = 0;
    int32_t m_displayResetFrames = 0;
    int32_t m_gear = 0;  // 1 = first gear
    int32_t m_prevGear = 0;
    int32_t m_topGear = 0;  // index of the last gear row
    int32_t m_gearChangeCountdown = 0;
    int32_t m_gearChangeFrames = 0;
    float m_fSpeed = 0.0f;  // signed, along the heading
    int32_t m_gearCursor = 0;
    int32_t m_brakeDecel = 0;
    int32_t m_roadSlowdown = 0;
    int32_t m_engineBraking = 0;
    int32_t m_speed120 = 0;  // 120 km/h in speed units
    int32_t m_speed60 = 0;

    // Steering (Car_Steering.cpp).
    int32_t m_turnRate = 0;
    int32_t m_steering = 0;  // −4096..4096; positive raises the yaw going forward
    int32_t m_steerRate = 0;
    int32_t m_steerRateBase = 0;
    int32_t m_slowSteering = 0;     // slow filter of the steering
    int32_t m_displaySteering = 0;  // display filter
    int32_t m_wallWord = 0;         // wall anticipation

    // Motion.
    PushMotion m_push;
    Vector4s m_prevPosition{};
    Vector4s m_position{};
    // Where the scene draws the vehicle between logic steps: the positions after the step before the latest one
    // and after the latest one, the drawn position (interpolated between them, or stepped in slow motion) with its
    // truncation, and the slow-motion stepping from where the vehicle was drawn to where the latest step put it.
    std::array<float, 3> m_renderPrevPosition{};
    std::array<float, 3> m_stepPosition{};
    std::array<float, 3> m_renderPosition{};
    Vector4s m_renderPositionInt{};
    std::array<float, 3> m_slowMotionStart{};
    std::array<float, 3> m_slowMotionIncrement{};
    Vector4s m_lastGroundPosition{};
    Vector4s m_velocity{};
    Vector4s m_velocityBeforeCollision{};
    int32_t m_speedCopy = 0;  // int(m_fSpeed) of the last after-collision step
    int32_t m_speedMagnitude = 0;
    int32_t m_topSpeed = 0;
    int32_t m_maxSpeed = 0;  // 65 % of m_topSpeed
    Vector4s m_rawAcceleration{};
    Vector4s m_smoothAcceleration{};
    int32_t m_groundY = 0;

    // Contacts.
    int32_t m_collisionFlags = 0;
    ContactState m_contact;
    CCarBase* m_collisionPartner = nullptr;  // borrowed
    int32_t m_collisionPartnerFrames = 0;
    int32_t m_brakeHeldFrames = 0;
    uint8_t m_nearMissOncoming = 0;
    uint8_t m_nearMissOvertake = 0;

    WheelState m_wheels;
    int32_t m_vehicleClass = 0;  // 0 bike, 1..3 car classes
    int32_t m_massFactor = 0;
    uint32_t m_lastContactTime = 0;  // ms of the last contact with the local car; 0 never
    std::unique_ptr<CMesh> m_mesh;

    // Contacts, crashes and pose.
    PoseState m_pose;
    int32_t m_borderDepth = 0;  // depth value of the last lane-separator contact, 0..16
    // Side of the last border contact of a driven car: 1 left, −1 right, 0 none; a traffic car keeps its lane
    // (0, 1, 2) here.
    int32_t m_borderSide = 0;
    int32_t m_impactSpeed = 0;  // |relative motion| of the last car-versus-car hit
};

// --- Grouped state of a driven car ----------------------------------------------------------------------------

struct NitroExhaust {
    int32_t level = 0;                      // effect level shown
    ParticleEmitterGroup* group = nullptr;  // borrowed from the particle manager
};

// The slide of the local car (its sliding limit and side factor are m_maxSliding and m_driftSideFactor).
struct SlideState {
    int32_t amount = 0;
    int32_t offset = 0;
    int32_t step = 0;   // 1 after InitCar
    int32_t decay = 0;  // 3 after InitCar
};

// Lane segments crossed during a drift.
struct DriftLaneRecord {
    std::array<int32_t, k_DriftLaneSlots> slots{};
    int32_t count = 0;
    int32_t lastSection = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

struct DriftState {
    int32_t sideVelocity = 0;
    int32_t direction = 0;  // +1, −1, 0 when not drifting
    int32_t balance = 0;    // steps in drift minus steps out of it
    int32_t sideDisplacement = 0;
    int32_t rememberedDisplacement = 0;  // twice the displacement when a drift is cut off
    uint32_t startTime = 0;              // ms
    float phoneAngle = 0.0f;             // at the drift start
    uint32_t counterSteerTime = 0;       // ms
    DriftLaneRecord lanes;
    int32_t inTurnCounter = 0;
    uint8_t driftLock = 0;  // never set
    int32_t counterSteerCounter = 0;
    int32_t frameCounter = 0;  // read by the HUD
    int32_t entrySpeed = 0;
};

struct RaceClocks {
    CCarTiming lastLap;
    CCarTiming currentLap;
    CCarTiming bestLap;
    CCarTiming raceTime;
    CCarTiming extra;  // the fifth clock, kept with the others; the driving step does not advance it
};

// Launches off jump objects and jump trucks.
struct LaunchState {
    int32_t verticalSpeed = 0;
    std::array<int32_t, 3> sections{};  // current, next, previous at the last launch
    int32_t airborneFrames = 0;
    uint8_t launched = 0;
    std::array<int32_t, 6> truckValues{};
    float gravity = k_LaunchGravityStart;
    float gravityCopy = 0.0f;
};

struct CameraShake {
    int32_t strength = 0;
    int32_t frames = 0;
    int32_t secondCountdown = 0;
};

// The camera block of the car record, read by the race camera and the display code.
struct CarCameraBlock {
    std::array<int32_t, k_CarCameraPlacement> placement{};
    std::array<float, 2> shakeAngles{};             // angle units
    std::array<int32_t, k_CarCameraViews> views{};  // interior camera, a second value, two display-pose values
};

struct TrafficPass {
    int32_t index = 0;
    int32_t cooldown = 0;
};

struct AiPersonalityLatches {
    std::array<uint8_t, 5> latches{};
    std::array<uint32_t, 3> times{};
};

struct ChaseWords {
    std::array<int32_t, 8> first{};
    uint32_t getawayStart = 0;  // ms
    std::array<int32_t, 3> second{};
};

struct CarColours {
    int32_t count = 0;
    int32_t colourMenuValue = 0;
    int32_t garageMenuValue = 0;
    std::array<std::array<float, k_CarColourFloats>, k_CarMaxColourRows> rows{};
};

constexpr int32_t k_ThrottleHoldSteps = 8;  // a throttle change sent to the engine sound holds this long

struct EngineSoundWords {
    float rpmBase = 0.0f;   // first gear's start rpm
    float rpmRange = 0.0f;  // top gear's end rpm minus the base
    int32_t idleRpm = 0;    // of the preset
    int32_t maxRpm = 0;
    int32_t rangeRpm = 0;
    int32_t lastRpm = 0;  // sent to the model at the last step
    uint8_t ignition = 0;
    int32_t lastThrottle = 0;
    int32_t holdLength = k_ThrottleHoldSteps;
    int32_t holdCounter = 0;
};

// The fields the scene, HUD and menus keep in the car beside the driving model.
struct SceneCarState {
    float hudSpeed = 0.0f;  // the HUD's displayed speed
    int32_t hudNeedle = 0;
    uint8_t scriptDriven = 0;           // the body is placed from its scripted movement
    WAYPOINT* spawnWaypoint = nullptr;  // borrowed from the scene
    int32_t pendingCopType = 0;
    int32_t heatLevel = 0;
    std::array<float, 4> baseRatings{};  // shown by the tuning bars
    int32_t busts = 0;
    int32_t cash = 0;
};

// --- CCar -------------------------------------------------------------------------------------------------------
class CCar : public CCarBase {
public:
    enum CopType : int32_t {
        COP_NONE = 0,
        COP_STANDARD = POLICE_STANDARD,
        COP_SUV = POLICE_SUV,
        COP_HATCHBACK = POLICE_HATCHBACK
    };

    explicit CCar(int carIndex);
    ~CCar() override;

    // --- Car.cpp: overrides and queries ---------------------------------------------------------------------
    int GetCarMass(bool forCollision) override;
    int GetCarBounceFactor() override;
    Vector4s GetCarRotation3d() override;
    int GetCarRotation2d() const override;
    Vector4s GetCarForwardShifted12() override;
    Vector4s GetCarRightShifted12() override;
    void GetCarForwardAndRight3dShifted12(Vector4s& forward, Vector4s& right) override;
    bool IsCarCollidable() const override;
    int ImpactNeededToTakeDown(const CCarBase& other, int flags) override;  // Car_Contacts.cpp
    void AddRotation(const Vector4s& v) override;                           // Car_Race.cpp
    int GetBorderCrashThreshold(bool hard) override;
    int GetCarClass(bool nitroAware) override;
    CCar* CastToCCar() override { return this; }
    const CCar* CastToCCar() const override { return this; }
    int GetMaxSpeed() override;

    void AddPlayerCarFeatures();
    void ComputeExtend();
    void ComputeEnveloppe();
    int GetTopSpeedIncludingNitros();
    bool IsPlayerCar() const;
    bool IsLocalCar() const { return (m_stateFlags & CAR_STATE_LOCAL) != 0; }
    bool IsBike() const;
    bool ShouldUpdateAndRender() const;
    bool IsCarNitroGod() const;
    int GetGearChangeTime() const;
    int GetCurrentAcceleration12() const;
    void computeMaxSpeed();
    void ResetNitro();
    void ResetCrimeLevel();
    bool IsDrifting() const { return (m_stateFlags & k_CarStateDrifting) == k_CarStateDrifting; }
    int GetEngineSoundsState() const { return m_engineSoundState; }
    void StartEngineSounds() { m_engineSoundState = 1; }
    void StopEngineSounds() { m_engineSoundState = 2; }

    // --- CarData.cpp: the loader ------------------------------------------------------------------------------
    // 0, or an eCAR_DATA_RESULT (a line on standard error names it) when the record cannot be read; the car is
    // then left as it was.
    int InitCar(const CCarSettings& settings, int model, bool applyTuning, bool dataOnly);
    // The same from the bytes of a car data library.
    int InitCarFromLibrary(const uint8_t* data, size_t size, const CCarSettings& settings, int model, bool applyTuning,
                           bool dataOnly);
    bool GetCumulatedTuningEffect(int model, TUNING_KIT& out);

    // --- Car_Speed.cpp: gearbox, braking, nitro ----------------------------------------------------------------
    void UpdateAcceleration(int mask);
    void UpdateDriveSpeed();
    void UpdateBraking(int mask);
    void UpdateEngineBraking(int mask);
    void UpdateRoadSlowdown(const RoadStruct* road);
    int UpdateNitro(int mask);
    void UpdateNitroEmitters();
    void CleanEmitters();
    void StopNitroAudio();
    void AddNitro(float v);
    int GetMaxBrakeIntensity();
    int GetMaxSliding();
    void DoCollisionEffects();
    void SetCarBrakeDistancePerc(float p) { m_brakeDistancePerc = p; }
    static int Blend(int a, int b, int t);
    static int Limit(int lo, int x, int hi);
    void PenalizeError(int kind);
    int GetNitroTimeTotal() const;
    void SetTimeCursorByDriveSpeed(int speed);
    int CheckForTunnelAround(const RoadStruct* road, int a, int b);
    const GearRow& CurrentGear() const;  // the row of m_gear
    // The steps of the gearbox and the nitro.
    void AdvanceGearCursor(int mask, int fps);
    void KeepCursorInGear();
    void UpdateEngineRpm();
    void FireNitro();
    void EndDriftForNitro();
    // --- Car_Steering.cpp: steering, drift, the driving step ----------------------------------------------------
    void UpdateBeforeCollisions(int mask, const RoadStruct* road, CMultiArray<CCar*>& cars);
    void UpdateTurning(int mask);
    void UpdateTurningInFlight(int mask);
    void UpdateDrift(int& mask);
    void ExitDrift();
    void CheckForGripLost();
    void UpdateFrontalCollisionVelocity(const RoadStruct* road, CMultiArray<CCar*>& cars);
    void UpdateReplayCarParameters(int mask, const RoadStruct* road, CMultiArray<CCar*>& cars);
    int GetMaxTurning() const;
    // The steps of the steering (Car_Steering.cpp).
    bool SteersAnalog() const;
    void KeepOffFullLockWhenSlow();
    int32_t DigitalSteeringGain(int mask) const;
    void AnticipateWall();
    void UpdateSteeringFilters();
    bool DriftSteps(int mask);
    void StartDrift(int32_t direction);
    void RecordDriftLane();
    void CountDriftSteering();
    void EndDriftSoftly();
    void UpdateDriftSideMotion();
    // Car_Update.cpp: the pieces of the driving step.
    void UpdateDisplayedRpm(int& mask);
    void CountStepClocks();
    bool UpdateCrashStep(int& mask, const RoadStruct* road);
    bool UpdateBustedHold(CMultiArray<CCar*>& cars);
    void UpdateDriftTyreLoop();
    void UpdateSlipstream();
    Vector4s VelocityWithGrip();
    void UpdateTurnRate(int mask);
    void UpdateAccelPitchAndSlide(int mask);
    int32_t YawChange();
    void Move(const Vector4s& stepVelocity);
    void ShiftSideways();
    // --- Car_Ground.cpp: the after-collision step -----------------------------------------------------------
    void UpdateAfterCollisions(const RoadStruct* road, CMultiArray<CCar*>& cars);
    void UpdateRotationByCollisions();
    Vector4s GetRoadVectorUnderCar() const;  // centre of the current section minus that of the previous one
    // A shortcut junction (a crossing link) within 7 sections either way; indices outside the road count as none.
    bool IsShortcutEdgeAround() const;
    bool IgnoreCrossing() const;
    // The steps of UpdateAfterCollisions (Car_GroundStep.cpp).
    void UpdateCrashDecisions(const RoadStruct* road);
    void CrashFromWallContact(bool hard, CCar* culprit);
    void CountCrash();
    void SteerOffTheWall(const RoadStruct* road);
    void ShiftGearCursor();

    // --- Car_Crash.cpp: crashes and respawn ------------------------------------------------------------------
    void ActivateCrash(const RoadStruct* road);
    void UpdateCrash();
    void FinishCrashAnimation();
    void SafeRespawn(int lateral, const RoadStruct* road, CMultiArray<CCar*>& cars);
    void GetCrashQuat(Quat4s& q);
    void GetPushQuat(Quat4s& q);
    bool IsRespawnBlocked(CMultiArray<CCar*>& cars);

    // --- Car_Pose.cpp: display pose -----------------------------------------------------------------------------
    void ComputeDisplayCarAngle(int& pitch, int& yaw, int& roll, Vector4s& offset, int& value, bool interpolated);

    // --- Car_Contacts.cpp: car and traffic contacts ----------------------------------------------------------
    void CollideWithCar(CCar* other, bool ahead);
    void CollideWithTrafic(StaticArray<CTrafficCar>& traffic, const RoadStruct* road, bool allowWrecks);
    int ImpactNeededToTakeDownTraffic(const CTrafficCar& traffic, int flags);
    void PlayImpactSound();             // one of the three impact samples, unless the last one still plays
    void NotifyTakeDown(CCar& victim);  // credits this car with wrecking the victim
    void UpdateCarDestroyedSounds();    // the wreck sound of the player's car
    // The steps of CollideWithTrafic for one traffic vehicle i.
    void DetectTrafficPass(CTrafficCar& t, int i, bool& oncoming, bool& overtake);
    bool CarryOverJumpTruck(CTrafficCar& t, int32_t contactFlags);
    void MarkTrafficAnimation(CTrafficCar& t, int32_t contactFlags, const Vector4s& velocityBefore);
    void PayTrafficPass(CTrafficCar& t);

    // --- Car_Race.cpp: race events and bookkeeping -------------------------------------------------------------
    void NotifyEvent(ePOINT_EVENT e, int n);
    void NotifyDriftEnd();
    void UpdateLap(const RoadStruct* road);
    void CompleteLap();  // the lap times, best lap and lap count when the car crosses the line
    int GetAbsoluteRacePosition();
    int GetDistanceAheadOfCar(const CCar* other) const;
    void UpdateSkillPoints();
    void ApplySkillPoints();
    void UpdateNearCollisionEvent(CCar* other);  // on the player's car, after a contact test without contact
    void UpdateCaromEvent(CCar* other);
    void UpdateNewSectionEvent(int section);  // shortcuts found by the player's car
    // Sends the near-miss or close-overtake payout marked on the other vehicle (events 0 and 28).
    void PayNearPass(CCarBase& other);
    // Sends an event with the point system's score multiplier forced to `multiplier` around it.
    void NotifyEventWithMultiplier(ePOINT_EVENT e, int n, int32_t multiplier);

    // --- Car_Police.cpp: police pursuit and crime level -------------------------------------------------------
    int UpdateAICop(Vector2s& target, const RoadStruct* road);  // the chase step; 0 or CAR_INPUT_BRAKE
    void CopBust();                                             // busts this car
    void OnCrimeLevelReached(int level);                        // tops the police force up to the level's row
    void UpdateCopPositionConstraints(const RoadStruct* road, CMultiArray<CCar*>& cars);
    int32_t KeepOnLeash(CCar& anchor);  // the leash on the anchor car; how far it runs over this car's top speed
    void DEBUG_OUT_COP_STATE_NAME(wchar_t* buffer) const;  // 100 wide characters; null is ignored

    // --- AI and police (the rivals issue) ------------------------------------------------------------------------
    void UpdateAIBeforeCollisions(const RoadStruct* road, CMultiArray<CCar*>& cars);
    void UpdateAIDesiredVelocity(const RoadStruct* road, CMultiArray<CCar*>& cars);
    void UpdateAIPositionConstraints(const RoadStruct* road, CMultiArray<CCar*>& cars);
    void SwitchAIState(int s);
    // Car_AI.cpp: the AI's decisions of one step.
    int ComputePlayerPosition();  // ePLAYER_POSITION; also writes m_playerRoadDistance
    int ComputeAITargetSpeed();   // m_targetSpeed from the AI state; 0
    // Lane bits of the obstacles, opponents and traffic ahead and the player's lane; k_AiLaneNone where none.
    void GetAiOpponentsLane(int& obstacles, int& opponents, int& traffic, int& playerLane);
    int GetAiOptimalLane(int& mask);  // −1, 0 or +1; the mask is not changed
    void UpdateAIPerks();             // the personality
    void EnterAIState();
    void ExitAIState();
    static const char* DEBUG_GetAIState(int state);  // "NOT KNOWN" for states without a name
    // The steps of UpdateAIBeforeCollisions.
    bool CheckAIStuck(const RoadStruct* road, CMultiArray<CCar*>& cars);
    void UpdateAILane(int& mask);
    void BrakeAIForSpeedLimit(int& mask);
    void SteerAI(int& mask, bool stuck, const RoadStruct* road);
    int32_t ComputeAIFollowSpeed(CCar& player, int32_t ps, int32_t raised);
    int32_t ComputeAIChaseSpeed(CCar& player, int32_t ps, int32_t b);
    void UpdateEscortState(CCar& player, int32_t behind);
    void ShiftSkillForAWhile(uint32_t raceMs, size_t latch, size_t time, int32_t shifted, bool restore);
    void RespawnBehindCar(CCar* target, int a, int b, const RoadStruct* road, CMultiArray<CCar*>& cars);
    void UpdateCrimeLevel();

    // --- Engine sound glue (CarSounds.cpp) -----------------------------------------------------------------------
    void UpdateCarSounds();
    void UpdateCarPositionSounds();
    int GetCarHighRPMSoundId() const;
    // The engine presets, one an engine family.
    void Init4CylNaSounds();
    void Init4CylTurboSounds();
    void InitSuperbikeSounds();
    void InitV6naSounds();
    void InitV6TurboSounds();
    void InitV8Z06Sounds();
    void InitV12LamborghiniSounds();
    void AddTurboSounds() {}             // the presets configure the turbo themselves
    void ApplyEnginePreset(int family);  // eENGINE_FAMILY; writes the preset rpm and configures the model
    bool IsNitroSoundPlaying() const;
    // The callback table every engine sound model plays through, on the game's sound manager.
    static void RegisterCarSoundsCallbacks();
    static void UnRegisterCarSoundsCallbacks();
    static int isSoundPlayingCallback(int id, int voice);
    static int playSoundCallback(int id, bool loop, float volume, float pitch, bool priority);
    static void stopSoundCallback(int id, int voice);
    static void setPitchCallback(int id, int voice, float pitch);
    static void setVolumeCallback(int id, int voice, float volume);

    // --- Data ----------------------------------------------------------------------------------------------------
    int32_t m_aiNeutralDraw = 0;  // drawn on entering the neutral AI state; not read
    int32_t m_aiNitroRequest = 0;
    int32_t m_aiNitroRequestTime = 0;  // ms
    std::array<NitroExhaust, k_CarNitroExhausts> m_nitroExhaust{};

    // Brakes.
    int32_t m_brakePower = 0;     // 180, or 220 with stronger brakes
    uint8_t m_brakeLatch = 0;     // set by the scene while the local player brakes
    int32_t m_brakeDistance = 0;  // 30..100: the brake efficiency the scene keeps for the local car
    int32_t m_brakeRecoverFrames = 0;

    int32_t m_steerInput = 0;  // analog steering written by the scene from tilt or wheel
    int32_t m_carIndex = 0;    // index in the scene; k_TuningMenuCarIndex for the tuning menu's car
    int32_t m_aiCurrentLane = 0;
    int32_t m_aiLaneSwitchFrames = 0;
    uint8_t m_gearboxEnabled = 0;
    uint8_t m_frozen = 0;  // a driving step only refreshes the wheels and the direction
    int32_t m_lastMask = 0;
    std::array<std::unique_ptr<CConvexHull>, k_CarHulls> m_hulls;  // envelope: front, rear, low, high
    Vector4s m_extentMin{};
    Vector4s m_extentMax{};
    Game* m_game = nullptr;    // borrowed
    int32_t m_driverName = 0;  // string id
    int32_t m_displayWord = 0;
    std::array<int32_t, 4> m_coolCamera{};  // the last four int16 of the camera placement
    float m_brakeDistancePerc = 0.0f;
    Vector4s m_desiredVelocity{};

    // Slide and drift.
    SlideState m_slide;
    int32_t m_maxSliding = 0;
    int32_t m_driftSideFactor = 0;
    DriftState m_drift;

    int32_t m_grip = 0;  // velocity-change budget, k_GripFull = full
    int32_t m_rpm = 0;
    int32_t m_brakeIntensity = 0;
    int32_t m_throttleState = 0;  // 1 accelerating, −1 braking or decelerating, 0 coasting
    int32_t m_steerStep = 0;      // δ of digital steering
    int32_t m_yawDelta = 0;
    int32_t m_accelPitch = 0;

    // Race bookkeeping.
    RaceClocks m_clocks;
    int32_t m_laps = 0;
    int32_t m_lapQuarterState = 0;
    int32_t m_lapQuarter = 0;
    int32_t m_racePosition = 0;
    Vector4s m_stuckCheckPosition{};
    LaunchState m_launch;
    CameraShake m_shake;
    int32_t m_roadSlope = 0;         // centre-line height change from the previous section, negative downhill
    int32_t m_roadSlowdownWord = 0;  // the last road slowdown amount
    int32_t m_effectCounter = 0;     // wall push, −8..8, back to 0 a step at a time
    CarCameraBlock m_camera;
    int32_t m_penalty = 0;  // 0..k_PenaltyMax
    int32_t m_place = 0;
    uint8_t m_finished = 0;
    TrafficPass m_trafficPass;
    CCar* m_nearMissPartner = nullptr;  // borrowed
    int32_t m_nearMissCooldown = 0;
    int32_t m_gearCapFrames = 0;
    int32_t m_ghostFrames = 0;
    int32_t m_lapsLed = 0;
    int32_t m_skillContactFrames = 0;  // steps with any wall, border, static or side contact (the race summary)
    int32_t m_takedowns = 0;
    uint32_t m_lastTakedownTime = 0;  // ms; 0 never
    int32_t m_playerPosition = 0;
    int32_t m_playerDistance = 0;
    int32_t m_maxRpm = 0;
    uint32_t m_stateFlags = 0;
    int32_t m_stepFlags = 0;

    // AI.
    int32_t m_aiLane = 0;
    int32_t m_playerDistanceCountdown = 0;
    std::array<int32_t, 2> m_aiStepCounters{};
    int32_t m_aiDefaultLane = 0;
    int32_t m_carContacts = 0;
    int32_t m_aiStartRank = 0;
    int32_t m_aiState = 0;
    uint32_t m_aiStateTime = 0;
    uint8_t m_escortAllowed = 0;
    int32_t m_aiSpeedBonus = 0;
    int32_t m_targetSpeed = 0;
    int32_t m_playerRoadDistance = 0;
    int32_t m_aiSkill = 0;
    int32_t m_aiPersonality = 0;
    int32_t m_aiSkillSaved = 0;
    AiPersonalityLatches m_aiLatches;
    int32_t m_outOfRaceSection = 0;
    int32_t m_escortSteps = 0;
    int32_t m_escortFrames = 0;
    int32_t m_escortTotalFrames = 0;
    uint8_t m_aiNitroShown = 0;              // set once the AI shows nitro (above the player's top speed); not read
    CMultiArray<CCar*>* m_aiCars = nullptr;  // borrowed: the scene's cars, during the AI's lane choice only

    // Police.
    uint8_t m_isPolice = 0;
    CCar* m_chaseTarget = nullptr;  // borrowed
    int32_t m_chaseFrames = 0;
    int32_t m_copStateFrames = 0;
    ChaseWords m_chase;
    std::array<uint8_t, 3> m_copRoles{};  // smash, align, cut-off
    std::array<CStrobe, 2> m_strobes{};
    uint8_t m_copEngaged = 0;
    int32_t m_copState = 0;  // eCOP_CHASE_STATE
    int32_t m_escortState = 0;
    CopType m_copType = COP_NONE;
    int32_t m_wreckSound = -1;
    int32_t m_impactSound = -1;

    // Nitro.
    uint8_t m_nitroSoundOn = 0;
    float m_nitro = 0.0f;  // the tank
    int32_t m_nitroFrames = 0;
    int32_t m_nitroLevel = 0;  // 0..3
    int32_t m_cutSceneExhaustLevel = 0;
    int32_t m_nitroBurnFrames = 0;
    int32_t m_nitroCapacity = 0;
    int32_t m_nitroMaxLevel = 0;
    float m_nitroEfficiency = 0.0f;
    std::array<uint8_t, k_CarMenuStatBytes> m_menuStats{};
    int32_t m_nitroRefuseFrames = 0;
    int32_t m_nitroPressTime = 0;  // ms

    int32_t m_finishFrames = 0;
    uint8_t m_brakeLightFrames = 0;
    int32_t m_gripLostSteerOffset = 0;
    uint8_t m_gripLostLatch = 0;
    int32_t m_displayRpm = 0;
    CarColours m_colours;
    std::array<int32_t, k_CarSkillWords> m_skillPoints{};
    int32_t m_respawnHold = 0;
    int32_t m_steerHoldFrames = 0;  // full-lock counter
    uint8_t m_slipstream = 0;
    int32_t m_skillWord = 0;
    // The crime block of the police pursuit: two words, the level (0..5), the points, three more words.
    std::array<int32_t, 2> m_crimeWordsA{};
    int32_t m_crimeLevel = 0;
    int32_t m_crimePoints = 0;
    std::array<int32_t, 3> m_crimeWordsB{};
    std::array<std::array<int32_t, k_PointEventCount>, 2> m_eventCounters{};

    // Engine sound.
    std::unique_ptr<CarSounds> m_carSounds;
    std::unique_ptr<CarSoundParameters> m_soundParams;
    EngineSoundWords m_sound;
    int32_t m_engineSoundState = 0;  // 0 idle, 1 running, 2 stop requested

    SceneCarState m_scene;

    // Display pose of a bike.
    int32_t m_noseWobble = 0;  // nose lift under nitro or braking, angle units
    int32_t m_noseWobbleSpeed = 0;
    int32_t m_bikeLean = 0;
};

// --- CTrafficCar ----------------------------------------------------------------------------------------------

// The small record the constructor allocates.
struct TrafficState {
    int32_t kind = 0;  // 1 heavy, 3 jump truck
    uint32_t word1 = 0xFFFFFF00u;
    int32_t word2 = 0;
};

constexpr int32_t k_TrafficColourRows = 16;

// The traffic animation record: byte 2 holds the shove and wreck bits the contacts write, byte 4 the crash clip
// (low nibble) and impact strength (bits 0xe0) of a wreck; the traffic code animates from it.
constexpr size_t k_TrafficAnimFlags = 2;
constexpr size_t k_TrafficAnimByte3 = 3;
constexpr size_t k_TrafficAnimWreck = 4;
constexpr uint8_t k_TrafficAnimWrecked = 0x01;  // wrecked by a car; CrashBegin then leaves the vehicle alone
constexpr uint8_t k_TrafficAnimScene = 0x02;    // set by the race scene
constexpr uint8_t k_TrafficAnimSideMinus = 0x04;
constexpr uint8_t k_TrafficAnimSidePlus = 0x08;
constexpr uint8_t k_TrafficAnimForward = 0x10;
constexpr uint8_t k_TrafficAnimBackward = 0x20;
constexpr uint8_t k_TrafficAnimBusy = 0x3f;

// What the scene's traffic keeps in each vehicle.
struct TrafficSceneWords {
    std::array<uint8_t, 8> animRecord{};
    int32_t stateWord = 0;
    int32_t lanePosition = 0;
    int32_t occupiedSlot = 0;
    int32_t homeSection = 0;
    int32_t direction = 0;
    int32_t objectId = 0;
    int32_t colourCount = 0;
    std::array<std::array<float, 3>, k_TrafficColourRows> colours{};
};

// The traffic flag word (CTrafficCar::m_flags).
constexpr int32_t k_TrafficNotCollidable = 0x1;
constexpr int32_t k_TrafficOncoming = 0x2;
constexpr int32_t k_TrafficNoJumpLaunch = 0x10;
constexpr int32_t k_TrafficPassedOpposite = 0x80000;  // a close pass in the opposite direction
constexpr int32_t k_TrafficKindJumpTruck = 3;

class CTrafficCar : public CCarBase {
public:
    CTrafficCar();
    ~CTrafficCar() override;
    CTrafficCar(CTrafficCar&&) = default;
    CTrafficCar& operator=(CTrafficCar&&) = default;

    int GetCarMass(bool forCollision) override;
    int GetCarBounceFactor() override;
    Vector4s GetCarRotation3d() override;
    int GetCarRotation2d() const override;
    Vector4s GetCarForwardShifted12() override;
    Vector4s GetCarRightShifted12() override;
    void GetCarForwardAndRight3dShifted12(Vector4s& forward, Vector4s& right) override;
    bool IsCarCollidable() const override;
    int ImpactNeededToTakeDown(const CCarBase& other, int flags) override;
    void AddRotation(const Vector4s& v) override;
    void SetRotation(const Vector4s& v) override;
    CTrafficCar* CastToCTrafficCar() override { return this; }
    const CTrafficCar* CastToCTrafficCar() const override { return this; }

    void GetPushQuat(Quat4s& q);   // Car_Crash.cpp
    void GetCrashQuat(Quat4s& q);  // Car_Crash.cpp
    void ResetFactors();

    std::unique_ptr<TrafficState> m_trafficState;
    int32_t m_yaw = 0;       // pitch and roll are always 0
    Vector2s m_forwardXZ{};  // 12-bit forward (x, z); y is 0
    TrafficSceneWords m_traffic;
    int32_t m_flags = 0;  // k_TrafficNotCollidable
};
