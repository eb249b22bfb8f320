#include "content/GameConfig.h"

#include "content/AiDrivers.h"
#include "content/Cars.h"
#include "content/Cities.h"
#include "content/Progression.h"
#include "content/Scoring.h"
#include "ids/SpriteIds.h"
#include "ids/StringIds.h"

namespace {

// The fields the loader replaces or keeps without reading (best time and score, values 8-11 and 14, the music
// and scene ids, the twelve bytes, the slots' two further values) stay 0.
SceneFile SceneOf(int city, const CityContent& c) {
    SceneFile s;
    s.pictureSpriteId = SPRITE_MENU;
    s.pictureFrame = CityMapFrame(city);
    s.regionKey = c.regionKey;
    s.nameStringId = CityNameStringId(city);
    s.minimapSpriteId = TrackMapSprite(city);
    s.driftTarget = c.driftTarget;
    s.timeLimit = TimeLimitSeconds(c);
    s.cashTarget = c.cashTarget;
    s.takedownTarget = c.takedownTarget;
    s.bustsLimit = c.bustsLimit;
    for (size_t slot = 0; slot < s.slots.size(); ++slot) s.slots[slot].raceType = c.slotRaceTypes[slot];
    return s;
}

// The box in render space, where the lightmap is laid over it: render x is the road's x negated, render y its z.
MapOffsetsFile MapOffsetsOf(const CityContent& c) {
    MapOffsetsFile m;
    m.renderUnits = {double(c.extentXMetres) * k_WorldUnitsPerMetre, double(c.extentZMetres) * k_WorldUnitsPerMetre,
                     -double(c.centreXMetres) * k_WorldUnitsPerMetre, double(c.centreZMetres) * k_WorldUnitsPerMetre};
    return m;
}

// File values 5-14 are kept by the loader and read by nothing: 0.
PlayerCarFile PlayerCarOf(int model, const PlayerCarContent& c) {
    PlayerCarFile f;
    f.modelId = model;
    f.objectId = PlayerCarObjectId(model);
    f.nameStringId = CarNameStringId(model);
    f.carClass = c.carClass;
    f.engineFamily = c.engineFamily;
    f.price = c.price;
    f.sellValue = SellValue(c);
    f.carType = CarType(c);
    return f;
}

}  // namespace

GameCfgData GameConfig() {
    GameCfgData d;
    d.eventValues.assign(EventValues().begin(), EventValues().end());
    d.crimeThresholds = CrimeThresholds();
    d.placeRewards = PlaceRewards();
    d.girls = Girls();
    d.kits = TuningKits();
    d.completionThresholds = CompletionThresholds();
    d.completionTree = CompletionTree();
    d.eventsWonTree = EventsWonTree();
    d.aiParams = AiParameters();
    d.moneyOverrides = MoneyOverrides();
    return d;
}

Library0Data Library0() {
    Library0Data d;
    for (int city = 0; city < k_CityCount; ++city) {
        d.scenes.push_back(SceneOf(city, Cities()[static_cast<size_t>(city)]));
        d.mapOffsets.push_back(MapOffsetsOf(Cities()[static_cast<size_t>(city)]));
    }
    for (int model = 0; model < k_PlayerCarCount; ++model)
        d.playerCars.push_back(PlayerCarOf(model, PlayerCars()[static_cast<size_t>(model)]));
    for (const GenericCarContent& c : PoliceCars()) d.policeCars.push_back(GenericCarFile{c.recordIndex, c.objectId});
    for (const GenericCarContent& c : TrafficCars()) d.trafficCars.push_back(GenericCarFile{c.recordIndex, c.objectId});
    return d;
}
