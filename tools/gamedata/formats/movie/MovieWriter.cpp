/*
 * Encodes BGRA pictures and int16 stereo sound into an MP4 file through FFmpeg's libraries. Open
 * sets up the container, encoders and streams and writes the header; AddVideoFrame and AddAudio
 * then convert their input into one reused frame per stream, and Encode moves the finished packets
 * to the file. Finish has to come last, since it drains the encoders and writes the trailer.
 * m_headerWritten and m_failed decide whether the adding calls and Finish do any work.
 */
#include "formats/movie/MovieWriter.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr const char* k_H264Encoder = "libx264";
constexpr const char* k_H264Preset = "veryfast";  // encoding speed matters more than the last few kilobytes
constexpr const char* k_H264Profile = "main";
constexpr int k_KeyFrameSeconds = 2;
constexpr int k_Channels = 2;
constexpr float k_Int16Scale = 1.0f / 32768.0f;

}  // namespace

MovieWriter::~MovieWriter() { Release(); }

// Returns false so that a caller can report and leave in one statement. Only a negative `error` is
// an FFmpeg code and gets its text appended. m_failed is never reset, so one failure ends the
// writer's use.
bool MovieWriter::Fail(const char* what, int error) {
    char reason[AV_ERROR_MAX_STRING_SIZE] = "";
    if (error < 0) av_strerror(error, reason, sizeof reason);
    std::fprintf(stderr, "%s: %s%s%s\n", m_path.c_str(), what, error < 0 ? ": " : "", reason);
    m_failed = true;
    return false;
}

