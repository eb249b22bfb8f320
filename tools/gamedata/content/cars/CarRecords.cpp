#include "content/cars/CarRecords.h"

#include <algorithm>
#include <cmath>

#include "content/Cars.h"
#include "content/cars/CarBody.h"
#include "ids/EngineBanks.h"
#include "ids/Vehicles.h"

namespace {

// --- How each class drives -------------------------------------------------------------------------------------

// A class's gearbox and handling; a car then scales its speeds to its own top speed.
struct ClassTuning {
    int gears = 0;           // forward gears; the record adds the base row 0
    int firstGearKmh = 0;    // where first gear ends
    int firstLengthPct = 0;  // first gear's length; later gears grow toward lastLengthPct
    int lastLengthPct = 0;
    int turnRateLow = 0;  // turn rate at the bottom of the speed range and in the top gear
    int turnRateHigh = 0;
    uint8_t brakeDecel = 0;
    uint8_t roadSlowdown = 0;
    uint16_t slidingBase = 0;  // × 5 / 2: the slide limit
    uint16_t driftSide = 0;    // × 2 / 3: how far a drift pushes the car sideways
    uint16_t steering = 0;     // / 150 × 4096: the button steering rate
    uint8_t gearChangeFrames = 0;
    int32_t massLow = 0;  // mass factor of the cheapest and of the dearest car of the class
    int32_t massHigh = 0;
};

// Bikes shift fast and turn sharply; supercars pull long gears and weigh more.
// clang-format off
constexpr ClassTuning k_Bike   = {5, 62, 110, 240, 260, 170, 62, 26, 40, 900,  24, 2,  250,  350};
constexpr ClassTuning k_Street = {5, 64, 120, 260, 230, 150, 50, 30, 56, 1050, 20, 4,  900, 1500};
constexpr ClassTuning k_Sport  = {6, 78, 115, 280, 240, 150, 58, 28, 64, 1200, 21, 3, 1300, 1900};
constexpr ClassTuning k_Super  = {7, 92, 110, 300, 250, 140, 66, 26, 72, 1350, 22, 3, 1700, 2500};
// clang-format on

const ClassTuning& TuningOf(int carClass) {
    switch (carClass) {
        case CAR_CLASS_BIKE:
            return k_Bike;
        case CAR_CLASS_STREET:
            return k_Street;
        case CAR_CLASS_SPORT:
            return k_Sport;
        default:
            return k_Super;
    }
}

// --- Paint presets -------------------------------------------------------------------------------------------------

// One paint: hue in degrees with the saturation and value changes of the recolouring, for the body; the trim,
// the stripes and the rims take it darker and paler.
struct Paint {
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
};

// Twelve paints, hues 30 degrees apart so that a grid of six shows six colours.
// clang-format off
constexpr std::array<Paint, 12> k_Paints = {{
    {  0.0f,  0.10f,  0.00f},  // race red
    {210.0f,  0.05f, -0.05f},  // royal blue
    {240.0f, -0.90f, -0.85f},  // piano black
    { 90.0f, -1.00f,  0.90f},  // glacier white
    { 30.0f,  0.10f,  0.05f},  // sunset orange
    { 60.0f,  0.00f,  0.10f},  // taxi yellow
    {120.0f, -0.10f, -0.10f},  // racing green
    {150.0f, -0.85f,  0.30f},  // silver
    {180.0f,  0.00f,  0.00f},  // lagoon teal
    {270.0f,  0.00f, -0.10f},  // violet
    {300.0f,  0.05f,  0.00f},  // magenta
    {330.0f, -0.60f, -0.40f},  // gunmetal plum
}};
// clang-format on

std::array<float, 12> PaintRow(const Paint& p) {
    return {p.hue,
            p.saturation,
            p.value,  // body
            p.hue,
            p.saturation,
            p.value - 0.30f,  // trim
            p.hue,
            p.saturation - 0.40f,
            p.value + 0.20f,  // stripes
            0.0f,
            -0.90f,
            p.value * 0.5f - 0.2f};  // rims
}

// Player car m: 8 to 12 presets, always with red, blue, black and white.
std::vector<std::array<float, 12>> PlayerPaints(int model) {
    const int count = 8 + model % 5;
    std::vector<std::array<float, 12>> rows;
    for (int i = 0; i < count; ++i) rows.push_back(PaintRow(k_Paints[static_cast<size_t>(i)]));
    return rows;
}

// A traffic paint, as the race draws it: red 0-255, then green and blue as fractions 0-2.55 (the race scales them
// by 100). Each kind takes 4-8 everyday paints; taxis come in their yellows, buses in the city's liveries.
struct TrafficPaint {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};
std::vector<std::array<float, 12>> TrafficTints(int kind) {
    // clang-format off
    constexpr std::array<TrafficPaint, 8> k_Everyday = {{
        {236.0f, 2.36f, 2.32f},  // white
        {178.0f, 1.82f, 1.88f},  // silver
        {42.0f, 0.44f, 0.48f},   // black
        {142.0f, 0.22f, 0.24f},  // dark red
        {36.0f, 0.58f, 1.28f},   // navy blue
        {54.0f, 1.02f, 0.66f},   // bottle green
        {204.0f, 1.84f, 1.42f},  // beige
        {104.0f, 1.22f, 1.46f},  // steel blue
    }};
    constexpr std::array<TrafficPaint, 8> k_Taxi = {{
        {246.0f, 1.96f, 0.26f}, {240.0f, 1.84f, 0.18f}, {250.0f, 2.08f, 0.40f}, {232.0f, 1.76f, 0.30f},
        {244.0f, 1.90f, 0.22f}, {236.0f, 1.98f, 0.36f}, {248.0f, 1.88f, 0.14f}, {238.0f, 1.80f, 0.28f},
    }};
    constexpr std::array<TrafficPaint, 5> k_Bus = {{
        {204.0f, 0.36f, 0.30f}, {40.0f, 0.96f, 1.64f}, {236.0f, 2.36f, 2.32f}, {60.0f, 1.40f, 0.62f},
        {230.0f, 1.50f, 0.30f},
    }};
    // clang-format on
    const int count = 4 + kind % 5;
    std::vector<std::array<float, 12>> rows;
    for (int i = 0; i < count; ++i) {
        const TrafficPaint& p = kind == TRAFFIC_TAXI       ? k_Taxi[static_cast<size_t>(i % 8)]
                                : kind == TRAFFIC_CITY_BUS ? k_Bus[static_cast<size_t>(i % 5)]
                                                           : k_Everyday[static_cast<size_t>((i + 3 * kind) % 8)];
        rows.push_back({p.red, p.green, p.blue, p.red, p.green, p.blue, p.red, p.green, p.blue, 0.0f, 0.0f, 0.0f});
    }
    return rows;
}

// --- Records -------------------------------------------------------------------------------------------------------

// Gear end speeds rise from the first gear's end to the top speed, closer together at the top; lengths grow.
std::vector<CarGearFile> Gears(const ClassTuning& t, int topKmh, int family) {
    const EngineBankTable& engine = EngineBanksOf(family);
    const int idle = engine.idleRpm;
    const int redline = engine.maxRpm - engine.maxRpm / 40;
    std::vector<CarGearFile> rows;
    rows.push_back(
        {0, 100, static_cast<uint16_t>(idle), static_cast<uint16_t>(idle), static_cast<uint16_t>(t.turnRateLow)});
    for (int g = 1; g <= t.gears; ++g) {
        const double f = static_cast<double>(g - 1) / (t.gears - 1);
        const double eased = 1.0 - (1.0 - f) * (1.0 - f);  // big steps low down, small ones near the top
        const int kmh =
            static_cast<int>(std::lround(t.firstGearKmh + (topKmh - t.firstGearKmh) * (0.55 * f + 0.45 * eased)));
        const int length = t.firstLengthPct + (t.lastLengthPct - t.firstLengthPct) * (g - 1) / (t.gears - 1);
        // After a shift the engine drops to where the new gear's start speed sits in its rpm range.
        const int startRpm = g == 1 ? idle : redline * rows.back().endKmh / std::max(kmh, 1);
        const int turn = t.turnRateLow + (t.turnRateHigh - t.turnRateLow) * g / t.gears;
        rows.push_back({static_cast<uint16_t>(kmh), static_cast<uint16_t>(length),
                        static_cast<uint16_t>(std::max(startRpm, idle)), static_cast<uint16_t>(redline),
                        static_cast<uint16_t>(turn)});
    }
    return rows;
}

// The camera values: chase pair 1 (distance, height) closer than pair 2, the additions, the interior height, the
// wobble amount and rate, the top speed of the speed shake and the four values of the cool camera.
std::array<int16_t, 13> CameraPlacement(const CarBody& body, int topKmh) {
    const int16_t length = static_cast<int16_t>(body.length * k_WorldUnitsPerMetre);
    const int16_t height = static_cast<int16_t>(body.height * k_WorldUnitsPerMetre);
    // The chase views stand back about two and a half body lengths and look down at roughly a third of that, so
    // the whole car sits in the lower third with the road open above it; short bikes come a little closer.
    return {static_cast<int16_t>(length * 8 / 5 + 200),
            static_cast<int16_t>(height + 60),
            static_cast<int16_t>(length * 21 / 10 + 300),
            static_cast<int16_t>(height + 120),
            static_cast<int16_t>(length / 6),
            static_cast<int16_t>(height / 5),
            static_cast<int16_t>(height / 3),
            6,
            12,
            static_cast<int16_t>(topKmh * 3 / 4),
            static_cast<int16_t>(length * 2),
            static_cast<int16_t>(height + 90),
            static_cast<int16_t>(length / 2)};
}

int32_t MassOf(const ClassTuning& t, int rank, int ranks) {
    return t.massLow + (t.massHigh - t.massLow) * rank / std::max(ranks - 1, 1);
}

// What every record takes from its class and body: gears, brakes, handling, camera values and the hull.
CarRecordFile BaseRecord(const ClassTuning& t, const CarBody& body, int topKmh, int family) {
    CarRecordFile r;
    r.gears = Gears(t, topKmh, family);
    r.brakeDecel = t.brakeDecel;
    r.roadSlowdown = t.roadSlowdown;
    r.slidingBase = t.slidingBase;
    r.driftSideFactor = t.driftSide;
    r.steeringRate = t.steering;
    r.steeringSecond = 100;
    r.cameraViews = {static_cast<uint16_t>(body.height * k_WorldUnitsPerMetre * 0.7f), 100, 30, 40};
    r.cameraPlacement = CameraPlacement(body, topKmh);
    r.unusedFloat = 1.0f;
    r.launchGravity = 2.5f;
    r.gearChangeFrames = t.gearChangeFrames;
    r.shakeDegrees = {2.0f, 3.0f};
    for (const MeshVertex& v : CollisionMeshOf(body)) r.mesh.push_back({v.x, v.y, v.z});
    return r;
}

CarRecordFile PlayerRecord(int model) {
    const PlayerCarContent& car = PlayerCars()[static_cast<size_t>(model)];
    const ClassTuning& t = TuningOf(car.carClass);
    const CarBody& body = BodyOfRecord(model);
    CarRecordFile r = BaseRecord(t, body, car.topSpeedKmh, car.engineFamily);
    r.brakeDecel = static_cast<uint8_t>(t.brakeDecel + model / 6);
    r.slidingBase = static_cast<uint16_t>(t.slidingBase + model % 4 * 2);
    r.steeringRate = static_cast<uint16_t>(t.steering + model % 3);
    r.steeringSecond = static_cast<uint16_t>(100 + model);
    if (car.carClass == CAR_CLASS_BIKE) r.shakeDegrees[0] = 4.0f;
    // Within its class a dearer car is heavier: the rank counts the cheaper cars of the same class.
    int rank = 0, ranks = 0;
    for (const PlayerCarContent& other : PlayerCars()) {
        if (other.carClass != car.carClass) continue;
        ++ranks;
        if (other.price < car.price) ++rank;
    }
    r.massFactor = MassOf(t, rank, ranks);
    r.vehicleClass = static_cast<uint8_t>(car.carClass);
    // Ratings of the garage's bars (speed, acceleration, handling, braking) rise with the price.
    const int rating = 10 + 90 * std::min(car.price, 600000) / 600000;
    r.menuStats = {static_cast<uint8_t>(std::max(rating, 10 + (car.topSpeedKmh - 230) * 90 / 190)),
                   static_cast<uint8_t>(rating), static_cast<uint8_t>(std::min(rating + 5, 100)),
                   static_cast<uint8_t>(std::max(rating - 5, 10))};
    // The two starting cars without paint and decal choice.
    const bool plain = model == 0 || model == 3;
    r.colourMenuValue = plain ? 0 : 1;
    r.garageMenuValue = plain ? 0 : 1;
    r.colours = PlayerPaints(model);
    return r;
}

// Police cars drive like sport cars with a stronger brake; each keeps one livery.
CarRecordFile PoliceRecord(int type) {
    constexpr std::array<int, k_PoliceCarCount> k_TopKmh = {318, 296, 306};
    const int record = k_CarRecordPolice0 + type;
    const CarBody& body = BodyOfRecord(record);
    CarRecordFile r = BaseRecord(k_Sport, body, k_TopKmh[static_cast<size_t>(type)], ENGINE_V8);
    r.brakeDecel = static_cast<uint8_t>(k_Sport.brakeDecel + 10);
    r.steeringSecond = 110;
    r.massFactor = 1800 + 300 * type;
    r.vehicleClass = CAR_CLASS_SPORT;
    r.menuStats = {70, 70, 60, 80};
    r.colours = {PaintRow({220.0f, -0.2f, -0.6f})};
    return r;
}

// Traffic rolls slowly and weighs from a hatchback's 1300 to a loaded transporter's 9000.
CarRecordFile TrafficRecord(int kind) {
    struct TrafficTuning {
        int topKmh = 0;
        int32_t mass = 0;
        uint8_t carClass = 0;
    };
    // clang-format off
    constexpr std::array<TrafficTuning, k_TrafficCarCount> k_Traffic = {{
        {170, 1500, CAR_CLASS_STREET},  // sedan
        {160, 2200, CAR_CLASS_SPORT},   // SUV
        {165, 1300, CAR_CLASS_STREET},  // hatchback
        {140, 3000, CAR_CLASS_SPORT},   // van
        {170, 1550, CAR_CLASS_STREET},  // taxi
        {150, 2600, CAR_CLASS_SPORT},   // pickup
        {110, 8000, CAR_CLASS_SUPER},   // city bus
        {105, 9000, CAR_CLASS_SUPER},   // car transporter
    }};
    // clang-format on
    const TrafficTuning& traffic = k_Traffic[static_cast<size_t>(kind)];
    const CarBody& body = BodyOfRecord(k_CarRecordTraffic0 + kind);
    ClassTuning slow = k_Street;
    slow.firstGearKmh = 60;
    slow.gearChangeFrames = 5;
    CarRecordFile r = BaseRecord(slow, body, traffic.topKmh, ENGINE_FOUR);
    r.steeringSecond = 90;
    r.shakeDegrees = {1.0f, 2.0f};
    r.massFactor = traffic.mass;
    r.vehicleClass = traffic.carClass;
    r.menuStats = {20, 20, 20, 20};
    r.colours = TrafficTints(kind);
    return r;
}

}  // namespace

std::vector<CarRecordFile> CarDataRecords() {
    std::vector<CarRecordFile> records;
    for (int model = 0; model < k_PlayerCarCount; ++model) records.push_back(PlayerRecord(model));
    for (int type = 0; type < k_PoliceCarCount; ++type) records.push_back(PoliceRecord(type));
    for (int kind = 0; kind < k_TrafficCarCount; ++kind) records.push_back(TrafficRecord(kind));
    return records;
}

bool CarDataLibrary(Bytes& out) { return WriteCarDataLibrary(CarDataRecords(), out); }
