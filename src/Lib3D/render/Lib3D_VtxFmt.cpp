// The vertex-format registry: seven records of attribute lists, each ended by GX_ATTR_END. A list that another
// record already covers (same attributes with the same count, type and fraction) reuses that record's id.
#include "Lib3D/render/Lib3D.h"

namespace {

constexpr int32_t k_FracMask = 0xff;  // only the low byte of the fraction bits counts
constexpr int k_TexCoordSets = GX_ATTR_TEXCOORD7 - GX_ATTR_TEXCOORD0 + 1;

const GXVtxAttrFmtList* FindAttr(const GXVtxAttrFmtList* list, int32_t attr) {
    for (; list->attr != GX_ATTR_END; ++list) {
        if (list->attr == attr) {
            return list;
        }
    }
    return nullptr;
}

bool SameLayout(const GXVtxAttrFmtList& a, const GXVtxAttrFmtList& b) {
    return a.cnt == b.cnt && a.type == b.type && (a.frac & k_FracMask) == (b.frac & k_FracMask);
}

// Entries before the end entry, or −1 when the list does not end within a record.
int ListLength(const GXVtxAttrFmtList* list) {
    for (int i = 0; i < k_VtxFmtEntries; ++i) {
        if (list[i].attr == GX_ATTR_END) {
            return i;
        }
    }
    return -1;
}

// Position and colour 0 of the given layout, then the eight texture-coordinate sets as float pairs.
std::array<GXVtxAttrFmtList, 11> ScreenFormat(_GXCompCnt positionCount, _GXCompType positionType) {
    std::array<GXVtxAttrFmtList, 11> list{};
    list[0] = {GX_ATTR_POSITION, positionCount, positionType, 0};
    list[1] = {GX_ATTR_COLOR0, GX_COUNT_CLR_RGBA, GX_TYPE_RGBA8, 0};
    for (int set = 0; set < k_TexCoordSets; ++set) {
        list[2 + set] = {GX_ATTR_TEXCOORD0 + set, GX_COUNT_TEX_ST, GX_TYPE_F32, 0};
    }
    return list;  // the last entry stays GX_ATTR_END
}

}  // namespace

void Lib3D::ResetVtxFormats() {
    m_formats.count = 1;
    for (auto& record : m_formats.records) {
        record.fill(GXVtxAttrFmtList{});
    }
}

int Lib3D::IsVtxSubFormat(const GXVtxAttrFmtList* a, const GXVtxAttrFmtList* b) {
    for (; a->attr != GX_ATTR_END; ++a) {
        const GXVtxAttrFmtList* match = FindAttr(b, a->attr);
        if (match == nullptr || !SameLayout(*a, *match)) {
            return 0;
        }
    }
    return 1;
}

int Lib3D::RegisterVtxFmt(const GXVtxAttrFmtList* list) {
    for (int id = 1; id < m_formats.count; ++id) {
        if (IsVtxSubFormat(list, m_formats.records[id].data())) {
            return id;
        }
    }
    const int length = ListLength(list);
    if (m_formats.count >= k_VtxFmtRecords || length < 0) {
        return -1;  // the table has room for seven formats
    }
    const int id = m_formats.count++;
    for (int i = 0; i <= length; ++i) {
        m_formats.records[id][i] = list[i];
    }
    return id;
}

void Lib3D::GetVtxAttrFmt(GXVtxFmt fmt, _GXAttr attr, _GXCompCnt* cnt, _GXCompType* type, uint8_t* frac) const {
    if (fmt < 1 || fmt >= k_VtxFmtRecords) {
        return;
    }
    const GXVtxAttrFmtList* entry = FindAttr(m_formats.records[fmt].data(), attr);
    if (entry == nullptr) {
        return;
    }
    if (cnt != nullptr) {
        *cnt = static_cast<_GXCompCnt>(entry->cnt);
    }
    if (type != nullptr) {
        *type = static_cast<_GXCompType>(entry->type);
    }
    if (frac != nullptr) {
        *frac = static_cast<uint8_t>(entry->frac & k_FracMask);
    }
}

int Lib3D::Register2DVtxFmt() {
    m_formats.format2D = RegisterVtxFmt(ScreenFormat(GX_COUNT_POS_XY, GX_TYPE_S16).data());
    return m_formats.format2D;
}

int Lib3D::RegisterBillboardFmt() {
    m_formats.formatBillboard = RegisterVtxFmt(ScreenFormat(GX_COUNT_POS_XYZ, GX_TYPE_F32).data());
    return m_formats.formatBillboard;
}
