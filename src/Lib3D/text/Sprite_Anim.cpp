// The 40 animation players shared by every sprite. A slot holds only where it is (animation, frame, ticks on
// that frame, repeats left); the animation data comes from the sprite that paints or advances it. Slots start
// zeroed and keep their state across sprites and screens until started again. A slot whose animation is not
// one of the sprite's own answers as a slot without animation.
#include <array>
#include <cstdint>

#include "Lib3D/text/Sprite.h"

namespace {

constexpr uint8_t k_LoopForever = 255;

struct AnimationSlot {
    int32_t animation = 0;  // negative: none
    int32_t frame = 0;      // the animation frame shown
    int32_t frameTime = 0;  // ticks spent on it
    uint8_t loops = 0;      // repeats left
};

std::array<AnimationSlot, k_AnimationSlots> g_slots{};

AnimationSlot* SlotAt(int s) { return s >= 0 && s < k_AnimationSlots ? &g_slots[static_cast<size_t>(s)] : nullptr; }

}  // namespace

void Sprite::SetCurrentAnimation(int s, int a, int plays) {
    AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr) return;
    *slot = AnimationSlot{a, 0, 0, static_cast<uint8_t>(plays - 1)};
}

void Sprite::SetCurrentAnimation(int s, int a, bool loop) {
    AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr) return;
    *slot = AnimationSlot{a, 0, 0, loop ? k_LoopForever : uint8_t{0}};
}

void Sprite::ChangeCurrentAnimation(int s, int a, bool loop) {
    AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr) return;
    if (slot->animation == a) {
        slot->loops = loop ? k_LoopForever : 0;
        return;
    }
    SetCurrentAnimation(s, a, loop);
}

void Sprite::ChangeCurrentAnimation(int s, int a, int plays) {
    AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr) return;
    if (slot->animation == a) {
        slot->loops = static_cast<uint8_t>(plays - 1);
        return;
    }
    SetCurrentAnimation(s, a, plays);
}

int Sprite::PaintCurrentAnimation(int s, int x, int y, unsigned flags) {
    const AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr || slot->animation < 0 || slot->animation >= m_nAnims) return -1;
    if (slot->frame >= m_animCount[slot->animation]) return -1;
    PaintAFrame(slot->animation, slot->frame, x, y, flags, 0, 0);
    return slot->frame;
}

// One tick. At the end of a pass the animation starts again while repeats are left; once none are, the slot
// holds the last frame with its ticks run out.
int Sprite::UpdateAnimation(int s) {
    AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr || slot->animation < 0 || slot->animation >= m_nAnims) return -1;
    const int count = m_animCount[slot->animation];
    if (count == 0 || slot->frame < 0 || slot->frame >= count) return -1;  // a slot started by a longer animation
    const SpriteAFrame& shown = m_aframes[m_animFirst[slot->animation] + slot->frame];
    ++slot->frameTime;
    if (slot->frameTime < shown.ticks) return slot->frame;
    ++slot->frame;
    if (slot->frame < count) {
        slot->frameTime = 0;
        return slot->frame;
    }
    if (slot->loops > 0) {
        --slot->loops;
        if (slot->loops > 0) {
            slot->frame = 0;
            slot->frameTime = 0;
            return 0;
        }
    }
    slot->frame = count - 1;
    return slot->frame;
}

int Sprite::PaintAndUpdateCurrentAnimation(int s, int x, int y, unsigned flags) {
    const int frame = PaintCurrentAnimation(s, x, y, flags);
    UpdateAnimation(s);
    return frame;
}

bool Sprite::IsAnimationDone(int s) const {
    const AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr || slot->animation < 0 || slot->animation >= m_nAnims) return true;
    const int count = m_animCount[slot->animation];
    if (slot->loops != 0 || slot->frame != count - 1) return false;
    return slot->frameTime >= m_aframes[m_animFirst[slot->animation] + slot->frame].ticks;
}

int Sprite::GetCurrentAnimation(int s) {
    const AnimationSlot* slot = SlotAt(s);
    return slot != nullptr ? slot->animation : -1;
}

int Sprite::GetCurrentAnimationFrame(int s) {
    const AnimationSlot* slot = SlotAt(s);
    return slot != nullptr ? slot->frame : -1;
}

int Sprite::GetCurrentAnimationFrameId(int s) const {
    const AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr || slot->animation < 0 || slot->animation >= m_nAnims) return -1;
    if (slot->frame >= m_animCount[slot->animation]) return -1;
    return m_aframes[m_animFirst[slot->animation] + slot->frame].Frame();
}

int Sprite::GetAnimationLength(int a) const {
    int ticks = 0;
    for (int k = 0; k < m_animCount[a]; ++k) ticks += m_aframes[m_animFirst[a] + k].ticks;
    return ticks;
}

int Sprite::GetCurrentAnimationPos(int s) const {
    const AnimationSlot* slot = SlotAt(s);
    if (slot == nullptr || slot->animation < 0 || slot->animation >= m_nAnims) return -1;
    int ticks = slot->frameTime;
    for (int k = 0; k < slot->frame && k < m_animCount[slot->animation]; ++k) {
        ticks += m_aframes[m_animFirst[slot->animation] + k].ticks;
    }
    return ticks;
}

int Sprite::computeCorection(float a, float b, float s) {
    return static_cast<int>((a + b) * s) - static_cast<int>(a * s) - static_cast<int>(b * s);
}
