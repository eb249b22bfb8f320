// The road blocks of an escape race: thirty parked police cars in three groups of ten, one group a road-block
// waypoint type, made once when the race's cars are made and only moved after that. The ten road-block waypoints
// nearest the player in the lap they belong to stand on the road; each takes the next free car of its group and
// gives it back when the player is out of reach or in another lap. A standing road block stays in the physics
// world: it follows the ground and takes the pushes of the cars that hit it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/Game.h"
#include "core/Singleton.h"
#include "ids/MissionIds.h"
#include "ids/PackageLibs.h"
#include "ids/RaceTypes.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_CarDataPackage = 0;
// The two roof-light strobes: four flashes toggled every 30 ms, then 800 ms dark; the second 160 ms later.
constexpr uint8_t k_StrobeFlashes = 4;
constexpr uint32_t k_StrobePeriodMs = 30;
constexpr uint32_t k_StrobePauseMs = 800;
constexpr uint32_t k_StrobeSecondDelayMs = 160;
constexpr float k_DegreesToRadians = 0.017453292f;
constexpr float k_TwoPi = 6.2831855f;
constexpr int32_t k_FullTurn = 2048;

bool IsRoadBlockWaypoint(const WAYPOINT& w) { return w.type >= WAYPOINT_ROADBLOCK_0 && w.type <= WAYPOINT_ROADBLOCK_2; }

int GroupOf(const WAYPOINT& w) { return w.type - WAYPOINT_ROADBLOCK_0; }

// The ground distance from a waypoint (render x, y) to a car (simulation −x, z), truncated.
int32_t GroundDistance(const WAYPOINT& w, const CCar& car) {
    const float dx = w.position.x - static_cast<float>(-car.m_position.x);
    const float dy = w.position.y - static_cast<float>(car.m_position.z);
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

// The bytes of the car data library of package 0; empty, with a line on standard error, when it cannot be read.
std::vector<uint8_t> ReadCarData() {
    std::vector<uint8_t> bytes;
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(k_CarDataPackage);
    const int size = package != nullptr && package->GetMainTable() != nullptr
                         ? package->GetMainTable()->GetLibSize(LIB_CAR_DATA)
                         : 0;
    LZMAFile* file = size > 0 ? package->GetLZMAFile(LIB_CAR_DATA) : nullptr;
    if (file == nullptr) {
        std::fputs("road blocks: no car data in package 0; the road-block cars cannot stand\n", stderr);
        return bytes;
    }
    bytes.resize(static_cast<size_t>(size));
    bytes.resize(file->read(bytes.data(), static_cast<unsigned>(size)));
    package->CloseLZMA(LIB_CAR_DATA);
    return bytes;
}

}  // namespace

bool Scene::RoadBlocksOn() const {
    return m_pGame != nullptr && m_pGame->m_params.raceType == RACE_TYPE_ESCAPE &&
           m_roadBlocks.cars.size() == static_cast<size_t>(k_RoadBlockCars);
}

CCar* Scene::BlockingCar(int group, int index) const {
    if (!RoadBlocksOn() || group < 0 || group >= k_RoadBlockGroups || index < 0 ||
        index >= m_roadBlocks.usedCounts[static_cast<size_t>(group)]) {
        return nullptr;
    }
    return m_roadBlocks.cars[static_cast<size_t>(group * k_RoadBlocksPerGroup + index)].get();
}

CarSceneObject* Scene::BlockingCarObject(int group, int index) const {
    if (BlockingCar(group, index) == nullptr) return nullptr;
    return m_roadBlocks.objects[static_cast<size_t>(group * k_RoadBlocksPerGroup + index)].get();
}

// --- Making and unmaking the cars ---------------------------------------------------------------------------------

