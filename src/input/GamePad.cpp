// The pad's key masks and the manager that copies them once a frame.
#include "input/GamePad.h"

// --- GamePad --------------------------------------------------------------------------------------------------

void GamePad::KeyboardKeyPressed(int keys) { m_pressRequests |= keys; }

void GamePad::KeyboardKeyReleased(int keys) { m_releaseRequests |= keys; }

// A key both pressed and released since the last update is held now and released at the next update, so that
// even the shortest tap is seen held once.
void GamePad::KeyboardUpdateKeys() {
    const int32_t press = m_pressRequests;
    const int32_t release = m_releaseRequests;
    const int32_t oldNew = m_newPresses;
    const int32_t oldHeld = m_held;
    m_newPresses = press & ~(oldNew | oldHeld);
    m_held = ((press | oldHeld) & ~release) | (press & release);
    m_releaseRequests = press & release;
    m_pressRequests = 0;
}

void GamePad::Update() {
    m_released = m_secondHeld;
    m_secondHeld = 0;
    m_secondPresses = 0;
}

void GamePad::UpdateKeys() { Update(); }

// --- GamePadManager -------------------------------------------------------------------------------------------

GamePadManager* GamePadManager::s_instance = nullptr;

GamePadManager* GamePadManager::GetInstance() {
    if (s_instance == nullptr) {
        s_instance = new GamePadManager();
    }
    return s_instance;
}

GamePadManager::GamePadManager() : m_pad(std::make_unique<GamePad>()) {}

GamePadManager::~GamePadManager() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void GamePadManager::Init() {}

void GamePadManager::Update() {
    m_pad->KeyboardUpdateKeys();
    m_pad->Update();
    UpdateKeys();
}

void GamePadManager::UpdateKeys() { UpdateKeysState(0); }

void GamePadManager::UpdateKeysState(int pad) {
    const GamePad* p = GetGamePad(pad);
    if (p == nullptr) {
        return;
    }
    m_keysPressed = p->GetKeysPressed();
    m_keysReleased = p->GetKeysReleased();
    m_keysHeld = p->GetKeys();
}

GamePad* GamePadManager::GetGamePad(int i) { return i == 0 ? m_pad.get() : nullptr; }

void GamePadManager::ResetKeys() { ResetKeysState(0); }

void GamePadManager::ResetKeysState(int) {
    m_keysPressed = 0;
    m_keysReleased = 0;
    m_keysHeld = 0;
}
