// The movie player: a movie file decoded frame by frame into the layer under the surface, its sound mixed into
// the mixer's output. The frame shown is chosen by the platform clock, so a headless run plays a movie in virtual
// time as fast as it decodes; the sound follows the real device (silent there).
#include "platform/Cinema.h"

#include <SDL.h>
#include <SDL_mixer.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "core/RegularFile.h"
#include "platform/Platform.h"
#include "platform/common/Audio.h"
#include "platform/common/MovieLayer.h"
#include "platform/common/Picture.h"

namespace platform {

namespace {

// A movie goes through one static MoviePlayer, s_player, which the CIN_ calls load, start, pause
// and release, and which AdvanceMovie drives. Each advance takes the movie time from the clock,
// decodes pictures up to that time, tops up the sound buffer and converts the newest due picture
// into the layer. One demuxer feeds both streams, so reading for one also delivers packets for the
// other: video packets queue up while sound is decoded at once. The mixer's thread enters only
// through PostMix; the sound buffer and writes to the playing flag are guarded by the SDL audio
// lock. Load must come before Play, and Play before an advance has any effect.
constexpr const char* k_FileScheme = "file://";
constexpr int64_t k_MsPerSecond = 1000;
constexpr int64_t k_DefaultFrameMs = 40;         // a frame's length when the stream gives no frame rate
constexpr size_t k_MaxQueuedVideoPackets = 256;  // read-ahead for the sound stops here
// Must stay below k_SoundBufferMs: reading stops only after this mark is passed, and the rest of
// the buffer takes the overshoot of the last packet.
constexpr int k_SoundAheadMs = 1000;             // sound decoded ahead of the device
constexpr int k_SoundBufferMs = 2000;            // what the sound buffer holds at most; more is dropped

// The FFmpeg free functions take the address of a pointer and null it; here that is the deleter's
// own copy, which unique_ptr has already given up.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResamplerFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

// Stands in until SetClock supplies a clock, and again when it is given null, so m_clock can be
// called without a check. Movie time then stays at 0.
uint32_t NoClock() { return 0; }

// A stream that a damaged file only seems to hold has no picture size.
bool HasPictureSize(const AVStream* stream) { return stream->codecpar->width > 0 && stream->codecpar->height > 0; }

// How long a decoded frame stays, in its stream's time base; 0 when the file does not say.
int64_t FrameDuration(const AVFrame& frame) {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
    return frame.duration;
#else
    return frame.pkt_duration;
#endif
}

// Where a decoded picture lands in the 480 × 320 layer: as large as fits, centred, bars black.
struct Placement {
    int x = 0;
    int y = 0;
    int width = k_PictureWidth;
    int height = k_PictureHeight;
};

// Fits the width first and falls back to the height when the result is too tall. 1280 × 720 gives
// 480 × 270 at (0, 25); 640 × 480 would give a height of 360, so it becomes 427 × 320 at (26, 0).
// The height must not be 0, which ConvertShownFrame checks beforehand.
Placement FitPicture(int width, int height, AVRational sampleAspect) {
    Placement place;
    // An unknown sample aspect (a zero in either part) counts as square pixels.
    const double pixelAspect = sampleAspect.num > 0 && sampleAspect.den > 0 ? av_q2d(sampleAspect) : 1.0;
    const double aspect = width * pixelAspect / height;
    place.width = k_PictureWidth;
    place.height = static_cast<int>(k_PictureWidth / aspect + 0.5);
    if (place.height > k_PictureHeight) {
        place.height = k_PictureHeight;
        place.width = std::min(k_PictureWidth, static_cast<int>(k_PictureHeight * aspect + 0.5));
    }
    // An extremely wide or tall picture could round to a size of 0, which the scaler cannot
    // produce: 10000 × 1 gives a height of 0, raised here to 2.
    place.width = std::max(place.width, 2);
    place.height = std::max(place.height, 2);
    place.x = (k_PictureWidth - place.width) / 2;
    place.y = (k_PictureHeight - place.height) / 2;
    return place;
}

// The sound decoded ahead of the device, interleaved 16-bit samples in the mixer's format. The main thread
// fills it and the mixer's thread drains it; both only with the audio lock held.
struct SoundBuffer {
    // A ring whose capacity is the vector's size: the oldest sample sits at read, and count
    // samples follow it, wrapping at the end. Counts are single samples, so one stereo moment
    // takes two.
    std::vector<int16_t> samples;
    size_t read = 0;
    size_t count = 0;

