// The car data loader: one record of library 3 becomes a driven car's gear table, handling, camera block,
// colours and collision mesh, the tuning kits of its model are applied, and the car is placed on the road and
// prepared for a race or a menu. The whole record is read and checked before the car changes, so a bad record
// leaves the car as it was.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/Game.h"
#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "ids/CfgKeys.h"
#include "ids/PackageLibs.h"
#include "ids/StateKinds.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "profile/CGameSettings.h"
#include "vehicle/ByteSpanReader.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/ConvexHull.h"
#include "vehicle/EngineSound.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

// The first four bytes of an entry are the record's offset; the other two are not read.
constexpr size_t k_IndexEntryBytes = 6;
constexpr size_t k_GearRowBytes = 10;
constexpr size_t k_ColourRowBytes = k_CarColourFloats * 4;
constexpr size_t k_MeshVertexBytes = 6;

constexpr int32_t k_PercentScale = 100;
constexpr int32_t k_KitFloor = -100;  // a kit sum never takes a factor below 0
constexpr int32_t k_NitroPerTankKit = 500;
constexpr float k_EfficiencyPerKit = 0.05f;
// A record steering value of 150 comes out as about 4096.
constexpr float k_SteeringRateScale = 4096.0f / 150.0f;
constexpr int32_t k_AiTopSpeedPercent = 130;
constexpr int32_t k_EngineBrakingPercent = 60;
constexpr int32_t k_MaxSpeedPercent = 65;
constexpr int32_t k_LapQuarterGridSection = 100;  // a grid past this section starts a quarter behind the line
constexpr int32_t k_StartRpm = 1000;
constexpr int32_t k_StartBrakeDistance = 100;
constexpr float k_StartBrakeDistancePerc = 1.5f;
constexpr int32_t k_NoAiLane = -999;
constexpr int32_t k_AiDefaultLane = 999;
constexpr int32_t k_StartPlayerPosition = 4;

// Columns of a TUNING_KIT's effects (kit columns 2-7).
constexpr size_t k_KitGearLength = 0;
constexpr size_t k_KitBrakes = 1;
constexpr size_t k_KitHandling = 2;
constexpr size_t k_KitTopSpeed = 3;
constexpr size_t k_KitNitroTank = 4;
constexpr size_t k_KitNitroEfficiency = 5;

// Still in file units: km/h, percent and rpm. ApplyTuning changes these values in place before
// ConvertGears turns them into car units.
struct GearRowFile {
    uint16_t endKmh = 0;
    uint16_t lengthPercent = 0;
    uint16_t rpmStart = 0;
    uint16_t rpmEnd = 0;
    uint16_t turnRate = 0;
};

// One record as the file holds it.
struct CarRecord {
    // A working copy between the file and the car. Reading fills it and tuning alters it, so the
    // car is written only from values that passed the checks.
    std::array<GearRowFile, k_CarMaxGears> gears{};
    int32_t gearCount = 0;
    uint8_t brakeDecel = 0;
    uint8_t roadSlowdown = 0;
    uint16_t slidingBase = 0;
    uint16_t driftSideFactor = 0;
    uint16_t steering = 0;
    uint16_t steeringSecond = 0;
    std::array<uint16_t, k_CarCameraViews> views{};
    std::array<int16_t, k_CarCameraPlacement> placement{};
    float launchGravity = 0.0f;
    uint8_t gearChangeFrames = 0;
    std::array<float, 2> shakeDegrees{};
    int32_t massFactor = 0;
    uint8_t vehicleClass = 0;
    std::array<uint8_t, k_CarMenuStatBytes> menuStats{};
    int32_t colourCount = 0;
    int32_t colourMenuValue = 0;
    int32_t garageMenuValue = 0;
    std::array<std::array<float, k_CarColourFloats>, k_CarMaxColourRows> colours{};
    size_t meshOffset = 0;  // of the vertex count, from the library start
};

// Returns the code it was given, so that a check can report and leave in one statement.
int Fail(int code, const char* what) {
    std::fprintf(stderr, "car data: %s\n", what);
    return code;
}

