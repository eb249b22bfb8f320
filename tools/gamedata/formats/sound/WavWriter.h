// RIFF WAVE files of 16-bit PCM, the form every effect of the sound library takes. The header is the plain
// 44-byte one: "RIFF", size − 8, "WAVE", a 16-byte "fmt " chunk (format 1, channels, rate, bytes a second,
// bytes a frame, bits a sample), then "data" and the interleaved little-endian samples.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

constexpr int k_WavHeaderBytes = 44;

// `samples` interleaved, `channels` to a frame; false (with a line on standard error) for no channels, a
// sample count that is not whole frames, or a file too big for the 32-bit sizes.
bool WriteWav(const std::vector<int16_t>& samples, int channels, int sampleRate, Bytes& out);