void Scene::InitBlockingCars() {
    if (m_pGame == nullptr || m_pGame->m_params.raceType != RACE_TYPE_ESCAPE) return;
    DestroyBlockingCars();
    SceneRoadBlocks& rb = m_roadBlocks;
    rb.cars.resize(static_cast<size_t>(k_RoadBlockCars));
    rb.objects.resize(static_cast<size_t>(k_RoadBlockCars));
    rb.matrices.assign(static_cast<size_t>(k_RoadBlockCars), CMatrix());
    for (CMatrix& m : rb.matrices) m.Zero();
    rb.carData = ReadCarData();
    std::array<bool, k_RoadBlockCars> usable{};
    for (int k = 0; k < k_RoadBlockCars; ++k) {
        auto car = std::make_unique<CCar>(k);
        car->m_position = Vector4s(0, 0, 0);
        car->m_fixedObstacle = 1;
        car->m_game = m_pGame;
        if (m_pMap != nullptr) car->m_road = m_pMap->GetRoad();
        rb.cars[static_cast<size_t>(k)] = std::move(car);
        usable[static_cast<size_t>(k)] = LoadBlockingCarMesh(k, k / k_RoadBlocksPerGroup) == 0;
        CCar& c = *rb.cars[static_cast<size_t>(k)];
        c.m_strobes[0].Start(k_StrobeFlashes, k_StrobePeriodMs, k_StrobePauseMs, 0);
        c.m_strobes[1].Start(k_StrobeFlashes, k_StrobePeriodMs, k_StrobePauseMs, k_StrobeSecondDelayMs);
    }
    rb.carData.clear();
    rb.carData.shrink_to_fit();
    // A car that cannot stand moves behind the usable cars of its group, which are handed out from the front.
    for (int g = 0; g < k_RoadBlockGroups; ++g) {
        int front = 0;
        for (int i = 0; i < k_RoadBlocksPerGroup; ++i) {
            const size_t k = static_cast<size_t>(g * k_RoadBlocksPerGroup + i);
            if (!usable[k]) continue;
            const size_t f = static_cast<size_t>(g * k_RoadBlocksPerGroup + front);
            std::swap(rb.cars[k], rb.cars[f]);
            std::swap(rb.objects[k], rb.objects[f]);
            ++front;
        }
        rb.usableCounts[static_cast<size_t>(g)] = front;
    }
    rb.usedCounts.fill(0);
    rb.active.fill(nullptr);
    rb.activeCar.fill(0);
    rb.activeCount = 0;
}

int Scene::LoadBlockingCarMesh(int slot, int group) {
    SceneRoadBlocks& rb = m_roadBlocks;
    if (slot < 0 || slot >= static_cast<int>(rb.cars.size()) || rb.cars[static_cast<size_t>(slot)] == nullptr ||
        m_pGame == nullptr) {
        return k_RoadBlockErrModel;
    }
    const std::vector<CarInfo_Generic>& police = m_pGame->m_tables.policeCars;
    const std::vector<CarInfo_Generic>& traffic = m_pGame->m_tables.trafficCars;
    std::unique_ptr<CarSceneObject>& object = rb.objects[static_cast<size_t>(slot)];
    object.reset();
    if (police.empty() || traffic.empty()) {
        std::fputs("road blocks: the police or traffic car table is empty; no road-block car can stand\n", stderr);
        return k_RoadBlockErrModel;
    }
    const int id = police.front().animObjectId + group;
    auto body = std::make_unique<CarSceneObject>(id, id);
    if (const int r = body->Load(id, 0); r < 0) {
        std::fprintf(stderr, "road blocks: the body of car %d (object %d) does not load (%d); it stays off the road\n",
                     slot, id, r);
        return k_RoadBlockErrModel;
    }
    object = std::move(body);
    // Of the car record only the mass factor, the vehicle class and the collision mesh are kept.
    const std::vector<uint8_t> read = rb.carData.empty() ? ReadCarData() : std::vector<uint8_t>();
    const std::vector<uint8_t>& carData = rb.carData.empty() ? read : rb.carData;
    const int record = traffic.front().recordIndex + group;
    CTrafficCar scratch;
    CCar& car = *rb.cars[static_cast<size_t>(slot)];
    if (carData.empty() || !LoadTrafficRecord(scratch, record, carData)) {
        std::fprintf(stderr, "road blocks: car %d has no collision mesh (record %d); it stays off the road\n", slot,
                     record);
        object.reset();
        return k_RoadBlockErrModel;
    }
    car.m_massFactor = scratch.m_massFactor;
    car.m_vehicleClass = scratch.m_vehicleClass;
    car.m_mesh = std::move(scratch.m_mesh);
    return 0;
}