// Leaves the reader at the first byte of the record. With 3 records the index takes 2 + 3 × 6 = 20
// bytes; entry 1 is read at byte 8, and an offset of 100 there puts the record at byte 120.
int ReadRecordStart(ByteSpanReader& in, int index, size_t librarySize) {
    const int16_t count = in.I16();
    if (in.Failed()) return Fail(CAR_DATA_TRUNCATED, "no record count");
    // Also rejects a zero or negative count, because no index from 0 up is below it. The casts to
    // size_t that follow therefore work on a positive count.
    if (index < 0 || index >= count) return Fail(CAR_DATA_BAD_INDEX, "record index past the record count");
    const size_t recordsStart = 2 + static_cast<size_t>(count) * k_IndexEntryBytes;
    if (recordsStart > librarySize) return Fail(CAR_DATA_TRUNCATED, "index cut short");
    in.Seek(2 + static_cast<size_t>(index) * k_IndexEntryBytes);
    const int32_t offset = in.I32();
    // The subtraction cannot wrap, as recordsStart was found to be no larger than the library. If
    // the two are equal, every offset is refused.
    if (offset < 0 || static_cast<size_t>(offset) >= librarySize - recordsStart)
        return Fail(CAR_DATA_BAD_OFFSET, "record offset outside the library");
    in.Seek(recordsStart + static_cast<size_t>(offset));
    return CAR_DATA_OK;
}

// Reads the fields strictly in file order, so adding, dropping or moving a read shifts everything
// after it. The gear count must already be in range because it indexes the fixed gear array; a
// short record is noticed by the caller's Failed test afterwards.
void ReadGearsAndHandling(ByteSpanReader& in, CarRecord& r) {
    for (int g = 0; g < r.gearCount; ++g) {
        GearRowFile& row = r.gears[static_cast<size_t>(g)];
        row.endKmh = in.U16();
        row.lengthPercent = in.U16();
        row.rpmStart = in.U16();
        row.rpmEnd = in.U16();
        row.turnRate = in.U16();
    }
    // The skipped bytes have no use here but must be stepped over to keep the later fields in
    // line.
    in.Skip(6);
    r.brakeDecel = in.U8();
    r.roadSlowdown = in.U8();
    in.Skip(4);
    r.slidingBase = in.U16();
    r.driftSideFactor = in.U16();
    r.steering = in.U16();
    r.steeringSecond = in.U16();
    for (uint16_t& v : r.views) v = in.U16();
    for (int16_t& v : r.placement) v = in.I16();
    in.F32();  // not used
    r.launchGravity = in.F32();
    r.gearChangeFrames = in.U8();
    in.Skip(1);
    for (float& a : r.shakeDegrees) a = in.F32();
    r.massFactor = in.I32();
    r.vehicleClass = in.U8();
    for (uint8_t& b : r.menuStats) b = in.U8();
}

// The whole record k of a library, checked against the library's bytes.
int ReadCarRecord(const uint8_t* data, size_t size, int index, CarRecord& r) {
    ByteSpanReader in(data, size);
    if (const int result = ReadRecordStart(in, index, size); result != CAR_DATA_OK) return result;
    // A byte of 200 becomes −56 and then fails the gear range check, instead of being taken as 200
    // gears.
    const uint8_t gearByte = in.U8();  // a signed byte: 128 and above count down from −128
    r.gearCount = gearByte < 128 ? gearByte : gearByte - 256;
    // Tested before the range check, so that a record with no bytes left is reported as truncated
    // and not as one with bad gears.
    if (in.Failed()) return Fail(CAR_DATA_TRUNCATED, "record cut short");
    if (r.gearCount < k_CarMinGears || r.gearCount > k_CarMaxGears)
        return Fail(CAR_DATA_BAD_GEARS, "gear count outside 2..8");
    ReadGearsAndHandling(in, r);
    r.colourCount = in.I32();
    r.colourMenuValue = in.I32();
    r.garageMenuValue = in.I32();
    // Covers every read since the gear byte, and comes before the colour count is used as a loop
    // bound on a fixed array.
    if (in.Failed()) return Fail(CAR_DATA_TRUNCATED, "record cut short");
    if (r.colourCount < 0 || r.colourCount > k_CarMaxColourRows)
        return Fail(CAR_DATA_BAD_COLOURS, "colour row count outside 0..16");
    for (int c = 0; c < r.colourCount; ++c)
        for (float& v : r.colours[static_cast<size_t>(c)]) v = in.F32();
    // Only the place of the mesh is kept; InitCarFromLibrary comes back to it once the car may be
    // changed.
    r.meshOffset = in.Pos();
    const int vertices = in.U16();
    // Also catches a library that ended inside the colour rows, which are read without a check of
    // their own.
    if (in.Failed()) return Fail(CAR_DATA_TRUNCATED, "record cut short");
    if (vertices == 0 || vertices > k_CarMaxMeshVertices)
        return Fail(CAR_DATA_BAD_MESH, "collision mesh empty or too large");
    // The vertices are measured but not read: 100 of them need 600 bytes after the count. This
    // lets the mesh be loaded later, after the car has been reset, without running out of data.
    if (!in.Has(static_cast<size_t>(vertices) * k_MeshVertexBytes))
        return Fail(CAR_DATA_TRUNCATED, "collision mesh cut short");
    return CAR_DATA_OK;
}