bool MovieWriter::Open(const std::string& path, const MovieSettings& settings) {
    m_path = path;
    m_settings = settings;
    av_log_set_level(AV_LOG_WARNING);  // the encoders' statistics would bury the build log
    int err = avformat_alloc_output_context2(&m_format, nullptr, "mp4", path.c_str());
    if (err < 0 || !m_format) return Fail("cannot set up an MP4 container", err);
    // No library version strings in the file, so the same pictures and sound give the same bytes.
    m_format->flags |= AVFMT_FLAG_BITEXACT;
    // The header describes the streams, so both must exist before it is written.
    if (!OpenVideo() || (m_settings.sound && !OpenAudio())) return false;
    m_packet = av_packet_alloc();
    if (!m_packet) return Fail("out of memory");
    if ((err = avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return Fail("cannot create the file", err);
    if ((err = avformat_write_header(m_format, nullptr)) < 0) return Fail("cannot write the header", err);
    m_headerWritten = true;
    return true;
}

bool MovieWriter::OpenVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name(k_H264Encoder);
    // Taken before the fallback replaces `codec`, because the preset and profile set further down
    // are libx264's own options.
    const bool h264 = codec != nullptr;
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return Fail("neither an H.264 nor an MPEG-4 encoder is available");
    m_videoEncoder = codec->name;
    m_video = avcodec_alloc_context3(codec);
    if (!m_video) return Fail("out of memory");
    m_video->width = m_settings.width;
    m_video->height = m_settings.height;
    // One tick is one picture, so a plain frame count serves as pts: at 25 fps, frame 50 plays at
    // 2 s.
    m_video->time_base = AVRational{1, m_settings.fps};
    m_video->framerate = AVRational{m_settings.fps, 1};
    m_video->pix_fmt = AV_PIX_FMT_YUV420P;
    m_video->gop_size = m_settings.fps * k_KeyFrameSeconds;
    // No B-frames: a stream without reordering starts at time 0 with no edit list and plays on simple players.
    m_video->max_b_frames = 0;
    m_video->bit_rate = m_settings.videoBitRate;
    m_video->thread_count = m_settings.threads;
    m_video->color_range = AVCOL_RANGE_MPEG;
    // Colour range and matrix are only labels for the player; sws_scale does the conversion, and
    // the two must agree or colours shift.
    m_video->colorspace = AVCOL_SPC_SMPTE170M;  // what the scaler's default matrix produces
    if (h264) {
        av_opt_set(m_video->priv_data, "preset", k_H264Preset, 0);
        av_opt_set(m_video->priv_data, "profile", k_H264Profile, 0);
    } else {
        m_video->flags |= AV_CODEC_FLAG_BITEXACT;
    }
    // MP4 keeps the codec's setup data in its header. The flag must be set before avcodec_open2,
    // which then fills the extradata that is copied to the stream below.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int err = avcodec_open2(m_video, codec, nullptr);
    if (err < 0) return Fail("cannot open the video encoder", err);

    m_videoStream = avformat_new_stream(m_format, nullptr);
    if (!m_videoStream) return Fail("out of memory");
    m_videoStream->time_base = m_video->time_base;
    if ((err = avcodec_parameters_from_context(m_videoStream->codecpar, m_video)) < 0)
        return Fail("cannot describe the video stream", err);

    m_videoFrame = av_frame_alloc();
    if (!m_videoFrame) return Fail("out of memory");
    m_videoFrame->format = m_video->pix_fmt;
    m_videoFrame->width = m_video->width;
    m_videoFrame->height = m_video->height;
    if ((err = av_frame_get_buffer(m_videoFrame, 0)) < 0) return Fail("out of memory", err);
    m_scaler = sws_getContext(m_settings.width, m_settings.height, AV_PIX_FMT_BGRA, m_settings.width, m_settings.height,
                              AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scaler) return Fail("cannot set up the colour conversion");
    return true;
}

bool MovieWriter::OpenAudio() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return Fail("no AAC encoder is available");
    m_audio = avcodec_alloc_context3(codec);
    if (!m_audio) return Fail("out of memory");
    m_audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    // EncodeAudioFrame writes each channel into its own plane of floats, so an encoder wanting
    // another layout is refused here.
    if (m_audio->sample_fmt != AV_SAMPLE_FMT_FLTP)
        return Fail("the AAC encoder wants a sample format other than float planes");
    m_audio->sample_rate = m_settings.sampleRate;
    av_channel_layout_default(&m_audio->ch_layout, k_Channels);
    m_audio->bit_rate = m_settings.audioBitRate;
    m_audio->time_base = AVRational{1, m_settings.sampleRate};
    m_audio->flags |= AV_CODEC_FLAG_BITEXACT;
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) m_audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int err = avcodec_open2(m_audio, codec, nullptr);
    if (err < 0) return Fail("cannot open the audio encoder", err);

    m_audioStream = avformat_new_stream(m_format, nullptr);
    if (!m_audioStream) return Fail("out of memory");
    m_audioStream->time_base = m_audio->time_base;
    if ((err = avcodec_parameters_from_context(m_audioStream->codecpar, m_audio)) < 0)
        return Fail("cannot describe the audio stream", err);

    m_audioFrame = av_frame_alloc();
    if (!m_audioFrame) return Fail("out of memory");
    m_audioFrame->format = m_audio->sample_fmt;
    // frame_size is known only once the encoder is open. The buffer holds one such whole frame,
    // the most that EncodeAudioFrame fills.
    m_audioFrame->nb_samples = m_audio->frame_size;
    if ((err = av_channel_layout_copy(&m_audioFrame->ch_layout, &m_audio->ch_layout)) < 0)
        return Fail("out of memory", err);
    if ((err = av_frame_get_buffer(m_audioFrame, 0)) < 0) return Fail("out of memory", err);
    return true;
}

// `stride` is the byte distance between rows, 1920 for tightly packed rows of 480 pixels. The
// pixels are converted before the call returns, so the caller may reuse its buffer.
bool MovieWriter::AddVideoFrame(const uint8_t* bgra, int stride) {
    if (m_failed || !m_headerWritten) return false;
    // The encoder may still hold a reference to the previous picture; the frame then gets a fresh
    // buffer, so that picture is not overwritten.
    int err = av_frame_make_writable(m_videoFrame);
    if (err < 0) return Fail("out of memory", err);
    const uint8_t* const planes[1] = {bgra};
    const int strides[1] = {stride};
    sws_scale(m_scaler, planes, strides, 0, m_settings.height, m_videoFrame->data, m_videoFrame->linesize);
    m_videoFrame->pts = m_videoFrames++;
    return Encode(m_video, m_videoStream, m_videoFrame);
}

