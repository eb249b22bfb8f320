#include "content/Cities.h"

#include <cmath>

#include "content/Cars.h"
#include "ids/RaceTypes.h"

namespace {

constexpr int32_t US = k_RegionKeyUS;
constexpr int32_t EU = k_RegionKeyEU;

constexpr int32_t NORMAL = RACE_TYPE_NORMAL;
constexpr int32_t LAST_MAN = RACE_TYPE_LAST_MAN;
constexpr int32_t POINTS = RACE_TYPE_POINTS;
constexpr int32_t GHOST = RACE_TYPE_GHOST;
constexpr int32_t DUEL = RACE_TYPE_DUEL;
constexpr int32_t DRIFT = RACE_TYPE_DRIFT;
constexpr int32_t VIGILANTE = RACE_TYPE_VIGILANTE;
constexpr int32_t ESCAPE = RACE_TYPE_ESCAPE;
constexpr int32_t TIME_TRIAL = RACE_TYPE_TIME_TRIAL;
constexpr int32_t CASH = RACE_TYPE_CASH;
constexpr int32_t TEST_DRIVE = RACE_TYPE_TEST_DRIVE;
constexpr int32_t ACADEMY = RACE_TYPE_ACADEMY;

constexpr int32_t k_BustsLimit = 3;

// Drift targets follow how much room a track gives: the wide bends of Sunset Strip and the hairpins of the
// mountain roads ask most, the tight cobbles of the Old Quarter least. Cash and takedown targets rise with the
// order in which the career opens the cities.
const std::array<CityContent, k_CityCount> k_Cities = {{
    //  region  slots 0-3                                 lap m  box x × z m   centre x, z m  drift  cash  takedowns
    {US, {NORMAL, TIME_TRIAL, TEST_DRIVE, LAST_MAN}, 2400, 990, 640, 40, -25, 14000, 4000, 4, k_BustsLimit},
    {EU, {NORMAL, DRIFT, DUEL, ACADEMY}, 2000, 750, 580, -30, 15, 12000, 4500, 4, k_BustsLimit},
    {US, {CASH, NORMAL, VIGILANTE, POINTS}, 2600, 1060, 750, 10, 60, 16000, 5000, 4, k_BustsLimit},
    {US, {TIME_TRIAL, LAST_MAN, ESCAPE, GHOST}, 3500, 1500, 890, -120, 80, 20000, 5500, 5, k_BustsLimit},
    {EU, {NORMAL, DUEL, DRIFT, CASH}, 3500, 1350, 1070, 60, -140, 22000, 6000, 5, k_BustsLimit},
    {EU, {ESCAPE, NORMAL, TIME_TRIAL, VIGILANTE}, 2800, 1120, 760, -20, -40, 15000, 6500, 5, k_BustsLimit},
    {EU, {VIGILANTE, ESCAPE, LAST_MAN, NORMAL}, 2700, 1050, 780, 35, 20, 15500, 7000, 5, k_BustsLimit},
    {US, {DRIFT, CASH, NORMAL, DUEL}, 3000, 1350, 740, -60, 10, 25000, 7500, 5, k_BustsLimit},
    {EU, {LAST_MAN, TIME_TRIAL, DRIFT, POINTS}, 3300, 1220, 1010, 90, 45, 21000, 8000, 6, k_BustsLimit},
    {US, {DUEL, VIGILANTE, CASH, ESCAPE}, 2500, 880, 830, 15, -10, 14500, 8500, 6, k_BustsLimit},
    {EU, {ACADEMY, NORMAL, GHOST, TIME_TRIAL}, 3400, 1390, 880, -75, -55, 18000, 8800, 6, k_BustsLimit},
    {US, {ESCAPE, LAST_MAN, VIGILANTE, NORMAL}, 3200, 1290, 930, 25, 70, 19000, 9000, 6, k_BustsLimit},
}};

constexpr double k_TimeTrialSpeedShare = 0.80;  // of the reference car's top speed, held over three laps
constexpr double k_TimeTrialSlack = 1.15;
constexpr double k_DrivenShareOfTopSpeed = 0.65;  // a car drives at 65 % of its record's top-gear end speed
constexpr double k_KmhPerMetrePerSecond = 3.6;

}  // namespace

const std::array<CityContent, k_CityCount>& Cities() { return k_Cities; }

int32_t TimeLimitSeconds(const CityContent& city) {
    const double topSpeed =
        PlayerCars()[k_TimeTrialReferenceCar].topSpeedKmh * k_DrivenShareOfTopSpeed / k_KmhPerMetrePerSecond;
    const double seconds = k_CareerLaps * city.lapLengthMetres / (k_TimeTrialSpeedShare * topSpeed);
    return static_cast<int32_t>(std::ceil(seconds * k_TimeTrialSlack));
}
