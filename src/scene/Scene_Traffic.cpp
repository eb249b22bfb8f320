// Two-way traffic: the vehicles are built from the traffic car table and the car data, spread over two
// distribution tables (one slot a main-track section and direction) and moved along the road one generation
// step a logic step. A slot near the player puts its vehicle on its lane; a race car's shove or wreck runs the
// vehicle through its push or crash clip.
//
// Units: positions in world units (64 a metre), slot positions and section fractions in 4096ths of a section,
// headings and yaws in 2048ths of a turn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "audio/SoundManager.h"
#include "config/CfgFile.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "ids/CfgKeys.h"
#include "ids/PackageLibs.h"
#include "ids/RaceTypes.h"
#include "ids/SoundIds.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "scene/Scene.h"
#include "vehicle/ByteSpanReader.h"
#include "vehicle/Car.h"
#include "vehicle/CarAnim.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_Fraction = 4096;  // one section
constexpr int k_HalfTurn = 1024;
constexpr int k_Turn = 2048;
constexpr int k_PlayerClearance = 20;    // no vehicle is placed this close to the player's section
constexpr int k_SameVehicleGap = 30;     // sections between two candidate slots of one vehicle
constexpr int k_SpacingLength = 15000;   // 16 × L beyond this ends the spacing search
constexpr int k_StepDistance = 196000;   // 16 × L × the per-step advance: about 47.85 world units
constexpr int k_SmoothingWindow = 9999;  // a lane point this close to the vehicle is eased towards
constexpr int k_PassFractionGap = 512;   // the player passes a vehicle within this much of its section
constexpr int k_TrafficRecordPackage = 0;

// The car record as far as the traffic reads it: the gear rows and handling block are passed over.
constexpr size_t k_IndexEntryBytes = 6;
constexpr size_t k_GearRowBytes = 10;
constexpr size_t k_HandlingBytes = 72;  // from the end of the gear rows to the mass factor
constexpr size_t k_MenuStatBytes = 16;
constexpr size_t k_ColourEntryBytes = 48;  // twelve floats, of which the first three are the paint
constexpr float k_ColourScale = 100.0f;    // the second and third paint values are stored as fractions

int Wrap(int s, int n) { return ((s % n) + n) % n; }

Game* TheGame() { return g_pMainGameClass; }

bool Replaying() { return TheGame() != nullptr && TheGame()->IsReplay(); }

}  // namespace

// --- Distances along the road -----------------------------------------------------------------------------------

int Scene::TrafficLoopDistance(int from, int to, int n) {
    int d = std::abs(from - to);
    if (d >= n / 2) d = from < to ? std::abs(n + from - to) : std::abs(from - n - to);
    return d;
}

// The ground distance between the middle points of two sections, each coordinate taken >> 4, at least 1 so that
// it can divide.
int Scene::TrafficSectionLength(const RoadStruct& road, int a, int b) {
    const Vector4s& p = road.GetSectionRef(a).Centre();
    const Vector4s& q = road.GetSectionRef(b).Centre();
    const int64_t dx = static_cast<int64_t>(p.x >> 4) - (q.x >> 4);
    const int64_t dz = static_cast<int64_t>(p.z >> 4) - (q.z >> 4);
    const int64_t sum = std::min<int64_t>(dx * dx + dz * dz, UINT32_MAX);
    return std::max(Lib3D_NameSpace::ISqrt(static_cast<uint32_t>(sum)), 1);
}

// --- Building the traffic ---------------------------------------------------------------------------------------

