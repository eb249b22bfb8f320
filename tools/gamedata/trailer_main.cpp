// z5trailer: draws and encodes the intro trailer "Z5_Ultimate_ROZO_2.m4v" on the title theme.
//   z5trailer <path>
// Its own program, so that editing the game's tables never re-encodes the film. The file is replaced only when
// the new one differs. Exit status 0 on success, 1 on bad arguments, 2 when drawing or encoding fails.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "content/music/TitleTheme.h"
#include "content/trailer/Trailer.h"
#include "formats/OutputFile.h"
#include "formats/movie/MovieWriter.h"
#include "ids/Movies.h"

namespace {

constexpr int k_BadArguments = 1;
constexpr int k_Failed = 2;
constexpr int k_SampleRate = 44100;

struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_TrailerWidth, k_TrailerHeight);
    cairo_t* cr = cairo_create(surface);
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

// Each frame goes in with the sound that plays under it, so the two streams stay side by side in the file.
bool EncodeFrames(const TrailerPainter& painter, const music::Pcm& sound, MovieWriter& movie) {
    Surface s;
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "z5trailer: cannot make a drawing surface\n");
        return false;
    }
    int soundFrom = 0;
    for (int frame = 0; frame < painter.FrameCount(); ++frame) {
        painter.DrawFrame(s.cr, frame);
        cairo_surface_flush(s.surface);
        if (!movie.AddVideoFrame(cairo_image_surface_get_data(s.surface), cairo_image_surface_get_stride(s.surface)))
            return false;
        const int soundTo =
            std::min(sound.Frames(), static_cast<int>(int64_t(frame + 1) * sound.sampleRate / k_TrailerFps));
        if (soundTo > soundFrom && !movie.AddAudio(sound.stereo.data() + 2 * soundFrom, soundTo - soundFrom))
            return false;
        soundFrom = soundTo;
    }
    if (soundFrom < sound.Frames() && !movie.AddAudio(sound.stereo.data() + 2 * soundFrom, sound.Frames() - soundFrom))
        return false;
    return movie.Finish();
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: z5trailer <path>/%s\n", k_MovieFiles[MOVIE_INTRO]);
        return k_BadArguments;
    }
    const std::string path = argv[1];
    if (FileNameOf(path) != k_MovieFiles[MOVIE_INTRO]) {
        std::fprintf(stderr, "z5trailer: %s should be named %s\n", path.c_str(), k_MovieFiles[MOVIE_INTRO]);
        return k_BadArguments;
    }
    const auto start = std::chrono::steady_clock::now();
    TrailerPainter painter;
    if (!painter.Init()) return k_Failed;
    const music::Pcm sound = music::Render(TitleTheme(), k_SampleRate);
    const double soundSeconds = SecondsSince(start);

    const std::string fresh = path + ".new";
    MovieSettings settings;
    settings.width = k_TrailerWidth;
    settings.height = k_TrailerHeight;
    settings.fps = k_TrailerFps;
    settings.sampleRate = k_SampleRate;
    MovieWriter movie;
    if (!movie.Open(fresh, settings) || !EncodeFrames(painter, sound, movie)) {
        std::remove(fresh.c_str());
        return k_Failed;
    }
    if (!ReplaceFileIfChanged(fresh, path)) return k_Failed;
    std::printf("%s: %d frames, %s video, sound %.1f s, all %.1f s\n", k_MovieFiles[MOVIE_INTRO], painter.FrameCount(),
                movie.VideoEncoderName(), soundSeconds, SecondsSince(start));
    return 0;
}
