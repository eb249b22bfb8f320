// Object ids with a fixed role in the object library of package 0 (library 2). The game loads them by these
// ids and the generator writes them under the same ones. The car bodies' ids are in Vehicles.h.
#pragma once

#include <cstdint>

constexpr uint16_t k_ObjBikeRider = 70;      // animations 0-16, starting on 7
constexpr uint16_t k_ObjCarDriver = 79;      // animation 0
constexpr uint16_t k_ObjRoofLight = 290;     // the vigilante's roof light
constexpr uint16_t k_ObjGarageRoom = 300;    // animation 0: turntable and light sweep
constexpr uint16_t k_ObjPowerupFirst = 500;  // 500 small nitro, 501 big nitro, 502 and 503 tokens,
constexpr uint16_t k_ObjPowerupLast = 506;   // 504 and 505 repair, 506 the empty crate
constexpr uint16_t k_ObjSparkFirst = 510;    // spark and debris meshes 510-513
constexpr uint16_t k_ObjSparkLast = 513;
constexpr uint16_t k_ObjTuningButtons = 600;
constexpr uint16_t k_ObjRoadReflection = 900;
constexpr uint16_t k_ObjSkyDomeFirst = 990;      // the cities' sky domes 990-999
constexpr uint16_t k_ObjSkyDomeDefault = 999;    // 999 day, 998 night, 997 dusk, 996 overcast, 995 snow
constexpr uint16_t k_ObjTrackPieceFirst = 1000;  // the batched track pieces 1000-1499 (type 97)
constexpr uint16_t k_ObjTrackPieceLast = 1499;
// City c's own pieces take the 40 ids from k_ObjTrackPieceFirst + 40c.
constexpr int k_TrackPiecesPerCity = 40;
constexpr uint16_t TrackPieceFirstOfCity(int city) {
    return static_cast<uint16_t>(k_ObjTrackPieceFirst + k_TrackPiecesPerCity * city);
}
constexpr uint16_t TrackPieceLastOfCity(int city) {
    return static_cast<uint16_t>(TrackPieceFirstOfCity(city) + k_TrackPiecesPerCity - 1);
}
// Movable street furniture (type 98) that a car knocks away: wooden ones knock (sound 142), metal ones clang (141).
constexpr uint16_t k_ObjCrate = 1540;
constexpr uint16_t k_ObjBarrel = 1541;
constexpr uint16_t k_ObjBench = 1543;
constexpr uint16_t k_ObjMarketStall = 1544;
constexpr uint16_t k_ObjFencePanel = 1545;
constexpr uint16_t k_ObjPalletStack = 1546;
constexpr uint16_t k_ObjSurveyMarker = 2380;  // a survey peg the track always hides
constexpr uint16_t k_ObjMetalBin = 2680;
constexpr uint16_t k_ObjNewspaperBox = 2689;
constexpr uint16_t k_ObjAnimatedPropFirst = 3000;  // the animated props 3000-3199
constexpr uint16_t k_ObjHarbourCrane = 3000;       // Harborline
constexpr uint16_t k_ObjDockCrane = 3001;          // Industria
constexpr uint16_t k_ObjTownFlag = 3010;           // Old Quarter
constexpr uint16_t k_ObjPassFlag = 3011;           // Alpine Pass
constexpr uint16_t k_ObjWindmill = 3020;           // Vineyard Hills
constexpr uint16_t k_ObjExhaustFan = 3021;         // Industria
constexpr uint16_t k_ObjHelicopter = 3030;         // Fjordholm's spawned helicopter
constexpr uint16_t k_ObjMarketFence = 3040;        // a breakable fence: animation 1 is it smashed
constexpr uint16_t k_ObjJumpRamp = 3050;           // a steel jump ramp over one half of the carriageway
constexpr uint16_t k_ObjAnimatedPropLast = 3199;
constexpr uint16_t k_ObjParticleFirst = 30800;  // particle systems 30800-30808
constexpr uint16_t k_ObjParticleLast = 30808;
constexpr uint16_t k_ObjNone = 0xFFFF;  // no object has it; probing it must fail harmlessly