    // Throws away whatever was buffered. A capacity of 0 is valid: Push then finds no room and
    // MixInto finds nothing to play.
    void Reset(size_t capacity) {
        samples.assign(capacity, 0);
        read = 0;
        count = 0;
    }
    size_t Free() const { return samples.size() - count; }
    void Push(const int16_t* data, size_t n) {
        n = std::min(n, Free());  // a full buffer drops the newest sound rather than waiting
        // With 10 places, read 8 and count 1, three new samples land at 9, 0 and 1.
        for (size_t i = 0; i < n; ++i) samples[(read + count + i) % samples.size()] = data[i];
        count += n;
    }
    void MixInto(int16_t* out, size_t n) {
        n = std::min(n, count);
        // Also keeps the modulo below from dividing by zero when the buffer has no capacity.
        if (n == 0) return;
        for (size_t i = 0; i < n; ++i) {
            // Added as int and clamped, so loud passages flatten instead of wrapping round: 30000
            // + 10000 becomes 32767.
            const int sum = out[i] + samples[(read + i) % samples.size()];
            out[i] = static_cast<int16_t>(std::clamp(sum, INT16_MIN, INT16_MAX));
        }
        read = (read + n) % samples.size();
        count -= n;
    }
};

class MoviePlayer {
public:
    int Load(const char* url);
    int Play();
    int Pause();
    void Release();
    void CloseOwnMixer();
    void Advance();
    // Null without a movie. From Load until the first due picture the layer is black, and after
    // the end the last picture stays until Release.
    const uint8_t* Layer() const { return m_format ? m_layer.data() : nullptr; }
    // Reaching the end does not clear m_playing, so this stays true until Pause or Release.
    bool Running() const { return m_format && m_playing; }
    void SetClock(ClockFunction clock) { m_clock = clock ? clock : NoClock; }

    static void PostMix(void* player, Uint8* stream, int length);

private:
    bool OpenFile(const char* path);
    bool OpenDecoder(int streamIndex, CodecPtr& codec);
    bool OpenSound();
    void StartPostMix();
    void StopPostMix();
    int64_t MovieTimeMs() const;
    // A frame's time in ms of movie time; `untimed` for a frame without one (right after the one before).
    int64_t FrameTimeMs(const AVFrame& frame, int streamIndex, int64_t untimed) const;
    bool ReadPacket();
    void NotePacketEnd(const AVPacket& packet);
    void DecodeSound(const AVPacket* packet);
    void ResampleSound(const AVFrame& frame);
    bool DecodeVideoFrame(AVFrame& into);
    void ShowFramesDue(int64_t now);
    void ReadSoundAhead();
    void ConvertShownFrame();
    bool Finished(int64_t now) const;

    ClockFunction m_clock = NoClock;

    FormatPtr m_format;
    int m_videoIndex = -1;
    int m_soundIndex = -1;
    CodecPtr m_video;
    CodecPtr m_sound;
    ScalerPtr m_scaler;
    ResamplerPtr m_resampler;
    PacketPtr m_packet;
    FramePtr m_decoded;
    FramePtr m_shown;    // the frame now due, converted into the layer
    FramePtr m_pending;  // decoded but not yet due
    // Tells whether m_pending holds a picture; the AVFrame itself stays allocated as long as the
    // movie is loaded.
    bool m_hasPending = false;
    bool m_shownChanged = false;
    std::deque<PacketPtr> m_videoPackets;
    // For video the end comes in three steps: the file has no more packets, the decoder has been
    // sent its flush packet, and the decoder has handed out its last delayed picture.
    bool m_demuxEnded = false;
    bool m_videoFlushed = false;
    bool m_videoDrained = false;
    bool m_soundDrained = false;
    int64_t m_endMs = 0;       // the end of the last frame, sound or packet, in movie time
    int64_t m_videoEndMs = 0;  // the end of the last picture decoded
    int64_t m_soundEndMs = 0;  // and of the last sound
    int64_t m_frameMs = k_DefaultFrameMs;
    std::vector<uint8_t> m_layer = std::vector<uint8_t>(k_PictureBytes, 0);