// value × (100 + percent) / 100 in float, truncated to an unsigned 16-bit value.
uint16_t Scale16(uint16_t value, int32_t percent) {
    // 200 with 15 percent gives 230, and −100 percent gives 0. A result above 65535 keeps its low
    // 16 bits. A percent below −100 must not get here, since a negative float has no defined
    // conversion to unsigned; Floor sees to that.
    const float scaled = static_cast<float>(value) * static_cast<float>(k_PercentScale + percent) / k_PercentScale;
    return static_cast<uint16_t>(static_cast<uint32_t>(scaled));
}

// A lower limit on a kit sum, not a rounding: −130 becomes −100 and 20 stays 20.
int32_t Floor(int32_t sum) { return std::max(sum, k_KitFloor); }

// Multiplies before dividing so that the whole-number division loses little. At 30 frames a second
// 270 km/h gives 43200 / 270 = 160, at 60 frames 80, so a speed covers the same ground per second
// at either rate. The rate must not be 0.
int32_t KmhToUnits(int32_t kmh, int fps) { return kmh * 160 / (9 * fps); }

// The tuning kits applied to the record's values, as InitCar's local copies.
void ApplyTuning(TUNING_KIT& kits, CarRecord& r, int32_t& nitroCapacity) {
    // This clears the column in the caller's kits as well, as they are passed by reference.
    kits.effects[k_KitBrakes] = 0;  // the brake bytes pass unchanged
    const int32_t gearLength = Floor(kits.effects[k_KitGearLength]);
    const int32_t handling = Floor(kits.effects[k_KitHandling]);
    const int32_t topSpeed = Floor(kits.effects[k_KitTopSpeed]);
    for (int g = 0; g < r.gearCount; ++g) {
        GearRowFile& row = r.gears[static_cast<size_t>(g)];
        row.lengthPercent = Scale16(row.lengthPercent, gearLength);
    }
    // Handling scales both steering values and the first two view values; other view values keep
    // what the record gave.
    r.steering = Scale16(r.steering, handling);
    r.steeringSecond = Scale16(r.steeringSecond, handling);
    r.views[0] = Scale16(r.views[0], handling);
    r.views[1] = Scale16(r.views[1], handling);
    // Top speed kits act on the last gear alone: 300 km/h with a sum of 10 becomes 330, while the
    // lower gears keep their end speeds.
    GearRowFile& top = r.gears[static_cast<size_t>(r.gearCount - 1)];
    const float endSpeed = static_cast<float>(top.endKmh);
    top.endKmh = static_cast<uint16_t>(
        static_cast<uint32_t>(endSpeed + endSpeed * static_cast<float>(topSpeed) / k_PercentScale));
    // Added to the capacity the caller has already taken from the configuration, so 2 tank points
    // add 1000. This sum is not limited by Floor.
    nitroCapacity += k_NitroPerTankKit * kits.effects[k_KitNitroTank];
}

// The bonus is a fraction, so 0.25 stands for a quarter more. Without a game object it is 0 and
// changes nothing.
float GirlBonus(int bonus) { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetGirlBonus(bonus) : 0.0f; }

