// The matrix stacks. Only the projection stack talks to OpenGL itself; the model-view stack goes through the
// renderer's palette call.
#include "Lib3D/render/MtxStack.h"

#include <GLES/gl.h>

#include <new>

#include "Lib3D/render/Lib3D.h"

// --- GenericMtxStack ---------------------------------------------------------------------------------------------

int GenericMtxStack::InitMatrixStack(int capacity, int id) {
    // Emptied before anything can fail, so after a -1 the top is null and pushes, pops and loads
    // do nothing.
    m_pSlots.reset();
    m_pTop = nullptr;
    m_nCapacity = 0;
    if (capacity < 1) {
        return -1;
    }
    m_pSlots.reset(new (std::nothrow) CMatrix[capacity]);
    if (!m_pSlots) {
        return -1;
    }
    m_nCapacity = capacity;
    for (int i = 0; i < capacity; ++i) {
        m_pSlots[i].Transpose();  // makes the slot's scratch matrix, which every transposed send writes into
    }
    m_nId = id;
    // Named with its class to bypass the override: a projection stack being set up again would
    // otherwise send to OpenGL from here.
    GenericMtxStack::ResetStack();
    return 0;
}

int32_t GenericMtxStack::SlotOfDepth(int32_t depth) const {
    // With capacity 4, depths -1 to 2 use slots 0 to 3, and depth 3 or more stays in slot 3.
    const int32_t slot = depth + 1;
    return slot < m_nCapacity ? slot : m_nCapacity - 1;
}

void GenericMtxStack::MoveTo(int32_t depth) {
    m_nDepth = depth;
    m_pTop = &m_pSlots[SlotOfDepth(depth)];
}

CMatrix* GenericMtxStack::PushMatrix() {
    if (!m_pSlots) {
        return nullptr;
    }
    // Taken before MoveTo changes m_pTop. On a full stack both pointers are the same slot, and the
    // copy is skipped.
    const CMatrix* below = m_pTop;
    MoveTo(m_nDepth + 1);
    if (m_pTop != below) {
        m_pTop->Load(below);
    }
    return m_pTop;
}

CMatrix* GenericMtxStack::PushMatrix(const CMatrix* m, int) {
    if (!m_pSlots) {
        return nullptr;
    }
    MoveTo(m_nDepth + 1);
    m_pTop->Load(m);
    return m_pTop;
}

void GenericMtxStack::PopMatrix() {
    // Only the depth and the top move; the slot left behind keeps its matrix until a later push
    // overwrites it.
    if (m_pSlots && m_nDepth > -1) {
        MoveTo(m_nDepth - 1);
    }
}

void GenericMtxStack::ResetStack() {
    if (m_pSlots) {
        MoveTo(-1);
        m_pTop->LoadIdentity();
    }
}

void GenericMtxStack::MulMatrix(const CMatrix* m) {
    if (m_pTop != nullptr) {
        // Nothing is sent from here, not even for the projection stack, which needs
        // LoadCrtMtxInGPU afterwards.
        m_pTop->Mult(m);
    }
}

void GenericMtxStack::Load(const CMatrix* m) {
    if (m_pTop != nullptr) {
        m_pTop->Load(m);
    }
}

// --- ProjMtxStack ------------------------------------------------------------------------------------------------

int ProjMtxStack::InitMatrixStack(int capacity, int id) {
    const int result = GenericMtxStack::InitMatrixStack(capacity, id);
    if (result != 0) {
        return result;
    }
    // The trailing parentheses zero the tags, so the bottom level starts with tag 0.
    m_pTags.reset(new (std::nothrow) uint8_t[capacity]());
    if (!m_pTags) {
        // The matrix slots remain, so pushes and pops still work, but without tags they no longer
        // send the top to OpenGL.
        return -2;
    }
    m_nTagIndex = 0;
    return 0;
}

CMatrix* ProjMtxStack::PushMatrix() {
    CMatrix* top = GenericMtxStack::PushMatrix();
    if (top != nullptr && m_pTags) {
        // The base push leaves m_nTagIndex alone, so it still names the level below. Beyond the
        // last slot both indices are equal and the tag is copied onto itself.
        const int32_t below = m_nTagIndex;
        m_nTagIndex = SlotOfDepth(m_nDepth);
        m_pTags[m_nTagIndex] = m_pTags[below];
        LoadCrtMtxInGPU();
    }
    return top;
}

CMatrix* ProjMtxStack::PushMatrix(const CMatrix* m, int tag) {
    CMatrix* top = GenericMtxStack::PushMatrix(m, tag);
    if (top != nullptr && m_pTags) {
        m_nTagIndex = SlotOfDepth(m_nDepth);
        // Just the low eight bits are kept: a tag of 300 would be stored as 44.
        m_pTags[m_nTagIndex] = static_cast<uint8_t>(tag);
        LoadCrtMtxInGPU();
    }
    return top;
}

void ProjMtxStack::PopMatrix() {
    GenericMtxStack::PopMatrix();
    if (m_pTop != nullptr && m_pTags) {
        // Worked out from the depth rather than decremented, so that after an overflow the tag
        // stays with the last slot as long as the matrix does.
        m_nTagIndex = SlotOfDepth(m_nDepth);
        LoadCrtMtxInGPU();
    }
}

void ProjMtxStack::ResetStack() {
    GenericMtxStack::ResetStack();
    m_nTagIndex = 0;
    if (m_pTop != nullptr && m_pTags) {
        LoadCrtMtxInGPU();
    }
}

void ProjMtxStack::LoadCrtMtxInGPU() {
    if (m_pTop != nullptr) {
        // Replaces whichever matrix is current, so the caller must have selected the projection
        // mode before any push, pop or reset.
        glLoadMatrixf(m_pTop->Transpose()->m.data());
    }
}

uint8_t ProjMtxStack::Tag() const { return m_pTags ? m_pTags[m_nTagIndex] : 0; }

// --- PosMtxStack -------------------------------------------------------------------------------------------------

// The renderer loads the transposed top into the current OpenGL matrix for the model-view stack (identifier 0)
// and keeps it for processor skinning for the others.
void PosMtxStack::LoadCrtMtxInGPU() {
    // Before the renderer exists the call does nothing, and the top stays in the stack to be sent
    // later.
    if (g_pLib3D != nullptr) {
        g_pLib3D->SetPaletteMtx(m_nId, m_pTop, false);
    }
}
