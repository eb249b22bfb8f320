// Virtual keys: the pad's bit masks of new presses, held and released keys, fed by press and release requests,
// and the manager that copies them once a frame for the menus and the race to read.
#pragma once

#include <cstdint>
#include <memory>

// Pad key bits. The menus read the direction keys and select; the race's on-screen buttons press the others.
constexpr int32_t PAD_KEY_UP = 0x1;
constexpr int32_t PAD_KEY_DOWN = 0x2;
constexpr int32_t PAD_KEY_RIGHT = 0x4;
constexpr int32_t PAD_KEY_LEFT = 0x8;
constexpr int32_t PAD_KEY_SELECT = 0x100;
constexpr int32_t PAD_KEY_STEER_LEFT = 0x1;
constexpr int32_t PAD_KEY_STEER_RIGHT = 0x2;
constexpr int32_t PAD_KEY_BRAKE = 0x4;  // reverse when stopped
constexpr int32_t PAD_KEY_GAS = 0x8;
constexpr int32_t PAD_KEY_CONTINUE = 0x10;  // tap to continue at the end of a race
constexpr int32_t PAD_KEY_CAMERA = 0x400;   // next camera view
constexpr int32_t PAD_KEY_NITRO = 0x4000;
constexpr int32_t PAD_KEY_MUSIC_BOX = 0x10000;
constexpr int32_t PAD_KEY_MUSIC_PREV = 0x20000;
constexpr int32_t PAD_KEY_MUSIC_PLAY = 0x40000;
constexpr int32_t PAD_KEY_MUSIC_NEXT = 0x80000;
constexpr int32_t PAD_KEY_MUSIC_BOX_STOP = 0x100000;  // opens the music box and stops the race music

class GamePad {
public:
    void KeyboardKeyPressed(int keys);  // down until released
    void KeyboardKeyReleased(int keys);
    // Turns the requests into masks. A key pressed and released in the same update stays held until the next.
    void KeyboardUpdateKeys();
    // The second source (a hardware pad half) is empty on this platform, so released stays 0.
    void Update();
    void UpdateKeys();

    int GetKeysPressed() const { return m_newPresses | m_secondPresses; }
    int GetKeysReleased() const { return m_released; }
    int GetKeys() const { return m_held | m_secondHeld; }

    int32_t m_newPresses = 0;
    int32_t m_held = 0;
    int32_t m_pressRequests = 0;
    int32_t m_releaseRequests = 0;
    int32_t m_secondPresses = 0;
    int32_t m_released = 0;
    int32_t m_secondHeld = 0;
};

class GamePadManager {
public:
    // Made on first use; the game keeps the pointer and deletes it at the end, which clears the instance.
    static GamePadManager* GetInstance();

    GamePadManager();
    virtual ~GamePadManager();
    GamePadManager(const GamePadManager&) = delete;
    GamePadManager& operator=(const GamePadManager&) = delete;

    void Init();
    // Start of every frame and after every key change of the key queue: pad 0's requests become its masks,
    // which are copied here.
    void Update();
    void UpdateKeys();
    void UpdateKeysState(int pad);
    GamePad* GetGamePad(int i);  // pad 0; null for any other
    void ResetKeys();
    void ResetKeysState(int pad);

    int GetKeysPressed() const { return m_keysPressed; }
    int GetKeysReleased() const { return m_keysReleased; }
    int GetKeys() const { return m_keysHeld; }

private:
    std::unique_ptr<GamePad> m_pad;
    int32_t m_keysPressed = 0;
    int32_t m_keysReleased = 0;
    int32_t m_keysHeld = 0;

    static GamePadManager* s_instance;
};
