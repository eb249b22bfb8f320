// The look of a car: the default look, the profile slots, the car data colour records and the replay stream.
#include "profile/CCarAspect.h"

#include <bit>

#include "core/Random.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"

namespace {

// The default look: a light blue body, a dark trim and unpainted parts.
constexpr CarColourGroup k_DefaultColours[k_CarColourGroups] = {
    {190.0f, 0.0f, 1.0f}, {211.0f, 0.0f, 0.0f}, {60.0f, -1.0f, 1.0f}, {100.0f, 0.0f, 0.0f}};
constexpr uint8_t k_DefaultChangeBits = k_AspectAllColoursChanged | k_AspectDecalChanged;

constexpr int k_FloatsPerGroup = 3;
constexpr int k_FloatBytes = 4;
constexpr int k_ByteBits = 8;

// Random looks avoid purple first hues and stay away from the hues of the last looks made.
constexpr int k_HueTurn = 360;
constexpr int k_AvoidedHueLow = 280;  // strictly between these two
constexpr int k_AvoidedHueHigh = 320;
constexpr int k_HueSpacing = 19;  // degrees kept from each recent hue
constexpr int k_HueStep = 5;
constexpr int k_RecentHues = 8;
constexpr int k_MaxHueSteps = k_HueTurn / k_HueStep;  // one full turn: give up and keep the hue

// The hues of the last random looks, kept across calls; −1 = no hue yet.
struct RecentHues {
    int hues[k_RecentHues] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int next = 0;
};
RecentHues s_recentHues;

int HueDistance(int a, int b) {
    const int d = a > b ? a - b : b - a;
    return d > k_HueTurn / 2 ? k_HueTurn - d : d;
}

bool HueIsTaken(int hue) {
    if (hue > k_AvoidedHueLow && hue < k_AvoidedHueHigh) return true;
    for (int i = 0; i < k_RecentHues; ++i) {
        if (i == s_recentHues.next || s_recentHues.hues[i] < 0) continue;  // the entry about to be replaced
        if (HueDistance(hue, s_recentHues.hues[i]) <= k_HueSpacing) return true;
    }
    return false;
}

// The twelve floats of a look in file order: hue, saturation and value of each group.
constexpr float CarColourGroup::*k_GroupFields[k_FloatsPerGroup] = {&CarColourGroup::hue, &CarColourGroup::saturation,
                                                                    &CarColourGroup::value};

float& FloatOf(CarAspectRecord& look, int i) {
    return look.colours[i / k_FloatsPerGroup].*k_GroupFields[i % k_FloatsPerGroup];
}
float FloatOf(const CarAspectRecord& look, int i) {
    return look.colours[i / k_FloatsPerGroup].*k_GroupFields[i % k_FloatsPerGroup];
}

constexpr int k_FloatsPerLook = k_CarColourGroups * k_FloatsPerGroup;
static_assert(k_FloatsPerLook * k_FloatBytes + 1 == k_CarAspectBytes, "a look is 12 floats and a decal byte");

CGameSettings& Profile() { return *CSingleton<CGameSettings>::GetInstance(); }

}  // namespace

void CarAspectRecord::MakeEmpty() {
    colours = {};
    colours[0].hue = k_EmptySlotHue;
    decal = k_NoDecal;
}

void CCarAspect::Reset() {
    for (int i = 0; i < k_CarColourGroups; ++i) {
        m_look.colours[i] = k_DefaultColours[i];
    }
    m_look.decal = k_NoDecal;
    m_changeBits = k_DefaultChangeBits;
}

void CCarAspect::SaveTo(int slot, bool alsoSecond) const {
    if (!IsValidSlot(slot)) return;
    Profile().m_carAspects[slot] = m_look;
    if (alsoSecond) Profile().m_secondCarAspects[slot] = m_look;
}

bool CCarAspect::LoadFrom(int slot) {
    if (!IsValidSlot(slot) || Profile().m_carAspects[slot].IsEmpty()) return false;
    m_look = Profile().m_carAspects[slot];
    return true;
}

void CCarAspect::LoadFrom(const float* words) {
    for (int i = 0; i < k_FloatsPerLook; ++i) {
        FloatOf(m_look, i) = words[i];
    }
    m_look.decal = k_NoDecal;
}

void CCarAspect::SaveToStream(void* out) const {
    uint8_t* bytes = static_cast<uint8_t*>(out);
    for (int i = 0; i < k_FloatsPerLook; ++i) {
        const uint32_t word = std::bit_cast<uint32_t>(FloatOf(m_look, i));
        for (int b = 0; b < k_FloatBytes; ++b) {
            *bytes++ = static_cast<uint8_t>(word >> (k_ByteBits * b));
        }
    }
    *bytes = static_cast<uint8_t>(m_look.decal);
}

void CCarAspect::LoadFromStream(const void* in) {
    const uint8_t* bytes = static_cast<const uint8_t*>(in);
    for (int i = 0; i < k_FloatsPerLook; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < k_FloatBytes; ++b) {
            word |= static_cast<uint32_t>(*bytes++) << (k_ByteBits * b);
        }
        FloatOf(m_look, i) = std::bit_cast<float>(word);
    }
    m_look.decal = static_cast<int8_t>(*bytes);
}

int CCarAspect::Randomize(int maxDecal) {
    Reset();
    int hue = getRand(0, k_HueTurn);
    for (int step = 0; step < k_MaxHueSteps && HueIsTaken(hue); ++step) {
        hue = (hue + k_HueStep) % k_HueTurn;
    }
    s_recentHues.hues[s_recentHues.next] = hue;
    s_recentHues.next = (s_recentHues.next + 1) % k_RecentHues;
    m_look.colours[0] = {static_cast<float>(hue), 0.0f, 1.0f};
    for (int i = 1; i < k_CarColourGroups; ++i) {
        m_look.colours[i] = {static_cast<float>(getRand(0, k_HueTurn)), 0.0f, 0.0f};
    }
    m_look.decal = static_cast<int8_t>(getRand(-1, maxDecal));
    return m_look.decal;
}
