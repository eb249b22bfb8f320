#include "support/RaceStarter.h"

#include <memory>

#include "app/Game.h"
#include "app/LoadGame.h"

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

}  // namespace z5test
