// Stepping along the road: a shortcut's first section stands for the same place as its entry crossing, and its
// last section for its exit crossing, so a step past either end continues on the main loop.
#include "vehicle/RoadMap.h"

using namespace Lib3D_NameSpace;

int RoadStruct::GetNextSectionIndex(int index, int n) const {
    int i = index;
    int steps = n;
    if (i >= m_mainCount) {
        const RoadSection& s = GetSectionRef(i);
        const int r = i + steps - s.shortcutLast;
        if (r < 0) return i + steps;
        i = GetSectionRef(s.shortcutLast).crossing;
        steps = r;
    }
    int j = i + steps;
    if (j >= m_mainCount) j -= m_mainCount;
    return j;
}

int RoadStruct::GetPrevSectionIndex(int index, int n) const {
    int i = index;
    int steps = n;
    if (i >= m_mainCount) {
        const RoadSection& s = GetSectionRef(i);
        const int r = steps + s.shortcutFirst - i;
        if (r <= 0) return i - steps;
        i = GetSectionRef(s.shortcutFirst).crossing;
        steps = r;
    }
    int j = i - steps;
    if (j < 0) j += m_mainCount;
    return j;
}

int RoadStruct::SearchNearestSection(int x, int z, int y, int from, int to, int threshold) const {
    if (from > to) return -1;
    const int32_t limit = threshold >> 6;
    int best = from;
    int32_t bestD = 0;
    for (int i = from; i <= to; ++i) {
        const Vector4s& c = GetSectionRef(i).Centre();
        const int32_t dx = Sub32(c.x, x) >> 3;
        const int32_t dz = Sub32(c.z, z) >> 3;
        const int32_t dy = Sub32(c.y, y) >> 3;
        const int32_t d = Add32(Add32(Mul32(dx, dx), Mul32(dz, dz)), Mul32(dy, dy));
        if (d < limit) return i;
        if (i == from || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

int RoadStruct::SearchCrossingSectionIndex(int index) const {
    const Vector4s& c = GetSectionRef(index).Centre();
    return SearchNearestSection(c.x, c.z, c.y, 0, m_mainCount - 1, k_CrossingSearchThreshold);
}
