// The race clock's side in the scene: the slow-motion ramp and the divisors it publishes, the crash slow motion,
// and where the cars are drawn between steps (interpolated at normal speed, stepped in slow motion), down to the
// display matrices they are drawn with.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "BareRace.h"

namespace {

// Where car slot i is drawn: the translation of its display matrix.
class DrawnRace : public BareRace {
protected:
    Vector3d DrawnAt(int i) {
        Vector3d at;
        scene.m_displayMatrixView[i]->GetTranslation(at);
        return at;
    }
};

TEST_F(BareRace, RampsPublishTheIntegerPartOfTheFactorEachFrame) {
    scene.ChangeLogicalFPS(9, 10);  // 0.9 a frame
    EXPECT_EQ(Divisors(12), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}));
    EXPECT_EQ(scene.m_timing.slowMotionFactor, 9.0f);

    scene.ChangeLogicalFPS(0, 10);  // back down: 8.1, 7.2, ... 0.9, then the last step lands on 0
    EXPECT_EQ(Divisors(11), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(scene.m_timing.slowMotionFactor, 0.0f);

    scene.ChangeLogicalFPS(4, 0);  // no frames: one frame
    EXPECT_EQ(Divisors(2), (std::vector<int>{4, 4}));

    scene.ResetLogicalFPS();
    EXPECT_EQ(Divisors(1), (std::vector<int>{0}));
}

TEST_F(BareRace, AFactorOfMinusOneHoldsTheRamp) {
    game->m_slowMotion.divisor = 2;
    scene.m_timing.slowMotionFactor = -1.0f;
    scene.ChangeLogicalFPS(3, 1);
    EXPECT_EQ(Divisors(3), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(scene.m_timing.slowMotionFactor, -1.0f);
}

// The vehicle code's ramp to 9 reaches it on frame 10; the counted frames pass 24 on frame 25, the ramp back runs
// frames 26 to 35, and on frame 35 (factor 0, 10 frames counted) the car and its partner let go of each other.
TEST_F(BareRace, CrashSlowMotionRampsBackAfter25FramesAndReleasesTheCars) {
    CCar& crashed = *cars[0];
    CCar& partner = *cars[1];
    crashed.m_collisionPartner = &partner;
    partner.m_collisionPartner = &crashed;
    g_carRace.slowMotionCar = &crashed;
    scene.ChangeLogicalFPS(9, 10);
    std::vector<int> divisors;
    int released = 0;
    for (int frame = 1; frame <= 40 && released == 0; ++frame) {
        scene.UpdateLogicalFPS();
        scene.UpdateCrashSlowMotion();
        divisors.push_back(game->m_slowMotion.divisor);
        if (g_carRace.slowMotionCar == nullptr) released = frame;
    }
    EXPECT_EQ(released, 35);
    ASSERT_EQ(divisors.size(), 35u);
    EXPECT_EQ(divisors[9], 9);   // frame 10
    EXPECT_EQ(divisors[24], 9);  // frame 25: still slow
    EXPECT_EQ(std::vector<int>(divisors.begin() + 25, divisors.end()),
              (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(crashed.m_collisionPartner, nullptr);
    EXPECT_EQ(partner.m_collisionPartner, nullptr);
    EXPECT_EQ(g_carRace.slowMotionSteps, 0);
    scene.UpdateCrashSlowMotion();  // nothing to follow any more
    EXPECT_EQ(g_carRace.slowMotionSteps, 0);
}

// Two saved steps, (0, 0, 0) then (400, 80, −40): the cars are drawn a = simulated − real ms back from the latest.
TEST_F(DrawnRace, NormalSpeedDrawsTheCarsBetweenTheirLastTwoSteps) {
    CCar& car = *cars[1];
    car.m_position = Vector4s(0, 0, 0);
    scene.SaveCarPositionsConstFPS();
    car.m_position = Vector4s(400, 80, -40);
    scene.SaveCarPositionsConstFPS();
    struct Case {
        int32_t realMs;
        int32_t simulatedMs;
        std::array<float, 3> drawn;
    };
    const Case cases[] = {
        {1000, 1000, {400.0f, 80.0f, -40.0f}},  // in step: the latest step
        {1000, 1040, {0.0f, 0.0f, 0.0f}},       // a whole step ahead: the one before
        {1000, 1010, {300.0f, 60.0f, -30.0f}},  // a quarter step ahead
    };
    for (const Case& c : cases) {
        game->m_race.raceTime = c.realMs;
        game->m_race.simulatedTime = c.simulatedMs;
        scene.UpdateCarsConstFPS();
        EXPECT_EQ(car.m_slowMotionStart, c.drawn) << c.simulatedMs - c.realMs;
        const Vector3d at = DrawnAt(1);  // a car is drawn at (−x, z, y + its display height)
        EXPECT_EQ(at.x, -c.drawn[0]) << c.simulatedMs - c.realMs;
        EXPECT_EQ(at.y, c.drawn[2]) << c.simulatedMs - c.realMs;
    }
}

// With divisor 3 a car drawn at x = 30 whose step put it at x = 330 moves 100 on each of the three frames, and
// its display matrix with it.
TEST_F(DrawnRace, SlowMotionStepsTheCarsFromWhereTheyWereDrawnToTheirStep) {
    CCar& car = *cars[0];
    car.m_renderPosition = {30.0f, 0.0f, 12.0f};
    car.m_position = Vector4s(330, 60, 12);
    game->m_slowMotion.divisor = 3;
    scene.ResetCarsInSlowMotion();
    EXPECT_EQ(car.m_renderPositionInt.x, 30);
    EXPECT_EQ(car.m_renderPosition, (std::array<float, 3>{330.0f, 60.0f, 12.0f}));
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    for (int frame = 0; frame < 3; ++frame) {
        scene.UpdateCarsInSlowMotion();
        xs.push_back(car.m_renderPositionInt.x);
        ys.push_back(car.m_renderPositionInt.y);
        EXPECT_EQ(car.m_renderPositionInt.z, 12);
        EXPECT_EQ(DrawnAt(0).x, static_cast<float>(-car.m_renderPositionInt.x)) << frame;
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{130, 230, 330}));
    EXPECT_EQ(ys, (std::vector<int32_t>{20, 40, 60}));

    game->m_slowMotion.divisor = 0;  // a full step per frame: the whole way at once
    car.m_renderPosition = {0.0f, 0.0f, 0.0f};
    car.m_position = Vector4s(-64, 0, 0);
    scene.ResetCarsInSlowMotion();
    scene.UpdateCarsInSlowMotion();
    EXPECT_EQ(car.m_renderPositionInt.x, -64);
}

}  // namespace