void Scene::TraficInit(bool first) {
    Game* game = TheGame();
    const bool ghost = m_pMap != nullptr && m_pMap->m_raceType == RACE_TYPE_GHOST;
    if (ghost || (game != nullptr && game->m_params.noTraffic != 0)) {
        m_trafficExists = false;
        g_carRace.traffic = nullptr;
        g_carRace.trafficRunning = 0;
        return;
    }
    int count = static_cast<int>(CFG::Get(CFG_TRAFFIC_CAR_MAX));
    if (count > k_TrafficMaxCars) {
        std::fprintf(stderr, "traffic: TRAFFIC_CAR_MAX %d is more than the %d vehicles a race records; %d used\n",
                     count, k_TrafficMaxCars, k_TrafficMaxCars);
        count = k_TrafficMaxCars;
    }
    count = std::max(count, 0);
    const std::vector<CarInfo_Generic>* table = game != nullptr ? &game->m_tables.trafficCars : nullptr;
    if (count > 0 && (table == nullptr || table->empty())) {
        std::fputs("traffic: the traffic car table is empty; the race has no traffic\n", stderr);
        count = 0;
    }
    m_trafficExists = count > 1;
    m_traffic.count = count;
    if (first) {
        m_carBodies.traffic.clear();
        m_carBodies.traffic.resize(static_cast<size_t>(count));
        m_traffic.matrices.assign(static_cast<size_t>(count), CMatrix());
    }
    m_traffic.cars.Resize(count);
    m_traffic.vehicles.assign(static_cast<size_t>(count), TrafficVehicle{});
    m_traffic.baseSpacing = 60;
    m_traffic.seed = static_cast<uint32_t>(getRandInGame());
    const int sections = m_pMap != nullptr ? m_pMap->GetRoad()->m_mainCount : 0;
    m_traffic.withRoad.Resize(sections);
    m_traffic.oncoming.Resize(sections);

    std::vector<uint8_t> carData;
    if (count > 0) {
        CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(k_TrafficRecordPackage);
        const int size = package != nullptr && package->GetMainTable() != nullptr
                             ? package->GetMainTable()->GetLibSize(LIB_CAR_DATA)
                             : 0;
        LZMAFile* file = size > 0 ? package->GetLZMAFile(LIB_CAR_DATA) : nullptr;
        if (file != nullptr) {
            carData.resize(static_cast<size_t>(size));
            carData.resize(file->read(carData.data(), static_cast<unsigned>(size)));
            package->CloseLZMA(LIB_CAR_DATA);
        } else {
            std::fputs("traffic: no car data in package 0; the vehicles are left off the road\n", stderr);
        }
    }
    for (int i = 0; i < count; ++i) {
        CTrafficCar& v = m_traffic.cars[i];
        v.m_road = m_pMap != nullptr ? m_pMap->GetRoad() : nullptr;
        v.m_traffic.homeSection = 0;
        v.m_traffic.direction = 0;
        const bool oncoming = i >= count / 2;
        v.m_flags = oncoming ? (k_TrafficOncomingHeading | k_TrafficOncomingLane) : 0;
        v.m_traffic.lanePosition = oncoming ? k_TrafficLaneOncoming : k_TrafficLaneWithRoad;
        m_traffic.vehicles[static_cast<size_t>(i)].loaded = LoadTrafficCar(i, carData);
        v.SetInitialVelocity(Vector4s());
        v.ResetFactors();
        v.m_flags |= k_TrafficInactive;
    }
    g_carRace.traffic = m_trafficExists ? &m_traffic.cars : nullptr;
    g_carRace.trafficRunning = m_trafficExists ? 1 : 0;
    InitializeTrafficState();
}

// Vehicle i takes model j = i mod n of the traffic car table: its object id, and the record that many past the
// table's first record. False (the vehicle stays off the road) when the record is not there.
bool Scene::LoadTrafficCar(int i, const std::vector<uint8_t>& carData) {
    const std::vector<CarInfo_Generic>& table = TheGame()->m_tables.trafficCars;
    const int j = i % static_cast<int>(table.size());
    CTrafficCar& v = m_traffic.cars[i];
    v.m_traffic.objectId = table[static_cast<size_t>(j)].animObjectId;
    debug_out("TRAFFIC CAR %d is model %d\n", j, v.m_traffic.objectId);
    return !carData.empty() && LoadTrafficRecord(v, table[0].recordIndex + j, carData);
}