    bool m_playing = false;
    bool m_started = false;
    bool m_endPosted = false;
    // Clock readings in ms. Movie time is the clock less m_startMs and m_pausedTotalMs.
    uint32_t m_startMs = 0;
    uint32_t m_pausedAtMs = 0;
    uint32_t m_pausedTotalMs = 0;

    // Survives Release, so a mixer opened for one movie is reused by the next; only CloseOwnMixer
    // clears it.
    bool m_ownsMixer = false;
    bool m_postMixSet = false;
    int m_mixerFrequency = 0;
    int m_mixerChannels = 0;
    SoundBuffer m_soundBuffer;
    std::vector<int16_t> m_resampled;
};

MoviePlayer s_player;

void PaintBlack(std::vector<uint8_t>& layer) {
    for (size_t i = 0; i < layer.size(); i += k_BytesPerPixel) {
        layer[i] = layer[i + 1] = layer[i + 2] = 0;
        layer[i + 3] = 255;
    }
}

// Returns 0, or -1 with a line on standard error for a bad address or an unusable file. The
// previous movie is released first, so it is gone even when the new one fails. Playback does not
// start here.
int MoviePlayer::Load(const char* url) {
    Release();
    const size_t schemeLength = std::strlen(k_FileScheme);
    if (!url || std::strncmp(url, k_FileScheme, schemeLength) != 0) {
        std::fprintf(stderr, "Cannot play movie %s: not a file:// address\n", url ? url : "(none)");
        return -1;
    }
    // OpenFile may fail with the demuxer or a decoder already open; Release clears that, so a null
    // m_format reliably means no movie.
    if (!OpenFile(url + schemeLength)) {
        Release();
        return -1;
    }
    PaintBlack(m_layer);
    return 0;
}

// Succeeds when at least one stream can be decoded. A picture or sound stream that fails is
// dropped by setting its index to -1, which the later steps test, and the other plays alone.
bool MoviePlayer::OpenFile(const char* path) {
    if (!regularfile::IsRegular(path)) {  // a FIFO or a device would hold the reader for ever
        std::fprintf(stderr, "Cannot open movie %s: %s\n", path, regularfile::RefusalReason(errno));
        return false;
    }
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path, nullptr, nullptr) < 0) {
        std::fprintf(stderr, "Cannot open movie %s\n", path);
        return false;
    }
    // Owned from here on, so the failure returns below need no clean-up of their own.
    m_format.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0) {
        std::fprintf(stderr, "Cannot read the streams of movie %s\n", path);
        return false;
    }
    m_videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_soundIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_videoIndex >= 0 && (!HasPictureSize(format->streams[m_videoIndex]) || !OpenDecoder(m_videoIndex, m_video)))
        m_videoIndex = -1;
    if (m_soundIndex >= 0 && (!OpenDecoder(m_soundIndex, m_sound) || !OpenSound())) {
        // ReadPacket decides by m_sound whether to drain the sound decoder at the end of the file,
        // so the pointer has to go along with the index.
        m_sound.reset();
        m_soundIndex = -1;
    }
    if (m_videoIndex < 0 && m_soundIndex < 0) {
        std::fprintf(stderr, "Cannot play movie %s: no picture or sound in it\n", path);
        return false;
    }
    if (m_videoIndex >= 0) {
        // The fallback length for pictures without a duration: 25/1 gives 40 ms, 30000/1001 gives
        // 33 ms. The minimum of 1 keeps an absurdly high rate from rounding to 0.
        const AVRational rate = format->streams[m_videoIndex]->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            m_frameMs = std::max<int64_t>(1, av_rescale(k_MsPerSecond, rate.den, rate.num));
    }
    m_packet.reset(av_packet_alloc());
    m_decoded.reset(av_frame_alloc());
    m_shown.reset(av_frame_alloc());
    m_pending.reset(av_frame_alloc());
    return m_packet && m_decoded && m_shown && m_pending;
}

// Leaves codec holding a context even when a later step fails; the caller then drops the stream.
bool MoviePlayer::OpenDecoder(int streamIndex, CodecPtr& codec) {
    const AVCodecParameters* parameters = m_format->streams[streamIndex]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder) return false;
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0) return false;
    // Gives the decoder the unit of the packets' timestamps.
    codec->pkt_timebase = m_format->streams[streamIndex]->time_base;
    return avcodec_open2(codec.get(), decoder, nullptr) >= 0;
}

