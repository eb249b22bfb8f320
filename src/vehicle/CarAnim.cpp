/*
 * Chooses a recorded clip for a crash or push and reads poses out of it. The constant lists are
 * indexed by speed class, some also by side, and each row holds clip numbers. GetRandomCrashAnim
 * and GetRandomPushAnim choose a row and leave the pick to DrawFromRow; the number they return can
 * go to GetAnim for the clip itself. The frame readers all go through GetFrame, which holds the
 * frame number inside the clip. Bad input ends in clip 0 or an end frame rather than an error.
 */
#include "vehicle/CarAnim.h"

#include <cstddef>

#include "core/Random.h"

namespace {

// A list row: the count of clips, then the clips; the row width counts the count word.
template <size_t Width>
using ClipRow = std::array<int32_t, Width>;
template <size_t Width>
using SpeedRows = std::array<ClipRow<Width>, CRASH_SPEED_CLASSES>;
constexpr int32_t k_FrontalSides = 2;
// Indexed by speed class first, then side, then place in the row, the order in which the choosers
// below index it.
template <size_t Width>
using SidedSpeedRows = std::array<std::array<ClipRow<Width>, k_FrontalSides>, CRASH_SPEED_CLASSES>;

// clang-format off
//                                               fast (>150 km/h)     medium (101..150)    slow (<=100)
constexpr SpeedRows<4> k_WallCrashAnims      = {{{1, 1, 0, 0},       {1, 1, 0, 0},       {1, 1, 0, 0}}};
// The fast row {1, 2, 0, ...} means one clip, number 2; the zeros after it are padding that the
// count keeps out of the draw.
constexpr SidedSpeedRows<7> k_FrontalCrashAnims = {{
    {{{1, 2, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0}}},
    {{{1, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}}},
    {{{1, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}}}}};
// Differs from the plain frontal list in the medium class only, where clip 2 takes the place of
// clip 1.
constexpr SidedSpeedRows<7> k_FrontalCrashFullNitroAnims = {{
    {{{1, 2, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0}}},
    {{{1, 2, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0}}},
    {{{1, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}}}}};
constexpr SidedSpeedRows<7> k_FrontalCrashPlayerAnims = {{
    {{{1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}}},
    {{{1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}}},
    {{{1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}}}}};
constexpr SpeedRows<5> k_BackCrashAnims          = {{{1, 5, 0, 0, 0},    {1, 5, 0, 0, 0},    {1, 4, 0, 0, 0}}};
constexpr SpeedRows<5> k_BackCrashFullNitroAnims = {{{1, 5, 0, 0, 0},    {1, 5, 0, 0, 0},    {1, 5, 0, 0, 0}}};
constexpr SpeedRows<4> k_SideCrashAnims      = {{{1, 9, 0, 0},       {1, 9, 0, 0},       {1, 9, 0, 0}}};
constexpr SpeedRows<4> k_FallCrashAnims      = {{{1, 7, 0, 0},       {1, 7, 0, 0},       {1, 7, 0, 0}}};
constexpr SidedSpeedRows<7> k_FrontalPushAnims = {{
    {{{1, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}}},
    {{{1, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}}},
    {{{1, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}}}}};
// Clip 5 is kept for the fast class here, while k_BackCrashAnims gives it to the medium class too.
constexpr SpeedRows<5> k_BackPushAnims       = {{{1, 5, 0, 0, 0},    {1, 4, 0, 0, 0},    {1, 4, 0, 0, 0}}};
constexpr SpeedRows<4> k_SidePushRightAnims  = {{{1, 5, 0, 0},       {1, 4, 0, 0},       {1, 4, 0, 0}}};
constexpr SpeedRows<4> k_SidePushLeftAnims   = {{{1, 5, 0, 0},       {1, 4, 0, 0},       {1, 4, 0, 0}}};
// clang-format on

// One entry of a row, drawn in race so that a replay picks the same clip.
template <size_t Width>
int32_t DrawFromRow(const ClipRow<Width>& row) {
    // The count must leave room for itself: a row of width 4 holds at most 3 clips. A count of 0,
    // or one as large as the width, gives clip 0 without a draw.
    const int32_t count = row[0];
    if (count < 1 || count >= static_cast<int32_t>(Width)) return CARANIM_HEADON_THROWBACK;
    // The 1 steps over the count word, so a draw of 0 from {1, 5, 0, 0} returns clip 5.
    return row[1 + getRandInGame(0, count - 1)];
}

// Must pass before the class is cast to size_t, since a negative value would become a huge index.
bool ValidSpeedClass(int32_t speedClass) { return speedClass >= 0 && speedClass < CRASH_SPEED_CLASSES; }
// Folds every side but 1 to 0, so the result always fits the two-sided lists.
int32_t FrontalSide(int32_t side) { return side == 1 ? 1 : 0; }

}  // namespace