// `frames` counts samples per channel. Calls need not match the encoder's frame size: if that is
// 1024, two calls of 1000 frames encode once and leave 976 frames pending.
bool MovieWriter::AddAudio(const int16_t* stereo, int frames) {
    if (m_failed || !m_headerWritten) return false;
    if (!m_audio) return Fail("a silent film takes no sound");
    m_pendingAudio.insert(m_pendingAudio.end(), stereo, stereo + static_cast<size_t>(frames) * k_Channels);
    const size_t whole = static_cast<size_t>(m_audio->frame_size) * k_Channels;
    while (m_pendingAudio.size() >= whole) {
        if (!EncodeAudioFrame(m_audio->frame_size)) return false;
        m_pendingAudio.erase(m_pendingAudio.begin(), m_pendingAudio.begin() + static_cast<long>(whole));
    }
    return true;
}

// Encodes the first `samples` pending sample frames; a short last frame is padded with silence when the encoder
// wants whole frames.
bool MovieWriter::EncodeAudioFrame(int samples) {
    int err = av_frame_make_writable(m_audioFrame);
    if (err < 0) return Fail("out of memory", err);
    const bool shortAllowed = (m_audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    // With 300 samples left and a frame size of 1024, an encoder that allows a short last frame
    // gets 300; another gets 1024, of which 724 are zero.
    const int frameSamples = shortAllowed ? samples : m_audio->frame_size;
    m_audioFrame->nb_samples = frameSamples;
    for (int c = 0; c < k_Channels; ++c) {
        float* plane = reinterpret_cast<float*>(m_audioFrame->data[c]);
        for (int i = 0; i < frameSamples; ++i)
            plane[i] = i < samples ? m_pendingAudio[static_cast<size_t>(i) * k_Channels + c] * k_Int16Scale : 0.0f;
    }
    m_audioFrame->pts = m_audioSamples;
    m_audioSamples += frameSamples;
    return Encode(m_audio, m_audioStream, m_audioFrame);
}

// Sends one frame, or null to start draining, then takes the packets that are ready, which may be
// none or several. Emptying the encoder each time lets it accept the next frame.
bool MovieWriter::Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    int err = avcodec_send_frame(codec, frame);
    if (err < 0) return Fail("the encoder refused a frame", err);
    for (;;) {
        err = avcodec_receive_packet(codec, m_packet);
        // EAGAIN means that the encoder wants more input, EOF that the drain is complete; both are
        // normal ends.
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) return Fail("the encoder failed", err);
        // A frame lasts one tick of the video time base; without a duration the container's edit list ends at
        // the last frame's start and players drop that frame.
        if (m_packet->duration == 0 && codec == m_video) m_packet->duration = 1;
        // The muxer may change the stream's time base when it writes the header. From 1/25 to
        // 1/12800, for example, pts 3 becomes 1536.
        av_packet_rescale_ts(m_packet, codec->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        // The call takes over the packet's data and leaves m_packet blank, ready for the next
        // round without an unref.
        if ((err = av_interleaved_write_frame(m_format, m_packet)) < 0) return Fail("cannot write a packet", err);
    }
}

// Leftover sound must go out before the null frames, after which an encoder takes no more input.
// The trailer follows the last packet. Release clears m_headerWritten, so a second call returns
// false.
bool MovieWriter::Finish() {
    if (m_failed || !m_headerWritten) return false;
    const int rest = static_cast<int>(m_pendingAudio.size() / k_Channels);
    if (rest > 0 && !EncodeAudioFrame(rest)) return false;
    m_pendingAudio.clear();
    if (!Encode(m_video, m_videoStream, nullptr) || (m_audio && !Encode(m_audio, m_audioStream, nullptr))) return false;
    int err = av_write_trailer(m_format);
    if (err < 0) return Fail("cannot finish the file", err);
    // Closed here because Release ignores the result, and an error in writing the last buffered
    // bytes would go unreported.
    if ((err = avio_closep(&m_format->pb)) < 0) return Fail("cannot close the file", err);
    Release();
    return true;
}

const char* MovieWriter::VideoEncoderName() const { return m_videoEncoder.c_str(); }

// Can run twice, from Finish and then the destructor: the free functions accept null, and each
// owning pointer ends up null.
void MovieWriter::Release() {
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_frame_free(&m_videoFrame);
    av_frame_free(&m_audioFrame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    if (m_format) {
        // avformat_free_context does not close the file, so a writer that never finished closes it
        // here.
        if (m_format->pb) avio_closep(&m_format->pb);
        avformat_free_context(m_format);
        m_format = nullptr;
    }
    // The streams were freed with m_format, so their pointers are only cleared.
    m_videoStream = nullptr;
    m_audioStream = nullptr;
    m_headerWritten = false;
}
