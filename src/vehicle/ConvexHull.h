// The 2D convex hull of a car's collision mesh projected on one of three planes, cut to a slice of the car
// along the third axis: the envelope a driven car builds of its mesh (front, rear, low and high hulls).
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3D/math/FixedVector.h"

class CMesh;

// One projected vertex: the two kept coordinates and the vertex index in the mesh.
struct ConvexHullAtom {
    int32_t u = 0;
    int32_t v = 0;
    int32_t index = 0;
};

class CConvexHull {
public:
    // Plane 0 keeps (x, y) and constrains z; 1 keeps (x, z) and constrains y; 2 keeps (y, z) and constrains x.
    enum ProjectionPlane : int32_t { PLANE_XY = 0, PLANE_XZ = 1, PLANE_YZ = 2 };

    // The hull of the vertices whose constrained coordinate lies in [min(a, b), max(a, b)].
    CConvexHull(const CMesh& mesh, ProjectionPlane plane, int a, int b);
    ~CConvexHull();
    CConvexHull(const CConvexHull&) = delete;
    CConvexHull& operator=(const CConvexHull&) = delete;

    // Sets plane and range and counts the kept indices whose vertices are valid for them.
    int TestConstraint(const CMesh& mesh, ProjectionPlane plane, int a, int b);
    // Sets plane and range and keeps only those indices, in order.
    void ApplyContraints(const CMesh& mesh, ProjectionPlane plane, int a, int b);

    int32_t Count() const { return m_indexCount; }
    const std::vector<int32_t>& Indices() const { return m_indices; }

private:
    void PrepareVertices(const CMesh& mesh);
    void ComputeHull();
    bool isValid(const Vector4s& v) const;
    bool TooClose(const Vector4s& a, const Vector4s& b) const;
    static int32_t isLeft(const ConvexHullAtom& a, const ConvexHullAtom& b, const ConvexHullAtom& c);
    static int CompareConvexHullAtom(const void* a, const void* b);
    void SetRange(ProjectionPlane plane, int a, int b);

    std::vector<ConvexHullAtom> m_atoms;  // only while the hull is built
    int32_t m_atomCount = 0;
    std::vector<ConvexHullAtom> m_hullAtoms;  // only while the hull is built
    std::vector<int32_t> m_indices;
    int32_t m_indexCount = 0;
    int32_t m_min = 0;
    int32_t m_max = 0;
    ProjectionPlane m_plane = PLANE_XY;
};
