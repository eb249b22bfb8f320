// CCarAspect: the look of one car — four colour groups handed to the paint recolouring and a decal — kept in the
// profile's 80 car slots, in the replay header and in every car body. The 49 bytes of CarAspectRecord are what
// is saved and copied; the change bits beside them only tell the car body what to re-tint.
#pragma once

#include <array>
#include <cstdint>

constexpr int k_CarColourGroups = 4;
constexpr int k_CarAspectSlots = 80;     // profile slots, indexed by the car's object id
constexpr int k_CarAspectBytes = 49;     // 4 × 3 floats and the decal byte
constexpr int8_t k_NoDecal = -1;         // 255 in the file
constexpr float k_EmptySlotHue = -1.0f;  // a slot whose first float is negative holds no look

// Change bits: bit n says colour group n changed.
constexpr uint8_t k_AspectColourChanged0 = 0x01;
constexpr uint8_t k_AspectAllColoursChanged = 0x0F;
constexpr uint8_t k_AspectDecalChanged = 0x20;

struct CarColourGroup {
    float hue = 0.0f;         // degrees
    float saturation = 0.0f;  // change, −1..0
    float value = 0.0f;       // change, −1..1
};

// The saved part of a look.
struct CarAspectRecord {
    std::array<CarColourGroup, k_CarColourGroups> colours{};
    int8_t decal = 0;  // −1 none

    bool IsEmpty() const { return colours[0].hue < 0.0f; }
    void MakeEmpty();
};

class CCarAspect {
public:
    CCarAspect() { Reset(); }

    void Reset();  // the default look, every change bit set

    // Into profile slot `slot` (0-79), with the flag also into the second table; a slot outside is ignored.
    void SaveTo(int slot, bool alsoSecond) const;
    // From profile slot `slot`: false, and nothing changes, when the slot is empty or outside 0-79.
    bool LoadFrom(int slot);
    // From the twelve little-endian words of a car data colour record; the decal becomes none, the change
    // bits stay as they were.
    void LoadFrom(const float* words);
    // The 49 bytes in field order (the replay header).
    void SaveToStream(void* out) const;
    void LoadFromStream(const void* in);
    // A random look with a first hue unlike the last eight chosen; answers the decal, −1..maxDecal.
    int Randomize(int maxDecal);

    static bool IsValidSlot(int slot) { return slot >= 0 && slot < k_CarAspectSlots; }

    CarAspectRecord m_look;
    uint8_t m_changeBits = 0;  // k_Aspect...Changed, consumed by the car body
};