// Step 1 of the loader: the words every load starts from.
void ResetForInit(CCar& car, const CCarSettings& settings) {
    car.m_vehicleKind = 0;
    car.m_game = g_pMainGameClass;
    car.m_driverName = settings.driverName;
    car.m_finished = 0;
    car.m_finishFrames = 0;
    car.m_stateFlags = 0;
    car.m_stepFlags = 0;
    car.m_launch.launched = 0;
    car.m_brakeLatch = 0;
    car.m_brakeRecoverFrames = 0;
    car.m_frozen = 0;
    car.m_displayResetFrames = 0;
    car.m_nitroSoundOn = 0;
    car.m_drift.rememberedDisplacement = 0;
    car.m_displayWord = 0;
    // Drops the collision hulls of the previous load. A data-only load returns before the mesh
    // step and so ends with none.
    for (auto& hull : car.m_hulls) hull.reset();
    car.m_maxRpm = k_Never;
    car.m_brakeDistance = k_StartBrakeDistance;
    car.m_gearboxEnabled = 1;
    car.m_aiCurrentLane = k_NoAiLane;
    car.m_aiLaneSwitchFrames = 0;
}

// Steps 4 and 5: what the record gives beside the gears and the mesh.
void StoreRecordValues(CCar& car, const CarRecord& r) {
    // A class byte other than these three, known or not, is stored as CAR_CLASS_SPORT, so later
    // code meets only the four classes.
    const bool kept =
        r.vehicleClass == CAR_CLASS_BIKE || r.vehicleClass == CAR_CLASS_STREET || r.vehicleClass == CAR_CLASS_SUPER;
    car.m_vehicleClass = kept ? static_cast<int32_t>(r.vehicleClass) : static_cast<int32_t>(CAR_CLASS_SPORT);
    if (car.m_vehicleClass == CAR_CLASS_BIKE) car.m_stateFlags |= CAR_STATE_BIKE;
    car.m_massFactor = r.massFactor;
    car.m_menuStats = r.menuStats;
    car.m_colours.count = r.colourCount;
    car.m_colours.colourMenuValue = r.colourMenuValue;
    car.m_colours.garageMenuValue = r.garageMenuValue;
    car.m_colours.rows = r.colours;
}

// Step 9b: the car on its start section and pose. Without a road map the car stays where it is.
void PlaceOnRoad(CCar& car, const CCarSettings& settings) {
    // Must run before ApplyStartState, which copies the three section numbers set here into the
    // launch state.
    const RoadStruct* road = car.m_road;
    if (road == nullptr) return;
    car.m_section = settings.startSection;
    car.m_prevSection = road->GetPrevSectionIndex(car.m_section, 1);
    car.m_nextSection = road->GetNextSectionIndex(car.m_section, 1);
    const Vector4s start = settings.startPosition != nullptr ? *settings.startPosition : Vector4s();
    car.m_position = start;
    car.m_groundY = start.y;
    car.SetRotation(settings.startRotation != nullptr ? *settings.startRotation : Vector4s());
    // Follows SetRotation because the direction has to match the new rotation.
    car.UpdateDirectionVector();
    car.m_prevPosition = start;
    car.m_lastGroundPosition = start;
    // Previous, current and drawn positions all get the same point, so a difference between any
    // two of them shows no movement from where the car stood before.
    const std::array<float, 3> render{static_cast<float>(start.x), static_cast<float>(start.y),
                                      static_cast<float>(start.z)};
    car.m_renderPrevPosition = render;
    car.m_stepPosition = render;
    car.m_renderPosition = render;
    car.m_renderPositionInt = start;
    car.m_slowMotionStart = render;
    // TODO: the local player's car also moves the scene camera's two stored positions, once the scene exists.
}

