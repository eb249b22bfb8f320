// What the headless variant offers beyond Platform.h, for tests that run the platform in their own process.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::headless {

// Read every shown picture back (normally only when a save is still to come, since reading costs time).
void KeepShownPictures(bool keep);

// The last shown picture, upright 480 × 320 RGBA, top row first; black before the first one.
const std::vector<uint8_t>& ShownPicture();

// EndFrame calls so far.
int FramesEnded();

}  // namespace platform::headless
