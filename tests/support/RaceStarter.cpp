/*
 * Writes a race's settings into the game's parameters before pushing the loader onto an emptied
 * state stack, and builds the cars' display and body matrices from their yaw and position.
 */
#include "support/RaceStarter.h"

#include <memory>

#include "app/Game.h"
#include "app/LoadGame.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

namespace z5test {

void StartRace(Game& game, const RaceStart& race) {
    game.m_params.sceneId = race.sceneId;
    game.m_params.city = race.city;
    game.m_params.eventSlot = race.eventSlot;
    game.m_params.raceType = race.raceType;
    game.m_params.laps = race.laps;
    game.m_params.opponents = race.opponents;
    game.m_params.career = race.career ? 1 : 0;
    game.ClearStateStack(true);
    game.PushState(std::make_unique<GS_LoadGame>(0));
}

void PoseGrid(Scene& scene) {
    // 2048 yaw units make a full turn, so a yaw of 512 adds a quarter turn.
    constexpr float k_AngleToRadians = 6.2831855f / 2048.0f;
    constexpr float k_HalfTurn = 3.1415927f;  // the models face the other way from a yaw of 0
    for (int i = 0; i < scene.m_cars.Size() && i < scene.m_displayMatrixView.Size(); ++i) {
        const CCar* car = scene.m_cars[i];
        if (car == nullptr) continue;
        for (CMatrix* m : {scene.m_displayMatrixView[i], scene.m_bodyMatrixView[i]}) {
            m->LoadIdentity();
            m->RotateZ(static_cast<float>(car->m_rotation.y) * k_AngleToRadians + k_HalfTurn);
            // x changes sign and y and z swap places: (100, 20, 300) lands at (-100, 300, 20).
            m->SetTranslation(-static_cast<float>(car->m_position.x), static_cast<float>(car->m_position.z),
                              static_cast<float>(car->m_position.y));
        }
    }
}

}  // namespace z5test
