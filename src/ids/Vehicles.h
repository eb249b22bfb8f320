// The vehicles of package 0: how many of each kind, where their car data records and bodies sit, and the
// classes, types and engine families the car table speaks of.
#pragma once

constexpr int k_PlayerCarCount = 30;  // car table entries; model id = car data record = entry index
constexpr int k_PoliceCarCount = 3;   // police types 1-3
constexpr int k_TrafficCarCount = 8;

constexpr int k_CarRecordPolice0 = 30;   // car data records 30-32
constexpr int k_CarRecordTraffic0 = 33;  // 33-40; 33-35 are also the road-block bodies of groups 0-2
constexpr int k_CarRecordCount = 41;

// Bodies in the object library (library 2).
constexpr int k_ObjectPlayerCar0 = 1;  // + model id: bodies 1-30
constexpr int k_ObjectPolice0 = 80;    // + police type − 1; road blocks use 80 + group, so 80-82 are consecutive
constexpr int k_ObjectTraffic0 = 84;   // + traffic kind: 84-91

constexpr int PlayerCarObjectId(int model) { return k_ObjectPlayerCar0 + model; }

enum eCAR_CLASS : int { CAR_CLASS_BIKE = 0, CAR_CLASS_STREET = 1, CAR_CLASS_SPORT = 2, CAR_CLASS_SUPER = 3 };
constexpr int k_CarClassCount = 4;

enum eCAR_TYPE : int { CAR_TYPE_BIKE = 0, CAR_TYPE_CAR = 1 };

// Selects the engine sound bank of a car.
enum eENGINE_FAMILY : int {
    ENGINE_FOUR = 0,
    ENGINE_FOUR_TURBO = 1,
    ENGINE_BIKE = 2,
    ENGINE_V6 = 3,
    ENGINE_V6_TURBO = 4,
    ENGINE_V8 = 5,
    ENGINE_V12 = 6,
};
constexpr int k_EngineFamilyCount = 7;

enum ePOLICE_TYPE : int { POLICE_STANDARD = 1, POLICE_SUV = 2, POLICE_HATCHBACK = 3 };

enum eTRAFFIC_KIND : int {
    TRAFFIC_SEDAN = 0,
    TRAFFIC_SUV = 1,
    TRAFFIC_HATCHBACK = 2,
    TRAFFIC_VAN = 3,
    TRAFFIC_TAXI = 4,
    TRAFFIC_PICKUP = 5,
    TRAFFIC_CITY_BUS = 6,
    TRAFFIC_CAR_TRANSPORTER = 7,
};
