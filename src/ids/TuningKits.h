// Tuning kits: three categories, ten kit types numbered through them, three levels a type. A kit's table index
// is 3 × type + level; its six effect columns are named below (TUNING_KIT::effects).
#pragma once

enum eTUNING_CATEGORY : int { TUNING_CATEGORY_ENGINE = 0, TUNING_CATEGORY_HANDLING = 1, TUNING_CATEGORY_BOOST = 2 };
constexpr int k_TuningCategoryCount = 3;

enum eTUNING_KIT_TYPE : int {
    KIT_INTAKE = 0,
    KIT_EXHAUST = 1,
    KIT_ECU = 2,
    KIT_GEARBOX = 3,
    KIT_TYRES = 4,
    KIT_SUSPENSION = 5,
    KIT_BRAKES = 6,
    KIT_CHASSIS = 7,
    KIT_NITRO_TANK = 8,
    KIT_INJECTORS = 9,
};
constexpr int k_TuningKitTypeCount = 10;
constexpr int k_TuningKitLevels = 3;

constexpr int TuningKitIndex(int type, int level) { return k_TuningKitLevels * type + level; }

// Columns of TUNING_KIT::effects, percentages unless said. Kits add up, except the injectors, which count as
// the best one fitted.
enum eTUNING_EFFECT : int {
    TUNING_EFFECT_GEAR_LENGTH = 0,  // negative: shorter gears, harder pull
    TUNING_EFFECT_BRAKE = 1,        // shown on the stat bar; the car loader clears it
    TUNING_EFFECT_HANDLING = 2,
    TUNING_EFFECT_TOP_SPEED = 3,
    TUNING_EFFECT_NITRO_CAPACITY = 4,    // in units of k_NitroCapacityPerKitUnit
    TUNING_EFFECT_NITRO_EFFICIENCY = 5,  // a maximum, × 0.05
};
constexpr int k_TuningEffectCount = 6;
constexpr int k_NitroCapacityPerKitUnit = 500;
