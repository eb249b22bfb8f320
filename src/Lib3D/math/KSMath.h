// Lookup-table trigonometry in float (CMath) and integer (CMathInt) form, and an interpolating integer square
// root. The Game object holds one CMath for its whole life and publishes it through CMath::g_mathObject. The
// simulation does not read these tables: it uses the fixed-point tables of FixedTables.h, whose bits are pinned.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t k_MathTableSize = 4096;        // entries of each trigonometric table: 4096 a turn
constexpr int32_t k_MathSqrtMantissaSize = 256;  // entries of the square-root mantissa table

class CMath {
public:
    // Fills the tables (six of 4096 floats and one of 256 words, about 97 KB); Cleanup frees them.
    void Init();
    void Cleanup();

    // Nearest-entry lookups; x in radians for the first three, in −1..1 for Asin and Acos. An object that has
    // not been initialised answers 0.
    float Sin(float x) const;
    float Cos(float x) const;
    float Tan(float x) const;
    float Asin(float x) const;
    float Acos(float x) const;
    float Atan(float x) const;            // 0: there is no arctangent lookup
    float Atan2(float y, float x) const;  // 0, likewise
    static float Sqrt(float x);           // the float square root

    static CMath* g_mathObject;  // the Game's object while it lives, else null

    int32_t m_count = 0;       // entries of each trigonometric table; 0 until Init
    std::vector<float> m_sin;  // sin(2πi/4096)
    std::vector<float> m_cos;
    std::vector<float> m_tan;
    std::vector<float> m_asin;  // asin(2i/4096 − 1)
    std::vector<float> m_acos;
    std::vector<float> m_atan;  // atan(i/4096)
    // The mantissa of √f for the 256 leading mantissa bits of f in [1, 4), with the exponent of 2^−64 or 2^−63
    // added so that a caller can halve an exponent by adding it.
    std::vector<uint32_t> m_sqrtMantissa;
    float m_twoPi = 0.0f;
    float m_eightPi = 0.0f;
    float m_zero = 0.0f;
    float m_roundBias = 0.0f;  // 1.5·2^23: added to a float, it leaves the rounded integer in the low bits
};

// The same tables as integers: sin, cos and tan scaled by 65536; asin, acos and atan in 4096 units a turn.
// Nothing builds one; it is kept beside CMath for tools that want integer trigonometry.
class CMathInt {
public:
    void Init();
    void Cleanup();

    int32_t Sin(int32_t angle) const;  // angle in 4096 units a turn
    int32_t Cos(int32_t angle) const;
    int32_t Tan(int32_t angle) const;  // held within the int32 range near the poles
    int32_t Asin(int32_t v) const;     // v scaled by 65536, −65536..65536
    int32_t Acos(int32_t v) const;
    int32_t Atan(int32_t v) const;              // 0
    int32_t Atan2(int32_t y, int32_t x) const;  // 0
    static uint32_t Sqrt(uint32_t x);           // FSqrtI

    std::vector<int32_t> m_sin;
    std::vector<int32_t> m_cos;
    std::vector<int32_t> m_tan;
    std::vector<int32_t> m_asin;
    std::vector<int32_t> m_acos;
    std::vector<int32_t> m_atan;
};

// table[x >> shift], blended toward the next entry by the low shift bits of x (unsigned arithmetic).
uint32_t Interpolate(const uint16_t* table, uint32_t shift, uint32_t x);
// √x over the 16-bit square-root table, interpolated between entries in the three upper ranges.
uint32_t FSqrtI(uint32_t x);
