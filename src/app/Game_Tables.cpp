// Game: the car and scene tables of the loaded packages, as the menus and the race ask for them.

#include "app/Game.h"
#include "app/GameServices.h"
#include "core/Random.h"
#include "ids/StringIds.h"

// --- Game: car and scene tables --------------------------------------------------------------------------------

namespace {
constexpr int k_CopModelOfType1 = 0;  // police types 1-3 use police models 0-2
constexpr int k_CopTypeCount = 3;

// An index outside the car table reads as an empty entry rather than past the table.
const CarInfo_Player& CarEntry(const PackageTables& tables, int i) {
    static const CarInfo_Player k_NoCar{};
    return (i >= 0 && static_cast<size_t>(i) < tables.cars.size()) ? tables.cars[static_cast<size_t>(i)] : k_NoCar;
}

}  // namespace

int Game::GetCarCount() const { return static_cast<int>(m_tables.cars.size()); }
int Game::GetCar_GenericCount() const { return m_tables.package0CarCount; }
int Game::GetCarModel(int i) const { return CarEntry(m_tables, i).modelId; }
int Game::GetCarSettings(int i) const { return CarEntry(m_tables, i).modelId; }
int Game::GetCarAnmObject(int i) const { return CarEntry(m_tables, i).animObjectId; }
int Game::GetCarBuyPrice(int i) const { return CarEntry(m_tables, i).price; }
int Game::GetCarBuySell(int i) const { return CarEntry(m_tables, i).sellValue; }

int Game::GetCarIndex(int model) const {
    for (size_t i = 0; i < m_tables.cars.size(); ++i)
        if (m_tables.cars[i].modelId == model) return static_cast<int>(i);
    return 0;
}

int Game::GetModelForCopType(int type) {
    return (type >= 1 && type <= k_CopTypeCount) ? k_CopModelOfType1 + type - 1 : -1;
}

int Game::GetFirstUnlockedCarId() const { return 0; }

int Game::GetSceneIndex(int sceneId) { return sceneId - 1; }

int Game::GetFirstUnlockedCityId() {
    if (IsUnlockAll()) return 0;
    for (int city = 0; city < m_tables.package0SceneCount; ++city)
        if (!IsCityLocked(city)) return city;
    return 0;
}

int Game::GetLastUnlockedCityId() {
    if (IsUnlockAll()) return m_tables.package0SceneCount > 0 ? m_tables.package0SceneCount - 1 : 0;
    for (int city = m_tables.package0SceneCount - 1; city >= 0; --city)
        if (!IsCityLocked(city)) return city;
    return 0;
}

int Game::GetCityIdFromString(int id) {
    constexpr int k_LastCityString = k_StrCityName0 + 11;
    return (id >= k_StrCityName0 && id <= k_LastCityString) ? id - k_StrCityName0 + 1 : -1;
}

int Game::GetCarIdFromString(int id) { return id - k_StrCarName0; }

int Game::GetRandomSceneIdx_EU() {
    const int raw = getRand();
    if (m_tables.regionCountEU <= 0) return 0;  // no EU scene: nothing to draw from
    int remainder = raw % m_tables.regionCountEU;
    // A draw of 0 and of 1 both land on the first EU scene: the remainder is tested after each scene.
    for (size_t i = 0; i < m_tables.scenes.size(); ++i) {
        if (m_tables.scenes[i].regionKey == k_RegionKeyEU) --remainder;
        if (remainder < 1) return static_cast<int>(i);
    }
    return 0;
}

int Game::GetRandomSceneIdx_US() {
    getRand();  // the draw is kept: it advances the general generator
    return 0;
}

bool Game::IsGarageCarModelUsedIngame() {
    if (m_pScene == nullptr || m_garage.car == nullptr) return false;
    // TODO: true when one of the scene's eight race cars has the display car's model and look, once Scene and
    // CCar exist
    return false;
}

void Game::InitCareerProps() {
    const services::CareerProps props = services::CareerPropsForRaceType(m_params.raceType);
    m_params.opponents = props.opponents;
    m_params.laps = props.laps;
}