bool Scene::LoadTrafficRecord(CTrafficCar& v, int record, const std::vector<uint8_t>& carData) {
    ByteSpanReader in(carData.data(), carData.size());
    const int records = in.I16();
    if (in.Failed() || record < 0 || record >= records) {
        std::fprintf(stderr, "traffic: car record %d is not among the %d records; the vehicle stays off the road\n",
                     record, records);
        return false;
    }
    const size_t recordsStart = 2 + static_cast<size_t>(records) * k_IndexEntryBytes;
    in.Seek(2 + static_cast<size_t>(record) * k_IndexEntryBytes);
    const int32_t offset = in.I32();
    if (in.Failed() || offset < 0 || recordsStart + static_cast<size_t>(offset) >= carData.size()) {
        std::fprintf(stderr, "traffic: car record %d lies outside the car data; the vehicle stays off the road\n",
                     record);
        return false;
    }
    in.Seek(recordsStart + static_cast<size_t>(offset));
    const int gears = in.I8();
    in.Skip(static_cast<size_t>(std::max(gears, 0)) * k_GearRowBytes + k_HandlingBytes);
    v.m_massFactor = in.I32();
    const uint8_t vehicleClass = in.U8();
    const bool kept =
        vehicleClass == CAR_CLASS_BIKE || vehicleClass == CAR_CLASS_STREET || vehicleClass == CAR_CLASS_SUPER;
    v.m_vehicleClass = kept ? vehicleClass : static_cast<int32_t>(CAR_CLASS_SPORT);
    in.Skip(k_MenuStatBytes);
    const int32_t colours = in.I32();
    in.Skip(8);  // the colour and garage menu values
    v.m_traffic.colourCount = std::clamp(colours, 0, k_TrafficColourRows);
    if (colours != v.m_traffic.colourCount) {
        std::fprintf(stderr, "traffic: car record %d has %d paints; %d kept\n", record, colours,
                     v.m_traffic.colourCount);
    }
    for (int c = 0; c < v.m_traffic.colourCount; ++c) {
        std::array<float, 3>& paint = v.m_traffic.colours[static_cast<size_t>(c)];
        paint[0] = in.F32();
        paint[1] = in.F32() * k_ColourScale;
        paint[2] = in.F32() * k_ColourScale;
        in.Skip(k_ColourEntryBytes - 12);
    }
    if (colours > k_TrafficColourRows) in.Skip(static_cast<size_t>(colours - k_TrafficColourRows) * k_ColourEntryBytes);
    if (in.Failed() || v.LoadMesh(in) != 0) {
        std::fprintf(stderr, "traffic: car record %d is cut short; the vehicle stays off the road\n", record);
        return false;
    }
    return true;
}

// --- Distribution -----------------------------------------------------------------------------------------------

void Scene::InitializeTrafficState() {
    if (!m_trafficExists || m_pMap == nullptr) return;
    setRandTraffic(m_traffic.seed);
    m_traffic.advance = 1;
    DistributeTraffic(m_traffic.withRoad, false);
    DistributeTraffic(m_traffic.oncoming, true);
}

// One direction's slots: candidate sections at random spacings of about 15000 world units, none within
// k_PlayerClearance sections of the player's car, each vehicle at least k_SameVehicleGap sections after its last
// candidate. Vehicles take turns; the with-road half uses vehicles 0..h − 1, the oncoming half h..2h − 1.
void Scene::DistributeTraffic(StaticArray<TRAFFIC_DISTRIB>& slots, bool oncoming) {
    const RoadStruct& road = *m_pMap->GetRoad();
    const int n = road.m_mainCount;
    // A script may have lowered the count since the vehicles were built; it never names more of them.
    const int h = std::min(m_traffic.count, m_traffic.cars.Size()) / 2;
    if (h == 0) return;
    const CCar* player = GetPlayerCar();
    const int p = player != nullptr ? player->m_section : 0;
    std::vector<int> lastSection(static_cast<size_t>(h), -1);
    const int spacing = m_traffic.baseSpacing;
    int c = 0;
    const int start = getRandTraffic(0, (oncoming ? 4 : 2) * spacing);
    int s = start;
    while (s < n) {
        while (s < n && TrafficLoopDistance(p, s, n) <= k_PlayerClearance) ++s;
        if (s >= n) break;
        if (s != start) {
            const int vehicle = oncoming ? h + c : c;
            const int colours = m_traffic.cars[vehicle].m_traffic.colourCount;
            TRAFFIC_DISTRIB& slot = slots[s];
            slot.vehicleId = static_cast<uint8_t>(vehicle + 1);
            // The C library's generator: colours differ between runs, so a replay records them.
            slot.colourIndex = static_cast<uint8_t>(colours > 0 ? std::rand() % colours : 0);
            c = (c + 1) % h;
        }
        int k = spacing;
        for (int j = 1; s + j < n; ++j) {
            k = j;
            if (16 * TrafficSectionLength(road, s, s + j) > k_SpacingLength) break;
        }
        s += 1 + (oncoming ? getRandTraffic(0, 4 * k) : getRandTraffic(k, k + 10));
        int& last = lastSection[static_cast<size_t>(c)];
        if (last != -1 && s - last <= k_SameVehicleGap - 1) s = last + k_SameVehicleGap;
        last = s;
    }
}

