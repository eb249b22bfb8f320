// The state stack: up to ten states owned by Game. The stack deletes every state it removes except the one error
// state, a null state puts the error state on the stack, and every change skips that frame's buffer swap, so the
// frame in which the stack changed is never shown.
#include <cstdio>

#include "core/Debug.h"
#include "app/Game.h"
#include "app/GameStates.h"

namespace {

constexpr unsigned k_DecimalBase = 10;

// The stack owns every state handed to it; the error state belongs to Game.
void DeleteUnlessErrorState(gxGameState* state, const GS_Error* errorState) {
    if (state != errorState) {
        delete state;
    }
}

}  // namespace

void Game::PushState(gxGameState* state) {
    if (state != nullptr && m_stack.top + 1 >= k_StateStackSize) {
        // Refused: the stack is full and stays as it is, so the frame is presented as usual. The state was handed
        // over with the push, so it goes (the error state stays). A null state always finds room: it clears first.
        std::fprintf(stderr, "PushState: the state stack is full (%d states); the new state is dropped\n",
                     k_StateStackSize);
        DeleteUnlessErrorState(state, m_stack.errorState);
        return;
    }
    m_stack.skipSwap = 1;
    if (state == nullptr) {
        ClearStateStack(true);
        state = m_stack.errorState;
        if (state == nullptr) {
            std::fprintf(stderr, "PushState: no state and no error state to push\n");
            return;
        }
    }
    m_stack.states[static_cast<size_t>(++m_stack.top)] = state;
    if (state->Create() < 0) {
        debug_out("Failed to create the current state!!!!\n");
    }
}

void Game::PopState(bool resume) {
    if (m_stack.top < 0) {
        return;  // nothing to pop
    }
    m_stack.skipSwap = 1;
    gxGameState* state = m_stack.states[static_cast<size_t>(m_stack.top)];
    m_stack.states[static_cast<size_t>(m_stack.top)] = nullptr;
    --m_stack.top;
    state->Release();
    DeleteUnlessErrorState(state, m_stack.errorState);
    if (resume && m_stack.top >= 0) {
        m_stack.states[static_cast<size_t>(m_stack.top)]->Resume();
    }
}

void Game::ChangeState(gxGameState* state) {
    if (m_stack.top < 0) {
        // Nothing to replace: the stack stays as it is. The state was handed over, so it goes.
        std::fprintf(stderr, "ChangeState: the state stack is empty; the new state is dropped\n");
        DeleteUnlessErrorState(state, m_stack.errorState);
        return;
    }
    m_stack.skipSwap = 1;
    gxGameState* old = m_stack.states[static_cast<size_t>(m_stack.top)];
    m_stack.states[static_cast<size_t>(m_stack.top)] = nullptr;
    --m_stack.top;
    old->Release();
    DeleteUnlessErrorState(old, m_stack.errorState);
    if (state == nullptr) {
        ClearStateStack(true);
        state = m_stack.errorState;
        if (state == nullptr) {
            std::fprintf(stderr, "ChangeState: no state and no error state to put on the stack\n");
            return;
        }
    }
    m_stack.states[static_cast<size_t>(++m_stack.top)] = state;
    if (state->Create() < 0) {
        debug_out("Failed to create the current state!!!!\n");
    }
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
    PushState(m_stack.errorState);
}

// t plus the sum of its decimal digits but the leading one, mod 10.
unsigned Game::FakeTime(unsigned t) {
    unsigned sum = 0;
    for (unsigned rest = t; rest >= k_DecimalBase; rest /= k_DecimalBase) {
        sum += rest % k_DecimalBase;
    }
    return t + sum % k_DecimalBase;
}
