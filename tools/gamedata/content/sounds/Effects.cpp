/*
 * A table ties each sound id to a generator, a peak level and whether it loops. EffectSound looks
 * the id up, runs the generator, fades the end of a sound that does not loop, and then converts it
 * to 16-bit samples at the listed peak. The generators' own levels therefore do not matter, only
 * the balance within each sound. Nothing is cached here, so each request synthesises the sound
 * again.
 */
#include "content/sounds/Effects.h"

#include <algorithm>
#include <cmath>

#include "content/sounds/EffectSounds.h"
#include "ids/SoundIds.h"

using namespace sfx;

namespace {

// Each effect with its loudness, the peak in dB of full scale: impacts near full scale, the world's loops and
// the menus well below, so that a mix of them sits as a race sounds.
struct EffectContent {
    int id = 0;
    // A plain function pointer without parameters, so generators that take an argument need a
    // wrapper with the argument fixed.
    Stereo (*make)() = nullptr;
    double peakDb = -3.0;
    bool loop = false;  // played round; the others end with a short fade, so no ring is cut off with a click
};

constexpr double k_EndFadeSeconds = 0.04;

// Works backwards from the last sample, which is multiplied by 0, along a raised cosine towards 1.
// At 22050 Hz the fade covers 882 frames; a shorter sound is faded over its whole length, and an
// empty one is left alone.
void FadeEnd(Stereo& s) {
    const size_t fade = std::min(s.Frames(), Frames(k_EndFadeSeconds));
    for (size_t k = 0; k < fade; ++k) {
        const double g = 0.5 - 0.5 * std::cos(k_Pi * double(k) / double(fade));
        s.left[s.Frames() - 1 - k] *= g;
        s.right[s.Frames() - 1 - k] *= g;
    }
}

// The template argument becomes the level, so each instance has the signature the table's `make`
// expects.
template <int N>
Stereo NitroLevel() {
    return NitroBurn(N);
}
template <int N>
Stereo WreckVariant() {
    return Wreck(N);
}
template <int N>
Stereo ImpactVariant() {
    return Impact(N);
}
template <int N>
Stereo WhooshVariant() {
    return Whoosh(N);
}
Stereo SmallNitro() { return PickupNitro(false); }
Stereo BigNitro() { return PickupNitro(true); }
Stereo TokenA() { return PickupToken(false); }
Stereo TokenB() { return PickupToken(true); }

// Entries without a fourth value keep `loop` false and get the end fade. A generator built to run
// round must be marked true, or the fade would leave a dip at every turn.
const EffectContent k_Effects[] = {
    {SOUND_NITRO_REFUSED, NitroRefused, -6.0},
    {SOUND_NITRO_LEVEL1, NitroLevel<1>, -3.0},
    {SOUND_NITRO_LEVEL2, NitroLevel<2>, -2.0},
    {SOUND_NITRO_LEVEL3, NitroLevel<3>, -1.5},
    {SOUND_PICKUP_SMALL_NITRO, SmallNitro, -5.0},
    {SOUND_PICKUP_BIG_NITRO, BigNitro, -4.0},
    {SOUND_PICKUP_TOKEN_A, TokenA, -5.0},
    {SOUND_PICKUP_TOKEN_B, TokenB, -5.0},
    {SOUND_PICKUP_REPAIR, PickupRepair, -5.0},
    {SOUND_BRAKE_SCREECH, BrakeScreech, -5.0},
    {SOUND_DRIFT_START, DriftStart, -5.0},
    {SOUND_KERB_COBBLES, KerbCobblesLoop, -6.0, true},
    {SOUND_KERB_ASPHALT, KerbAsphaltLoop, -6.0, true},
    {SOUND_DRIFT_TYRES, DriftLoop, -6.0, true},
    {SOUND_LANDING, Landing, -2.0},
    {SOUND_LAUNCH_WHEELSPIN, LaunchWheelspin, -4.0},
    {SOUND_WRECK_A, WreckVariant<0>, -1.0},
    {SOUND_WRECK_B, WreckVariant<1>, -1.0},
    {SOUND_IMPACT_A, ImpactVariant<0>, -2.0},
    {SOUND_IMPACT_B, ImpactVariant<1>, -2.0},
    {SOUND_IMPACT_C, ImpactVariant<2>, -2.0},
    {SOUND_OBJECT_HIT, ObjectHit, -3.0},
    {SOUND_WALL_SCRAPE, WallScrape, -4.0},
    {SOUND_GENERIC_HIT, ConeHit, -5.0},
    {SOUND_WALL_CRASH, WallCrash, -1.0},
    {SOUND_METAL_OBJECT, MetalObject, -3.0},
    {SOUND_WOODEN_OBJECT, WoodenObject, -3.0},
    {SOUND_FINISH_LINE, FinishLine, -3.0},
    {SOUND_SIREN_START, SirenStart, -5.0},
    {SOUND_SIREN_LOOP_A, SirenWailLoop, -5.0, true},
    {SOUND_SIREN_LOOP_B, SirenYelpLoop, -5.0, true},
    {SOUND_WRONG_WAY, WrongWayHorn, -3.0},
    {SOUND_WHOOSH_A, WhooshVariant<0>, -5.0},
    {SOUND_WHOOSH_B, WhooshVariant<1>, -5.0},
    {SOUND_WHOOSH_C, WhooshVariant<2>, -5.0},
    {SOUND_PASS_BY, PassBy, -4.0},
    {SOUND_AMBIENT_FOUNTAIN, FountainLoop, -9.0, true},
    {SOUND_AMBIENT_CRANE, CraneMotorLoop, -9.0, true},
    {SOUND_MENU_BACK, MenuBack, -12.0},
    {SOUND_MENU_CHANGE, MenuChange, -14.0},
    {SOUND_MENU_SELECT, MenuSelect, -11.0},
    {SOUND_MENU_RACE_BUTTON, RaceButton, -13.0},
    {SOUND_MENU_REFUSED, MenuRefused, -10.0},
    {SOUND_MENU_PAINT, PaintApplied, -8.0},
    {SOUND_NITRO_TAIL, NitroTail, -5.0},
    {SOUND_AMBIENT_CROWD, CrowdLoop, -10.0, true},
    {SOUND_CROWD_CHEER, CrowdCheer, -3.0},
};

// The first match wins, so a second entry with the same id would never be played. The pointer
// leads into the constant table and stays valid.
const EffectContent* Find(int id) {
    for (const EffectContent& e : k_Effects)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

bool EffectSound(int id, music::Pcm& out) {
    const EffectContent* e = Find(id);
    // An unknown id leaves `out` untouched.
    if (!e) return false;
    Stereo sound = e->make();
    // The fade comes before the conversion, so the peak is measured on what will really be heard,
    // even when the loudest sample lay in the faded part.
    if (!e->loop) FadeEnd(sound);
    out = ToPcm(sound, e->peakDb);
    return true;
}