// Steps 10 to 12: the gear table in car units, speeds, brakes and handling.
void ConvertGears(CCar& car, const CarRecord& r, bool human) {
    // Takes the record after tuning, so kit effects on gear length, top speed and steering reach
    // the car through here.
    const int fps = carsvc::Fps();
    for (int g = 0; g < r.gearCount; ++g) {
        const GearRowFile& in = r.gears[static_cast<size_t>(g)];
        GearRow& out = car.m_gears[static_cast<size_t>(g)];
        out.endSpeed = KmhToUnits(in.endKmh, fps);
        // 4096 stands for 100 percent: 80 percent gives 3276 after the fraction is cut.
        out.length = static_cast<int32_t>(in.lengthPercent) * 4096 / k_PercentScale;
        out.rpmStart = in.rpmStart;
        out.rpmEnd = in.rpmEnd;
        // A record value of 720 gives 2048, and 3072 for a human driver, who turns half as fast
        // again.
        const uint32_t rate = static_cast<uint32_t>(in.turnRate) * 2048u / 720u;
        out.turnRate = static_cast<int32_t>(human ? rate * 3 / 2 : rate);
    }
    // Takes the second row, which exists because the reader refuses records with fewer than two
    // gears.
    car.m_firstGearLength = car.m_gears[1].length;
    const GearRow& top = car.m_gears[static_cast<size_t>(r.gearCount - 1)];
    car.m_sound.rpmBase = static_cast<float>(car.m_gears[0].rpmStart);
    car.m_sound.rpmRange = static_cast<float>(top.rpmEnd) - car.m_sound.rpmBase;
    // Copied before ApplyStartState raises an AI car's last gear, so this speed and the one
    // derived from it stay unraised. A top speed of 160 gives a maximum of 104.
    car.m_topSpeed = top.endSpeed;
    car.m_maxSpeed = car.m_topSpeed * k_MaxSpeedPercent / k_PercentScale;
    car.m_maxRpm = top.rpmEnd;
    car.m_brakeDecel = r.brakeDecel;
    car.m_roadSlowdown = r.roadSlowdown;
    // Whole-number arithmetic: a road slowdown of 10 gives an engine braking of 6, and a slowdown
    // of 1 gives 0.
    car.m_engineBraking = r.roadSlowdown * k_EngineBrakingPercent / k_PercentScale;
    car.m_slide.step = 1;
    car.m_slide.decay = 3;
    car.m_maxSliding = r.slidingBase * 5 / 2;
    car.m_driftSideFactor = r.driftSideFactor * 2 / 3;
    car.m_steerRate = static_cast<int32_t>(static_cast<float>(r.steering) * k_SteeringRateScale);
    // Keeps the tuned rate beside the working one, so the two start equal.
    car.m_steerRateBase = car.m_steerRate;
}

// The two record angles in angle units: abs(int(degrees)) × 2048 / 360, the whole degrees scaled in floats.
float ShakeAngle(float degrees) {
    // The sign and the fraction are dropped before scaling, so 2.9 and −2.9 degrees both count as
    // 2 and give about 11.4.
    return static_cast<float>(std::abs(static_cast<int32_t>(degrees))) * 2048.0f / 360.0f;
}