// The sound goes out in the mixer's format; the player opens the mixer itself when nobody has yet.
bool MoviePlayer::OpenSound() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec answers how often the mixer has been opened, so 0 means that it is closed.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        if (Mix_OpenAudio(k_MixerFrequency, AUDIO_S16SYS, k_MixerChannels, k_MixerChunkSamples) < 0) {
            std::fprintf(stderr, "Movie sound off: %s\n", Mix_GetError());
            return false;
        }
        m_ownsMixer = true;
        // Asked again because the resampler must match what the mixer really runs, not what was
        // requested.
        Mix_QuerySpec(&frequency, &format, &channels);
    }
    // PostMix treats the mixer's bytes as int16_t, so another sample format would come out as
    // noise.
    if (format != AUDIO_S16SYS || channels <= 0) {
        std::fprintf(stderr, "Movie sound off: the mixer does not run 16-bit samples\n");
        return false;
    }
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, channels);
    AVChannelLayout inLayout{};  // a file that gives only a channel count gets the usual layout for it
    if (m_sound->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, m_sound->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inLayout, &m_sound->ch_layout);
    SwrContext* resampler = nullptr;
    const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, frequency, &inLayout,
                                         m_sound->sample_fmt, m_sound->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    av_channel_layout_uninit(&inLayout);
    // Taken over before the check, so a resampler that fails to initialise is still freed.
    m_resampler.reset(resampler);
    if (made < 0 || swr_init(resampler) < 0) {
        std::fprintf(stderr, "Movie sound off: cannot convert its samples\n");
        return false;
    }
    m_mixerFrequency = frequency;
    m_mixerChannels = channels;
    SDL_LockAudio();
    const size_t samplesPerSecond = static_cast<size_t>(frequency) * static_cast<size_t>(channels);
    // At 22050 Hz stereo this is 44100 samples a second, so 88200 for two seconds.
    m_soundBuffer.Reset(samplesPerSecond * k_SoundBufferMs / k_MsPerSecond);
    SDL_UnlockAudio();
    return true;
}

// Safe to repeat: Play calls it on each resume, and the flag keeps the callback from being set
// twice. Without a sound stream nothing is hooked.
void MoviePlayer::StartPostMix() {
    if (m_soundIndex < 0 || m_postMixSet) return;
    Mix_SetPostMix(&MoviePlayer::PostMix, this);
    m_postMixSet = true;
}

void MoviePlayer::StopPostMix() {
    if (!m_postMixSet) return;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer may have been closed in the meantime; the callback is removed only while it is
    // open.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) Mix_SetPostMix(nullptr, nullptr);
    m_postMixSet = false;
}

// Runs on the mixer's thread after the other sounds are mixed, and adds the movie to them. While
// paused it takes nothing, so the buffered sound waits for the resume.
void MoviePlayer::PostMix(void* player, Uint8* stream, int length) {
    auto& self = *static_cast<MoviePlayer*>(player);
    if (!self.m_playing) return;  // read under the audio lock, which the mixer's thread holds here
    self.m_soundBuffer.MixInto(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / sizeof(int16_t));
}

// Starts a loaded movie or resumes a paused one; -1 when none is loaded. Calling it while playing
// leaves the movie time untouched.
int MoviePlayer::Play() {
    if (!m_format) return -1;
    const uint32_t now = m_clock();
    if (!m_started) {
        m_started = true;
        m_startMs = now;
    } else if (!m_playing) {
        // The pause is added to the total so that movie time goes on where it stopped.
        m_pausedTotalMs += now - m_pausedAtMs;
    }
    StartPostMix();
    SDL_LockAudio();
    m_playing = true;
    SDL_UnlockAudio();
    return 0;
}

int MoviePlayer::Pause() {
    if (!m_format) return -1;
    // Only the first of several pauses counts. Paused at 3000 and again at 4000, then resumed at
    // 5000, the movie must skip 2000 ms, not 1000.
    if (m_playing) m_pausedAtMs = m_clock();
    SDL_LockAudio();
    m_playing = false;
    SDL_UnlockAudio();
    return 0;
}

