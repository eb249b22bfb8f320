// The benchmark's mix of fixed-point operations, in about the proportions a car's step uses them.
#include "workloads/FixedOpsMix.h"

#include "Lib3D/math/CMatrix44.h"
#include "Lib3D/math/FixedPoint.h"
#include "Lib3D/math/FixedVector.h"

namespace Lib3D_NameSpace {

namespace {

// A small linear congruential generator: the inputs only need to vary, not to be good random numbers.
constexpr uint32_t k_LcgMultiplier = 1664525u;
// An odd increment, with a multiplier that is one more than a multiple of 4, gives the generator
// its full period of 2^32 states, so any seed will do, zero included.
constexpr uint32_t k_LcgIncrement = 1013904223u;
constexpr uint32_t k_PositionMask = 0x3FFFu;  // world coordinates of up to 16383 units (about 256 m)
constexpr int32_t k_PositionOffset = 0x2000;  // centred on 0
constexpr int32_t k_SpeedLimit = 4096;

uint32_t Next(uint32_t& state) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator needs. The low bits of such a
    // generator repeat after short periods, so the shift drops eight of them and leaves a value
    // below 2^24.
    state = state * k_LcgMultiplier + k_LcgIncrement;
    return state >> 8;
}

// Masked values 0 to 16383 become -8192 to 8191.
int32_t Coordinate(uint32_t& state) { return static_cast<int32_t>(Next(state) & k_PositionMask) - k_PositionOffset; }

}  // namespace

// The state lives on the stack, so calls don't affect each other. With rounds at zero or below the
// result is 0.
int32_t RunFixedOpsMix(uint32_t seed, int32_t rounds) {
    uint32_t state = seed;
    int32_t sum = 0;
    CMatrix44 m;
    for (int32_t r = 0; r < rounds; ++r) {
        const Vector4s from(Coordinate(state), Coordinate(state), Coordinate(state));
        const Vector4s to(Coordinate(state), Coordinate(state), Coordinate(state));
        const int32_t yaw = static_cast<int32_t>(Next(state));
        const int32_t pitch = static_cast<int32_t>(Next(state)) & 0xFF;

        // The numbers at the line ends count the operations of a round and must agree with
        // k_FixedOpsPerRound, by which the time is divided.
        sum = Add32(sum, ISqrt(Next(state)));          // 1
        const int32_t heading = GetYOrient(from, to);  // 2
        sum = Add32(sum, GetXOrient(from, to));        // 3
        sum = Add32(sum, AngleDiff(yaw, heading));     // 4
        Vector4s d = to - from;                        // 5
        sum = Add32(sum, d.SafeLength());              // 6
        d.Normalize();                                 // 7
        // From here results feed later steps: the turned d gives flat, and then both the input of
        // the inverse rotation and one side of the cross product.
        d.SelfRotateY(yaw);                            // 8
        Vector2s flat(d.x, d.z);
        flat.SelfRotate(pitch);                             // 9
        m.DefRotateY(yaw).RotateX(pitch).RotateZ(heading);  // 10, 11, 12
        Vector4s local;
        m.InvRotateVector(&d, &local);                                                                  // 13
        const Vector4s side = local.CrossShift(d);                                                      // 14
        sum = Add32(sum, Quotient12(side.x, k_SpeedLimit));                                             // 15
        sum = Add32(sum, InterpolateIntLimited(0, k_SpeedLimit, -k_SpeedLimit, flat.x, k_SpeedLimit));  // 16
        // Brings the results of steps 13 and 14 into the checksum; these additions aren't counted
        // as operations.
        sum = Add32(sum, Add32(local.y, side.z));
    }
    return sum;
}

}  // namespace Lib3D_NameSpace
