// Emitter groups, their pool and the particle manager: a group starts its effect on its second update, the pool
// runs out of groups and of emitters, removing and re-using groups, switching an effect, following a parent's
// placeholder, and the pause menu.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "Lib3D/effects/ParticleManager.h"

namespace {

// Each of these ids is bound in SetUp to a record with that many blocks, and a started group holds
// one emitter per block.
constexpr uint16_t k_OneBlock = 30807;
constexpr uint16_t k_ThreeBlocks = 30803;
constexpr uint16_t k_FiveBlocks = 30808;

class Groups : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Each pair is a file word index and its value. Word 14 is the texture, which differs
        // between the three records, so a test can tell from PW_TEXTURE which effect an emitter
        // was loaded from.
        UsePackage({{k_ThreeBlocks, Record(3, FileWords({{14, 30903}, {4, 50}, {36, 10}}))},
                    {k_OneBlock, Record(1, FileWords({{14, 30907}, {4, 50}, {36, 10}}))},
                    {k_FiveBlocks, Record(5, FileWords({{14, 30908}, {4, 50}, {36, 10}}))}});
    }
    // The manager goes before the pool it borrows its groups from.
    void TearDown() override {
        owner.reset();
        EffectsTest::TearDown();
    }
    // Must stay declared above the reference below, which is bound to *owner during construction.
    // After TearDown resets the owner that reference dangles, so nothing may use it from then on.
    std::unique_ptr<ParticleManager> owner = std::make_unique<ParticleManager>();
    ParticleManager& manager = *owner;
    const Vector3d at{0.0f, 0.0f, -1000.0f};
};

TEST_F(Groups, AGroupStartsItsEmittersOnItsSecondUpdate) {
    ParticleEmitterGroup* group = manager.AddEmitter(k_ThreeBlocks, at);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(manager.GroupCount(), 1);
    // The flag is already 1 when the group is handed out, drops to 0 in the first update and
    // returns to 1 once the emitters start, so on its own it doesn't tell whether emitters exist.
    EXPECT_EQ(group->m_bRunning, 1);
    group->Update();
    EXPECT_EQ(group->EmitterCount(), 0);
    EXPECT_EQ(group->m_bRunning, 0);
    group->Update();
    ASSERT_EQ(group->EmitterCount(), 3);
    EXPECT_EQ(group->m_bRunning, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(group->Emitter(i)->isSystemActive());
        EXPECT_EQ(group->Emitter(i)->m_params.Int(PW_TEXTURE), 30903);
        EXPECT_EQ(group->Emitter(i)->getPosition(), at);
    }
    // The first update of the emitters already ran in that second step.
    EXPECT_EQ(group->Emitter(0)->m_nFrameCounter, 1);
}

TEST_F(Groups, ThePoolRunsOutOfGroupsAndOfEmitters) {
    ParticleEmitterGroup* first = nullptr;
    for (int k = 0; k < k_PoolGroups; ++k) {
        // Adding takes a group but no emitters yet, so every group can be handed out even though
        // nine groups of five would need 45 emitters.
        ParticleEmitterGroup* g = manager.AddEmitter(k_FiveBlocks, at);
        ASSERT_NE(g, nullptr) << k;
        if (k == 0) first = g;
    }
    EXPECT_EQ(manager.AddEmitter(k_FiveBlocks, at), nullptr);
    EXPECT_EQ(manager.GroupCount(), k_PoolGroups);

    // Eight groups of five take all 40 emitters; the ninth starts none, silently.
    manager.Update();
    // The emitters are taken in this second pass, in list order, which is why the groups at the
    // front get theirs and the one at index 8 goes without.
    manager.Update();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(manager.Group(k)->EmitterCount(), 5) << k;
    EXPECT_EQ(manager.Group(8)->EmitterCount(), 0);
    EXPECT_EQ(CParticleEmitterPool::GetInstance()->GetAvailableEmitter(), nullptr);

    // A removed group keeps its emitters until it is handed out again: the reset gives them back before binding.
    manager.RemoveEmitter(first);
    EXPECT_EQ(manager.GroupCount(), k_PoolGroups - 1);
    EXPECT_EQ(first->EmitterCount(), 5);
    ParticleEmitterGroup* again = manager.AddEmitter(k_OneBlock, at);
    // All other groups are still in use, so the one just removed is the only one that can come
    // back.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->EmitterCount(), 0);
    again->Update();
    again->Update();
    ASSERT_EQ(again->EmitterCount(), 1);
    // 30907 belongs to the one-block record; a leftover from the group's earlier effect would show
    // 30908.
    EXPECT_EQ(again->Emitter(0)->m_params.Int(PW_TEXTURE), 30907);
}

TEST_F(Groups, RemovingAGroupNotListedOnlyFreesIt) {
    ParticleEmitterGroup* a = manager.AddEmitter(k_OneBlock, at);
    ParticleEmitterGroup* b = manager.AddEmitter(k_OneBlock, at);
    ParticleEmitterGroup* c = manager.AddEmitter(k_OneBlock, at);
    manager.RemoveEmitter(b);
    ASSERT_EQ(manager.GroupCount(), 2);
    // The list closes the gap and keeps its order: c moves from index 2 to 1.
    EXPECT_EQ(manager.Group(0), a);
    EXPECT_EQ(manager.Group(1), c);
    // Set by hand so that the second removal has a flag to clear, although b is no longer in the
    // list.
    b->m_bInUse = 1;
    manager.RemoveEmitter(b);
    EXPECT_EQ(b->m_bInUse, 0);
    EXPECT_EQ(manager.GroupCount(), 2);
    manager.RemoveAllEmitters();
    EXPECT_EQ(manager.GroupCount(), 0);
    EXPECT_EQ(a->m_bInUse + c->m_bInUse, 0);
}