const CCarAnim* CCarAnim::GetAnim(int32_t n) {
    if (n < 0 || n >= CARANIM_COUNT) n = CARANIM_HEADON_THROWBACK;
    return &k_Animations[static_cast<size_t>(n)];
}

// The class is tested before the kind, and neither an invalid class nor an unlisted kind reaches
// DrawFromRow, so such calls use up no in-race random number.
int32_t CCarAnim::GetRandomCrashAnim(int32_t kind, int32_t speedClass, int32_t side) {
    if (!ValidSpeedClass(speedClass)) return CARANIM_HEADON_THROWBACK;
    const auto c = static_cast<size_t>(speedClass);
    const auto s = static_cast<size_t>(FrontalSide(side));
    switch (kind) {
        case CRASH_WALL:
            return DrawFromRow(k_WallCrashAnims[c]);
        case CRASH_FRONTAL:
            return DrawFromRow(k_FrontalCrashAnims[c][s]);
        case CRASH_FRONTAL_FULL_NITRO:
            return DrawFromRow(k_FrontalCrashFullNitroAnims[c][s]);
        case CRASH_FRONTAL_PLAYER:
            return DrawFromRow(k_FrontalCrashPlayerAnims[c][s]);
        case CRASH_BACK:
            return DrawFromRow(k_BackCrashAnims[c]);
        case CRASH_BACK_FULL_NITRO:
            return DrawFromRow(k_BackCrashFullNitroAnims[c]);
        case CRASH_SIDE:
            return DrawFromRow(k_SideCrashAnims[c]);
        case CRASH_FALL:
            return DrawFromRow(k_FallCrashAnims[c]);
        default:
            return CARANIM_HEADON_THROWBACK;
    }
}

// The side matters for PUSH_FRONTAL only and the mirrored flag for PUSH_SIDE only. PUSH_NONE lands
// in the default branch.
int32_t CCarAnim::GetRandomPushAnim(int32_t kind, int32_t speedClass, int32_t side, bool mirrored) {
    if (!ValidSpeedClass(speedClass)) return CARANIM_HEADON_THROWBACK;
    const auto c = static_cast<size_t>(speedClass);
    switch (kind) {
        case PUSH_FRONTAL:
            return DrawFromRow(k_FrontalPushAnims[c][static_cast<size_t>(FrontalSide(side))]);
        case PUSH_BACK:
            return DrawFromRow(k_BackPushAnims[c]);
        case PUSH_SIDE:
            return DrawFromRow(mirrored ? k_SidePushLeftAnims[c] : k_SidePushRightAnims[c]);
        default:
            return CARANIM_HEADON_THROWBACK;
    }
}

// LastFrame is 0 for an empty clip, so frame 0 of the fixed array is returned, all zeros unless
// filled. With 40 frames, frame 45 becomes 39. The count must stay within k_CarAnimMaxFrames.
const CCarAnimFrame& CCarAnim::GetFrame(int32_t f) const {
    if (f < 0) f = 0;
    if (f > LastFrame()) f = LastFrame();
    return m_frames[static_cast<size_t>(f)];
}

Vector4s CCarAnim::GetOffset(int32_t f) const {
    const CCarAnimFrame& frame = GetFrame(f);
    return {frame.px, frame.py, frame.pz};
}

Quat4s CCarAnim::GetQuat(int32_t f) const {
    const CCarAnimFrame& frame = GetFrame(f);
    return {frame.qx, frame.qy, frame.qz, frame.qw};
}

// The second difference of the offsets, in world units per frame squared: x offsets 0, 10 and 30
// at frames 0, 1 and 2 give 0 + 30 − 20 = 10. Two or more frames past the last one, all three
// offsets are the same and the result is zero.
Vector4s CCarAnim::GetAccelerationLocal(int32_t f) const {
    if (f < 2) return {};
    const Vector4s a = GetOffset(f - 2);
    const Vector4s b = GetOffset(f - 1);
    const Vector4s c = GetOffset(f);
    return {a.x + c.x - 2 * b.x, a.y + c.y - 2 * b.y, a.z + c.z - 2 * b.z};
}
