// A track's static world as a race draws it, for the benchmark (static_world_ms) and the frames that look at it:
// every static display-list object in a range of a package's object library loaded, given its textures, batched
// into one static world at the origin (where the track pieces stand) and drawn through the scene's five bucket
// calls from a camera on the road. The caller brackets Draw with BeginRendering and EndRendering.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/math/Vector.h"
#include "Lib3D/render/StaticWorld.h"

class CAniMgr;
class CAniMgrDLists;
class CAniObjDLists;
class ObjectsLibrary;

class StaticWorldScene {
public:
    StaticWorldScene();
    ~StaticWorldScene();
    StaticWorldScene(const StaticWorldScene&) = delete;
    StaticWorldScene& operator=(const StaticWorldScene&) = delete;

    // Loads the objects of ids first to last of the package that exist and are batched kinds (others are
    // skipped), loads their textures and batches them; the renderer's context must be current. The number of
    // objects batched.
    int Build(ObjectsLibrary& library, int package, uint16_t first, uint16_t last);
    // The renderer's camera at eye, looking at target (render space, z up), with the perspective applied.
    void LookFrom(const Vector3d& eye, const Vector3d& target);
    // One frame: the buckets ordered and drawn in the scene's order; answers the triangles drawn.
    int Draw();

    int32_t Vertices() const { return m_group.GetTotalVertices(); }

private:
    class Placed;

    std::vector<std::unique_ptr<CAniMgr>> m_players;
    std::vector<std::unique_ptr<Placed>> m_objects;
    std::vector<StaticWorldObject*> m_placed;
    gxRenderGroup m_group;
};
