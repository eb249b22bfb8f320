// What the movie player (Cinema.h) shows to the rest of the platform layer: the layer under the surface, and the
// clock that chooses its frame. The variants set the clock at Init and advance the player once a frame.
#pragma once

#include <cstdint>

namespace platform {

using ClockFunction = uint32_t (*)();

// The platform clock in ms; movie time is this clock since CIN_Play, paused time left out.
void SetMovieClock(ClockFunction clock);

// Decodes up to the current movie time and posts the end notice once the last frame's time has passed. Called
// by EndFrame every frame, shown or not.
void AdvanceMovie();

// The upright 480 × 320 RGBA movie picture while a movie is loaded (black until its first frame), else null.
const uint8_t* MovieLayerPicture();

// A movie is loaded and playing (not paused): a finger released now ends it.
bool IsMovieRunning();

}  // namespace platform
