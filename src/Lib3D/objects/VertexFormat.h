// The vertex attribute format list at the head of an object record: 4-byte entries (attribute, component count,
// component type, fraction bits) ended by attribute 255, registered with the renderer, which keeps at most seven
// distinct formats of at most 28 entries each.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/render/GXTypes.h"

class LZMAFile;
class Lib3D;

constexpr int k_VtxFmtMaxAttrs = 28;  // entries before the end entry
constexpr int k_VtxFmtEntryBytes = 4;

using ObjectVtxFmtList = std::array<GXVtxAttrFmtList, k_VtxFmtMaxAttrs + 1>;

constexpr int k_VtxFmtOk = 0;
constexpr int k_VtxFmtTooLong = -1;        // more than 28 entries before the end
constexpr int k_VtxFmtTruncated = -2;      // the file ends inside the list
constexpr int k_VtxFmtNotRegistered = -3;  // the renderer refused it (a full table)

// Reads a list up to and including its end entry into out (the rest of out stays end entries).
int ReadVtxFmtList(LZMAFile& file, ObjectVtxFmtList& out);
// Reads and registers: the format id (1 to 7), or a negative k_VtxFmt code. Without a renderer the id is 1.
int LoadObjectVtxFmt(LZMAFile& file, Lib3D* lib);
