#include "content/Cars.h"

namespace {

constexpr int32_t BIKE = CAR_CLASS_BIKE;
constexpr int32_t STREET = CAR_CLASS_STREET;
constexpr int32_t SPORT = CAR_CLASS_SPORT;
constexpr int32_t SUPER = CAR_CLASS_SUPER;

// Prices rise so that the next car is three to five race wins away; top speeds run from 230 km/h for the
// humblest hatch to 420 km/h for the two fastest, so those pass 407 km/h on the display at full nitro.
const std::array<PlayerCarContent, k_PlayerCarCount> k_PlayerCars = {{
    //  class   engine family        lvl  price    top km/h
    {STREET, ENGINE_FOUR, 0, 0, 230},                           //  0 Pico
    {STREET, ENGINE_FOUR, 0, 0, 236},                           //  1 Civet
    {STREET, ENGINE_FOUR_TURBO, 1, 8000, 242},                  //  2 Brisa
    {BIKE, ENGINE_BIKE, 0, 0, 238},                             //  3 Sparrow 250
    {STREET, ENGINE_FOUR, 2, 11000, 248},                       //  4 Volta
    {BIKE, ENGINE_BIKE, 3, 14000, 262},                         //  5 Kestrel 600
    {STREET, ENGINE_V6, 4, 17000, 255},                         //  6 Rondo
    {STREET, ENGINE_FOUR_TURBO, 5, 21000, 264},                 //  7 Lynx GT
    {STREET, ENGINE_V6, 6, 25000, 270},                         //  8 Marlin
    {STREET, ENGINE_V6_TURBO, 7, 30000, 276},                   //  9 Bravura
    {STREET, ENGINE_V8, 8, 36000, 282},                         // 10 Kodiak
    {SPORT, ENGINE_FOUR_TURBO, 10, 45000, 292},                 // 11 Stinger
    {BIKE, ENGINE_BIKE, 12, 55000, 300},                        // 12 Talon 900
    {SPORT, ENGINE_V6_TURBO, 14, 68000, 304},                   // 13 Falco
    {SPORT, ENGINE_V6, 16, 80000, 310},                         // 14 Cobalt
    {SPORT, ENGINE_V6, 18, 95000, 316},                         // 15 Meridian
    {SPORT, ENGINE_V6_TURBO, 20, 110000, 324},                  // 16 Vireo S
    {BIKE, ENGINE_BIKE, 22, 120000, 332},                       // 17 Raptor 1000
    {SPORT, ENGINE_V8, 24, 140000, 336},                        // 18 Tornado
    {SPORT, ENGINE_V6_TURBO, 26, 160000, 344},                  // 19 Sirocco
    {SPORT, ENGINE_V8, 28, 185000, 352},                        // 20 Atlas GT
    {SUPER, ENGINE_V6_TURBO, 30, 220000, 362},                  // 21 Nova R
    {BIKE, ENGINE_BIKE, 32, 240000, 368},                       // 22 Mako RR
    {SUPER, ENGINE_V8, 34, 270000, 374},                        // 23 Aurora
    {SUPER, ENGINE_V8, 36, 310000, 384},                        // 24 Hyperion
    {SUPER, ENGINE_V12, 38, 350000, 392},                       // 25 Vortex
    {SUPER, ENGINE_V12, 40, 400000, 400},                       // 26 Spectre
    {SUPER, ENGINE_V12, 42, 450000, 408},                       // 27 Zenith
    {SUPER, ENGINE_V12, k_UnlockedByAchievement, 600000, 420},  // 28 Phantom X
    {SUPER, ENGINE_V12, 44, 520000, 420},                       // 29 Titan V12
}};

// Police types 1-3 (standard, SUV, hatchback) on records 30-32 and bodies 80-82.
const std::array<GenericCarContent, k_PoliceCarCount> k_PoliceCars = {{
    {k_CarRecordPolice0 + 0, k_ObjectPolice0 + 0},
    {k_CarRecordPolice0 + 1, k_ObjectPolice0 + 1},
    {k_CarRecordPolice0 + 2, k_ObjectPolice0 + 2},
}};

// Traffic kinds 0-7 (sedan … car transporter) on records 33-40 and bodies 84-91.
const std::array<GenericCarContent, k_TrafficCarCount> k_TrafficCars = {{
    {k_CarRecordTraffic0 + TRAFFIC_SEDAN, k_ObjectTraffic0 + TRAFFIC_SEDAN},
    {k_CarRecordTraffic0 + TRAFFIC_SUV, k_ObjectTraffic0 + TRAFFIC_SUV},
    {k_CarRecordTraffic0 + TRAFFIC_HATCHBACK, k_ObjectTraffic0 + TRAFFIC_HATCHBACK},
    {k_CarRecordTraffic0 + TRAFFIC_VAN, k_ObjectTraffic0 + TRAFFIC_VAN},
    {k_CarRecordTraffic0 + TRAFFIC_TAXI, k_ObjectTraffic0 + TRAFFIC_TAXI},
    {k_CarRecordTraffic0 + TRAFFIC_PICKUP, k_ObjectTraffic0 + TRAFFIC_PICKUP},
    {k_CarRecordTraffic0 + TRAFFIC_CITY_BUS, k_ObjectTraffic0 + TRAFFIC_CITY_BUS},
    {k_CarRecordTraffic0 + TRAFFIC_CAR_TRANSPORTER, k_ObjectTraffic0 + TRAFFIC_CAR_TRANSPORTER},
}};

static_assert(k_CarRecordTraffic0 + k_TrafficCarCount == k_CarRecordCount);

}  // namespace

const std::array<PlayerCarContent, k_PlayerCarCount>& PlayerCars() { return k_PlayerCars; }
const std::array<GenericCarContent, k_PoliceCarCount>& PoliceCars() { return k_PoliceCars; }
const std::array<GenericCarContent, k_TrafficCarCount>& TrafficCars() { return k_TrafficCars; }

int32_t CarType(const PlayerCarContent& car) { return car.carClass == CAR_CLASS_BIKE ? CAR_TYPE_BIKE : CAR_TYPE_CAR; }

int32_t SellValue(const PlayerCarContent& car) { return car.price / 2; }
