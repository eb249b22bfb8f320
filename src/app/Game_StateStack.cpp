// The state stack: up to ten states owned by Game. The stack owns every state handed to it and deletes it when it
// leaves; the one error state is Game's and only borrowed. A null state puts the error state on the stack, and every
// change skips that frame's buffer swap, so the frame in which the stack changed is never shown.
#include <cstdio>
#include <memory>

#include "app/Game.h"
#include "app/GameStates.h"
#include "core/Debug.h"

namespace {

constexpr unsigned k_DecimalBase = 10;

// Takes the top state off the stack: its owner, null for the borrowed error state.
std::unique_ptr<gxGameState> TakeTop(StateStack& stack) {
    const auto slot = static_cast<size_t>(stack.top);
    std::unique_ptr<gxGameState> owner = std::move(stack.owned[slot]);
    stack.states[slot] = nullptr;
    --stack.top;
    return owner;
}

// Puts a state on top and creates it: an owned one, or the error state (no owner) when none is given.
void PutOnTop(StateStack& stack, std::unique_ptr<gxGameState> owner, gxGameState* state) {
    const auto slot = static_cast<size_t>(++stack.top);
    stack.states[slot] = state;
    stack.owned[slot] = std::move(owner);
    if (state->Create() < 0) {
        debug_out("Failed to create the current state!!!!\n");
    }
}

}  // namespace

void Game::PushState(std::unique_ptr<gxGameState> state) {
    if (state != nullptr && m_stack.top + 1 >= k_StateStackSize) {
        // Refused: the stack is full and stays as it is, so the frame is presented as usual. The state was handed
        // over with the push, so it goes. A null state always finds room: it clears first.
        std::fprintf(stderr, "PushState: the state stack is full (%d states); the new state is dropped\n",
                     k_StateStackSize);
        return;
    }
    m_stack.skipSwap = 1;
    if (state == nullptr) {
        ClearStateStack(true);
        PushErrorState("PushState");
        return;
    }
    gxGameState* view = state.get();
    PutOnTop(m_stack, std::move(state), view);
}

void Game::PopState(bool resume) {
    if (m_stack.top < 0) {
        return;  // nothing to pop
    }
    m_stack.skipSwap = 1;
    gxGameState* state = m_stack.states[static_cast<size_t>(m_stack.top)];
    std::unique_ptr<gxGameState> owner = TakeTop(m_stack);
    state->Release();
    owner.reset();
    if (resume && m_stack.top >= 0) {
        m_stack.states[static_cast<size_t>(m_stack.top)]->Resume();
    }
}

void Game::ChangeState(std::unique_ptr<gxGameState> state) {
    if (m_stack.top < 0) {
        // Nothing to replace: the stack stays as it is. The state was handed over, so it goes.
        std::fprintf(stderr, "ChangeState: the state stack is empty; the new state is dropped\n");
        return;
    }
    m_stack.skipSwap = 1;
    gxGameState* old = m_stack.states[static_cast<size_t>(m_stack.top)];
    std::unique_ptr<gxGameState> oldOwner = TakeTop(m_stack);
    old->Release();
    oldOwner.reset();
    if (state == nullptr) {
        ClearStateStack(true);
        PushErrorState("ChangeState");
        return;
    }
    gxGameState* view = state.get();
    PutOnTop(m_stack, std::move(state), view);
}

void Game::PushErrorState(const char* caller) {
    if (m_stack.errorState == nullptr) {
        std::fprintf(stderr, "%s: no state and no error state to put on the stack\n", caller);
        return;
    }
    PutOnTop(m_stack, nullptr, m_stack.errorState.get());
}

void Game::ClearStateStack(bool resume) {
    m_stack.skipSwap = 1;
    while (m_stack.top >= 0) {
        PopState(resume);
    }
}

gxGameState* Game::CurrentState() const {
    return m_stack.top >= 0 ? m_stack.states[static_cast<size_t>(m_stack.top)] : nullptr;
}

gxGameState* Game::ParentState() const {
    return m_stack.top >= 1 ? m_stack.states[static_cast<size_t>(m_stack.top - 1)] : nullptr;
}

bool Game::IsStateActive(int kind) const {
    for (int i = 0; i <= m_stack.top; ++i) {
        if (m_stack.states[static_cast<size_t>(i)]->isKindOf(kind)) {
            return true;
        }
    }
    return false;
}

// A failed load leaves the empty error state on top until the platform quits the program.
void Game::SetExitErrorMode() {
    if (m_stack.errorState == nullptr) {
        std::fprintf(stderr, "SetExitErrorMode: there is no error state\n");
        return;
    }
    if (m_stack.top + 1 >= k_StateStackSize) {
        std::fprintf(stderr, "PushState: the state stack is full (%d states); the new state is dropped\n",
                     k_StateStackSize);
        return;
    }
    m_stack.skipSwap = 1;
    PushErrorState("SetExitErrorMode");
}

// t plus the sum of its decimal digits but the leading one, mod 10.
unsigned Game::FakeTime(unsigned t) {
    unsigned sum = 0;
    for (unsigned rest = t; rest >= k_DecimalBase; rest /= k_DecimalBase) {
        sum += rest % k_DecimalBase;
    }
    return t + sum % k_DecimalBase;
}