// --- The generation step ----------------------------------------------------------------------------------------

void Scene::TraficGenerate(int playerSection, const RoadStruct& road) {
    if (!m_trafficExists) return;
    // What the contacts wrote into a placed vehicle's record belongs to the slot that placed it.
    for (int i = 0; i < m_traffic.cars.Size(); ++i) {
        CTrafficCar& v = m_traffic.cars[i];
        TRAFFIC_DISTRIB* slot = m_traffic.vehicles[static_cast<size_t>(i)].occupiedSlot;
        if (slot != nullptr && (v.m_flags & k_TrafficInactive) == 0) {
            slot->flags = v.m_traffic.animRecord[k_TrafficAnimFlags];
            slot->clipFrame = v.m_traffic.animRecord[k_TrafficAnimByte3];
            slot->impact = v.m_traffic.animRecord[k_TrafficAnimWreck];
        }
        v.m_flags |= k_TrafficInactive;
    }
    if (m_race.startCountdown > 1 || m_race.raceEndState != 0) return;
    const int n = road.m_mainCount;
    if (n <= 0 || m_traffic.withRoad.Size() != n || m_traffic.oncoming.Size() != n) return;
    bool wreck = false;
    for (int k = 0; k < n; ++k) {
        GenerateTrafficSlot(m_traffic.withRoad[k], k, true, playerSection, road, wreck);
        GenerateTrafficSlot(m_traffic.oncoming[k], k, false, playerSection, road, wreck);
    }
    m_traffic.advance = wreck ? 0 : 1;
}

void Scene::GenerateTrafficSlot(TRAFFIC_DISTRIB& slot, int k, bool withRoad, int playerSection, const RoadStruct& road,
                                bool& wreck) {
    const int n = road.m_mainCount;
    const int along = slot.position / k_Fraction;
    const int s = Wrap(withRoad ? k + along : k - along, n);
    const int next = s + 1 < n ? s + 1 : 0;
    const auto advance = [&]() {
        slot.previousPosition = slot.position;
        slot.position += k_StepDistance / (16 * TrafficSectionLength(road, s, next));
    };
    const bool near = TrafficLoopDistance(playerSection, s, n) < k_TrafficNearSections;
    const int id = slot.vehicleId;
    const bool hasVehicle =
        id != 0 && id <= m_traffic.cars.Size() && m_traffic.vehicles[static_cast<size_t>(id - 1)].loaded;
    if (!near || !hasVehicle) {
        if (!near && (slot.flags & k_SlotWrecked) != 0) {
            slot.flags &= static_cast<uint8_t>(~k_SlotBusy);
            slot.clipFrame = 0;
        }
        // A shove left behind mid-clip holds its slot, as a near one does, until the player comes back to it.
        if (m_traffic.advance != 0 && (slot.flags & (k_SlotPushed | k_SlotWrecked)) == 0) advance();
        return;
    }

    CTrafficCar& v = m_traffic.cars[id - 1];
    TrafficVehicle& extra = m_traffic.vehicles[static_cast<size_t>(id - 1)];
    if (v.m_CrashFrame == -1 && v.m_pushFrame != -1) v.UpdatePush();
    extra.occupiedSlot = &slot;
    v.m_flags &= ~k_TrafficInactive;
    v.m_traffic.homeSection = k;
    v.m_traffic.direction = withRoad ? 0 : 1;
    if (slot.clipFrame == 0 && (slot.flags & k_SlotWrecked) == 0) v.m_CrashFrame = -1;
    v.ResetFactors();

    bool place = true;
    if ((slot.flags & k_SlotPushed) != 0) {
        place = PushTrafficCar(v, slot, withRoad, road);
    } else if ((slot.flags & k_SlotWrecked) != 0) {
        wreck = true;
        place = WreckTrafficCar(v, slot, road);
    } else {
        slot.flags &= static_cast<uint8_t>(~k_SlotBusy);
    }
    if (place && (slot.flags & k_SlotWithdrawn) != 0) {
        v.m_flags |= k_TrafficInactive;
        place = false;
    } else if (place) {
        PlaceTrafficCar(v, slot, s, road);
        if ((slot.flags & (k_SlotPushed | k_SlotWrecked)) == 0) advance();
    }
    v.m_traffic.animRecord[0] = slot.vehicleId;
    v.m_traffic.animRecord[1] = slot.colourIndex;
    v.m_traffic.animRecord[k_TrafficAnimFlags] = slot.flags;
    v.m_traffic.animRecord[k_TrafficAnimByte3] = slot.clipFrame;
    v.m_traffic.animRecord[k_TrafficAnimWreck] = slot.impact;
}

