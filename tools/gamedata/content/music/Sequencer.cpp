/*
 * Turns songs written in beats into interleaved 16-bit stereo samples. The Add functions append
 * notes to a part; Render then mixes the parts one after another into a stereo bus of doubles and
 * a mono echo send. Kick times are gathered before any mixing, because a part that precedes the
 * kick part in the list must dip under it too. Echo, fade and integer scaling need the finished
 * mix, so they follow the last part, in that order. One noise generator runs through the whole
 * song, so reordering parts or notes changes the samples of the noisy voices.
 */
#include "content/music/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "content/music/Synth.h"

namespace music {

namespace {

constexpr double k_BeatsPerStep = double(k_BeatsPerBar) / k_StepsPerBar;
constexpr float k_SoftHit = 0.55f;
constexpr double k_StepLength = 0.5 * k_BeatsPerStep;  // a drum hit's nominal length; its sound rings on

constexpr double k_EchoBeats = 0.75;  // three sixteenths
constexpr double k_EchoFeedback = 0.38;
constexpr double k_EchoReturn = 0.55;
constexpr double k_EchoDamping = 0.35;  // one-pole low-pass in the loop: each repeat a little darker

constexpr double k_DuckAttack = 0.004;  // seconds
constexpr double k_DuckRelease = 0.12;

constexpr double k_FadeSeconds = 0.25;
constexpr double k_Peak = 0.89;  // about −1 dB
constexpr double k_Int16Max = 32767.0;

struct Stereo {
    std::vector<double> left{};
    std::vector<double> right{};
    explicit Stereo(size_t n) : left(n, 0.0), right(n, 0.0) {}
};

// Beats before the start land on sample 0. At 120 bpm and 48000 Hz, beat 1.5 is 0.75 s, sample
// 36000. KickDips and MixPart share this rounding, so a dip begins on the very sample where its
// kick does.
size_t SampleAt(double beat, double secondsPerBeat, int sampleRate) {
    return static_cast<size_t>(std::llround(std::max(0.0, beat) * secondsPerBeat * sampleRate));
}

// How far each sample lies under the last kick's dip: 0 before any kick, rising fast at a kick, then fading.
std::vector<double> KickDips(const Song& song, size_t frames, int sampleRate) {
    std::vector<size_t> kicks;
    for (const Part& p : song.parts)
        if (p.voice == Voice::Kick)
            for (const Note& n : p.notes) kicks.push_back(SampleAt(n.beat, song.SecondsPerBeat(), sampleRate));
    // The scan below only moves forward through the kicks, while parts and notes may list them in
    // any order.
    std::sort(kicks.begin(), kicks.end());
    std::vector<double> dip(frames, 0.0);
    size_t next = 0;
    double last = -1.0;
    for (size_t i = 0; i < frames; ++i) {
        while (next < kicks.size() && kicks[next] <= i) last = double(kicks[next++]);
        if (last < 0.0) continue;
        const double t = (double(i) - last) / sampleRate;
        // The product starts at 0 on the kick and peaks near 0.86 about 14 ms later, so a part
        // with a duck of 1 still keeps some 14 % of its level.
        dip[i] = (1.0 - std::exp(-t / k_DuckAttack)) * std::exp(-t / k_DuckRelease);
    }
    return dip;
}

void MixPart(const Part& part, const Song& song, int sampleRate, const std::vector<double>& dips, Noise& noise,
             Stereo& bus, std::vector<double>& echoSend) {
    // Pan −1 gives angle 0, so left is about 1.41 and right 0; pan 0 gives a quarter of pi and a
    // gain of 1 on both sides.
    const double angle = (std::clamp(part.pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.14159265358979323846;
    const double toLeft = std::cos(angle) * std::sqrt(2.0);  // constant power, unity in the centre
    const double toRight = std::sin(angle) * std::sqrt(2.0);
    const size_t frames = bus.left.size();
    for (const Note& note : part.notes) {
        // A note that starts past the end is rendered too, then dropped by the loop below; it
        // still advances the shared noise.
        const std::vector<float> samples = RenderNote(part.voice, note, song.SecondsPerBeat(), sampleRate, noise);
        const size_t start = SampleAt(note.beat, song.SecondsPerBeat(), sampleRate);
        for (size_t k = 0; k < samples.size() && start + k < frames; ++k) {
            const size_t i = start + k;
            const double v = samples[k] * part.gain * (1.0 - part.duck * dips[i]);
            bus.left[i] += v * toLeft;
            bus.right[i] += v * toRight;
            // The send is taken after gain and ducking but before pan, so a part's echo bounces
            // the same way wherever the part sits.
            echoSend[i] += v * part.echo;
        }
    }
}

// A ping-pong echo: repeats alternate left and right, each quieter and darker.
void AddEcho(const std::vector<double>& send, const Song& song, int sampleRate, Stereo& bus) {
    // At least one sample, since the delay is the modulus that indexes the lines below.
    const size_t delay = std::max<size_t>(1, SampleAt(k_EchoBeats, song.SecondsPerBeat(), sampleRate));
    std::vector<double> lineL(delay, 0.0), lineR(delay, 0.0);
    double dampL = 0.0, dampR = 0.0;
    for (size_t i = 0; i < send.size(); ++i) {
        // Each slot is read before it is overwritten, so it returns what was stored one delay
        // earlier. The send enters only the left line, and each line feeds the other: a hit comes
        // back left at 0.55, right at about 0.21, then left at about 0.08, before damping.
        const size_t tap = i % delay;
        const double outL = lineL[tap];
        const double outR = lineR[tap];
        dampL += (outL - dampL) * (1.0 - k_EchoDamping);
        dampR += (outR - dampR) * (1.0 - k_EchoDamping);
        lineL[tap] = send[i] + k_EchoFeedback * dampR;
        lineR[tap] = k_EchoFeedback * dampL;
        bus.left[i] += k_EchoReturn * outL;
        bus.right[i] += k_EchoReturn * outR;
    }
}

// Walks back from the last frame, which gets gain 0. Note tails and echoes still sounding at the
// song's end are cut here; a song under 0.25 s fades over its whole length.
void FadeOut(Stereo& bus, int sampleRate) {
    const size_t n = bus.left.size();
    const size_t fade = std::min(n, static_cast<size_t>(k_FadeSeconds * sampleRate));
    for (size_t k = 0; k < fade; ++k) {
        const double g = double(k) / double(fade);
        bus.left[n - 1 - k] *= g;
        bus.right[n - 1 - k] *= g;
    }
}

std::vector<int16_t> ToInt16(const Stereo& bus, double loudness) {
    // The tiny floor keeps silence from dividing by zero. Both channels share one peak, so the
    // stereo balance survives the scaling.
    double peak = 1e-9;
    for (size_t i = 0; i < bus.left.size(); ++i)
        peak = std::max({peak, std::fabs(bus.left[i]), std::fabs(bus.right[i])});
    // The loudest sample becomes about 29163 at loudness 1 and 14581 at 0.5, so the rounded values
    // fit in 16 bits.
    const double scale = k_Peak * std::clamp(loudness, 0.0, 1.0) * k_Int16Max / peak;
    std::vector<int16_t> out(bus.left.size() * 2);
    for (size_t i = 0; i < bus.left.size(); ++i) {
        out[2 * i] = static_cast<int16_t>(std::lround(bus.left[i] * scale));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(bus.right[i] * scale));
    }
    return out;
}

}  // namespace

void AddSteps(Part& part, const char* steps, int firstBar, int repeats, int pitch) {
    const std::string_view text(steps);
    // Rounds up to whole bars so that repeats start on a bar line: 20 characters take 2 bars, and
    // an empty text takes 1 but adds no notes.
    const int bars = std::max<int>(1, static_cast<int>((text.size() + k_StepsPerBar - 1) / k_StepsPerBar));
    for (int r = 0; r < repeats; ++r) {
        const double origin = double(firstBar + r * bars) * k_BeatsPerBar;
        for (size_t s = 0; s < text.size(); ++s) {
            if (text[s] != 'x' && text[s] != 'o') continue;
            const float velocity = text[s] == 'x' ? 1.0f : k_SoftHit;
            part.notes.push_back(Note{origin + double(s) * k_BeatsPerStep, k_StepLength, pitch, velocity});
        }
    }
}

void AddPhrase(Part& part, const std::vector<Note>& phrase, int firstBar, int repeats, int phraseBars, int transpose) {
    for (int r = 0; r < repeats; ++r) {
        const double origin = double(firstBar + r * phraseBars) * k_BeatsPerBar;
        // Copied by value, so the caller's phrase stays unshifted for the next repeat.
        for (Note n : phrase) {
            n.beat += origin;
            n.pitch += transpose;
            part.notes.push_back(n);
        }
    }
}

void AddChord(Part& part, double beat, double length, const std::vector<int>& pitches, float velocity) {
    for (int p : pitches) part.notes.push_back(Note{beat, length, p, velocity});
}

Pcm Render(const Song& song, int sampleRate) {
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    const size_t frames = static_cast<size_t>(std::llround(song.Seconds() * sampleRate));
    // An empty song returns no samples but keeps the sample rate it was asked for.
    if (frames == 0 || sampleRate <= 0) return pcm;
    Stereo bus(frames);
    std::vector<double> echoSend(frames, 0.0);
    const std::vector<double> dips = KickDips(song, frames, sampleRate);
    Noise noise(song.seed);
    for (const Part& part : song.parts) MixPart(part, song, sampleRate, dips, noise, bus, echoSend);
    AddEcho(echoSend, song, sampleRate, bus);
    FadeOut(bus, sampleRate);
    pcm.stereo = ToInt16(bus, song.loudness);
    return pcm;
}

}  // namespace music
