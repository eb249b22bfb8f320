// The on-screen buttons' keys: a key added in a frame is pressed at once, held through the next frame and released
// at its end. CSingleton<CKeyQueue>::GetInstance() is the one queue.
#pragma once

#include <array>
#include <cstdint>

#include "core/Singleton.h"

constexpr int k_KeyQueueSize = 50;

class CKeyQueue {
public:
    // Presses the key on pad 0 now and queues it for release at the end of the next frame.
    void AddKeyToQueue(int key);
    // End of every fully run frame: releases the keys queued for it, then queues this frame's keys for the next.
    void UpdateKeys();
    void ResetKeyPressedMask();
    void ApplyKeyPressedMask();  // presses the mask on pad 0 again

    int GetKeyPressedMask() const { return m_pressedMask; }

private:
    // A ring of keys. Keys that find it full are kept in the overflow mask, so that they are released all the
    // same and none stays held.
    struct KeyRing {
        bool Push(int key);
        bool Pop(int& key);

        std::array<int32_t, k_KeyQueueSize> keys{};
        int32_t head = 0;
        int32_t tail = -1;
        uint8_t overflow = 0;
        int32_t count = 0;
        int32_t overflowKeys = 0;
    };

    static void PressOnPad(int keys);
    static void ReleaseOnPad(int keys);

    KeyRing m_pressedRing;  // pressed this frame
    KeyRing m_releaseRing;  // to release at the end of this frame
    int32_t m_pressedMask = 0;
};
