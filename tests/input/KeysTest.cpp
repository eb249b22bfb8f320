// Pad masks and the on-screen buttons' key queue, frame by frame as the frame loop runs them: the pad manager's
// update at the start of a frame, the state's key presses, the key queue's update at the end.
#include <gtest/gtest.h>

#include "input/GamePad.h"
#include "input/KeyQueue.h"

namespace {

class Keys : public ::testing::Test {
protected:
    Keys() : pads(GamePadManager::GetInstance()), queue(CSingleton<CKeyQueue>::GetInstance()) {}
    ~Keys() override {
        queue->UpdateKeys();  // hand the queue on empty: whatever a test left is released
        queue->UpdateKeys();
        delete pads;  // the next test gets a fresh manager
    }

    struct Masks {
        int pressed, held;
    };
    Masks StartFrame() {
        pads->Update();
        return {pads->GetKeysPressed(), pads->GetKeys()};
    }

    GamePadManager* pads = nullptr;
    CKeyQueue* queue = nullptr;
};

TEST_F(Keys, AQueuedKeyIsPressedInItsFrameHeldInTheNextAndGoneAfter) {
    StartFrame();
    queue->AddKeyToQueue(PAD_KEY_BRAKE);  // frame n
    EXPECT_EQ(pads->GetKeysPressed(), PAD_KEY_BRAKE);
    EXPECT_EQ(pads->GetKeys(), PAD_KEY_BRAKE);
    EXPECT_EQ(queue->GetKeyPressedMask(), PAD_KEY_BRAKE);
    queue->UpdateKeys();
    EXPECT_EQ(queue->GetKeyPressedMask(), 0);

    const Masks n1 = StartFrame();  // frame n + 1
    EXPECT_EQ(n1.pressed, 0);
    EXPECT_EQ(n1.held, PAD_KEY_BRAKE);
    queue->UpdateKeys();

    const Masks n2 = StartFrame();  // frame n + 2
    EXPECT_EQ(n2.pressed, 0);
    EXPECT_EQ(n2.held, 0);
    EXPECT_EQ(pads->GetKeysReleased(), 0);  // only the second source would fill it
}

TEST_F(Keys, APressAndReleaseInOneUpdateStayHeldUntilTheNext) {
    GamePad* pad = pads->GetGamePad(0);
    pad->KeyboardKeyPressed(PAD_KEY_NITRO);
    pad->KeyboardKeyReleased(PAD_KEY_NITRO);
    const Masks first = StartFrame();
    EXPECT_EQ(first.pressed, PAD_KEY_NITRO);
    EXPECT_EQ(first.held, PAD_KEY_NITRO);
    const Masks second = StartFrame();
    EXPECT_EQ(second.pressed, 0);
    EXPECT_EQ(second.held, 0);
}

TEST_F(Keys, AHeldKeyIsNotANewPressAgainAndAReleaseEndsIt) {
    GamePad* pad = pads->GetGamePad(0);
    pad->KeyboardKeyPressed(PAD_KEY_GAS);
    EXPECT_EQ(StartFrame().pressed, PAD_KEY_GAS);
    pad->KeyboardKeyPressed(PAD_KEY_GAS | PAD_KEY_CAMERA);
    const Masks again = StartFrame();
    EXPECT_EQ(again.pressed, PAD_KEY_CAMERA);
    EXPECT_EQ(again.held, PAD_KEY_GAS | PAD_KEY_CAMERA);
    pad->KeyboardKeyReleased(PAD_KEY_GAS);
    EXPECT_EQ(StartFrame().held, PAD_KEY_CAMERA);
    EXPECT_EQ(pads->GetGamePad(1), nullptr);
    pads->ResetKeys();
    EXPECT_EQ(pads->GetKeys(), 0);
}

TEST_F(Keys, KeysBeyondTheQueuesRoomAreReleasedToo) {
    StartFrame();
    for (int i = 0; i < k_KeyQueueSize; ++i) {
        queue->AddKeyToQueue(PAD_KEY_GAS);
    }
    queue->AddKeyToQueue(PAD_KEY_NITRO);  // the 51st key of the frame finds the ring full
    queue->AddKeyToQueue(PAD_KEY_MUSIC_NEXT);
    EXPECT_EQ(pads->GetKeys(), PAD_KEY_GAS | PAD_KEY_NITRO | PAD_KEY_MUSIC_NEXT);
    queue->UpdateKeys();
    EXPECT_EQ(StartFrame().held, PAD_KEY_GAS | PAD_KEY_NITRO | PAD_KEY_MUSIC_NEXT);
    queue->UpdateKeys();
    EXPECT_EQ(StartFrame().held, 0);

    queue->AddKeyToQueue(PAD_KEY_BRAKE);  // the queue works as before
    queue->UpdateKeys();
    EXPECT_EQ(StartFrame().held, PAD_KEY_BRAKE);
    queue->UpdateKeys();
    EXPECT_EQ(StartFrame().held, 0);
}

}  // namespace
