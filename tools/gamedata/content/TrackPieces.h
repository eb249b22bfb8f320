// The batched track pieces of a city (static display-list objects, ids 1000-1499): the road surface laid on the
// road's cross-sections with its kerbs, shoulders and walls, buildings as boxes with window textures and set-back
// roofs, roadside props, the wet-road reflections and a stretch of water. Each piece is one record.
//
// Render space: z is up, 64 units a metre. Every piece is laid in world coordinates and stands at the origin
// (the static world copies them into world space anyway); a building or a prop that stands in the way is a piece
// of its own, with the collision box of its shape turned by its heading. A placement tells the city's track file
// each piece's type byte and whether it collides.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/ObjectWriter.h"
#include "ids/ObjectIds.h"

// One cross-section of the road: its centre, the horizontal unit vector to the right of travel, and its widths.
struct TrackSection {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rightX = 0.0f;
    float rightY = -1.0f;
    float roadHalfWidth = 560.0f;  // centre to the road's edge (both carriageways)
    float kerbWidth = 48.0f;
    float shoulderWidth = 160.0f;
    float wallHeight = 72.0f;  // 0: no wall
    bool gap = false;          // a gap in the road (a canal, a landslide): no surface up to the next section
    float apronLeft = 0.0f;    // open ground beyond the wall, sloping gently away; 0: none
    float apronRight = 0.0f;
};

struct TrackBuilding {
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;  // radians about z
    float width = 1200.0f;
    float depth = 1000.0f;
    float height = 1600.0f;
    bool setBackRoof = false;  // a narrower storey on top
    bool glassTower = false;   // a mirrored facade: the two-stage paint shader
    float z = 0.0f;            // the ground it stands on
    bool rock = false;         // a mesa of canyon rock rather than a building
};

enum class RoadsideKind : uint8_t { Lamp, Tree, Bollard, Billboard, Palm, Pine, Vines, Bush, Sign, Ramp, Landmark };

struct TrackRoadside {
    RoadsideKind kind = RoadsideKind::Lamp;
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
    // Drawn with its own matrix (placed type 4, which the scene may turn): modelled round its own origin and
    // placed where it stands, since the batch keeps such a piece's vertices in object space.
    bool ownMatrix = false;
};

// A basin of water beside the road (drawn blended).
struct TrackWater {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float z = -40.0f;
};

constexpr int k_SectionsPerRoadPiece = 8;

struct TrackDescription {
    int city = 0;
    int sectionsPerRoadPiece = k_SectionsPerRoadPiece;
    std::vector<TrackSection> sections;               // a closed loop: the last joins the first
    std::vector<std::vector<TrackSection>> branches;  // open stretches (the shortcuts), each its own pieces
    std::vector<TrackBuilding> buildings;             // each a piece of its own with its collision box
    std::vector<std::vector<TrackBuilding>> blocks;   // a piece a block, without a box (the road map has them)
    std::vector<TrackRoadside> roadside;
    std::vector<std::array<float, 2>> lampPools;  // lamp heads placed separately, for the light pools
    std::vector<TrackWater> water;
    // Stretches of the loop under a roof, sections first to last: walls on the road's walls, a roof across.
    std::vector<std::pair<size_t, size_t>> tunnels;
    float tunnelHeight = 640.0f;
};

// How a piece is placed: at the origin (or, for a piece with its own matrix, where it stands), with the
// placed-object type byte of the track file (1 road, 0 plain, 2 additive and 3 blended reflection, 4 its own
// matrix) and whether it carries a collision box.
struct TrackPiecePlacement {
    uint16_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float heading = 0.0f;
    uint8_t objectType = 0;
    bool collides = false;
};

// The sphere round a piece's vertices, in the space it was modelled in.
struct PieceBounds {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
};

struct TrackPieceSet {
    std::vector<ObjectRecord> records;  // ascending ids from the first one given
    std::vector<PieceBounds> bounds;    // one a record
    std::vector<int> recordVertices;    // one a record
    std::vector<TrackPiecePlacement> placements;
    int vertices = 0;   // written, over all pieces
    int triangles = 0;  // drawn once each
};

// The pieces of a city's description with ids from firstId; false (after a line on standard error) when a piece
// cannot be written or the ids pass k_ObjTrackPieceLast.
bool BuildTrackPieces(const TrackDescription& track, uint16_t firstId, TrackPieceSet& out);

// One roadside prop modelled round its own origin, to be placed as often as the track wants it (the batch copies
// it by each placement's matrix); its textures are the city's. Appends the record and its bounds, no placement.
bool BuildPropPiece(RoadsideKind kind, int city, uint16_t id, TrackPieceSet& out);

// A hand-made harbour block: a loop of 96 sections round a quay with warehouses, a glass tower, lamps, trees,
// bollards and a basin. The pieces the tests and the frames draw until the cities' own descriptions fill in.
TrackDescription SampleTrack();
