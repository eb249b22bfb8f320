// The on-screen buttons' key queue: pressed in frame n, held through frame n + 1, released at its end.
#include "input/KeyQueue.h"

#include "input/GamePad.h"

// --- The ring -------------------------------------------------------------------------------------------------

bool CKeyQueue::KeyRing::Push(int key) {
    if (count >= k_KeyQueueSize) {
        overflow = 1;
        overflowKeys |= key;
        return false;
    }
    // The tail starts at −1, so the first key lands in slot 0; after slot 49 it wraps to 0.
    tail = (tail + 1) % k_KeyQueueSize;
    keys[static_cast<size_t>(tail)] = key;
    ++count;
    return true;
}

bool CKeyQueue::KeyRing::Pop(int& key) {
    if (count <= 0) {
        return false;
    }
    key = keys[static_cast<size_t>(head)];
    head = (head + 1) % k_KeyQueueSize;
    --count;
    if (count == 0) {
        head = 0;
        tail = -1;
    }
    return true;
}

// --- The queue ------------------------------------------------------------------------------------------------

void CKeyQueue::PressOnPad(int keys) {
    GamePadManager* pads = GamePadManager::GetInstance();
    pads->GetGamePad(0)->KeyboardKeyPressed(keys);
    pads->Update();
}

void CKeyQueue::ReleaseOnPad(int keys) {
    GamePadManager* pads = GamePadManager::GetInstance();
    pads->GetGamePad(0)->KeyboardKeyReleased(keys);
    pads->Update();
}

void CKeyQueue::AddKeyToQueue(int key) {
    m_pressedRing.Push(key);  // a full ring keeps the key in its overflow mask
    // Gathers all keys of the frame, because each pad update replaces the new-press mask: after
    // 0x4 and then 0x8, the pad shows only 0x8 as new, while this mask is 0xC.
    m_pressedMask |= key;
    PressOnPad(key);
}

void CKeyQueue::UpdateKeys() {
    int key = 0;
    // Releases come before the transfer below; the other way round, this frame's keys would be let
    // go at once instead of being held through the next frame.
    while (m_releaseRing.Pop(key)) {
        ReleaseOnPad(key);
    }
    if (m_releaseRing.overflowKeys != 0) {
        ReleaseOnPad(m_releaseRing.overflowKeys);
        m_releaseRing.overflowKeys = 0;
    }
    m_releaseRing.overflow = 0;
    // The release ring is empty by now and both rings have the same size, so none of these pushes
    // can fail.
    while (m_pressedRing.Pop(key)) {
        m_releaseRing.Push(key);
    }
    if (m_pressedRing.overflowKeys != 0) {
        m_releaseRing.overflow = 1;
        m_releaseRing.overflowKeys |= m_pressedRing.overflowKeys;
        m_pressedRing.overflowKeys = 0;
    }
    m_pressedRing.overflow = 0;
    m_pressedMask = 0;
}

void CKeyQueue::ResetKeyPressedMask() { m_pressedMask = 0; }

// Queues no release: the mask's keys are already in the pressed ring or its overflow mask.
void CKeyQueue::ApplyKeyPressedMask() { PressOnPad(m_pressedMask); }