// A shoved vehicle runs its push clip; at its end the slot takes up the road where the vehicle came to rest.
// Always placed afterwards.
bool Scene::PushTrafficCar(CTrafficCar& v, TRAFFIC_DISTRIB& slot, bool withRoad, const RoadStruct& road) {
    if (v.PushBegin(GetPlayerCar()) != 0) {
        slot.clipFrame = 0;
        slot.pushStartFraction = std::abs(slot.position) % k_Fraction;
        int section = v.m_section;
        CCollideCar::UpdateSection(&v, &road, v.m_renderPositionInt, section, false);
        slot.pushStartSection = section;
    }
    ++slot.clipFrame;
    v.m_pushFrame = slot.clipFrame;
    if (slot.clipFrame == CCarAnim::GetAnim(v.m_pushClip)->m_frameCount) {
        v.m_pushFrame = -1;
        slot.clipFrame = 0;
        slot.flags &= static_cast<uint8_t>(~k_SlotBusy);
        int q = v.m_section;
        const int e = GetSectionOffsetByPosition(&v, v.m_renderPositionInt, q, withRoad);
        if (q == slot.pushStartSection) {
            slot.position = slot.position - slot.pushStartFraction + k_Fraction - e;
        } else {
            int m = q - slot.pushStartSection;
            m = m > 0 ? m - 1 : m + 1;
            slot.position = slot.position + (k_Fraction - slot.pushStartFraction) + e + k_Fraction * std::abs(m);
        }
        slot.previousPosition = slot.position;
    }
    return true;
}

// A wrecked vehicle runs its crash clip and then rolls on by itself until it stops; the slot holds still. True
// while the clip runs (the vehicle is placed by it).
bool Scene::WreckTrafficCar(CTrafficCar& v, TRAFFIC_DISTRIB& slot, const RoadStruct& road) {
    TrafficVehicle& extra = m_traffic.vehicles[static_cast<size_t>(&v - m_traffic.cars.begin())];
    if (v.m_CrashFrame != -1) {
        v.m_pushFrame = -1;
        v.m_CrashAnimIndex = slot.impact & 0x0f;
        ++slot.clipFrame;
        v.m_CrashFrame = slot.clipFrame;
        if (slot.clipFrame >= CCarAnim::GetAnim(v.m_CrashAnimIndex)->m_frameCount) {
            v.m_crashEffectLatch = 0;
            v.m_anim.states[k_AnimForcedBrake] = k_AnimIdle;
            v.m_CrashFrame = -1;
            v.m_yaw = extra.crashYaw;
        }
    }
    v.m_rotation.y = v.m_yaw;
    v.UpdateDirectionVector();
    v.UpdateVelocity();
    const bool replay = Replaying();
    if (!replay) v.m_position += v.m_velocity;
    v.ComputeWheelPositionAndLanes(&road);
    v.UpdateSectionAndGroundY(&road, true);
    v.m_collisionBodyBuilt = 0;
    if (!replay && v.m_position.y < v.m_groundY) v.m_position.y = v.m_groundY;
    return v.m_CrashFrame != -1;
}

