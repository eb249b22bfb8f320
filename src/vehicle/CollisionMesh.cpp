// A car's collision mesh with its shared vertex arrays, and the 2D convex hull the car builds of it for its
// envelope (Andrew's monotone chain over the projected vertices).
#include <algorithm>
#include <cstdlib>

#include "vehicle/Car.h"
#include "vehicle/ConvexHull.h"

// --- Shared arrays and the mesh ---------------------------------------------------------------------------------

void Vector4sArray::Release() {
    m_data.reset();
    m_count = 0;
}

void AnimVector3Array::Release() {
    m_data.reset();
    m_count = 0;
}

CMesh::~CMesh() {
    DestroyVertices();
    m_animVertices.Resize(0);
    m_vertices.Release();
}

// The old array is let go before v is assigned, so v must not be this mesh's own m_vertices: it
// would already be empty when the assignment reads it.
void CMesh::SetVertices(Vector4sArray& v) {
    m_vertices.Release();
    m_vertices = v;
}

void CMesh::DestroyVertices() {
    m_vertices.Release();
    for (AnimVector3Array& anim : m_animVertices) anim.Release();
}

// --- Convex hull ------------------------------------------------------------------------------------------------

namespace {

// The two kept coordinates of a vertex on a plane.
ConvexHullAtom Project(const Vector4s& p, CConvexHull::ProjectionPlane plane, int32_t index) {
    // The default case serves PLANE_YZ. A value outside the enum would land here too, but isValid
    // turns down every vertex for such a plane, so PrepareVertices makes no atom from it.
    switch (plane) {
        case CConvexHull::PLANE_XY:
            return {p.x, p.y, index};
        case CConvexHull::PLANE_XZ:
            return {p.x, p.z, index};
        default:
            return {p.y, p.z, index};
    }
}

}  // namespace

// The range decides which vertices PrepareVertices takes, and ComputeHull needs them sorted. The
// indices that remain are positions in this mesh's vertex array, so TestConstraint and
// ApplyContraints must get the same mesh with its vertices in the same order.
CConvexHull::CConvexHull(const CMesh& mesh, ProjectionPlane plane, int a, int b) {
    SetRange(plane, a, b);
    PrepareVertices(mesh);
    ComputeHull();
    // Keep the hull's vertices in order, each position once (which also drops the closing repeat).
    const Vector4s* v = mesh.m_vertices.Data();
    for (const ConvexHullAtom& atom : m_hullAtoms) {
        const bool seen = std::any_of(m_indices.begin(), m_indices.end(), [&](int32_t kept) {
            return TooClose(v[static_cast<size_t>(kept)], v[static_cast<size_t>(atom.index)]);
        });
        if (!seen) m_indices.push_back(atom.index);
    }
    m_indexCount = static_cast<int32_t>(m_indices.size());
    m_atoms.clear();
    m_atoms.shrink_to_fit();
    m_atomCount = 0;
    m_hullAtoms.clear();
    m_hullAtoms.shrink_to_fit();
}

CConvexHull::~CConvexHull() {
    m_indices.clear();
    m_indexCount = 0;
}

void CConvexHull::SetRange(ProjectionPlane plane, int a, int b) {
    m_plane = plane;
    m_min = std::min(a, b);
    m_max = std::max(a, b);
}

bool CConvexHull::isValid(const Vector4s& v) const {
    int32_t c = 0;
    switch (m_plane) {
        case PLANE_XY:
            c = v.z;
            break;
        case PLANE_XZ:
            c = v.y;
            break;
        case PLANE_YZ:
            c = v.x;
            break;
        default:
            return false;
    }
    return c >= m_min && c <= m_max;
}

// Vertices count as one when both kept coordinates are equal; the dropped axis is ignored. On
// PLANE_XY, (5, 7, 0) and (5, 7, 90) are the same point.
bool CConvexHull::TooClose(const Vector4s& a, const Vector4s& b) const {
    const ConvexHullAtom pa = Project(a, m_plane, 0);
    const ConvexHullAtom pb = Project(b, m_plane, 0);
    return pa.u == pb.u && pa.v == pb.v;
}