// Steps 13 to 18: the start state of the driving model and of the race bookkeeping.
void ApplyStartState(CCar& car, const CarRecord& r, const CCarSettings& settings) {
    const int fps = carsvc::Fps();
    car.m_gear = 1;
    car.m_gearCursor = 0;
    car.m_fSpeed = 0.0f;
    // The same conversion as KmhToUnits with 120 and 60 km/h already multiplied by 160: at 30
    // frames a second they give 71 and 35.
    car.m_speed120 = 19200 / (9 * fps);
    car.m_speed60 = 9600 / (9 * fps);
    car.m_brakeDistancePerc = k_StartBrakeDistancePerc;
    car.m_escortAllowed = 1;
    car.m_rpm = k_StartRpm;
    car.m_collisionFlags = COLLISION_ON_ROAD;
    car.m_clocks = RaceClocks{};
    car.m_throttleState = 0;
    car.m_steering = 0;
    car.m_steerStep = 0;
    car.m_slowSteering = 0;
    car.m_displaySteering = 0;
    car.m_wallWord = 0;
    car.m_turnRate = 0;
    car.m_accelPitch = 0;
    car.m_yawDelta = 0;
    car.m_slide.amount = 0;
    car.m_slide.offset = 0;
    car.m_drift.sideVelocity = 0;
    car.m_drift.sideDisplacement = 0;

    car.m_laps = 0;
    // Section 101 starts with state −1 and quarter 3, section 100 with 0 and 0. Such a car is
    // still on the last stretch before the line and has not begun its first lap.
    const bool behindLine = settings.startSection > k_LapQuarterGridSection;
    car.m_lapQuarterState = behindLine ? -1 : 0;
    car.m_lapQuarter = behindLine ? 3 : 0;
    car.m_launch.sections = {car.m_section, car.m_nextSection, car.m_prevSection};
    car.m_launch.airborneFrames = 0;
    car.m_roadSlowdownWord = 0;
    car.m_racePosition = -1;
    car.m_grip = k_GripFull;
    car.m_placement.roadSide = 1;
    car.m_placement.inSectionPos = 4095;
    car.m_borderSide = 0;
    car.m_penalty = 0;
    car.m_trafficPass = TrafficPass{};
    car.m_nearMissPartner = nullptr;
    car.m_nearMissCooldown = 0;
    car.m_gearChangeFrames = r.gearChangeFrames;
    car.m_gearChangeCountdown = 0;

    for (size_t i = 0; i < car.m_camera.placement.size(); ++i) car.m_camera.placement[i] = r.placement[i];
    for (size_t i = 0; i < car.m_camera.views.size(); ++i) car.m_camera.views[i] = r.views[i];
    for (size_t i = 0; i < car.m_camera.shakeAngles.size(); ++i)
        car.m_camera.shakeAngles[i] = ShakeAngle(r.shakeDegrees[i]);
    // Copies the tail of the placement values, starting at the placement count less the size of
    // the cool camera array, so that array must not be the larger one.
    for (size_t i = 0; i < car.m_coolCamera.size(); ++i)
        car.m_coolCamera[i] = r.placement[k_CarCameraPlacement - car.m_coolCamera.size() + i];
    car.m_launch.gravity = r.launchGravity;
    car.m_launch.gravityCopy = r.launchGravity;
    car.m_gearCapFrames = 0;
    car.m_brakeIntensity = 0;
    car.m_effectCounter = 0;
    car.m_roadSlope = 0;
    car.m_ghostFrames = 0;
    car.m_lapsLed = 0;
    car.m_playerDistance = 0;
    car.m_shake = CameraShake{};
    car.m_playerPosition = k_StartPlayerPosition;
    car.m_place = settings.startPlace;

    // These fields are set for AI cars only; a human's car keeps whatever they held before.
    if (settings.human == 0) {
        car.m_aiLane = 0;
        car.m_playerDistanceCountdown = 0;
        car.m_aiStepCounters = {};
        car.m_carContacts = 0;
        car.m_escortTotalFrames = 0;
        car.m_aiSpeedBonus = 0;
        car.m_aiLatches = AiPersonalityLatches{};
        car.m_aiState = -1;  // AI_WAIT_FOR_START
        car.m_aiStartRank = settings.startPlace;
        car.m_place = settings.startPlace;
        car.m_aiSkill = settings.aiSkill;
        car.m_aiSkillSaved = settings.aiSkill;
        car.m_aiPersonality = settings.aiPersonality;
        GearRow& top = car.m_gears[static_cast<size_t>(car.m_topGear)];
        // The AI margin goes into the last gear row only: 160 becomes 208. It relies on
        // ConvertGears having just refilled the row, as a second pass would raise it again.
        top.endSpeed = top.endSpeed * k_AiTopSpeedPercent / k_PercentScale;
    }
    // A car that sits the race out is given the section number just before its start section,
    // along with the flag.
    if (settings.inRace == 0) {
        car.m_outOfRaceSection = settings.startSection - 1;
        car.m_stateFlags |= CAR_STATE_OUT_OF_RACE;
    } else {
        car.m_outOfRaceSection = 0;
    }

    car.m_skillPoints = {};
    car.m_skillPoints[k_SkillTopSpeedLatch] = 1;
    // The worst place of the race the road map was set up for; an AI car starts from its grid place.
    if (car.m_carIndex != k_TuningMenuCarIndex) {
        const int32_t cars = g_carRace.map != nullptr ? g_carRace.map->m_carCount : 0;
        car.m_skillPoints[k_SkillBestPlace] = settings.human == 0 ? settings.startPlace : cars;
    }
    car.m_prevGear = 1;
    car.m_aiDefaultLane = k_AiDefaultLane;
    car.m_respawnHold = 0;
    car.m_steerHoldFrames = 0;
    car.m_drift.inTurnCounter = 0;
    car.m_drift.counterSteerCounter = 0;
    car.m_drift.frameCounter = 0;
    car.m_drift.entrySpeed = 0;
    car.m_slipstream = 0;
    car.m_aiNeutralDraw = -1;
    car.m_aiNitroRequest = -1;
    car.m_aiNitroRequestTime = -1;
    car.m_nitroLevel = 0;
    // The car starts with a quarter of its tuned capacity, divided in whole numbers: 1500 gives
    // 375.
    car.m_nitro = static_cast<float>(car.m_nitroCapacity / 4);
    car.m_nitroExhaust = {};
}

