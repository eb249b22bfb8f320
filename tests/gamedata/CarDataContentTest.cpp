// The car data of the sample game, loaded record by record as a race loads its cars, checked for what the driving
// and the menus need of it: gearboxes a car can drive, classes and masses as the car table says, paint presets, and
// a collision hull around the middle of the body.
#include <gtest/gtest.h>

#include "content/Cars.h"
#include "content/cars/CarRecords.h"
#include "ids/Vehicles.h"
#include "vehicle/Car.h"

namespace {

int Units(int kmh) { return kmh * 160 / (9 * 25); }

}  // namespace

TEST(CarDataContent, EveryRecordLoadsAndDrives) {
    Bytes library;
    ASSERT_TRUE(CarDataLibrary(library));
    for (int record = 0; record < k_CarRecordCount; ++record) {
        SCOPED_TRACE(record);
        CCarSettings settings;
        settings.recordIndex = record;
        CCar car(0);
        ASSERT_EQ(car.InitCarFromLibrary(library.data(), library.size(), settings, 0, false, false), CAR_DATA_OK);
        ASSERT_GE(car.m_topGear, 5);  // 6 to 8 rows with the base
        ASSERT_LE(car.m_topGear, 7);
        EXPECT_EQ(car.m_gears[0].endSpeed, 0);
        EXPECT_GE(car.m_gears[1].endSpeed, Units(60));
        EXPECT_LE(car.m_gears[1].endSpeed, Units(100));
        for (int g = 1; g <= car.m_topGear; ++g) {
            EXPECT_GT(car.m_gears[g].endSpeed, car.m_gears[g - 1].endSpeed) << g;
            EXPECT_GE(car.m_gears[g].length, 4096) << g;
            EXPECT_LE(car.m_gears[g].length, 3 * 4096) << g;
        }
        EXPECT_GT(car.m_gears[car.m_topGear].rpmEnd, car.m_gears[0].rpmStart);
        EXPECT_GT(car.m_maxSliding, 0);
        EXPECT_LT(car.m_camera.placement[0], car.m_camera.placement[2]);  // chase pair 1 closer than pair 2
        EXPECT_GT(car.m_mesh->m_vertices.m_count, 39);
        EXPECT_LT(car.m_mesh->m_vertices.m_count, 81);
        EXPECT_GT(car.GetLengthFront(), 0);  // min z < 0 < max z: the hull reaches both ends
        EXPECT_GT(car.GetLengthRear(), 0);
        if (record < k_PlayerCarCount) {
            const PlayerCarContent& entry = PlayerCars()[static_cast<size_t>(record)];
            EXPECT_EQ(car.m_vehicleClass, entry.carClass);
            EXPECT_EQ(car.m_topSpeed, Units(entry.topSpeedKmh));
            EXPECT_GE(car.m_colours.count, 8);
            EXPECT_LE(car.m_colours.count, 12);
            const bool plain = record == 0 || record == 3;
            EXPECT_EQ(car.m_colours.colourMenuValue, plain ? 0 : 1);
            EXPECT_EQ(car.m_colours.garageMenuValue, plain ? 0 : 1);
            for (int stat = 0; stat < 4; ++stat) {
                EXPECT_GE(car.m_menuStats[stat], 10);
                EXPECT_LE(car.m_menuStats[stat], 100);
            }
            if (car.IsBike()) {
                EXPECT_GE(car.m_massFactor, 250);
                EXPECT_LE(car.m_massFactor, 350);
            } else {
                EXPECT_GE(car.m_massFactor, 900);
                EXPECT_LE(car.m_massFactor, 2500);
            }
        } else if (record >= k_CarRecordTraffic0) {
            EXPECT_GE(car.m_massFactor, 1300);
            EXPECT_LE(car.m_massFactor, 9000);
            EXPECT_GE(car.m_colours.count, 4);
            EXPECT_LE(car.m_colours.count, 8);
        }
    }
}