// The vehicle on its lane at the slot's fraction of section s, turned to the road and set on the ground.
void Scene::PlaceTrafficCar(CTrafficCar& v, TRAFFIC_DISTRIB& slot, int s, const RoadStruct& road) {
    const int n = road.m_mainCount;
    const int next = s + 1 < n ? s + 1 : 0;
    const int f = slot.position % k_Fraction;
    v.m_section = s;
    v.m_prevSection = next;
    v.m_placement.inSectionPos = f;
    SetTrafficRotation(&v, s, f);
    const RoadSection& a = road.GetSectionRef(s);
    const RoadSection& b = road.GetSectionRef(next);
    const bool oncomingLane = (v.m_flags & k_TrafficOncomingLane) != 0;
    const Vector4s& p0 = oncomingLane ? b.points[4] : a.points[3];
    const Vector4s& p1 = oncomingLane ? b.points[5] : a.points[4];
    const Vector4s& p2 = oncomingLane ? a.points[4] : b.points[3];
    const Vector4s& p3 = oncomingLane ? a.points[5] : b.points[4];
    const Vector4s at =
        CalculateTrafficPosition(&v, true, f, slot.flags, slot.clipFrame, p0, p1, p2, p3, slot.impact >> 5);
    v.m_clip.clipBase += v.m_clip.clipDrift;
    const bool replay = Replaying();
    if (!replay) v.m_position = at;
    v.m_collisionBodyBuilt = 0;
    v.UpdateSectionAndGroundY(&road, true);
    v.ComputeWheelPositionAndLanes(&road);
    v.UpdateVelocity();
    PlayTrafficPassSounds(v);
    if (!replay && at.y < v.m_groundY) v.m_position.y = v.m_groundY;
}

// The whoosh of a vehicle the player's car passes within its section; each channel starts only once its last
// sound has ended.
void Scene::PlayTrafficPassSounds(const CTrafficCar& v) {
    const CCar* player = GetPlayerCar();
    if (player == nullptr || player->m_CrashFrame != -1 || player->m_crashEndFrames != 0) return;
    if (player->m_section != v.m_section ||
        std::abs(player->m_placement.inSectionPos - v.m_placement.inSectionPos) >= k_PassFractionGap) {
        return;
    }
    const bool wrongWay = (player->m_stateFlags & CAR_STATE_WRONG_WAY) != 0;
    const auto start = [](int32_t& id, int sound) {
        if (SoundManager::SamplePlaying(id, 0, 0) != -1) return;
        id = sound;
        SoundManager::SampleStart(id, false, 0, 0, 4);
        // TODO: while recording, frame event 8 with the id (Game::AddEventToFrame), once the race recorder exists
    };
    start(m_traffic.soundId, wrongWay ? SOUND_WRONG_WAY : SOUND_PASS_BY);
    const int lane = player->m_borderSide;
    const bool oncoming = v.m_traffic.direction != 0;
    const bool second = oncoming ? ((lane == 0 || lane == -1) && !wrongWay) : ((lane == 0 || lane == 1) && wrongWay);
    if (second) start(m_traffic.secondSoundId, getRand(SOUND_WHOOSH_A, SOUND_WHOOSH_C));
}

// --- Lane, heading and offset -----------------------------------------------------------------------------------

