// Test movies made with the sample game's own movie writer, which encodes with the same libraries the player
// decodes with.
#include "MovieMaker.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/movie/MovieWriter.h"

namespace z5test {

namespace {

// Turns a recipe into a movie file: each listed colour becomes one uniform BGRA frame handed to a
// MovieWriter, and an optional sine tone follows as interleaved 16-bit stereo. The steps run in
// the order open, pictures, sound, finish, and one flag carries the first failure past those that
// remain.
constexpr int k_SoundRate = 22050;
constexpr int64_t k_SoundBitRate = 64000;
constexpr int64_t k_VideoBitRate = 400000;
constexpr double k_ToneHz = 440.0;
constexpr double k_ToneLevel = 0.3 * 32767.0;
constexpr int k_MsPerSecond = 1000;

// One frame of a colour as 32-bit BGRA rows.
std::vector<uint8_t> SolidFrame(const MovieRecipe& recipe, MovieColour c) {
    std::vector<uint8_t> bgra(static_cast<size_t>(recipe.width) * static_cast<size_t>(recipe.height) * 4);
    for (size_t p = 0; p < bgra.size(); p += 4) {
        bgra[p] = c.b;
        bgra[p + 1] = c.g;
        bgra[p + 2] = c.r;
        bgra[p + 3] = 255;
    }
    return bgra;
}

// A 440 Hz tone of soundMs milliseconds on both channels.
std::vector<int16_t> Tone(int soundMs) {
    // Rounds down to whole stereo frames: 300 ms gives 300 * 22050 / 1000 = 6615. The product is
    // an int, so soundMs has to stay below about 97 seconds.
    const int frames = soundMs * k_SoundRate / k_MsPerSecond;
    std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // The peak is 0.3 * 32767, about 9830, so the cast to 16 bits cannot overflow.
        const auto v = static_cast<int16_t>(k_ToneLevel * std::sin(2 * M_PI * k_ToneHz * i / k_SoundRate));
        stereo[static_cast<size_t>(2 * i)] = v;
        stereo[static_cast<size_t>(2 * i + 1)] = v;
    }
    return stereo;
}

}  // namespace

bool MakeMovie(const std::string& path, const MovieRecipe& recipe, std::string& error) {
    MovieSettings settings;
    settings.width = recipe.width;
    settings.height = recipe.height;
    settings.fps = recipe.framesPerSecond;
    settings.sampleRate = k_SoundRate;
    settings.videoBitRate = k_VideoBitRate;
    settings.audioBitRate = k_SoundBitRate;
    settings.threads = 1;
    settings.sound = recipe.soundMs > 0;
    MovieWriter writer;
    bool ok = writer.Open(path, settings);
    for (size_t f = 0; ok && f < recipe.frames.size(); ++f) {
        const std::vector<uint8_t> frame = SolidFrame(recipe, recipe.frames[f]);
        ok = writer.AddVideoFrame(frame.data(), recipe.width * 4);
    }
    if (ok && settings.sound) {
        const std::vector<int16_t> tone = Tone(recipe.soundMs);
        // The count is per channel: 6615 for a vector of 13230 values.
        ok = writer.AddAudio(tone.data(), static_cast<int>(tone.size() / 2));
    }
    // Finish is not called once a step has failed, and error is left untouched on success.
    ok = ok && writer.Finish();
    if (!ok) error = "the movie writer could not make " + path + " (its reason is on standard error)";
    return ok;
}

}  // namespace z5test
