/*
 * Makes the spoken sounds. An id is looked up as a text and a delivery, espeak-ng speaks it into a
 * buffer of 16-bit samples, and the buffer is resampled, trimmed and put through a radio effect
 * before it becomes PCM at a fixed peak. The synthesiser hands its samples to a plain callback,
 * which finds the buffer through a file-wide pointer that is set just for the length of one
 * synthesis, so two lines cannot be spoken at once.
 */
#include "content/sounds/Voices.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/sounds/Dsp.h"
#include "content/sounds/EffectKit.h"
#include "content/text/Names.h"
#include "ids/Cities.h"
#include "ids/SoundIds.h"

using namespace sfx;

namespace {

constexpr const char* k_Voice = "en-us";
constexpr double k_PeakDb = -3.0;
constexpr double k_LeadSeconds = 0.03;   // kept before the first word and after the last
constexpr double k_SilenceLevel = 0.01;  // of the peak: below this is the synthesiser's silence

// How a line is spoken: words a minute, pitch and range on the synthesiser's 0-100 scales.
struct Delivery {
    int rate = 165;
    int pitch = 40;
    int range = 50;
};
constexpr Delivery k_Announcer{160, 38, 45};
constexpr Delivery k_Count{150, 45, 40};
constexpr Delivery k_Go{140, 62, 80};
constexpr Delivery k_Call{165, 42, 60};

struct Line {
    std::string text{};
    Delivery delivery{};
};

// Announcer ids alternate between bike and car, and scenes count from 1 while city names count
// from 0. An id of k_AnnouncerBikeBase + 6 is even, so it is a bike line of scene 3 and names
// CityName(2). An id without a line gives an empty text, which VoiceSound takes as "not a voice".
Line LineOf(int id) {
    if (id >= SOUND_ANNOUNCER_FIRST && id <= SOUND_ANNOUNCER_LAST) {
        const bool bike = (id - k_AnnouncerBikeBase) % 2 == 0;
        const int scene = (id - (bike ? k_AnnouncerBikeBase : k_AnnouncerCarBase)) / 2;
        return {std::string(CityName(scene - 1)) + (bike ? ". Riders ready!" : ". Drivers ready!"), k_Announcer};
    }
    switch (id) {
        case SOUND_COUNT_ONE:
            return {"One!", k_Count};
        case SOUND_COUNT_TWO:
            return {"Two!", k_Count};
        case SOUND_COUNT_THREE:
            return {"Three!", k_Count};
        case SOUND_COUNT_GO:
            return {"Go!", k_Go};
        case SOUND_BUSTED:
            return {"Busted!", k_Call};
        case SOUND_NEW_CAR:
            return {"New car unlocked!", k_Call};
        case SOUND_NEW_CITY:
            return {"New city unlocked!", k_Call};
        default:
            return {};
    }
}

std::vector<short>* g_speech = nullptr;  // where the synthesiser's callback puts its samples

// Called repeatedly with successive chunks, so it appends. espeak-ng marks the end of the speech
// with null samples, and a return of 0 lets the synthesis go on.
int Collect(short* samples, int count, espeak_EVENT*) {
    if (samples && g_speech) g_speech->insert(g_speech->end(), samples, samples + count);
    return 0;
}

// The line as the synthesiser speaks it, mono at its own rate; false when it cannot start.
bool Speak(const Line& line, std::vector<short>& samples, int& rate) {
    // The return value is the synthesiser's sample rate, or negative on failure. The DONT_EXIT
    // option makes missing voice data come back as an error instead of ending the process.
    rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0 || espeak_SetVoiceByName(k_Voice) != EE_OK) {
        std::fprintf(stderr, "voices: the speech synthesiser does not start with voice %s\n", k_Voice);
        return false;
    }
    espeak_SetSynthCallback(Collect);
    espeak_SetParameter(espeakRATE, line.delivery.rate, 0);
    espeak_SetParameter(espeakPITCH, line.delivery.pitch, 0);
    espeak_SetParameter(espeakRANGE, line.delivery.range, 0);
    g_speech = &samples;
    const espeak_ERROR spoken =
        espeak_Synth(line.text.c_str(), line.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    // Waits until the speech is finished, so that g_speech is not cleared while samples may still
    // arrive.
    espeak_Synchronize();
    g_speech = nullptr;
    espeak_Terminate();
    if (spoken != EE_OK || samples.empty()) {
        std::fprintf(stderr, "voices: no speech for \"%s\"\n", line.text.c_str());
        return false;
    }
    return true;
}

// Speech at the mixer's rate, its silences trimmed to a short lead.
Signal Prepared(const std::vector<short>& samples, int rate) {
    // Linear interpolation between neighbouring samples. At a source rate of 11025, output frame 3
    // falls at x = 1.5, halfway between samples 1 and 2. The samples must not be empty, or size()
    // - 1 would wrap; Speak refuses an empty result.
    Signal at(Frames(double(samples.size()) / rate), 0.0);
    for (size_t i = 0; i < at.size(); ++i) {
        const double x = double(i) * rate / k_SampleRate;
        const size_t k = std::min(static_cast<size_t>(x), samples.size() - 1);
        const double next = samples[std::min(k + 1, samples.size() - 1)];
        at[i] = (samples[k] + (x - double(k)) * (next - samples[k])) / 32768.0;
    }
    // The threshold follows the line's own peak, so quiet and loud lines are trimmed alike.
    const double threshold = k_SilenceLevel * Peak(at);
    size_t first = 0, last = at.size();
    while (first < at.size() && std::fabs(at[first]) < threshold) ++first;
    while (last > first && std::fabs(at[last - 1]) < threshold) --last;
    const size_t lead = Frames(k_LeadSeconds);
    // The subtraction is unsigned, hence the test before it: speech that starts within the lead
    // keeps its beginning.
    first = first > lead ? first - lead : 0;
    last = std::min(at.size(), last + lead);
    return Signal(at.begin() + static_cast<long>(first), at.begin() + static_cast<long>(last));
}

// The squelch of a radio opening or closing: a short band of noise.
Signal Squelch(double seconds, Random& random) {
    Signal out = BandNoise(Frames(seconds), 2500.0, 0.9, random);
    // Half a sine as the envelope: silent at the start, full in the middle and faded out at the
    // end, so the burst does not click.
    for (size_t i = 0; i < out.size(); ++i) out[i] *= std::sin(k_Pi * SecondsAt(i) / seconds);
    return out;
}

// Telephone band, a lift in the presence range, a little drive, a hiss under the words and a squelch each end.
Signal Radio(const Signal& speech, uint32_t seed) {
    // One generator feeds the opening, the closing and then the hiss, so reordering these draws
    // changes the noise in each.
    Random random(seed);
    const Signal opening = Squelch(0.025, random), closing = Squelch(0.06, random);
    Signal out(opening.size() + speech.size() + closing.size(), 0.0);
    // Brings the speech to a peak of 1 so the drive below works equally on each line; the floor
    // avoids dividing by zero on silence.
    const double level = 1.0 / std::max(1e-9, Peak(speech));
    Svf high1, high2, low1, low2, presence, hissBand;
    for (size_t i = 0; i < speech.size(); ++i) {
        double x = speech[i] * level;
        // Two stages in a row steepen the slope. A filter carries its state from sample to sample,
        // so each stage needs its own.
        x = high2.Step(high1.Step(x, 320.0, 0.7).high, 320.0, 0.7).high;
        x = low2.Step(low1.Step(x, 3400.0, 0.7).low, 3400.0, 0.7).low;
        x += 0.4 * presence.Step(x, 2000.0, 1.0).band;
        // The tanh lifts quiet parts and rounds off peaks: 0.1 becomes about 0.22, while 1.0 stays
        // just below 1. The hiss is added after it and so is not driven.
        out[opening.size() + i] = std::tanh(2.2 * x) + 0.012 * hissBand.Step(random.Uniform(), 3000.0, 0.6).band;
    }
    AddInto(out, opening, 0, 0.25);
    AddInto(out, closing, opening.size() + speech.size(), 0.3);
    return out;
}

}  // namespace

bool VoiceSound(int id, music::Pcm& out) {
    const Line line = LineOf(id);
    if (line.text.empty()) return false;
    std::vector<short> samples;
    int rate = 0;
    if (!Speak(line, samples, rate)) return false;
    out = ToPcm(Place(Radio(Prepared(samples, rate), 0x7010e000u + static_cast<uint32_t>(id))), k_PeakDb);
    return true;
}
