// A race scene without a track, for the parts of the race step that need only cars: two race cars, the first of
// them the player's, in the scene's car list.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

class BareRace : public ::testing::Test {
protected:
    void SetUp() override {
        scene.m_pMap = std::make_unique<CMap>();
        scene.m_pMap->m_playerIndex = 0;
        for (size_t i = 0; i < cars.size(); ++i) {
            cars[i] = std::make_unique<CCar>(static_cast<int>(i));
            scene.m_raceCars[i] = cars[i].get();
        }
        scene.m_cars = CMultiArray<CCar*>(scene.m_raceCars.data(), 2, scene.m_cops.data(), 0);
    }
    void TearDown() override {
        g_carRace.slowMotionCar = nullptr;
        g_carRace.slowMotionSteps = 0;
    }

    // The divisors published by `frames` frames of the ramp.
    std::vector<int> Divisors(int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            scene.UpdateLogicalFPS();
            out.push_back(game->m_slowMotion.divisor);
        }
        return out;
    }

    ScopedGame game;
    std::array<std::unique_ptr<CCar>, 2> cars;
    Scene scene;  // after the game, whose slow-motion divisor it writes; before the cars go
};
