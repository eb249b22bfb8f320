// Reading and registering the vertex attribute format list of an object record.
#include "Lib3D/objects/VertexFormat.h"

#include "Lib3D/render/Lib3D.h"
#include "core/Debug.h"
#include "io/LZMAFile.h"

// Reads a record's attribute list into a fixed array and registers it with the renderer for a
// format id. LoadObjectVtxFmt calls ReadVtxFmtList first and passes its error codes on, so nothing
// is registered from a bad list.
int ReadVtxFmtList(LZMAFile& file, ObjectVtxFmtList& out) {
    out.fill(GXVtxAttrFmtList{});
    for (int i = 0;; ++i) {
        uint8_t e[k_VtxFmtEntryBytes] = {};
        if (file.read(e, k_VtxFmtEntryBytes) != k_VtxFmtEntryBytes) {
            return k_VtxFmtTruncated;
        }
        if (i > k_VtxFmtMaxAttrs) {
            return k_VtxFmtTooLong;
        }
        if (e[0] == GX_ATTR_END) {
            out[static_cast<size_t>(i)] = GXVtxAttrFmtList{};
            return k_VtxFmtOk;
        }
        // Index 28 is the last slot and may only take the end entry: 28 attributes and an end fit,
        // a 29th attribute is refused.
        if (i == k_VtxFmtMaxAttrs) {
            return k_VtxFmtTooLong;  // no room left for the end entry
        }
        GXVtxAttrFmtList& a = out[static_cast<size_t>(i)];
        a.attr = e[0];
        a.cnt = e[1];
        a.type = e[2];
        a.frac = e[3];
    }
}

int LoadObjectVtxFmt(LZMAFile& file, Lib3D* lib) {
    ObjectVtxFmtList list;
    const int r = ReadVtxFmtList(file, list);
    if (r != k_VtxFmtOk) {
        S_Print("Object: bad vertex format list (%s)", r == k_VtxFmtTooLong ? "over 28 entries" : "cut short");
        return r;
    }
    // Tested after the read, so the file stands behind the list with or without a renderer.
    if (lib == nullptr) {
        return 1;
    }
    const int id = lib->RegisterVtxFmt(list.data());
    if (id < 0) {
        S_Print("Object: the renderer holds no further vertex format");
        return k_VtxFmtNotRegistered;
    }
    return id;
}
