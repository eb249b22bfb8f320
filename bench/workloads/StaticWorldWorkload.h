// A frame's worth of static world for the benchmark (static_world_ms): 8,000 small textured, depth-tested triangles
// over the whole picture, in ten placed objects of four mesh groups each (two textures, so the list is sorted and
// batched as a track's would be), built once through gxRenderGroup::Init and drawn a frame at a time through the
// scene's five bucket calls. The caller brackets Draw with BeginRendering and EndRendering and does the timing.
//
// Textures are not loaded here: a small checker texture of its own stays bound on unit 0 for the frame.
#pragma once

#include <memory>

class Lib3D;

class StaticWorldWorkload {
public:
    // Builds the world and its texture; the renderer's context must be current.
    explicit StaticWorldWorkload(Lib3D& renderer);
    ~StaticWorldWorkload();
    StaticWorldWorkload(const StaticWorldWorkload&) = delete;
    StaticWorldWorkload& operator=(const StaticWorldWorkload&) = delete;

    // One frame: the buckets ordered and drawn; answers the triangles drawn (8000).
    int Draw();

private:
    struct World;
    Lib3D& m_renderer;
    std::unique_ptr<World> m_world;
};