// Returns the player to its unloaded state; harmless when nothing is loaded. The callback is
// unhooked and the buffer emptied under the lock before the rest goes. The clock, the layer's
// memory and an owned mixer are kept.
void MoviePlayer::Release() {
    StopPostMix();
    SDL_LockAudio();
    m_playing = false;
    m_soundBuffer.Reset(0);
    SDL_UnlockAudio();
    m_videoPackets.clear();
    m_scaler.reset();
    m_resampler.reset();
    m_packet.reset();
    m_decoded.reset();
    m_shown.reset();
    m_pending.reset();
    m_video.reset();
    m_sound.reset();
    m_format.reset();
    m_videoIndex = m_soundIndex = -1;
    m_hasPending = m_shownChanged = false;
    m_demuxEnded = m_videoFlushed = m_videoDrained = m_soundDrained = false;
    m_endMs = m_videoEndMs = m_soundEndMs = 0;
    m_frameMs = k_DefaultFrameMs;
    m_started = m_endPosted = false;
    m_startMs = m_pausedAtMs = m_pausedTotalMs = 0;
}

void MoviePlayer::CloseOwnMixer() {
    if (!m_ownsMixer) return;
    Mix_CloseAudio();
    m_ownsMixer = false;
}

// Started at 1000, paused from 3000 to 5000 and asked at 6000, this gives 3000. During a pause it
// stands still at the moment of pausing.
int64_t MoviePlayer::MovieTimeMs() const {
    if (!m_started) return 0;
    const uint32_t now = m_playing ? m_clock() : m_pausedAtMs;
    // The subtraction stays in 32 unsigned bits, so it comes out right even when the millisecond
    // clock wraps past its maximum during the movie.
    return static_cast<int64_t>(static_cast<uint32_t>(now - m_startMs - m_pausedTotalMs));
}

// Times count from the stream's own start. With a time base of 1/90000, a start of 9000 and a
// timestamp of 99000, the frame is due at 1000 ms.
int64_t MoviePlayer::FrameTimeMs(const AVFrame& frame, int streamIndex, int64_t untimed) const {
    const AVStream* stream = m_format->streams[streamIndex];
    int64_t timestamp = frame.best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE) return untimed;
    if (stream->start_time != AV_NOPTS_VALUE) timestamp -= stream->start_time;
    return av_rescale_q(timestamp, stream->time_base, AVRational{1, static_cast<int>(k_MsPerSecond)});
}

// A decoder may give no frame for a packet that only repeats the last picture, so the packets too say how long
// the picture lasts.
void MoviePlayer::NotePacketEnd(const AVPacket& packet) {
    if (packet.pts == AV_NOPTS_VALUE) return;
    const AVStream* stream = m_format->streams[m_videoIndex];
    int64_t end = packet.pts + std::max<int64_t>(packet.duration, 0);
    if (stream->start_time != AV_NOPTS_VALUE) end -= stream->start_time;
    const int64_t endMs = av_rescale_q(end, stream->time_base, AVRational{1, static_cast<int>(k_MsPerSecond)});
    // A packet without a duration is taken to last one frame. The maximum is needed because
    // packets arrive in decoding order, where presentation times can step back.
    m_endMs = std::max(m_endMs, packet.duration > 0 ? endMs : endMs + m_frameMs);
}

// One packet from the file: video packets wait for their decoder, sound is decoded at once.
bool MoviePlayer::ReadPacket() {
    if (m_demuxEnded) return false;
    if (av_read_frame(m_format.get(), m_packet.get()) < 0) {
        m_demuxEnded = true;
        // A null packet makes the decoder hand out the sound it still holds back.
        if (m_sound) DecodeSound(nullptr);
        return false;
    }
    if (m_packet->stream_index == m_videoIndex) {
        NotePacketEnd(*m_packet);
        PacketPtr queued(av_packet_alloc());
        // Moves the data without copying and leaves m_packet blank, so the unref below does no
        // harm to the queued packet. If the allocation failed, the unref drops the packet instead.
        if (queued) av_packet_move_ref(queued.get(), m_packet.get());
        if (queued) m_videoPackets.push_back(std::move(queued));
    } else if (m_packet->stream_index == m_soundIndex) {
        DecodeSound(m_packet.get());
    }
    av_packet_unref(m_packet.get());
    return true;
}

