// The race cars' models and colours on the grid, and the loading of every drawn car body: the race cars, the
// police cars, the traffic, the siren glows, the ghost car and the texture clean-up after them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/render/AlterHSV.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "app/Game.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "ids/RaceTypes.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

// Settles a car model and a paint for each grid slot, then loads the drawn bodies in numbered
// steps, one LoadCars call per step. The game's grid is the shared state: InitCarModels writes its
// models, InitCarColors its looks, and the race car and ghost steps read both, so the choices must
// be made before loading starts. Paints come from the colour rows of the cars in m_raceCars, which
// must exist by then. Loaded bodies are owned by m_carBodies, which also keeps the plain pointer
// views that GetCarBody indexes.
static_assert(k_GridSlots == k_RaceCarSlots, "the grid has a slot for every race car");

namespace {

// LoadCars steps.
constexpr int k_StepRaceCarsLast = 7;
// A step in this range minus 8 is the police slot, so step 8 loads slot 0 and step 14 loads slot
// 6.
constexpr int k_StepCopsFirst = 8;
constexpr int k_StepCopsLast = 14;
constexpr int k_StepBodyView = 15;
constexpr int k_StepTraffic = 16;
constexpr int k_StepSirens = 17;
constexpr int k_StepGhost = 18;
constexpr int k_StepTextureCleanUp = 19;

// The kept recolouring data of the grid slots' texture copies, and the textures freed once every car is loaded.
constexpr int k_CopyTexturesKept = 24;
constexpr int k_FreedTexturesFirst = 41000;

// Two paints closer than this (|ΔR| + |ΔG| + |ΔB| of their first colours) count as the same.
constexpr int k_ColourDistanceMin = 50;

// A look's first paint colour as 8-bit RGB, the way the colour choice compares paints.
CAlterHSV::TRgba FirstPaintRgb(const CarAspectRecord& look) {
    const CarColourGroup& c = look.colours[0];
    CAlterHSV::THsv hsv;
    hsv.h = c.hue;
    // The record holds offsets, not plain HSV: a stored saturation of 0 becomes 1. A stored value
    // of 1 becomes 1.0, 0 becomes 0.6 and -1 becomes 0.2, so dark paints are compared brighter
    // than a direct reading would make them.
    hsv.s = c.saturation + 1.0f;
    hsv.v = (c.value * 0.5f - 0.5f) * 0.8f + 1.0f;
    CAlterHSV::TRgba rgba;
    CAlterHSV::HSVtoRGBA(&hsv, &rgba);
    return rgba;
}

// Sums the channel differences. (200, 30, 30) against (180, 40, 35) gives 20 + 10 + 5 = 35, which
// counts as the same paint; a sum of exactly 50 already counts as different.
int ColourDistance(const CAlterHSV::TRgba& a, const CAlterHSV::TRgba& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The first pack index whose texture id is at least id (the pack is in ascending id order); the count when none.
int FirstIndexFrom(int id, int package) {
    const TexturePack* pack = g_pTexLib != nullptr ? g_pTexLib->GetPack(package) : nullptr;
    if (pack == nullptr) return 0;
    // The scan stops at the first id that is large enough, so it relies on the ascending order.
    // With ids 40990, 41000 and 41005, asking for 41000 gives index 1 and asking for 42000 gives
    // 3, one past the last entry.
    int index = 0;
    while (index < pack->m_nCount && pack->m_pEntries[index].m_nId < id) ++index;
    return index;
}

}  // namespace

// --- Models and colours -------------------------------------------------------------------------------------------

void Scene::InitCarModels() {
    if (m_pGame == nullptr) return;
    Game& game = *m_pGame;
    const std::vector<CarInfo_Player>& cars = game.m_tables.cars;
    const int chosen = game.m_garage.selectedCar;
    const int humans = std::clamp<int>(game.m_garage.fixedCarSlots, 0, k_RaceCarSlots);
    // Stays empty when the chosen car is not in the table; every slot then takes the chosen number
    // itself.
    std::vector<int> sameClass;
    if (chosen >= 0 && static_cast<size_t>(chosen) < cars.size()) {
        const int carClass = cars[static_cast<size_t>(chosen)].carClass;
        for (size_t i = 0; i < cars.size(); ++i) {
            if (cars[i].carClass == carClass) sameClass.push_back(static_cast<int>(i));
        }
    }
    for (int slot = 0; slot < k_RaceCarSlots; ++slot) {
        int model = chosen;
        // With two fixed slots, slots 0 and 1 get the chosen car and the rest draw from its class.
        // Draws are independent, so models can repeat, and the chosen car is among the candidates.
        if (slot >= humans && !sameClass.empty()) {
            model = sameClass[static_cast<size_t>(getRandInGame(0, static_cast<int>(sameClass.size()) - 1))];
        }
        // The grid stores a model as one byte, so a negative choice has to become car 0 here
        // instead of wrapping to a high number.
        game.m_grid.models[static_cast<size_t>(slot)] = static_cast<uint8_t>(std::max(model, 0));
    }
}

// Returns a row index into the car's own colour table, or -1 when the slot, the car or its colours
// are missing. A row is free when its first paint is far enough from the looks of all lower slots.
int Scene::GetAvailableUnusedColor(int slot) {
    if (slot < 0 || slot >= k_RaceCarSlots || m_pGame == nullptr) return -1;
    const CCar* car = m_raceCars[static_cast<size_t>(slot)];
    if (car == nullptr) return -1;
    // The clamp keeps a bad count from running the loop past the end of the rows.
    const int n = std::clamp(car->m_colours.count, 0, k_CarMaxColourRows);
    if (n == 0) return -1;
    std::vector<int> free;
    for (int c = 0; c < n; ++c) {
        CCarAspect candidate;
        candidate.LoadFrom(car->m_colours.rows[static_cast<size_t>(c)].data());
        const CAlterHSV::TRgba rgb = FirstPaintRgb(candidate.m_look);
        bool taken = false;
        // Only lower slots are compared, because higher ones have not been given their look yet.
        for (int earlier = 0; earlier < slot && !taken; ++earlier) {
            taken = ColourDistance(rgb, FirstPaintRgb(m_pGame->m_grid.aspects[static_cast<size_t>(earlier)].m_look)) <
                    k_ColourDistanceMin;
        }
        if (!taken) free.push_back(c);
    }
    if (!free.empty()) return free[static_cast<size_t>(getRand(0, static_cast<int>(free.size()) - 1))];
    // Every row resembles a paint already on the grid, so a repeat is accepted rather than leaving
    // the car without a colour.
    return getRand(0, n - 1);
}

void Scene::InitCarColors() {
    if (m_pGame == nullptr) return;
    const int humans = std::clamp<int>(m_pGame->m_garage.fixedCarSlots, 0, k_RaceCarSlots);
    // Ascending order matters: each look must be written to the grid before the next slot is
    // compared with it. Slots below the fixed count keep their looks but still block similar
    // paints.
    for (int slot = humans; slot < k_RaceCarSlots; ++slot) {
        const CCar* car = m_raceCars[static_cast<size_t>(slot)];
        if (car == nullptr) continue;
        const int c = GetAvailableUnusedColor(slot);
        if (c < 0) {
            // A car without colour records keeps the slot's current look.
            std::fprintf(stderr, "race cars: the car of slot %d has no colours; it keeps its look\n", slot);
            continue;
        }
        m_pGame->m_grid.aspects[static_cast<size_t>(slot)].LoadFrom(car->m_colours.rows[static_cast<size_t>(c)].data());
    }
}

// --- Car bodies ---------------------------------------------------------------------------------------------------

CarSceneObject* Scene::GetCarBody(int carIndex) const {
    // Race cars come first in this list and police cars follow, so the index of a police body
    // depends on the race car count set in the body view step.
    if (carIndex < 0 || carIndex >= m_carBodies.all.Size()) return nullptr;
    return m_carBodies.all[carIndex];
}

// Performs one loading step and returns 0 on success, k_CarsErrLoad on failure. A step with
// nothing to do, or an unknown number, also returns 0, so the result does not tell the caller that
// the steps have run out.
int Scene::LoadCars(int step) {
    if (m_pGame == nullptr) return 0;
    Game& game = *m_pGame;
    if (step >= 0 && step <= k_StepRaceCarsLast) {
        const int slot = step;
        const int model = game.m_grid.models[static_cast<size_t>(slot)];
        if (static_cast<size_t>(model) >= game.m_tables.cars.size()) {
            std::fprintf(stderr, "race cars: slot %d names car %d, which the car table does not hold\n", slot, model);
            return k_CarsErrLoad;
        }
        const CarInfo_Player& info = game.m_tables.cars[static_cast<size_t>(model)];
        auto body = std::make_unique<CarSceneObject>(0, 0);
        // The view is taken before the move, which leaves body null. Replacing an earlier body
        // destroys it, so view and owner must change together.
        m_carBodies.raceCarViews[static_cast<size_t>(slot)] = body.get();
        m_carBodies.raceCars[static_cast<size_t>(slot)] = std::move(body);
        CarSceneObject& car = *m_carBodies.raceCars[static_cast<size_t>(slot)];
        const int r = car.LoadCar(info.animObjectId, slot, model, &game.m_grid.aspects[static_cast<size_t>(slot)],
                                  info.packageId);
        // Any non-zero code is a failure here, whereas the police and traffic loaders fail only on
        // negative codes.
        if (r != 0) {
            std::fprintf(stderr, "race cars: the body of slot %d (object %d) did not load (code %d)\n", slot,
                         info.animObjectId, r);
            return k_CarsErrLoad;
        }
        if (m_pMap != nullptr && slot == m_pMap->m_playerIndex) {
            m_carBodies.player = &car;
            // The player's wheel surface emitters start afresh with the new body.
            for (ParticleEmitterGroup*& emitter : m_frameUpdate.wheelEmitters) {
                // The pointer is cleared below even when there is no particle manager to remove
                // the emitter from.
                if (emitter != nullptr && m_pParticleManager) m_pParticleManager->RemoveEmitter(emitter);
                emitter = nullptr;
            }
            m_frameUpdate.wheelEmitterKind = -1;
        }
        return 0;
    }
    if (step >= k_StepCopsFirst && step <= k_StepCopsLast) {
        // The body view step tests the same flag and leaves the police part of the list empty.
        if (game.m_params.noPolice != 0) return 0;
        const int cop = step - k_StepCopsFirst;
        const CCar* car = m_cops[static_cast<size_t>(cop)];
        // A slot with no car, or with a car of no police type, still gets a standard police body.
        const int type = car != nullptr && car->m_copType != CCar::COP_NONE ? car->m_copType : CCar::COP_STANDARD;
        const int model = Game::GetModelForCopType(type);
        if (model < 0 || static_cast<size_t>(model) >= game.m_tables.policeCars.size()) {
            std::fprintf(stderr, "race cars: police type %d has no police car\n", type);
            return k_CarsErrLoad;
        }
        const int object = game.m_tables.policeCars[static_cast<size_t>(model)].animObjectId;
        auto body = std::make_unique<CarSceneObject>(object, cop);
        m_carBodies.copViews[static_cast<size_t>(cop)] = body.get();
        m_carBodies.cops[static_cast<size_t>(cop)] = std::move(body);
        if (const int r = m_carBodies.cops[static_cast<size_t>(cop)]->LoadCopCar(object, cop); r < 0) {
            std::fprintf(stderr, "race cars: police body %d (object %d) did not load (code %d)\n", cop, object, r);
            return k_CarsErrLoad;
        }
        return 0;
    }
    switch (step) {
        case k_StepBodyView: {
            // The race car steps fill every slot, but only as many as the map counts enter the
            // list; without a map none do.
            const int raceCars = m_pMap != nullptr ? std::clamp(m_pMap->m_carCount, 0, k_RaceCarSlots) : 0;
            m_carBodies.all =
                CMultiArray<CarSceneObject*>(m_carBodies.raceCarViews.data(), raceCars, m_carBodies.copViews.data(),
                                             game.m_params.noPolice != 0 ? 0 : k_CopSlots);
            return 0;
        }
        case k_StepTraffic:
            if (!m_trafficExists) return 0;
            // Bounded by both arrays, so traffic cars beyond the available body slots get no body.
            for (int i = 0; i < m_traffic.cars.Size() && static_cast<size_t>(i) < m_carBodies.traffic.size(); ++i) {
                const int object = m_traffic.cars[i].m_traffic.objectId;
                auto body = std::make_unique<TrafficSceneObject>(object, object);
                // The body is handed over only after it has loaded, so a failure leaves the slot
                // as it was.
                if (const int r = body->Load(object, 0); r < 0) {
                    std::fprintf(stderr, "race cars: traffic body %d (object %d) did not load (code %d)\n", i, object,
                                 r);
                    return k_CarsErrLoad;
                }
                m_carBodies.traffic[static_cast<size_t>(i)] = std::move(body);
            }
            return 0;
        case k_StepSirens:
            for (const int id : {k_TexSirenGlow, k_TexRoofLightGlow}) {
                if (g_pTexLib == nullptr) break;
                const int index = g_pTexLib->SetTexFlags(static_cast<uint16_t>(id), k_TexFlagNeeded, 0);
                // A negative index means there is no entry to refresh, and the glow is skipped
                // without failing the step.
                if (index >= 0) g_pTexLib->RefreshRange(index, index + 1, 0, false);
            }
            return 0;
        case k_StepGhost: {
            if (m_pMap == nullptr || m_pMap->m_raceType != RACE_TYPE_GHOST) return 0;
            const int model = game.m_grid.models[0];
            if (static_cast<size_t>(model) >= game.m_tables.cars.size()) return k_CarsErrLoad;
            m_carBodies.ghost = std::make_unique<CarSceneObject>(0, 0);
            // The ghost wears slot 0's model and look. LoadCar gets a local copy, so nothing it
            // writes there reaches the grid, and the pointer is valid only until this step
            // returns.
            CCarAspect look = game.m_grid.aspects[0];
            const int r = m_carBodies.ghost->LoadCar(game.m_tables.cars[static_cast<size_t>(model)].animObjectId, 0,
                                                     model, &look, 0);
            if (r != 0) {
                std::fprintf(stderr, "race cars: the ghost car did not load (code %d)\n", r);
                return k_CarsErrLoad;
            }
            m_carBodies.ghost->IsVisible();
            m_carBodies.ghost->m_stateFlags |= k_CarObjectPlayer;
            m_carBodies.ghostRunStarted = false;
            return 0;
        }
        case k_StepTextureCleanUp: {
            debug_out("LoadScene - 5\n");
            if (g_pTexLib == nullptr) return 0;
            const int first = g_pTexLib->GetTexIdx(k_TexSwapTargetFirst, 0);
            if (first >= 0) g_pTexLib->CleanHSV(first, first + k_CopyTexturesKept, 0);
            if (const TexturePack* pack = g_pTexLib->GetPack(0); pack != nullptr) {
                // Frees from the first id of at least 41000 to the last entry of the pack, which
                // is why it has to follow all the loading steps.
                g_pTexLib->CleanRange(FirstIndexFrom(k_FreedTexturesFirst, 0), pack->m_nCount - 1, 0);
            }
            return 0;
        }
        default:
            return 0;
    }
}