// Sign of the cross product: 1 when p2 lies left of the line from p0 to p1, -1 right of it, 0 on
// it. For (0, 0), (4, 0), (2, 3) it is 4 * 3 - 2 * 0 = 12, giving 1. The products are 64-bit so
// that large coordinates do not overflow.
int32_t CConvexHull::isLeft(const ConvexHullAtom& p0, const ConvexHullAtom& p1, const ConvexHullAtom& p2) {
    const int64_t value =
        static_cast<int64_t>(p1.u - p0.u) * (p2.v - p0.v) - static_cast<int64_t>(p2.u - p0.u) * (p1.v - p0.v);
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

int CConvexHull::CompareConvexHullAtom(const void* a, const void* b) {
    const auto& p = *static_cast<const ConvexHullAtom*>(a);
    const auto& q = *static_cast<const ConvexHullAtom*>(b);
    if (p.u != q.u) return p.u < q.u ? -1 : 1;
    if (p.v != q.v) return p.v < q.v ? -1 : 1;
    return 0;
}

void CConvexHull::PrepareVertices(const CMesh& mesh) {
    m_atoms.clear();
    const Vector4s* v = mesh.m_vertices.Data();
    for (int32_t i = 0; i < mesh.m_vertices.m_count; ++i) {
        if (isValid(v[i])) m_atoms.push_back(Project(v[i], m_plane, i));
    }
    m_atomCount = static_cast<int32_t>(m_atoms.size());
    if (m_atomCount > 1) {
        std::qsort(m_atoms.data(), m_atoms.size(), sizeof(ConvexHullAtom), CompareConvexHullAtom);
    }
}

// Walks the lower chain left to right, then the upper chain back, so the hull runs
// counterclockwise in (u, v). Atoms (0,0), (0,4), (2,2), (4,0), (4,4) give firstHigh 1 and lastLow
// 3; (2,2) is left of both base lines and skipped, leaving (0,0), (4,0), (4,4), (0,4) and the
// closing (0,0).
void CConvexHull::ComputeHull() {
    m_hullAtoms.clear();
    const int32_t n = m_atomCount;
    if (n == 0) return;  // no valid vertex: an empty hull
    const std::vector<ConvexHullAtom>& p = m_atoms;
    const auto at = [&](int32_t i) -> const ConvexHullAtom& { return p[static_cast<size_t>(i)]; };
    const int32_t firstLow = 0;
    int32_t firstHigh = 0;
    while (firstHigh + 1 < n && at(firstHigh + 1).u == at(0).u) ++firstHigh;
    const int32_t lastHigh = n - 1;
    int32_t lastLow = n - 1;
    while (lastLow - 1 >= 0 && at(lastLow - 1).u == at(n - 1).u) --lastLow;

    std::vector<ConvexHullAtom>& stack = m_hullAtoms;
    stack.reserve(static_cast<size_t>(n) + 2);  // the closed hull holds at most every atom and two repeats
    // All atoms share one u, so there is no area and the chains have no base line. The hull
    // becomes the lowest and highest atom, or a single point.
    if (firstHigh == n - 1) {
        stack.push_back(at(0));
        if (at(firstHigh).v != at(0).v) stack.push_back(at(firstHigh));
        stack.push_back(at(0));
        return;
    }
    const auto top = [&](size_t k) -> const ConvexHullAtom& { return stack[stack.size() - 1 - k]; };

    stack.push_back(at(0));
    for (int32_t i = firstHigh + 1; i <= lastLow; ++i) {
        if (i < lastLow && isLeft(at(0), at(lastLow), at(i)) >= 0) continue;
        while (stack.size() >= 2 && isLeft(top(1), top(0), at(i)) <= 0) stack.pop_back();
        stack.push_back(at(i));
    }
    if (lastHigh != lastLow) stack.push_back(at(lastHigh));
    // The upper chain may pop its own atoms only; without this floor it could eat into the
    // finished lower chain.
    const size_t base = stack.size() - 1;
    for (int32_t i = lastLow - 1; i >= firstHigh; --i) {
        if (i > firstHigh && isLeft(at(lastHigh), at(firstHigh), at(i)) >= 0) continue;
        while (stack.size() - 1 > base && isLeft(top(1), top(0), at(i)) <= 0) stack.pop_back();
        stack.push_back(at(i));
    }
    if (firstHigh != firstLow) stack.push_back(at(0));
}

// Removes nothing, but the new plane and range stay set in the object.
int CConvexHull::TestConstraint(const CMesh& mesh, ProjectionPlane plane, int a, int b) {
    SetRange(plane, a, b);
    const Vector4s* v = mesh.m_vertices.Data();
    return static_cast<int>(std::count_if(m_indices.begin(), m_indices.end(),
                                          [&](int32_t i) { return isValid(v[static_cast<size_t>(i)]); }));
}

void CConvexHull::ApplyContraints(const CMesh& mesh, ProjectionPlane plane, int a, int b) {
    SetRange(plane, a, b);
    const Vector4s* v = mesh.m_vertices.Data();
    // The hull is not computed again: this filters the existing outline, so successive calls
    // narrow it further.
    std::erase_if(m_indices, [&](int32_t i) { return !isValid(v[static_cast<size_t>(i)]); });
    m_indexCount = static_cast<int32_t>(m_indices.size());
}