// Sends one packet, or null to drain, then takes all the frames the decoder has ready, since one
// packet can yield none or several.
void MoviePlayer::DecodeSound(const AVPacket* packet) {
    if (avcodec_send_packet(m_sound.get(), packet) < 0 && packet) return;  // a damaged packet is skipped
    for (;;) {
        const int received = avcodec_receive_frame(m_sound.get(), m_decoded.get());
        if (received == AVERROR_EOF) m_soundDrained = true;
        // Covers the normal case of a decoder wanting its next packet as well as the end and real
        // errors.
        if (received < 0) return;
        const int64_t at = FrameTimeMs(*m_decoded, m_soundIndex, m_soundEndMs);
        // 1024 samples at 44100 Hz last 23 ms. This end is also the time given to a following
        // frame that carries none.
        if (m_decoded->sample_rate > 0)
            m_soundEndMs = at + m_decoded->nb_samples * k_MsPerSecond / m_decoded->sample_rate;
        m_endMs = std::max(m_endMs, m_soundEndMs);
        ResampleSound(*m_decoded);
        av_frame_unref(m_decoded.get());
    }
}

void MoviePlayer::ResampleSound(const AVFrame& frame) {
    // An upper bound per channel that includes samples the resampler holds back; hence the
    // multiplication by the channel count for the buffer's size.
    const int capacity = swr_get_out_samples(m_resampler.get(), frame.nb_samples);
    if (capacity <= 0) return;
    m_resampled.resize(static_cast<size_t>(capacity) * static_cast<size_t>(m_mixerChannels));
    uint8_t* out = reinterpret_cast<uint8_t*>(m_resampled.data());
    const int converted = swr_convert(m_resampler.get(), &out, capacity,
                                      const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    if (converted <= 0) return;
    // Locked only for the copy, so the conversion above never holds up the mixer's thread.
    SDL_LockAudio();
    m_soundBuffer.Push(m_resampled.data(), static_cast<size_t>(converted) * static_cast<size_t>(m_mixerChannels));
    SDL_UnlockAudio();
}

// Fills into with the next picture in presentation order. False means there will be no more, and
// m_videoDrained is set so that callers stop asking.
bool MoviePlayer::DecodeVideoFrame(AVFrame& into) {
    for (;;) {
        const int received = avcodec_receive_frame(m_video.get(), &into);
        if (received == 0) return true;
        // EAGAIN only says that the decoder needs another packet, which the rest of the loop
        // supplies.
        if (received != AVERROR(EAGAIN)) {
            m_videoDrained = true;  // the end of the stream, or a decoder that cannot go on
            return false;
        }
        // Reads on until a video packet turns up; sound packets met on the way are decoded into
        // the sound buffer.
        while (m_videoPackets.empty() && ReadPacket()) {
        }
        if (!m_videoPackets.empty()) {
            avcodec_send_packet(m_video.get(), m_videoPackets.front().get());  // a damaged packet is skipped
            m_videoPackets.pop_front();
        } else if (!m_videoFlushed) {
            // No packets are left: the null packet starts the flush, and the loop goes round to
            // collect pictures the decoder held back for reordering.
            avcodec_send_packet(m_video.get(), nullptr);
            m_videoFlushed = true;
        } else {
            m_videoDrained = true;
            return false;
        }
    }
}

// Moves to the latest frame whose time has come; a frame still in the future waits in m_pending.
void MoviePlayer::ShowFramesDue(int64_t now) {
    for (;;) {
        if (!m_hasPending) {
            if (m_videoDrained || !DecodeVideoFrame(*m_pending)) return;
            m_hasPending = true;
            const int64_t at = FrameTimeMs(*m_pending, m_videoIndex, m_videoEndMs);
            const int64_t duration = FrameDuration(*m_pending);
            const int64_t lasts = duration > 0 ? av_rescale_q(duration, m_format->streams[m_videoIndex]->time_base,
                                                              AVRational{1, static_cast<int>(k_MsPerSecond)})
                                               : m_frameMs;
            // Overwrites the stream's timestamp, so the comparison with now needs no further
            // conversion.
            m_pending->pts = at;  // kept in ms from here on
            m_videoEndMs = at + lasts;
            m_endMs = std::max(m_endMs, m_videoEndMs);
        }
        if (m_pending->pts > now) return;
        // Swaps the pointers instead of copying the picture; the unref then lets go of the one
        // shown before, and its frame is reused for decoding.
        std::swap(m_shown, m_pending);
        av_frame_unref(m_pending.get());
        m_hasPending = false;
        m_shownChanged = true;
    }
}

// Reads packets until a second of sound is buffered: 44100 samples at 22050 Hz stereo. The limit
// on queued video packets keeps a file with sparse sound from being pulled into memory whole.
void MoviePlayer::ReadSoundAhead() {
    if (m_soundIndex < 0) return;
    const size_t wanted =
        static_cast<size_t>(m_mixerFrequency) * static_cast<size_t>(m_mixerChannels) * k_SoundAheadMs / k_MsPerSecond;
    for (;;) {
        SDL_LockAudio();
        const size_t buffered = m_soundBuffer.count;
        SDL_UnlockAudio();
        // ReadPacket stands last so that no packet is taken once either limit is reached.
        if (buffered >= wanted || m_videoPackets.size() >= k_MaxQueuedVideoPackets || !ReadPacket()) return;
    }
}

void MoviePlayer::ConvertShownFrame() {
    if (!m_shownChanged) return;
    // Cleared before the checks, so a picture that cannot be converted is tried once and the layer
    // keeps what it had.
    m_shownChanged = false;
    const AVFrame& frame = *m_shown;
    if (frame.width <= 0 || frame.height <= 0) return;
    const Placement place = FitPicture(frame.width, frame.height, frame.sample_aspect_ratio);
    // sws_getCachedContext reuses the context when sizes and format are unchanged and otherwise
    // frees it and makes a new one. Ownership therefore has to be released to it and the result
    // taken back.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame.width, frame.height,
                                        static_cast<AVPixelFormat>(frame.format), place.width, place.height,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_scaler) return;
    // Starts at the picture's top-left corner and steps by the full layer row, so the scaler
    // writes inside the placement and leaves the bars alone.
    uint8_t* target[4] = {m_layer.data() + (place.y * k_PictureWidth + place.x) * k_BytesPerPixel, nullptr, nullptr,
                          nullptr};
    const int stride[4] = {k_PictureWidth * k_BytesPerPixel, 0, 0, 0};
    sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, frame.height, target, stride);
}

