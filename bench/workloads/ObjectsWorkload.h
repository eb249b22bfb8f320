// Objects of a registered package drawn as the scene draws its objects, for the benchmark (objects_ms) and the
// headless pictures: each use has its own player and world matrix, and is evaluated and drawn whole, its
// animation advanced, before the next (uses of one object share the object's state). The view is a camera
// looking at a point; the caller brackets Draw with BeginRendering and EndRendering.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/math/Matrix.h"

class CAniMgr;
class Lib3D;

class ObjectsWorkload {
public:
    explicit ObjectsWorkload(Lib3D& renderer) : m_renderer(renderer) {}
    ~ObjectsWorkload();
    ObjectsWorkload(const ObjectsWorkload&) = delete;
    ObjectsWorkload& operator=(const ObjectsWorkload&) = delete;

    // Loads object `id` of the package through the object library and adds one use of it at `world`, its
    // animation 0 looping and its textures bound. `meshes` lists the meshes drawn (empty: all of them in the
    // player's order). The use's index, or a negative library or player code.
    int AddUse(uint16_t id, int package, const CMatrix& world, std::vector<int> meshes = {});
    void SetWorld(int use, const CMatrix& world);
    // The view: an eye at `eye` looking at `target`, z up.
    void LookAt(float ex, float ey, float ez, float tx, float ty, float tz);
    const CMatrix& View() const { return m_view; }
    // Every use, in the order they were added: the triangles drawn.
    int Draw();
    int UseCount() const { return static_cast<int>(m_uses.size()); }
    CAniMgr* Player(int use) const;  // null outside the uses

private:
    struct Use {
        std::unique_ptr<CAniMgr> player;
        CMatrix world;
        std::vector<int> meshes;
    };
    void DrawUse(Use& use);

    Lib3D& m_renderer;
    CMatrix m_view;
    std::vector<Use> m_uses;
};
