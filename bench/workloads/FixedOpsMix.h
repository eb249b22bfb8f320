// A fixed mix of the simulation's fixed-point operations (square roots, arctangents, rotations, normalisation,
// matrix products, interpolation), run over pseudo-random inputs: the benchmark times it per operation.
#pragma once

#include <cstdint>

namespace Lib3D_NameSpace {

constexpr int32_t k_FixedOpsPerRound = 16;  // operations one round of the mix performs

// Runs `rounds` rounds from `seed` and returns a checksum of every result, so that no work can be left out.
// The same seed and rounds always give the same checksum.
int32_t RunFixedOpsMix(uint32_t seed, int32_t rounds);

}  // namespace Lib3D_NameSpace