using EnginePreset = void (CCar::*)();
// Looked up by engine family number, so the order of entries has to follow those numbers, with the
// V12 last.
constexpr std::array<EnginePreset, k_EngineFamilyCount> k_EnginePresets = {
    &CCar::Init4CylNaSounds,  &CCar::Init4CylTurboSounds, &CCar::InitSuperbikeSounds,      &CCar::InitV6naSounds,
    &CCar::InitV6TurboSounds, &CCar::InitV8Z06Sounds,     &CCar::InitV12LamborghiniSounds,
};

// Step 20: the engine sound model, except in the main menu, which shows its car silent.
void CreateEngineSound(CCar& car, int model) {
    Game* game = g_pMainGameClass;
    // Returns before the sound objects are replaced, so those the car already had, if any, stay in
    // place.
    if (game != nullptr && game->IsStateActive(STATE_KIND_MAIN_MENU)) return;
    car.m_carSounds = std::make_unique<CarSounds>();
    car.m_soundParams = std::make_unique<CarSoundParameters>();
    car.m_engineSoundState = 0;
    // A model outside the car table uses the engine family of its first row; with no game or an
    // empty table the family is ENGINE_FOUR.
    const bool known = game != nullptr && model >= 0 && static_cast<size_t>(model) < game->m_tables.cars.size();
    const int family = game != nullptr && !game->m_tables.cars.empty()
                           ? game->m_tables.cars[known ? static_cast<size_t>(model) : 0].engineFamily
                           : ENGINE_FOUR;
    // The last family and every number outside the table share the V12 preset, so the array is
    // never read out of bounds.
    const EnginePreset preset = family >= 0 && family < k_EngineFamilyCount - 1
                                    ? k_EnginePresets[static_cast<size_t>(family)]
                                    : k_EnginePresets[ENGINE_V12];
    (car.*preset)();
}

}  // namespace