void Scene::DestroyBlockingCars() {
    SceneRoadBlocks& rb = m_roadBlocks;
    for (auto& car : rb.cars) car.reset();
    for (auto& object : rb.objects) object.reset();
    std::vector<std::unique_ptr<CCar>>().swap(rb.cars);
    std::vector<std::unique_ptr<CarSceneObject>>().swap(rb.objects);
    std::vector<CMatrix>().swap(rb.matrices);
    rb.usedCounts.fill(0);
    rb.usableCounts.fill(0);
    rb.active.fill(nullptr);
    rb.activeCar.fill(0);
    rb.activeCount = 0;
}

// --- Placing and taking away -------------------------------------------------------------------------------------

void Scene::UpdateBlockages() {
    if (!RoadBlocksOn() || m_pMission == nullptr) return;
    const CCar* player = GetPlayerCar();
    if (player == nullptr) return;
    SceneRoadBlocks& rb = m_roadBlocks;
    std::array<CCar*, k_RoadBlockCars> placed{};  // each car once
    const auto place = [&](WAYPOINT& w, int entry) {
        PlaceBlockingCar(w, entry);
        const int g = GroupOf(w);
        CCar* car =
            rb.cars[static_cast<size_t>(g * k_RoadBlocksPerGroup + rb.activeCar[static_cast<size_t>(entry)])].get();
        const auto end = std::find(placed.begin(), placed.end(), nullptr);
        if (end != placed.end() && std::find(placed.begin(), end, car) == end) *end = car;
    };
    const int waypoints = m_pMission->GetWaypointCount();
    for (int i = 0; i < waypoints; ++i) {
        WAYPOINT* w = m_pMission->GetWaypoint(i);
        if (w == nullptr || !IsRoadBlockWaypoint(*w)) continue;
        const auto end = rb.active.begin() + rb.activeCount;
        const auto found = std::find(rb.active.begin(), end, w);
        const int slot = found != end ? static_cast<int>(found - rb.active.begin()) : -1;
        const int32_t dist = GroundDistance(*w, *player);
        if (dist > k_RoadBlockReach || w->Param(0) != player->m_laps) {
            if (slot >= 0) RemoveBlockingCarByWaypointIndex(slot, false);
            continue;
        }
        if (slot >= 0) continue;
        const size_t g = static_cast<size_t>(GroupOf(*w));
        int free = rb.usableCounts[g] - rb.usedCounts[g];
        if (rb.activeCount < k_ActiveRoadBlocks) {
            if (free <= 0) continue;  // every car of the group that can stand is out
            rb.active[static_cast<size_t>(rb.activeCount)] = w;
            place(*w, rb.activeCount++);
            continue;
        }
        // A full table: the farthest standing road block (the first of equal distances) gives way to a nearer one.
        int farthest = 0;
        int32_t farthestDist = -1;
        for (int e = 0; e < rb.activeCount; ++e) {
            const int32_t d = GroundDistance(*rb.active[static_cast<size_t>(e)], *player);
            if (d > farthestDist) {
                farthestDist = d;
                farthest = e;
            }
        }
        if (farthestDist <= dist) continue;
        if (GroupOf(*rb.active[static_cast<size_t>(farthest)]) == static_cast<int>(g)) ++free;
        if (free <= 0) continue;
        RemoveBlockingCarByWaypointIndex(farthest, true);
        rb.active[static_cast<size_t>(farthest)] = w;
        place(*w, farthest);
    }
    SettleBlockingCars();
    // A road block placed now is drawn where it stands on the ground from its first frame, not where it stood
    // before (the display matrices take the drawn position of the frame before).
    for (CCar* car : placed) {
        if (car == nullptr) continue;
        car->m_renderPositionInt = car->m_position;
        car->m_renderPosition = {static_cast<float>(car->m_position.x), static_cast<float>(car->m_position.y),
                                 static_cast<float>(car->m_position.z)};
        car->m_slowMotionStart = car->m_renderPosition;
    }
}

