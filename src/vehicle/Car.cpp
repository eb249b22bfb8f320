// The car objects: construction, the queries other code asks of a car, the collision mesh with its extents,
// envelope and box, and the race clock.
#include "vehicle/Car.h"

#include <algorithm>
#include <cstdlib>

#include "app/Game.h"
#include "core/Random.h"
#include "profile/CGameSettings.h"
#include "scene/Scene.h"
#include "vehicle/ByteSpanReader.h"
#include "vehicle/CarServices.h"
#include "vehicle/ConvexHull.h"
#include "vehicle/EngineSound.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

// Gives every vehicle the sizes, masses and thresholds that the contact code works with. LoadMesh
// turns the vertices of a car record into a mesh and four body sizes, and ComputeCollisionBody
// turns those sizes with the current position into a box. A driven car also derives extents and
// then four convex hulls from the same mesh, in that order. Mass, class, bounce and takedown
// answers are virtual, so a driven car replies from its state flags and nitro level while a
// traffic car replies from its own yaw, flags and small record. The race context defined here is
// shared state: its playerCar pointer decides which car counts as the player's.
RaceContext g_carRace;

namespace {

constexpr int32_t k_MassBaseBike = 750;
constexpr int32_t k_MassBaseCar = 1500;
constexpr int32_t k_MassFactorOne = 256;
constexpr int32_t k_MassPerNitroLevel = 128;
constexpr int32_t k_TrafficMassHeavy = 5000;
constexpr int32_t k_TrafficMassJumpTruck = 10000;
constexpr int32_t k_TrafficKindHeavy = 1;
constexpr int32_t k_BounceBike = 512;
constexpr int32_t k_BounceCar = 1024;
constexpr int32_t k_BounceTraffic = 500;
constexpr int32_t k_CollidableHeight = 70;   // a car higher above its ground flies over the others
constexpr int32_t k_NitroTopSpeed12 = 4505;  // about 1.10
constexpr int32_t k_TakedownImpact = 60;
constexpr int32_t k_NitroGodLevel = 3;
constexpr int32_t k_EscapeCrimeLevel = 5;
constexpr int32_t k_EscapeCrimePoints = 10000;
constexpr int32_t k_MaxSpeedPercent = 65;
// Lies outside what a doubled int16 can reach (-65536 to 65534), so the first vertex replaces
// every starting value.
constexpr int32_t k_MeshStartMin = 99999;
constexpr int32_t k_ExtentStart = 100000;

// The wall impact that crashes a car, hard and soft contact.
struct BorderThreshold {
    int32_t hard = 0;
    int32_t soft = 0;
};
constexpr BorderThreshold k_BorderLocal{100, 160};
// With k_Never in the soft column, only a hard contact can crash a police car that is not the
// local car.
constexpr BorderThreshold k_BorderCopType3{250, k_Never};
constexpr BorderThreshold k_BorderCopType2{200, k_Never};
constexpr BorderThreshold k_BorderCop{150, k_Never};
constexpr BorderThreshold k_BorderOther{20, 100};

}  // namespace

// --- Race clock ---------------------------------------------------------------------------------------------

int CCarTiming::GetTimeInMilliSeconds() const { return m_frames * 1000 / carsvc::Fps(); }

// Integer division drops the partial step: at 30 steps a second, 50 ms becomes 1 step, which reads
// back as 33 ms.
void CCarTiming::SetFramesFromMilliSeconds(int ms) { m_frames = ms * carsvc::Fps() / 1000; }

// --- CCarBase -----------------------------------------------------------------------------------------------

CCarBase::CCarBase() = default;

CCarBase::~CCarBase() = default;

// Stores the angles only; the matrix and the forward and right vectors keep their old values until
// they are rebuilt.
void CCarBase::SetRotation(const Vector4s& v) { m_rotation = v; }

// Traffic does not override this, so no wall impact reaches its threshold.
int CCarBase::GetBorderCrashThreshold(bool) { return k_Never; }

int CCarBase::GetCarClass(bool) { return m_vehicleClass; }

int CCarBase::GetMaxSpeed() { return m_maxSpeed * carsvc::Profile().m_nMaxSpeedPercent / 100; }