// Fetches the library's bytes and leaves the rest to InitCarFromLibrary. Any failure up to that
// call returns a code with the car untouched.
int CCar::InitCar(const CCarSettings& settings, int model, bool applyTuning, bool dataOnly) {
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(settings.packageId);
    if (package == nullptr || package->GetMainTable() == nullptr)
        return Fail(CAR_DATA_NO_LIBRARY, "no package for the car");
    const int size = package->GetMainTable()->GetLibSize(LIB_CAR_DATA);
    LZMAFile* file = package->GetLZMAFile(LIB_CAR_DATA);
    if (file == nullptr || size <= 0) {
        // The library file was opened even though its size is unusable, so it is closed on this
        // way out too.
        if (file != nullptr) package->CloseLZMA(LIB_CAR_DATA);
        return Fail(CAR_DATA_NO_LIBRARY, "no library 3 in the package");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Shrinks the buffer to the bytes that really arrived, so a short read meets the truncation
    // checks instead of passing zeros off as data.
    bytes.resize(file->read(bytes.data(), static_cast<unsigned>(size)));
    package->CloseLZMA(LIB_CAR_DATA);
    return InitCarFromLibrary(bytes.data(), bytes.size(), settings, model, applyTuning, dataOnly);
}

// Checks the record first, then resets the car, stores plain values, loads the mesh, tunes and
// places the car, converts the gears, sets the start state and makes the sound. Later steps use
// what earlier ones wrote, so the order matters.
int CCar::InitCarFromLibrary(const uint8_t* data, size_t size, const CCarSettings& settings, int model,
                             bool applyTuning, bool dataOnly) {
    CarRecord record;
    if (const int result = ReadCarRecord(data, size, settings.recordIndex, record); result != CAR_DATA_OK)
        return result;

    ResetForInit(*this, settings);
    StoreRecordValues(*this, record);
    // Leaves the gear table, mesh, placement and sound steps undone, but the reset and the
    // record's class, stats and colours are already in the car.
    if (dataOnly) return CAR_DATA_OK;

    // A fresh reader, as the checking one ended with ReadCarRecord. The offset and length were
    // verified there.
    ByteSpanReader meshReader(data, size);
    meshReader.Seek(record.meshOffset);
    LoadMesh(meshReader);

    // Set anew from the configuration on each full load, so tank kits and the bonus do not pile up
    // when a car is loaded again.
    m_nitroCapacity = carsvc::CfgInt(CFG_NITRO_CAPACITY);
    m_nitroMaxLevel = carsvc::CfgInt(CFG_NITRO_MAX_LEVEL);
    m_nitroRefuseFrames = 0;
    m_topGear = record.gearCount - 1;
    // The tuning menu's car gets neither kits nor a place on the road; the later steps still run
    // for it.
    if (m_carIndex != k_TuningMenuCarIndex) {
        if (applyTuning) {
            TUNING_KIT kits;
            // The kits are looked up by what GetCarModel returns, while CreateEngineSound further
            // down takes the model number as passed in.
            const int kitModel = g_pMainGameClass != nullptr ? g_pMainGameClass->GetCarModel(model) : model;
            GetCumulatedTuningEffect(kitModel, kits);
            ApplyTuning(kits, record, m_nitroCapacity);
            m_nitroEfficiency = static_cast<float>(kits.effects[k_KitNitroEfficiency]) * k_EfficiencyPerKit;
            const float capacity = static_cast<float>(m_nitroCapacity);
            // The bonus applies to the capacity with tank kits included: 2000 with a bonus of 0.25
            // becomes 2500.
            m_nitroCapacity = static_cast<int32_t>(capacity + GirlBonus(1) * capacity);
        }
        PlaceOnRoad(*this, settings);
    }
    ConvertGears(*this, record, settings.human != 0);
    ApplyStartState(*this, record, settings);
    // Comes after ApplyStartState so that its start values for placement and grip cannot overwrite
    // what these calls work out.
    if (m_road != nullptr) {
        UpdateSectionAndGroundY(m_road, true);
        ComputeWheelPositionAndLanes(m_road);
    }
    m_wreckSound = -1;
    m_impactSound = -1;
    for (size_t i = 0; i < 3; ++i) m_anim.rotationFilter[i] = -1.0f;
    CreateEngineSound(*this, model);
    return CAR_DATA_OK;
}

// Adds up the equipped kits of one model, after clearing the output. The result tells whether a
// kit was equipped; the bonus added at the end does not count towards it.
bool CCar::GetCumulatedTuningEffect(int model, TUNING_KIT& out) {
    out = TUNING_KIT{};
    bool any = false;
    const CGameSettings& profile = carsvc::Profile();
    const Game* game = g_pMainGameClass;
    if (game != nullptr && model >= 0 && static_cast<size_t>(model) < profile.m_tuningKits.size()) {
        const CarKitMarks& marks = profile.m_tuningKits[static_cast<size_t>(model)];
        // Stops at the shorter of the two lists, so marks without a matching kit are ignored.
        for (size_t i = 0; i < marks.size() && i < game->m_gameCfg.kits.size(); ++i) {
            if (marks[i].equipped != 1) continue;
            const TUNING_KIT& kit = game->m_gameCfg.kits[i];
            // The loop ends before nitro efficiency, which takes the best kit instead of the sum:
            // kits with 2 and 4 give 4, while top speed effects of 5 and 10 give 15.
            for (size_t c = k_KitGearLength; c < k_KitNitroEfficiency; ++c) out.effects[c] += kit.effects[c];
            out.effects[k_KitNitroEfficiency] =
                std::max(out.effects[k_KitNitroEfficiency], kit.effects[k_KitNitroEfficiency]);
            any = true;
        }
    }
    // Added even when no kit is equipped or the model is unknown. The fraction becomes whole
    // percent points, so 0.25 adds 25.
    out.effects[k_KitTopSpeed] += static_cast<int32_t>(GirlBonus(2) * 100.0f);
    return any;
}