// A pending picture still has to be shown, and the last picture or sound has to run its length,
// before the movie counts as finished.
bool MoviePlayer::Finished(int64_t now) const {
    const bool videoDone = m_videoIndex < 0 || (m_videoDrained && !m_hasPending);
    return videoDone && m_demuxEnded && now >= m_endMs;  // sound is decoded as it is read
}

// Does nothing before the first Play. While paused, the movie time stands still, so no new picture
// falls due.
void MoviePlayer::Advance() {
    if (!m_format || !m_started) return;
    const int64_t now = MovieTimeMs();
    if (m_videoIndex >= 0) ShowFramesDue(now);
    ReadSoundAhead();
    // Without pictures nothing else pulls the file along once the sound buffer is full. Reading
    // until m_endMs passes the clock lets the end arrive on time even when the device drains more
    // slowly than the clock runs.
    if (m_videoIndex < 0)
        while (!m_demuxEnded && m_endMs <= now && ReadPacket()) {
        }
    ConvertShownFrame();
    // The end is reported once per Load. The movie stays loaded with its last picture until it is
    // stopped.
    if (!m_endPosted && Finished(now)) {
        m_endPosted = true;
        PushUserEvent(k_CinemaEndEvent);
    }
}

}  // namespace

void SetMovieClock(ClockFunction clock) { s_player.SetClock(clock); }
void AdvanceMovie() { s_player.Advance(); }
const uint8_t* MovieLayerPicture() { return s_player.Layer(); }
bool IsMovieRunning() { return s_player.Running(); }

}  // namespace platform

// Sets up no player state; it only limits FFmpeg's log to errors.
int CIN_Init() {
    av_log_set_level(AV_LOG_ERROR);
    return 0;
}

int CIN_LoadCIN(const char* url) { return platform::s_player.Load(url); }
int CIN_Play() { return platform::s_player.Play(); }
int CIN_Pause() { return platform::s_player.Pause(); }

// Unloads the movie rather than rewinding it, so another CIN_LoadCIN is needed before the next
// Play. Without a movie it still answers 0.
int CIN_Stop() {
    platform::s_player.Release();
    return 0;
}

int CIN_DeInit() {
    // Released first, so the callback is unhooked while the mixer is still open. A mixer opened by
    // someone else is left running.
    platform::s_player.Release();
    platform::s_player.CloseOwnMixer();
    return 0;
}
