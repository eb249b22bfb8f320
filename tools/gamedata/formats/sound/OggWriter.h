// Ogg Vorbis files, the form the music of the sound library takes: variable bit rate at a given quality, one
// logical stream with a fixed serial number, so that the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

struct OggVorbisOptions {
    float quality = 0.0f;  // the encoder's scale, −0.1 (smallest) to 1 (best)
    uint32_t serial = 1;   // the stream's serial number
};

// `samples` interleaved, `channels` to a frame; false (with a line on standard error) when the encoder refuses
// the layout or the quality, or the samples are not whole frames.
bool WriteOggVorbis(const std::vector<int16_t>& samples, int channels, int sampleRate, const OggVorbisOptions& options,
                    Bytes& out);
