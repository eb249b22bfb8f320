// The track files of the twelve cities: their formats pinned by a few bytes laid out by hand, and what every
// city's world holds for the race: enough placed objects of every kind with their attributes, a sun (and street
// lamps' spots and a highlight where it is dark), a nav line, a lightmap with lit and shaded ground, the effects
// rising from the track, one visibility list for every road section, all within the object ids and the static
// vertex budget a city has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "content/cities/CityWorlds.h"
#include "content/cities/RoadGeometry.h"
#include "content/objects/ObjectLibrary.h"
#include "formats/EmitterPlacementWriter.h"
#include "formats/LightmapWriter.h"
#include "formats/TrackFileWriter.h"
#include "formats/VisibilityWriter.h"
#include "ids/Cities.h"
#include "ids/ObjectIds.h"

namespace {

void PutF32(Bytes& b, float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

constexpr int k_AttributeNames = 10;
const char* const k_AttributeNamesUsed[k_AttributeNames] = {
    "particles",   "sounds",     "destroyable",      "invisible", "collision=static",
    "jump_object", "jump_angle", "ignore_in_flight", "billboard", "activate_crash_on_landing"};

}  // namespace

// One object of id 0x0203 at (1, 0, 0), unturned, kind 4 with the static-collision flag and the text "a=b"; one omni
// light; one nav segment.
TEST(TrackFileWriter, PlacedObjectsLightsAndNavLine) {
    TrackFile t;
    PlacedObject o;
    o.objectId = 0x0203;
    o.position = {1.0f, 0.0f, 0.0f};
    o.kind = 4;
    o.flags = k_PlacedFlagStaticCollision;
    o.attributes = "a=b";
    t.objects.push_back(o);
    TrackLight sun;
    sun.color = {1, 2, 3, 4};
    sun.position = {0.0f, 0.0f, 2.0f};
    t.lights.push_back(sun);
    t.navLine.push_back(NavSegment{});
    Bytes out;
    ASSERT_TRUE(WriteTrackFile(t, out));

    Bytes want = {0x01, 0x00, 0x03, 0x02};
    for (float v : {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}) PutF32(want, v);
    want.insert(want.end(), {0x14, 0x03, 0x00, 'a', '=', 'b'});
    want.insert(want.end(), {0x01, 0x00, 1, 2, 3, 4});  // one light, type 0, its colour
    for (float v : {0.0f, 0.0f, 2.0f}) PutF32(want, v);
    want.insert(want.end(), {0x01, 0x00});
    want.insert(want.end(), 48, 0);
    EXPECT_EQ(out, want);

    t.objects[0].attributes = std::string(584, 'x');
    EXPECT_FALSE(WriteTrackFile(t, out)) << "a text over 583 bytes";
    t.objects.clear();
    EXPECT_FALSE(WriteTrackFile(t, out)) << "no objects";
}

// Five of index 7 and three different indices: one repeat run and one literal run; a map of two rows keeps their
// starts after the data.
TEST(LightmapWriter, RowsOfRunsAfterThePalette) {
    const uint8_t row[] = {7, 7, 7, 7, 7, 1, 2, 3};
    EXPECT_EQ(LightmapRowRuns(row, 8), (Bytes{0x85, 7, 0x03, 1, 2, 3}));
    const uint8_t pair[] = {4, 4, 5};
    EXPECT_EQ(LightmapRowRuns(pair, 3), (Bytes{0x03, 4, 4, 5})) << "two alike are cheaper as literals";

    Lightmap map;
    map.width = 1;
    map.height = 2;
    map.palette[1] = {10, 20, 30};
    map.indices = {1, 0};
    Bytes out;
    ASSERT_TRUE(WriteLightmap(map, out));
    ASSERT_EQ(out.size(), 12u + 1024u + 4u + 8u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), (Bytes{0, 0, 0, 0, 1, 0, 2, 0, 4, 0, 0, 0}));
    EXPECT_EQ(Bytes(out.begin() + 16, out.begin() + 20), (Bytes{30, 20, 10, 0})) << "blue, green, red";
    EXPECT_EQ(Bytes(out.begin() + 1036, out.end()), (Bytes{0x01, 1, 0x01, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(EmitterAndVisibilityWriters, CountsThenRecords) {
    Bytes emitters;
    ASSERT_TRUE(WriteEmitterPlacements({{30806, {0.0f, 0.0f, 1.0f}}}, emitters));
    Bytes want = {0x01, 0x00, 0x56, 0x78, 0x00, 0x00};  // 30806 = 0x7856
    for (float v : {0.0f, 0.0f, 1.0f}) PutF32(want, v);
    EXPECT_EQ(emitters, want);

    Bytes lists;
    ASSERT_TRUE(WriteVisibilityLists({{2, 0}, {}}, lists));
    EXPECT_EQ(lists, (Bytes{0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_FALSE(WriteVisibilityLists({{-1}}, lists));
}

TEST(CityWorlds, EveryCityHoldsWhatItsRaceNeeds) {
    Bytes library;
    ASSERT_TRUE(BuildObjectLibrary(library));
    // The ids of the object library, from its pack table (int16 n, n rows of int32 offset and uint16 id).
    std::set<int> objectIds;
    const int rows = library[0] | library[1] << 8;
    for (int r = 0; r < rows; ++r) objectIds.insert(library[2 + 6 * r + 4] | library[2 + 6 * r + 5] << 8);

    std::set<std::string> attributesSeen;
    std::set<std::array<uint8_t, 3>> brightest;
    for (int c = 0; c < k_CityCount; ++c) {
        SCOPED_TRACE(c);
        CityWorld w;
        ASSERT_TRUE(BuildCityWorld(c, w));
        const auto& objects = w.track.objects;
        EXPECT_GE(objects.size(), 150u);
        EXPECT_LE(objects.size(), 600u);

        std::set<int> kinds;
        bool flagged = false;
        bool marker = false;
        int vertices = 0;
        for (const PlacedObject& o : objects) {
            kinds.insert(o.kind);
            flagged |= (o.flags & k_PlacedFlagStaticCollision) != 0;
            marker |= o.objectId == k_ObjSurveyMarker;
            EXPECT_TRUE(objectIds.count(o.objectId)) << "object " << o.objectId << " is in the library";
            EXPECT_LE(o.attributes.size(), 583u);
            for (const char* name : k_AttributeNamesUsed)
                if (o.attributes.find(name) != std::string::npos) attributesSeen.insert(name);
            for (size_t r = 0; r < w.pieces.records.size(); ++r)
                if (w.pieces.records[r].id == o.objectId) vertices += w.pieces.recordVertices[r];
        }
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_TRUE(flagged);
        EXPECT_TRUE(marker);
        EXPECT_LE(vertices, 60000) << "static vertices as the batch copies them";
        for (const ObjectRecord& r : w.pieces.records) {
            EXPECT_GE(r.id, TrackPieceFirstOfCity(c));
            EXPECT_LE(r.id, TrackPieceLastOfCity(c));
        }

        ASSERT_FALSE(w.track.lights.empty());
        EXPECT_EQ(w.track.lights[0].type, TrackLightType::Omni) << "the sun";
        EXPECT_LE(w.track.lights.size(), 8u) << "one OpenGL light each";
        const bool dark =
            c == CITY_NEON_BAY || c == CITY_MIDNIGHT_LOOP || c == CITY_INDUSTRIA || c == CITY_SUNSET_STRIP;
        const auto has = [&](TrackLightType t) {
            return std::any_of(w.track.lights.begin(), w.track.lights.end(),
                               [t](const TrackLight& l) { return l.type == t; });
        };
        EXPECT_EQ(has(TrackLightType::Spot) && has(TrackLightType::Specular), dark);
        EXPECT_GE(w.track.navLine.size(), 12u);
        EXPECT_LE(w.track.navLine.size(), 24u);

        const Lightmap& map = w.lightmap;
        EXPECT_EQ(map.width, 128);
        EXPECT_EQ(map.height, 128);
        const auto cells = [&](auto test) { return std::count_if(map.indices.begin(), map.indices.end(), test); };
        EXPECT_GT(cells([](uint8_t i) { return i >= 200; }), 20) << "bright pools";
        const long shaded = cells([](uint8_t i) { return i < 120; });
        EXPECT_GT(shaded, 200) << "dark areas";
        if (c == CITY_NEON_BAY || c == CITY_MIDNIGHT_LOOP) {
            EXPECT_GT(shaded, 128 * 128 * 3 / 4) << "a night city";
        }
        const LightmapColour& top = map.palette[255];
        brightest.insert({top.r, top.g, top.b});

        EXPECT_GE(w.emitters.size(), 2u);
        EXPECT_LE(w.emitters.size(), 10u);

        RoadMapData road;
        ASSERT_TRUE(BuildCityRoadMap(c, road));
        size_t sections = road.mainLoop.size();
        for (const RoadMapShortcut& s : road.shortcuts) sections += s.sections.size();
        ASSERT_EQ(w.visibility.size(), sections);
        for (const VisibilityList& list : w.visibility) {
            EXPECT_FALSE(list.empty());
            for (int16_t i : list) EXPECT_LT(static_cast<size_t>(i), objects.size());
        }
    }
    EXPECT_EQ(attributesSeen.size(), static_cast<size_t>(k_AttributeNames));
    EXPECT_GE(brightest.size(), 10u) << "each city's light of its own";
}
