// A small animated-object record laid out field by field: one named mesh of one group whose display list is a
// strip of four vertices over a textured quad, one pivot, one placeholder, one local pivot and one animation of
// constant channels. Each field the loader checks is a member, so a test breaks one and sees the load refuse it.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "io/TestFiles.h"

struct AniRecord {
    uint16_t type = 101;
    int formatEntries = 3;  // position, texture set 0, normal
    int16_t shader = 2;
    float alpha = 1.0f;      // the material's
    uint8_t matrixAttr = 0;  // the matrix-index attribute (0); 12 leaves the descriptor without skinning data
    int8_t paletteCount = 1;
    int16_t paletteId = 0;
    uint8_t stageCount = 1;
    int8_t materialIndex = 0;
    uint8_t command = 0x98;    // a strip
    uint8_t matrixSlot = 0;    // the matrix slot of every tuple
    uint8_t lastPosition = 3;  // the position index of the strip's last vertex
    int8_t pivotParent = -1;   // the only pivot's first parent
    int16_t placeholderPivot = 0;
    int16_t localGlobal = 0;     // the local pivot's global pivot
    int16_t meshPivots = 0;      // 0: one a local pivot
    int16_t influenceLocal = 0;  // the influence of the one mesh pivot, when meshPivots is 1
    uint8_t influences = 1;      // influences of each mesh pivot, all on influenceLocal
    int16_t frames = 30;
    int16_t animations = 1;         // 0 writes none
    int16_t animatedPosition = -1;  // an animatable position entry (element) when 0 or more
    uint8_t thirdTexSet = 0;        // a third texture set, which is skipped
    uint8_t normals = 0;            // one normal (0, 0, 1) a position, named by the tuples after the position
    uint8_t nbt = 0;                // with normals: normal, binormal and tangent indices (attribute 25)
    uint8_t binormal = 0;           // every tuple's binormal and tangent index
    uint8_t tangent = 0;
    int8_t overrideAttr = -1;  // the mesh overrides this attribute (8-bit indices) when 0 or more
    char nameEnd = 0;          // the byte after the mesh name, its terminator

    static void F(Bytes& b, std::initializer_list<float> values) {
        for (float v : values) b.I32(std::bit_cast<int32_t>(v));
    }

    std::vector<uint8_t> Body() const {
        Bytes b;
        const uint8_t formats[][4] = {{9, 1, 4, 0}, {13, 1, 4, 0}, {10, 0, 4, 0}};
        for (int i = 0; i < formatEntries; ++i) b.U8(formats[i % 3][0]).U8(formats[i % 3][1]).U8(4).U8(0);
        b.U8(255).U8(0).U8(0).U8(0);
        if (type == 98 || type == 101) {
            b.I16(1).I16(0).I16(shader);
            F(b, {alpha});
        }
        b.U8(1);  // meshes
        // Descriptor: matrix, position, (normal,) texture set 0.
        b.U8(normals != 0 ? 4 : 3).U8(matrixAttr).U8(1).U8(9).U8(2);
        if (normals != 0) b.U8(nbt != 0 ? 25 : 10).U8(2);
        b.U8(13).U8(2);
        if (type == 101) b.U8(4).Append({'b', 'o', 'd', 'y', static_cast<uint8_t>(nameEnd)});
        b.I16(1).U8(0);  // one group, the kept byte
        if (overrideAttr >= 0) {
            b.U8(1).U8(static_cast<uint8_t>(overrideAttr)).U8(2);
        } else {
            b.U8(0);
        }
        b.I16(1).U8(static_cast<uint8_t>(materialIndex)).U8(stageCount);
        for (int s = 0; s < stageCount; ++s) b.I16(100 + s);
        F(b, {1.0f});
        b.U8(static_cast<uint8_t>(paletteCount));
        for (int j = 0; j < paletteCount; ++j) b.I16(paletteId);
        // Tuples: matrix slot 0, position, (normal, (binormal, tangent),) texture set 0.
        std::vector<uint8_t> list = {command, 4, 0};
        for (uint8_t v = 0; v < 4; ++v) {
            list.insert(list.end(),
                        {static_cast<uint8_t>(3 * matrixSlot), static_cast<uint8_t>(v == 3 ? lastPosition : v)});
            if (normals != 0) list.push_back(v);
            if (normals != 0 && nbt != 0) list.insert(list.end(), {binormal, tangent});
            list.push_back(v);
        }
        b.I32(static_cast<int64_t>(list.size())).Append(list);
        for (int run = 0; run < 12; ++run) b.I16(run == 0 && animatedPosition >= 0 ? 1 : 0);
        if (animatedPosition >= 0) b.I16(animatedPosition).I16(2);  // channel 2, after the pivot's two
        b.U8(1);
        if (type == 101) b.U8(0);
        b.U8(static_cast<uint8_t>(pivotParent)).U8(0xFF);
        b.U8(1);
        if (type == 101) b.U8(0);
        b.I16(placeholderPivot);
        F(b, {1, 2, 3, 0, 0, 0, 1});
        b.I16(1).I16(localGlobal);
        F(b, {0, 0, 0, 0, 0, 0, 1});
        b.I16(meshPivots);
        for (int m = 0; m < meshPivots; ++m) {
            b.U8(influences);
            for (int k = 0; k < influences; ++k) {
                b.I16(influenceLocal);
                F(b, {1.0f / influences});
            }
        }
        b.I16(4);
        F(b, {0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0});
        b.I16(0);  // no colours
        b.I16(4).I16(thirdTexSet != 0 ? 2 : 0).I16(thirdTexSet != 0 ? 1 : 0);
        for (int s = 3; s < 8; ++s) b.I16(0);
        F(b, {0, 0, 1, 0, 0, 1, 1, 1});
        if (thirdTexSet != 0) F(b, {5, 5, 6, 6, 7, 7});
        b.I16(normals != 0 ? 4 : 0).I16(0);
        if (normals != 0) F(b, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
        b.I16(animations);
        if (animations == 0) return b.data();
        // One animation: position, rotation, (the morph,) then the sphere's centre and radius.
        const bool morph = animatedPosition >= 0;
        b.I16(frames).I32(morph ? 14 : 11);
        F(b, {0, 0, 0, 0, 0, 0, 1});
        if (morph) F(b, {0, 0, 7});
        F(b, {5, 5, 0, 8});
        const std::vector<int> dims = morph ? std::vector<int>{3, 4, 3, 3, 1} : std::vector<int>{3, 4, 3, 1};
        b.I16(static_cast<int32_t>(dims.size()));
        for (size_t c = 0; c < dims.size(); ++c) b.U8(1);
        for (int d : dims) b.U8(0).U8(static_cast<uint8_t>(d)).I16(1);
        return b.data();
    }

    // The record as the library stores it: the type code, then the body.
    std::vector<uint8_t> Record() const {
        Bytes b;
        b.I16(type).Append(Body());
        return b.data();
    }
};