TEST_F(Groups, SwitchingFromThreeBlocksToOneGivesTwoEmittersBack) {
    ParticleEmitterGroup* group = manager.AddEmitter(k_ThreeBlocks, at);
    group->Update();
    group->Update();
    ASSERT_EQ(group->EmitterCount(), 3);
    ParticleEmitter* kept = group->Emitter(0);
    ParticleEmitter* dropped = group->Emitter(2);
    // The switch takes effect at once, with no update in between: the first emitter is reloaded in
    // place and the surplus ones go back to the pool.
    group->LoadEmitter(k_OneBlock);
    ASSERT_EQ(group->EmitterCount(), 1);
    EXPECT_EQ(group->Emitter(0), kept);
    EXPECT_EQ(kept->m_params.Int(PW_TEXTURE), 30907);
    // The counter stood at 1 after the second update, so 0 shows that the kept emitter starts
    // afresh.
    EXPECT_EQ(kept->m_nFrameCounter, 0);
    EXPECT_EQ(dropped->m_bInUse, 0);
    EXPECT_EQ(group->getParticuleParamsID(), k_ThreeBlocks);  // the bound id stays
    // An id of -1 leaves the running emitters as they are.
    group->LoadEmitter(-1);
    EXPECT_EQ(group->EmitterCount(), 1);
}

// A parent at (10, 20, −1000) whose placeholder 2 sits at (1, 2, 3) in its frame; other placeholders are refused.
class TestParent : public EmitterParent {
public:
    TestParent() { world.SetTranslation(10.0f, 20.0f, -1000.0f); }
    const CMatrix& EmitterWorldMatrix() const override { return world; }
    bool EmitterPlaceholderMatrix(int placeholder, CMatrix& out) override {
        // A refusal leaves the output matrix untouched, so the caller has to go by the return
        // value.
        if (placeholder != 2) return false;
        out.LoadIdentity();
        out.SetTranslation(1.0f, 2.0f, 3.0f);
        return true;
    }
    CMatrix world;
};

TEST_F(Groups, EmittersFollowTheParentsPlaceholderOrItsOrigin) {
    TestParent parent;
    const struct {
        int placeholder;
        // For placeholder 2 the offset is added to the parent's origin: 10 + 1, 20 + 2, -1000 + 3
        // = -997. The refused 5 and the -1 both give the origin itself.
        Vector3d expected;
    } cases[] = {{2, {11.0f, 22.0f, -997.0f}}, {5, {10.0f, 20.0f, -1000.0f}}, {-1, {10.0f, 20.0f, -1000.0f}}};
    for (const auto& c : cases) {
        ParticleEmitterGroup* group = manager.AddEmitter(k_OneBlock, &parent, c.placeholder);
        group->Update();
        group->Update();
        ASSERT_EQ(group->EmitterCount(), 1);
        EXPECT_EQ(group->Emitter(0)->getParent(), &parent);
        EXPECT_EQ(group->Emitter(0)->getPosition(), c.expected) << c.placeholder;
        // Empties the list for the next case, and before the local parent goes out of scope ahead
        // of TearDown.
        manager.RemoveAllEmitters();
    }
}

TEST_F(Groups, WhileThePauseMenuIsUpNothingSteps) {
    ParticleEmitterGroup* group = manager.AddEmitter(k_OneBlock, at);
    g_effectsHooks.pauseMenuActive = [] { return true; };
    manager.Update();
    // Unpaused, this second update would have started the emitter.
    manager.Update();
    EXPECT_EQ(group->EmitterCount(), 0);
    g_effectsHooks.pauseMenuActive = [] { return false; };
    manager.Update();
    manager.Update();
    EXPECT_EQ(group->EmitterCount(), 1);
}

TEST_F(Groups, AnIdWithoutAParticleSystemPlaysNothing) {
    // 31000 is in no record of the package, yet a group is still handed out; it just never gets
    // emitters.
    ParticleEmitterGroup* group = manager.AddEmitter(31000, at);
    group->Update();
    group->Update();
    // One update more than a start needs, to show that the effect doesn't merely begin late.
    group->Update();
    EXPECT_EQ(group->EmitterCount(), 0);
    EXPECT_EQ(group->m_bRunning, 0);
}

TEST(ParticleManagerLife, TheDestructorForgetsItselfOnlyWhenItIsTheLatest) {
    auto first = std::make_unique<ParticleManager>();
    EXPECT_EQ(ParticleManager::_this, first.get());
    auto second = std::make_unique<ParticleManager>();
    // The later manager has already replaced the pointer, so a destructor that cleared it
    // unconditionally would leave null here while the second manager is still alive.
    first.reset();
    EXPECT_EQ(ParticleManager::_this, second.get());
    second.reset();
    EXPECT_EQ(ParticleManager::_this, nullptr);
}

}  // namespace
