// Crash and push clips: a wrecked or shoved vehicle plays a recorded tumble instead of simulating one. Each clip
// gives per frame the body's orientation (a 16.16 quaternion) and its offset from the clip's start point; the
// lists below pick a clip by crash or push kind, speed class and side.
#pragma once

#include <array>
#include <cstdint>

#include "Lib3D/math/FixedVector.h"

// The ten clips of k_Animations.
enum ECarAnim : int32_t {
    CARANIM_HEADON_THROWBACK = 0,  // head-on of the player's car: the nose lifts, the car is thrown back
    CARANIM_WALL_SWING = 1,        // the tail swings a quarter turn round
    CARANIM_NOSE_FLIP = 2,         // over the nose onto the roof
    CARANIM_ROLL_LEFT = 3,         // onto the left side (chosen by no list)
    CARANIM_REAR_KICK = 4,         // hit from behind, slow: the rear kicks up
    CARANIM_REAR_SPIN = 5,         // hit from behind, fast: spun away to one side
    CARANIM_SIDE_ROCK = 6,         // shoved sideways, the body rocks (chosen by no list)
    CARANIM_FALL = 7,              // off the edge, tumbling 75 metres down (chosen by no list either)
    CARANIM_BARREL_ROLL = 8,       // two barrel rolls down the road (chosen by no list)
    CARANIM_SIDE_ROLLOVER = 9,     // side crash: flung across and over onto the roof
    CARANIM_COUNT = 10,
};

// The kinds a crash is chosen by.
enum eCrashKind : int32_t {
    CRASH_WALL = 0,
    CRASH_FRONTAL = 1,
    CRASH_FRONTAL_FULL_NITRO = 2,
    CRASH_FRONTAL_PLAYER = 3,
    CRASH_BACK = 4,
    CRASH_BACK_FULL_NITRO = 5,
    CRASH_SIDE = 6,
    CRASH_FALL = 7,  // listed, never chosen
};

// The kinds a push is chosen by; -1 is a push without another car.
enum ePushKind : int32_t {
    PUSH_NONE = -1,
    PUSH_FRONTAL = 1,
    PUSH_BACK = 2,
    PUSH_SIDE = 3,
};

// Speed classes of a crash or push, from the faster car's km/h.
enum eCrashSpeedClass : int32_t {
    CRASH_SPEED_FAST = 0,    // above 150 km/h
    CRASH_SPEED_MEDIUM = 1,  // 101..150 km/h
    CRASH_SPEED_SLOW = 2,    // 100 km/h and below
    CRASH_SPEED_CLASSES = 3,
};
constexpr int32_t k_CrashFastKmh = 150;
constexpr int32_t k_CrashSlowKmh = 100;

constexpr int32_t k_CarAnimMaxFrames = 160;

struct CCarAnimFrame {
    int32_t qx = 0;  // orientation, 65536 = 1.0
    int32_t qy = 0;
    int32_t qz = 0;
    int32_t qw = 0;
    int32_t px = 0;  // offset from the clip's start point, world units
    int32_t py = 0;
    int32_t pz = 0;
};

struct CCarAnim {
    int32_t m_frameCount = 0;
    std::array<CCarAnimFrame, k_CarAnimMaxFrames> m_frames{};

    // Clip n; an index outside the table answers clip 0.
    static const CCarAnim* GetAnim(int32_t n);
    // A clip index from the crash lists (one in-race draw for a listed kind), or clip 0 for any other kind.
    static int32_t GetRandomCrashAnim(int32_t kind, int32_t speedClass, int32_t side);
    // A clip index from the push lists; the mirrored side lists serve a push from the left.
    static int32_t GetRandomPushAnim(int32_t kind, int32_t speedClass, int32_t side, bool mirrored);

    // Frame f held inside the clip: below 0 the first frame, at or past the count the last one.
    const CCarAnimFrame& GetFrame(int32_t f) const;
    int32_t LastFrame() const { return m_frameCount > 0 ? m_frameCount - 1 : 0; }
    Vector4s GetOffset(int32_t f) const;
    Quat4s GetQuat(int32_t f) const;
    // Offset of frame f − 2 plus that of frame f less twice that of frame f − 1; zero below frame 2.
    Vector4s GetAccelerationLocal(int32_t f) const;
};

extern const std::array<CCarAnim, CARANIM_COUNT> k_Animations;
