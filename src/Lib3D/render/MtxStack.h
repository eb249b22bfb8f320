// The renderer's matrix stacks: fixed-depth stacks of CMatrix for the projection, the model-view and skinning
// positions, and the texture matrices. The projection stack keeps OpenGL holding its top at all times; the
// others send their top only when asked (LoadCrtMtxInGPU).
//
// Depth is −1 at the bottom slot. The stacks are bounded: a push beyond the last slot keeps the top in the last
// slot (PushMatrix() leaves it as it is, which is the level it copies; PushMatrix(m) loads m there) but still
// counts the level, so the matching pops come back down in step; a pop at the bottom does nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "Lib3D/math/Matrix.h"

class GenericMtxStack {
public:
    GenericMtxStack() = default;
    virtual ~GenericMtxStack() = default;
    GenericMtxStack(const GenericMtxStack&) = delete;
    GenericMtxStack& operator=(const GenericMtxStack&) = delete;

    // capacity identity slots, each with its scratch matrix made now so that sending a top never allocates;
    // 0, or −1 when the slots cannot be had (or capacity is below 1).
    virtual int InitMatrixStack(int capacity, int id);
    virtual CMatrix* PushMatrix();                           // a copy of the level below; the new top
    virtual CMatrix* PushMatrix(const CMatrix* m, int tag);  // a copy of m; only the projection stack keeps tags
    virtual void PopMatrix();
    virtual void ResetStack();                 // the bottom slot, identity, depth −1
    virtual void MulMatrix(const CMatrix* m);  // top = top × m
    virtual void Load(const CMatrix* m);       // top = m
    virtual void LoadCrtMtxInGPU() {}

    CMatrix* Top() const { return m_pTop; }
    int32_t Depth() const { return m_nDepth; }
    int32_t Capacity() const { return m_nCapacity; }
    int32_t Id() const { return m_nId; }

protected:
    int32_t SlotOfDepth(int32_t depth) const;  // the slot that holds a level, the last one for levels beyond
    void MoveTo(int32_t depth);                // depth and top for a level

    std::unique_ptr<CMatrix[]> m_pSlots;
    CMatrix* m_pTop = nullptr;
    int32_t m_nCapacity = 0;
    int32_t m_nId = 0;
    int32_t m_nDepth = -1;
};

// The projection stack: a tag byte per level, and OpenGL's projection (the current matrix mode) kept equal to
// the top after every push, pop and reset.
class ProjMtxStack : public GenericMtxStack {
public:
    int InitMatrixStack(int capacity, int id) override;  // also −2 when the tags cannot be had
    CMatrix* PushMatrix() override;                      // the tag of the level below goes along
    CMatrix* PushMatrix(const CMatrix* m, int tag) override;
    void PopMatrix() override;
    void ResetStack() override;
    void LoadCrtMtxInGPU() override;  // the top, transposed into OpenGL's column order

    uint8_t Tag() const;  // the tag of the top level

private:
    std::unique_ptr<uint8_t[]> m_pTags;
    int32_t m_nTagIndex = 0;  // the slot of the top
};

// A position stack: the first is the model-view stack, the others hold one skinning palette matrix each.
class PosMtxStack : public GenericMtxStack {
public:
    void LoadCrtMtxInGPU() override;  // through the renderer's palette matrix of this stack's identifier
};

// A texture stack: its top is read by the renderer, never sent by the stack.
class TexMtxStack : public GenericMtxStack {};