// A rejected record returns before m_mesh is touched, so a mesh loaded earlier stays in place. A
// successful load replaces the mesh but leaves m_collisionBodyBuilt, the extents and the hulls as
// they were, so these must be recomputed afterwards.
int CCarBase::LoadMesh(ByteSpanReader& in) {
    const int count = in.U16();
    // A vertex is three int16, so 10 vertices need 60 bytes. Checking the whole block here, before
    // anything is allocated, means no read in the loop can run short. The upper limit also keeps
    // the count within the int16 m_count.
    if (in.Failed() || count <= 0 || count > k_CarMaxMeshVertices || !in.Has(static_cast<size_t>(count) * 6)) return -1;
    auto mesh = std::make_unique<CMesh>();
    Vector4sArray vertices;
    vertices.m_data = std::make_shared<std::vector<Vector4s>>(static_cast<size_t>(count));
    vertices.m_count = static_cast<int16_t>(count);
    int32_t minZ = k_MeshStartMin, maxZ = -k_MeshStartMin, maxAbsX = -k_MeshStartMin;
    int32_t minY = k_MeshStartMin, maxY = -k_MeshStartMin;
    for (Vector4s& v : *vertices.m_data) {
        // Coordinates are doubled on loading, so the sizes taken below are in doubled units too.
        const int32_t x = in.I16() * 2;
        const int32_t y = in.I16() * 2;
        const int32_t z = in.I16() * 2;
        v = Vector4s(x, y, z);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
        maxAbsX = std::max(maxAbsX, std::abs(x));
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    mesh->SetVertices(vertices);
    // Forward is −z, so the nose is at the smallest z: vertices from z −120 to 100 give a front
    // length of 120 and a rear length of 100.
    mesh->m_lengthFront = -minZ;
    mesh->m_lengthRear = maxZ;
    mesh->m_halfWidth = maxAbsX;
    mesh->m_height = maxY - minY;
    m_mesh = std::move(mesh);
    return 0;
}

void CCarBase::DeleteMesh() { m_mesh.reset(); }

void CCarBase::ComputeCollisionBody() {
    // The box depends on the position and heading, so the flag has to be cleared after the car
    // moves; otherwise the earlier box stays.
    if (m_collisionBodyBuilt != 0) return;
    Vector4s f, r;
    GetCarForwardAndRight3dShifted12(f, r);
    const int32_t offset = GetLengthFront() - GetLengthRear();
    // The shift by 13 removes the 12-bit scale and halves the offset. With front 120 and rear 100
    // the centre moves 10 forward, and the half length of 110 then reaches exactly 120 ahead and
    // 100 behind.
    const Vector4s centre(m_position.x + ((f.x * offset) >> 13), m_position.y + ((f.y * offset) >> 13),
                          m_position.z + ((f.z * offset) >> 13));
    m_collisionBody.SetBox(centre, f, r, (GetLengthFront() + GetLengthRear()) / 2, GetHalfWidth());
    m_collisionBody.m_height = GetHeight() / 2;
    m_collisionBodyBuilt = 1;
}

// Without a mesh all four sizes read as 0, so the collision box shrinks to a point.
int CCarBase::GetLengthFront() const { return m_mesh ? m_mesh->m_lengthFront : 0; }
int CCarBase::GetLengthRear() const { return m_mesh ? m_mesh->m_lengthRear : 0; }
int CCarBase::GetHalfWidth() const { return m_mesh ? m_mesh->m_halfWidth : 0; }
int CCarBase::GetHeight() const { return m_mesh ? m_mesh->m_height : 0; }

const RoadSection* CCarBase::GetSection() const { return m_road->GetSection(m_section); }

int CCarBase::GetPrevSectionIndexCar(int n) const {
    if (n == 1) return m_prevSection;
    if (n < 1) return 0;
    return m_road->GetPrevSectionIndex(m_prevSection, n - 1);
}

// Walks on from the stored neighbour, not from m_section, so the branch held in m_nextSection is
// the one followed: n = 3 goes two sections past it, and n = 0 gives the current section.
int CCarBase::GetNextSectionIndexCar(int n) const {
    if (n == 1) return m_nextSection;
    if (n < 1) return m_section;
    return m_road->GetNextSectionIndex(m_nextSection, n - 1);
}

const RoadSection* CCarBase::GetPrevSectionCar(int n) const { return m_road->GetSection(GetPrevSectionIndexCar(n)); }
const RoadSection* CCarBase::GetNextSectionCar(int n) const { return m_road->GetSection(GetNextSectionIndexCar(n)); }

// --- CCar: life ---------------------------------------------------------------------------------------------

CCar::CCar(int carIndex) : m_carIndex(carIndex) {
    // The road of the race being set up; without a race scene (the garage car, the test harness) the owner sets it.
    if (const Scene* scene = CurrentScene(); scene != nullptr && scene->m_pMap != nullptr) {
        m_road = scene->m_pMap->GetRoad();
    }
    m_drift.lanes.count = 0;
    m_drift.lanes.lastSection = 0;
    m_launch.gravity = k_LaunchGravityStart;
    m_engineSoundState = 0;
    if (g_pMainGameClass != nullptr && g_pMainGameClass->m_params.raceType == k_RaceTypeEscape) {
        m_crimeLevel = k_EscapeCrimeLevel;
        m_crimePoints = k_EscapeCrimePoints;
    }
}

CCar::~CCar() {
    CleanEmitters();
    // The sounds go before their parameters. Left to the members' own destruction, which runs in
    // reverse order of declaration, the parameters would go first.
    m_carSounds.reset();
    m_soundParams.reset();
}

void CCar::AddPlayerCarFeatures() {
    ComputeExtend();
    ComputeEnveloppe();
}

// Without a mesh the extents stay inverted, minimum above maximum; ComputeEnveloppe returns early
// in that case and never slices with them.
void CCar::ComputeExtend() {
    m_extentMin = Vector4s(k_ExtentStart, k_ExtentStart, k_ExtentStart);
    m_extentMax = Vector4s(-k_ExtentStart, -k_ExtentStart, -k_ExtentStart);
    if (!m_mesh) return;
    const Vector4s* v = m_mesh->m_vertices.Data();
    for (int i = 0; i < m_mesh->m_vertices.m_count; ++i) {
        m_extentMin.GetMin(&v[i]);
        m_extentMax.GetMax(&v[i]);
    }
}

void CCar::ComputeEnveloppe() {
    if (!m_mesh) return;
    const CMesh& mesh = *m_mesh;
    const Vector4s& lo = m_extentMin;
    const Vector4s& hi = m_extentMax;
    // For z from −120 to 100 a third is 73, so hull 0 takes the middle slab from −47 to 27 and
    // hull 1 the rear slab from 27 to 100.
    const int32_t third = (hi.z - lo.z) / 3;
    const int32_t midY = (lo.y + hi.y) / 2;
    m_hulls[0] = std::make_unique<CConvexHull>(mesh, CConvexHull::PLANE_XY, lo.z + third, hi.z - third);
    m_hulls[1] = std::make_unique<CConvexHull>(mesh, CConvexHull::PLANE_XY, hi.z - third, hi.z);
    m_hulls[2] = std::make_unique<CConvexHull>(mesh, CConvexHull::PLANE_XZ, lo.y, midY);
    m_hulls[3] = std::make_unique<CConvexHull>(mesh, CConvexHull::PLANE_XZ, midY, hi.y);
    // The low and high hulls keep only the left quarter of the car's width when that leaves more than a point.
    const int32_t quarter = lo.x + (hi.x - lo.x) / 4;
    for (int h = 2; h <= 3; ++h) {
        if (m_hulls[h]->TestConstraint(mesh, CConvexHull::PLANE_YZ, lo.x, quarter) > 1)
            m_hulls[h]->ApplyContraints(mesh, CConvexHull::PLANE_YZ, lo.x, quarter);
    }
    if (m_hulls[2]->TestConstraint(mesh, CConvexHull::PLANE_XY, lo.z, hi.z) > 1)
        m_hulls[2]->ApplyContraints(mesh, CConvexHull::PLANE_XY, lo.z, hi.z);
}

// --- CCar: queries ------------------------------------------------------------------------------------------

bool CCar::IsPlayerCar() const { return g_carRace.playerCar == this; }

bool CCar::IsBike() const { return (m_stateFlags & CAR_STATE_BIKE) != 0; }

bool CCar::IsCarNitroGod() const { return IsLocalCar() && m_nitroLevel == k_NitroGodLevel; }

// The order of the tests matters, as the first that applies decides. A local car at nitro level 3
// has factor 384, so a mass factor of 1000 gives 1500, plus the base of 1500 for a car. For other
// cars the factor is 256, which leaves m_massFactor unchanged and adds no base.
int CCar::GetCarMass(bool forCollision) {
    const int32_t base = IsBike() ? k_MassBaseBike : k_MassBaseCar;
    const int32_t factor = IsLocalCar() ? (m_nitroLevel * k_MassPerNitroLevel) / 3 + k_MassFactorOne : k_MassFactorOne;
    if (forCollision && IsCarNitroGod()) return k_Never;
    // Comes before the crash test, so a police car keeps its full mass while it is wrecked.
    if (m_isPolice != 0 && !IsPlayerCar()) return base + m_massFactor;
    if (m_CrashFrame != -1 || m_crashEndFrames != 0) return m_massFactor / 2;
    const int32_t mass = (m_massFactor * factor) >> 8;
    return IsLocalCar() ? mass + base : mass;
}

int CCar::GetCarBounceFactor() { return IsBike() ? k_BounceBike : k_BounceCar; }

Vector4s CCar::GetCarRotation3d() { return m_rotation; }
int CCar::GetCarRotation2d() const { return m_rotation.y; }
Vector4s CCar::GetCarForwardShifted12() { return m_forward; }
Vector4s CCar::GetCarRightShifted12() { return m_right; }

void CCar::GetCarForwardAndRight3dShifted12(Vector4s& forward, Vector4s& right) {
    forward = m_forward;
    right = m_right;
}

bool CCar::IsCarCollidable() const {
    if ((m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0 || m_ghostFrames != 0) return false;
    return m_position.y - m_groundY < k_CollidableHeight;
}

int CCar::GetBorderCrashThreshold(bool hard) {
    const BorderThreshold* t = &k_BorderOther;
    // Tested before the police flag, so a local police car uses the local thresholds.
    if (IsLocalCar())
        t = &k_BorderLocal;
    else if (m_isPolice != 0)
        t = m_copType == COP_HATCHBACK ? &k_BorderCopType3 : m_copType == COP_SUV ? &k_BorderCopType2 : &k_BorderCop;
    return hard ? t->hard : t->soft;
}

int CCar::GetCarClass(bool nitroAware) {
    if (nitroAware && IsCarNitroGod()) return CAR_CLASS_SUPER;
    return m_vehicleClass;
}

int CCar::GetMaxSpeed() { return m_maxSpeed; }

int CCar::GetTopSpeedIncludingNitros() {
    // The factor is 12-bit: a maximum speed of 1000 becomes 1099 under nitro.
    if ((m_stateFlags & CAR_STATE_NITRO) != 0) return (m_maxSpeed * k_NitroTopSpeed12) >> 12;
    return m_maxSpeed;
}

bool CCar::ShouldUpdateAndRender() const {
    const CCar* player = g_carRace.playerCar;
    // Once the player's car has finished, police cars other than the player's own drop out; with
    // no player set, every car stays active.
    if (m_isPolice != 0 && !IsPlayerCar() && player != nullptr && player->m_finished != 0) return false;
    return true;
}

int CCar::GetGearChangeTime() const { return m_gearChangeFrames + 4; }

// Speed gained per unit of gear length, scaled by 65536: a gear from 100 to 300 with length 4096
// gives 3200. A zero length gives 0 instead of a division by zero, and the span must stay below
// 32768 for the product to fit in an int32.
int CCar::GetCurrentAcceleration12() const {
    const GearRow& gear = m_gears[static_cast<size_t>(m_gear)];
    const int32_t below = m_gear > 0 ? m_gears[static_cast<size_t>(m_gear - 1)].endSpeed : 0;
    const int32_t span = m_gear > 0 ? gear.endSpeed - below : gear.endSpeed;
    return gear.length != 0 ? span * 65536 / gear.length : 0;
}

// Needs the gear rows and m_topGear filled in first; a top speed of 1000 gives a maximum of 650.
void CCar::computeMaxSpeed() {
    m_topSpeed = m_gears[static_cast<size_t>(m_topGear)].endSpeed;
    m_maxSpeed = m_topSpeed * k_MaxSpeedPercent / 100;
}

void CCar::ResetNitro() {
    m_nitroLevel = 0;
    // The quarter is taken in integers before the conversion, so a capacity of 10 fills the tank
    // to 2.0.
    m_nitro = static_cast<float>(m_nitroCapacity / 4);
}

// Clears to zero in an escape race as well, where the constructor started the car at level 5 with
// 10000 points.
void CCar::ResetCrimeLevel() {
    m_crimeLevel = 0;
    m_crimePoints = 0;
}

// --- CTrafficCar ----------------------------------------------------------------------------------------

CTrafficCar::CTrafficCar() : m_trafficState(std::make_unique<TrafficState>()) { m_vehicleKind = 1; }

CTrafficCar::~CTrafficCar() = default;

int CTrafficCar::GetCarMass(bool) {
    if (m_trafficState->kind == k_TrafficKindHeavy) return k_TrafficMassHeavy;
    if (m_trafficState->kind == k_TrafficKindJumpTruck) return k_TrafficMassJumpTruck;
    return m_massFactor;
}

int CTrafficCar::GetCarBounceFactor() { return k_BounceTraffic; }

bool CTrafficCar::IsCarCollidable() const { return (m_flags & k_TrafficNotCollidable) == 0; }

Vector4s CTrafficCar::GetCarRotation3d() { return Vector4s(0, m_yaw, 0); }
int CTrafficCar::GetCarRotation2d() const { return m_yaw; }
Vector4s CTrafficCar::GetCarForwardShifted12() { return Vector4s(m_forwardXZ.x, 0, m_forwardXZ.y); }
// The forward vector turned a quarter: forward (0, −4096) gives right (4096, 0), matching the yaw
// 0 axes used below.
Vector4s CTrafficCar::GetCarRightShifted12() { return Vector4s(-m_forwardXZ.y, 0, m_forwardXZ.x); }

// Works from m_yaw, not the stored m_forwardXZ, so it follows SetRotation and AddRotation at once;
// those two change only the yaw.
void CTrafficCar::GetCarForwardAndRight3dShifted12(Vector4s& forward, Vector4s& right) {
    Vector2s f(0, -4096);
    Vector2s r(4096, 0);
    f.SelfRotate(m_yaw);
    r.SelfRotate(m_yaw);
    forward = Vector4s(f.x, 0, f.y);
    right = Vector4s(r.x, 0, r.y);
}

void CTrafficCar::AddRotation(const Vector4s& v) { m_yaw += v.y; }
void CTrafficCar::SetRotation(const Vector4s& v) { m_yaw = v.y; }

// Class decides first, then mass, then a random draw, so repeated calls for an exact tie may
// differ.
int CTrafficCar::ImpactNeededToTakeDown(const CCarBase& other, int flags) {
    constexpr int k_TakedownFlag = 0x100;
    CCarBase& hitter = const_cast<CCarBase&>(other);
    // 0x100 is the value of k_TakedownFlagHeadOn, so only a head-on contact with a driven car gets
    // past this test.
    if (hitter.CastToCCar() == nullptr || (flags & k_TakedownFlag) == 0) return k_Never;
    const int mine = GetCarClass(true);
    const int theirs = hitter.GetCarClass(true);
    if (mine != theirs) return mine > theirs ? k_TakedownImpact : k_Never;
    const int myMass = GetCarMass(true);
    const int theirMass = hitter.GetCarMass(true);
    if (myMass != theirMass) return myMass > theirMass ? k_TakedownImpact : k_Never;
    return getRand(0, 1) == 0 ? k_TakedownImpact : k_Never;
}

void CTrafficCar::ResetFactors() {
    m_borderSide = 0;
    m_placement.roadSide = 1;
    m_placement.inSectionPos = 4095;
    SetInitialVelocity(Vector4s());
    m_collisionFlags = 0;
    // These pointers are borrowed, so a vehicle put back on the road must not keep the partners of
    // its earlier contacts.
    m_contact.collidingCar = nullptr;
    m_contact.lastCollidingCar = nullptr;
    m_contact.framesSinceCarContact = 0;
    m_contact.wallImpact = Vector4s();
    m_contact.carImpact = Vector4s();
}