Vector4s Scene::CalculateTrafficPosition(const CTrafficCar* car, bool noSmoothing, int fraction, int slotFlags,
                                         int frame, const Vector4s& p0, const Vector4s& p1, const Vector4s& p2,
                                         const Vector4s& p3, int /*impactLevel*/) {
    const int64_t o = car->m_traffic.lanePosition;
    const int64_t f = fraction;
    const auto lane = [&](int32_t c0, int32_t c1, int32_t c2, int32_t c3) {
        const int64_t a = (c0 * o + c1 * (k_Fraction - o)) / k_Fraction;
        const int64_t b = (c2 * o + c3 * (k_Fraction - o)) / k_Fraction;
        return static_cast<int32_t>(((k_Fraction - f) * a + f * b) / k_Fraction);
    };
    Vector4s result(lane(p0.x, p1.x, p2.x, p3.x), lane(p0.y, p1.y, p2.y, p3.y), lane(p0.z, p1.z, p2.z, p3.z));
    CTrafficCar* v = const_cast<CTrafficCar*>(car);
    if ((slotFlags & k_SlotPushed) != 0) {
        v->CarPushAdjustPosition(frame, car->m_yaw, result);
    } else if ((slotFlags & k_SlotWrecked) != 0) {
        v->CarCrashAdjustPosition(frame, car->m_yaw, result);
    } else if (!noSmoothing) {
        const Vector4s& old = car->m_position;
        const auto close = [](int32_t a, int32_t b) { return std::abs(a - b) <= k_SmoothingWindow; };
        if (close(result.x, old.x) && close(result.y, old.y) && close(result.z, old.z)) {
            result = Vector4s((result.x + 19 * old.x) / 20, (result.y + 19 * old.y) / 20, (result.z + 19 * old.z) / 20);
        }
    }
    return result;
}

void Scene::SetTrafficRotation(CTrafficCar* car, int section, int fraction) {
    const RoadStruct& road = *m_pMap->GetRoad();
    const int n = road.m_mainCount;
    const int u = road.GetSectionRef(section).heading;
    int w = road.GetSectionRef(section + 1 < n ? section + 1 : 0).heading;
    const int t = static_cast<int>(static_cast<float>(fraction) * k_Turn / k_Fraction);
    while (w < u - k_HalfTurn) w += k_Turn;
    while (w > u + k_HalfTurn) w -= k_Turn;
    if ((car->m_flags & k_TrafficOncomingHeading) == 0) {
        car->m_yaw = (t * w + (k_Turn - t) * u) / k_Turn + k_HalfTurn;
    } else {
        car->m_yaw = ((k_Turn - t) * w + t * u) / k_Turn;
    }
    Vector2s forward(0, -k_Fraction);
    forward.SelfRotate(car->m_yaw);
    car->m_forwardXZ = forward;
}

int Scene::GetSectionOffsetByPosition(CCarBase* car, Vector4s position, int& section, bool forward) {
    const RoadStruct& road = *m_pMap->GetRoad();
    CCollideCar::UpdateSection(car, &road, position, section, false);
    const int n = road.m_mainCount;
    int neighbour = forward ? section + 1 : section - 1;
    if (neighbour >= n) neighbour = 0;
    if (neighbour < 0) neighbour = n - 1;
    const Vector4s& m = road.GetSectionRef(section).Centre();
    const Vector4s& q = road.GetSectionRef(neighbour).Centre();
    const float into = static_cast<float>((m - position).Length());
    const float span = static_cast<float>(std::max((m - q).Length(), 1));
    return static_cast<int>(into / span * k_Fraction);
}

// --- Teardown ---------------------------------------------------------------------------------------------------

void Scene::TraficDeinit() {
    if (!m_trafficExists) return;
    if (g_carRace.traffic == &m_traffic.cars) {
        g_carRace.traffic = nullptr;
        g_carRace.trafficRunning = 0;
    }
    for (CTrafficCar& v : m_traffic.cars) v.DeleteMesh();
    for (TrafficVehicle& extra : m_traffic.vehicles) extra.occupiedSlot = nullptr;
    m_traffic.withRoad.Resize(0);
    m_traffic.oncoming.Resize(0);
}

void Scene::TraficReInitForReplay() {
    if (!m_trafficExists) return;
    for (CTrafficCar& v : m_traffic.cars) v.m_flags &= ~0x40;
}
