// The bucket lists. The first frame after Init sorts every item by its first-stage texture and shader (both
// descending) and numbers runs of like items as batches; later frames only rebuild the blended list, with the
// visible objects far to near so that blending composes them in the right order.
#include <cstdint>
#include <limits>

#include "Lib3D/render/StaticWorld.h"

namespace {

constexpr int16_t k_NoTextureKey = std::numeric_limits<int16_t>::min();  // a draw record has no group

int16_t TextureKey(const gxRenderItem& item) {
    return item.group != nullptr ? item.group->stageTexIds[0] : k_NoTextureKey;
}

int ShaderKey(const gxRenderItem& item) { return item.group != nullptr ? item.group->shaderId : 0; }

// By texture, a new item goes before the first one that sorts lower; like items keep their insertion order.
bool SortsLower(const gxRenderItem& existing, const gxRenderItem& item) {
    const int16_t a = TextureKey(existing);
    const int16_t b = TextureKey(item);
    return a < b || (a == b && ShaderKey(existing) < ShaderKey(item));
}

// By distance, a new item goes before the first one that is nearer; equal distances keep insertion order.
bool IsNearer(const gxRenderItem& existing, const gxRenderItem& item) {
    return existing.owner->GetCameraDistance2() < item.owner->GetCameraDistance2();
}

// Whether next can be drawn in one batch with item: neither is kept apart, next has no matrix of its own, and
// both are groups of one buffer with the same shader, arrays and first texture.
bool IsSimilar(const gxRenderItem& item, const gxRenderItem& next) {
    return (item.renderFlags & k_RenderNeverMerged) == 0 && (next.renderFlags & k_RenderNeverMerged) == 0 &&
           next.owner->GetObjectType() != STATIC_OBJ_ANIMATED && item.group != nullptr && next.group != nullptr &&
           item.group->shaderId == next.group->shaderId && item.renderFlags == next.renderFlags &&
           item.group->stageTexIds[0] == next.group->stageTexIds[0] && item.buffer == next.buffer;
}

template <typename GoesBefore>
void InsertBefore(gxRenderItem& head, gxRenderItem* item, GoesBefore goesBefore) {
    gxRenderItem* previous = &head;
    while (previous->next != nullptr && !goesBefore(*previous->next, *item)) {
        previous = previous->next;
    }
    item->next = previous->next;
    previous->next = item;
}

}  // namespace

bool gxRenderGroup::Compare(const gxRenderItem& a, const gxRenderItem& b) {
    return TextureKey(b) > TextureKey(a) || (TextureKey(b) == TextureKey(a) && ShaderKey(b) > ShaderKey(a));
}

// --- Inserting ---------------------------------------------------------------------------------------------------

void gxRenderGroup::InsertItem(gxRenderItem* item) {
    if (item == nullptr || item->owner == nullptr || item->bucket < 0 || item->bucket >= BUCKET_COUNT) {
        return;
    }
    if (m_firstPass != 0) {
        InsertByTexture(item);
    } else if (item->bucket == BUCKET_BLENDED && item->owner->IsVisibleFlagSet()) {
        InsertByDistance(item);
    }
}

void gxRenderGroup::InsertItem(int index) {
    if (index >= 0 && index < m_itemCount) {
        InsertItem(&m_items[static_cast<size_t>(index)]);
    }
}

void gxRenderGroup::InsertByTexture(gxRenderItem* item) {
    InsertBefore(m_heads[static_cast<size_t>(item->bucket)], item, SortsLower);
}

void gxRenderGroup::InsertByDistance(gxRenderItem* item) {
    InsertBefore(m_heads[static_cast<size_t>(item->bucket)], item, IsNearer);
}

void gxRenderGroup::EmptyList(int bucket) { m_heads[static_cast<size_t>(bucket)].next = nullptr; }

// --- The frame's lists -------------------------------------------------------------------------------------------

void gxRenderGroup::OrderRenderGroups(StaticWorldObject* const*, int) {
    ClearStats();
    if (m_firstPass != 0) {
        for (int bucket = 0; bucket < BUCKET_COUNT; ++bucket) {
            EmptyList(bucket);
        }
    } else {
        EmptyList(BUCKET_BLENDED);
    }
    for (int32_t i = 0; i < m_itemCount; ++i) {
        InsertItem(&m_items[static_cast<size_t>(i)]);
    }
    if (m_firstPass != 0) {
        m_firstPass = 0;
        NumberBatches();
    }
}

// A batch never spans two lists: each list is drawn by a call of its own.
void gxRenderGroup::NumberBatches() {
    int32_t batch = 0;
    for (const gxRenderItem& head : m_heads) {
        for (gxRenderItem* item = head.next; item != nullptr; item = item->next) {
            item->batch = batch;
            if (item->next == nullptr || !IsSimilar(*item, *item->next)) {
                ++batch;
            }
        }
    }
}
