/*
 * Encodes interleaved int16 samples to Ogg Vorbis in memory. WriteOggVorbis checks the layout and
 * drives an Encoder: Open prepares libvorbis and writes the headers, Encode takes the sound in
 * pieces, and a call without frames ends the stream before Take hands over the bytes. Within
 * Encode, sound becomes blocks, then packets, then Ogg pages, which Append copies to the output.
 */
#include "formats/sound/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int k_FramesPerWrite = 4096;
constexpr float k_Int16Scale = 1.0f / 32768.0f;

// The encoder's state, released in reverse order of its making.
class Encoder {
public:
    Encoder() {
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    // The two flags tell how far Open got, so that only state it has set up is cleared; the info
    // and comment structures exist from the constructor on.
    ~Encoder() {
        if (m_streaming) ogg_stream_clear(&m_stream);
        if (m_analysing) {
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
        }
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Open(int channels, int sampleRate, const OggVorbisOptions& options) {
        if (vorbis_encode_init_vbr(&m_info, channels, sampleRate, options.quality) != 0) return false;
        if (vorbis_analysis_init(&m_dsp, &m_info) != 0) return false;
        vorbis_block_init(&m_dsp, &m_block);
        m_analysing = true;
        ogg_stream_init(&m_stream, static_cast<int>(options.serial));
        m_streaming = true;
        return WriteHeaders();
    }

    // Interleaved samples in, encoded pages out; no frames at all ends the stream.
    void Encode(const int16_t* samples, int frames, int channels) {
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&m_dsp, frames);
            // libvorbis wants one plane of floats per channel: in stereo, samples[7] goes to
            // buffer[1][3], and −32768 becomes −1.0.
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[i * channels + c] * k_Int16Scale;
        }
        // A count of 0 marks the end of the stream, so the loop below also gets the blocks
        // libvorbis was still holding back.
        vorbis_analysis_wrote(&m_dsp, frames);
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            // A block need not give a packet at once, nor a packet a page, so each stage is
            // emptied before the next input.
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) != 0) Append(page);
            }
        }
    }

    Bytes Take() { return m_out.Take(); }

private:
    bool WriteHeaders() {
        ogg_packet identification, comments, codebooks;
        if (vorbis_analysis_headerout(&m_dsp, &m_comment, &identification, &comments, &codebooks) != 0) return false;
        ogg_stream_packetin(&m_stream, &identification);
        ogg_stream_packetin(&m_stream, &comments);
        ogg_stream_packetin(&m_stream, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) != 0) Append(page);  // the audio starts on a page of its own
        return true;
    }

    void Append(const ogg_page& page) {
        for (long i = 0; i < page.header_len; ++i) m_out.U8(page.header[i]);
        for (long i = 0; i < page.body_len; ++i) m_out.U8(page.body[i]);
    }

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    bool m_analysing = false;
    bool m_streaming = false;
    ByteWriter m_out{};
};

}  // namespace

bool WriteOggVorbis(const std::vector<int16_t>& samples, int channels, int sampleRate, const OggVorbisOptions& options,
                    Bytes& out) {
    // `channels` is tested first, which keeps the remainder from dividing by zero.
    if (channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        std::fprintf(stderr, "ogg: %zu samples do not make frames of %d channels\n", samples.size(), channels);
        return false;
    }
    Encoder encoder;
    if (!encoder.Open(channels, sampleRate, options)) {
        std::fprintf(stderr, "ogg: the encoder refuses %d channels at %d Hz, quality %.2f\n", channels, sampleRate,
                     double(options.quality));
        return false;
    }
    const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    // 10000 frames go in as 4096, 4096 and 1808, which keeps libvorbis's analysis buffer small.
    for (int from = 0; from < frames; from += k_FramesPerWrite)
        encoder.Encode(samples.data() + size_t(from) * size_t(channels), std::min(k_FramesPerWrite, frames - from),
                       channels);
    encoder.Encode(nullptr, 0, channels);
    out = encoder.Take();
    return true;
}
