// The vehicles: the thirty player cars with their class, engine, unlock level and price, and the police and
// traffic entries. Model id = car data record = object id − 1 = the car's place in the table.
#pragma once

#include <array>
#include <cstdint>

#include "ids/Vehicles.h"

struct PlayerCarContent {
    int32_t carClass = 0;      // eCAR_CLASS
    int32_t engineFamily = 0;  // eENGINE_FAMILY
    int32_t unlockLevel = 0;   // completion level, or k_UnlockedByAchievement
    int32_t price = 0;         // dollars; sells for half
    int32_t topSpeedKmh = 0;   // the record's top-gear end speed
};

constexpr int32_t k_UnlockedByAchievement = -1;  // not in the completion tree
constexpr int k_SecretCar = 28;                  // Phantom X, unlocked by achievement 16
constexpr int k_TimeTrialReferenceCar = 0;       // Pico, the slowest starting car

struct GenericCarContent {
    int32_t recordIndex = 0;
    int32_t objectId = 0;
};

const std::array<PlayerCarContent, k_PlayerCarCount>& PlayerCars();
const std::array<GenericCarContent, k_PoliceCarCount>& PoliceCars();    // by police type − 1
const std::array<GenericCarContent, k_TrafficCarCount>& TrafficCars();  // by eTRAFFIC_KIND

int32_t CarType(const PlayerCarContent& car);  // bikes are class 0
int32_t SellValue(const PlayerCarContent& car);