void Scene::PlaceBlockingCar(WAYPOINT& w, int entry) {
    SceneRoadBlocks& rb = m_roadBlocks;
    const int g = GroupOf(w);
    const int index = rb.usedCounts[static_cast<size_t>(g)]++;
    rb.activeCar[static_cast<size_t>(entry)] = index;
    CCar& car = *rb.cars[static_cast<size_t>(g * k_RoadBlocksPerGroup + index)];
    car.m_position = Vector4s(static_cast<int32_t>(-w.position.x), 0, static_cast<int32_t>(w.position.y));
    const float heading = static_cast<float>(w.Param(1));
    car.m_rotation.y = static_cast<int32_t>(heading * k_DegreesToRadians * static_cast<float>(k_FullTurn) / k_TwoPi) &
                       (k_FullTurn - 1);
    if (m_pMap != nullptr) {
        int section = 0;
        CCollideCar::RecomputeSection(&car, m_pMap->GetRoad(), car.m_position, section, true);
    }
    car.m_collisionBodyBuilt = 0;
    car.m_prevPosition = car.m_position;
}

// The removed entry's car leaves the used range: the group's last used car takes its index, with its body and
// matrix, and the entry that stood on that last car now names its new index.
void Scene::RemoveBlockingCarByWaypointIndex(int index, bool keepSlot) {
    SceneRoadBlocks& rb = m_roadBlocks;
    if (!RoadBlocksOn() || index < 0 || index >= rb.activeCount) return;
    const WAYPOINT* w = rb.active[static_cast<size_t>(index)];
    const int g = GroupOf(*w);
    int& used = rb.usedCounts[static_cast<size_t>(g)];
    if (used > 0) {
        --used;
        const int k = rb.activeCar[static_cast<size_t>(index)];
        if (k != used) {
            const size_t a = static_cast<size_t>(g * k_RoadBlocksPerGroup + k);
            const size_t b = static_cast<size_t>(g * k_RoadBlocksPerGroup + used);
            std::swap(rb.cars[a], rb.cars[b]);
            std::swap(rb.objects[a], rb.objects[b]);
            std::swap(rb.matrices[a], rb.matrices[b]);
            for (int e = 0; e < rb.activeCount; ++e) {
                if (e != index && GroupOf(*rb.active[static_cast<size_t>(e)]) == g &&
                    rb.activeCar[static_cast<size_t>(e)] == used) {
                    rb.activeCar[static_cast<size_t>(e)] = k;
                }
            }
        }
    }
    if (keepSlot) return;
    for (int e = index; e + 1 < rb.activeCount; ++e) {
        rb.active[static_cast<size_t>(e)] = rb.active[static_cast<size_t>(e + 1)];
        rb.activeCar[static_cast<size_t>(e)] = rb.activeCar[static_cast<size_t>(e + 1)];
    }
    --rb.activeCount;
    rb.active[static_cast<size_t>(rb.activeCount)] = nullptr;
    rb.activeCar[static_cast<size_t>(rb.activeCount)] = 0;
}

// The standing road blocks follow the ground and keep where the collisions of the step pushed them.
void Scene::SettleBlockingCars() {
    const RoadStruct* road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
    if (road == nullptr) return;
    for (int g = 0; g < k_RoadBlockGroups; ++g) {
        for (int i = 0; i < m_roadBlocks.usedCounts[static_cast<size_t>(g)]; ++i) {
            CCar& car = *BlockingCar(g, i);
            car.UpdateSectionAndGroundY(road, true);
            car.UpdateRotationByCollisions();
            car.m_prevPosition = car.m_position;
            car.UpdateVelocity();
            car.UpdateDirectionVector();
            car.m_collisionFlags = 0;
        }
    }
}

void Scene::ForEachCollidableBlockingCar(const std::function<void(CCar&)>& fn) {
    if (!RoadBlocksOn()) return;
    for (int g = 0; g < k_RoadBlockGroups; ++g) {
        for (int i = 0; i < m_roadBlocks.usedCounts[static_cast<size_t>(g)]; ++i) {
            CCar* car = BlockingCar(g, i);
            if (car != nullptr && car->CastToCCar() != nullptr && car->IsCarCollidable()) fn(*car);
        }
    }
}
