// Starts a race the way the menus will: the race parameters written into Game, the state stack cleared and the
// race loader pushed. Until the menus exist, the tests and the headless runs start their races with this.
#pragma once

#include <cstdint>

class Game;
class Scene;

namespace z5test {

struct RaceStart {
    int32_t sceneId = 1;  // 1-based, the scene list of package 0 first
    int32_t city = 0;
    int32_t eventSlot = 0;
    int32_t raceType = 1;  // eRACE_TYPE
    int32_t laps = 3;
    int32_t opponents = 5;
    bool career = false;
};

void StartRace(Game& game, const RaceStart& race);

// The cars' display matrices from their standing grid poses: turned by their yaw about the render world's up axis
// and placed at their positions. The race steps pose the cars as they drive; until those run, the frames of a
// loaded grid are drawn with this.
void PoseGrid(Scene& scene);

}  // namespace z5test
