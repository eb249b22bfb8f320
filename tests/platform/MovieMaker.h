// Small movies for the movie player's tests, encoded on the spot: solid-colour frames, optionally with a tone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace z5test {

struct MovieColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

struct MovieRecipe {
    int width = 64;
    int height = 32;
    int framesPerSecond = 25;
    std::vector<MovieColour> frames;  // one solid colour a frame
    int soundMs = 0;                  // a tone of this length, none when 0
};

// Writes an MP4 file as the game's movies are made (H.264 or MPEG-4 video, AAC sound when there is a tone);
// false with a reason when it cannot.
bool MakeMovie(const std::string& path, const MovieRecipe& recipe, std::string& error);

}  // namespace z5test
