// Encoding test movies with the same libraries the player decodes with.
#include "MovieMaker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

namespace z5test {

namespace {

constexpr int k_SoundRate = 22050;
constexpr int k_SoundBitRate = 64000;
constexpr int k_VideoBitRate = 400000;
constexpr double k_ToneHz = 440.0;

struct Muxer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Muxer() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

bool Drain(Muxer& m, AVCodecContext* codec, AVStream* stream) {
    for (;;) {
        const int received = avcodec_receive_packet(codec, m.packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return false;
        av_packet_rescale_ts(m.packet, codec->time_base, stream->time_base);
        m.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(m.format, m.packet) < 0) return false;
    }
}

bool Send(Muxer& m, AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    return avcodec_send_frame(codec, frame) >= 0 && Drain(m, codec, stream);
}

using SetUp = void (*)(AVCodecContext&, const MovieRecipe&);

AVCodecContext* OpenEncoder(Muxer& m, AVCodecID id, AVStream*& stream, SetUp setUp, const MovieRecipe& recipe) {
    const AVCodec* encoder = avcodec_find_encoder(id);
    if (!encoder) return nullptr;
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    setUp(*codec, recipe);
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    stream = avformat_new_stream(m.format, nullptr);
    if (avcodec_open2(codec, encoder, nullptr) < 0 || avcodec_parameters_from_context(stream->codecpar, codec) < 0) {
        avcodec_free_context(&codec);
        return nullptr;
    }
    stream->time_base = codec->time_base;
    return codec;
}

void SetUpVideo(AVCodecContext& c, const MovieRecipe& recipe) {
    c.width = recipe.width;
    c.height = recipe.height;
    c.time_base = AVRational{1, recipe.framesPerSecond};
    c.framerate = AVRational{recipe.framesPerSecond, 1};
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.gop_size = 5;
    c.max_b_frames = 0;
    c.bit_rate = k_VideoBitRate;
}

void SetUpSound(AVCodecContext& c, const MovieRecipe& /*recipe*/) {
    c.sample_rate = k_SoundRate;
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.bit_rate = k_SoundBitRate;
    c.time_base = AVRational{1, k_SoundRate};
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&c.ch_layout, &stereo);
}

// BT.601 studio range, which the decoder's conversion undoes.
void Fill(AVFrame& frame, MovieColour colour) {
    const double r = colour.r, g = colour.g, b = colour.b;
    const auto y = static_cast<uint8_t>(std::lround(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256));
    const auto u = static_cast<uint8_t>(std::lround(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256));
    const auto v = static_cast<uint8_t>(std::lround(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256));
    for (int row = 0; row < frame.height; ++row) {
        for (int x = 0; x < frame.width; ++x) frame.data[0][row * frame.linesize[0] + x] = y;
        if (row % 2) continue;
        for (int x = 0; x < frame.width / 2; ++x) {
            frame.data[1][row / 2 * frame.linesize[1] + x] = u;
            frame.data[2][row / 2 * frame.linesize[2] + x] = v;
        }
    }
}

bool EncodeVideo(Muxer& m, const MovieRecipe& recipe) {
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = recipe.width;
    frame->height = recipe.height;
    bool ok = av_frame_get_buffer(frame, 0) >= 0;
    for (size_t i = 0; ok && i < recipe.frames.size(); ++i) {
        ok = av_frame_make_writable(frame) >= 0;
        Fill(*frame, recipe.frames[i]);
        frame->pts = static_cast<int64_t>(i);
        ok = ok && Send(m, m.video, m.videoStream, frame);
    }
    av_frame_free(&frame);
    return ok && Send(m, m.video, m.videoStream, nullptr);
}

bool EncodeSound(Muxer& m, const MovieRecipe& recipe) {
    const int total = k_SoundRate * recipe.soundMs / 1000;
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = m.sound->frame_size;
    frame->sample_rate = k_SoundRate;
    av_channel_layout_copy(&frame->ch_layout, &m.sound->ch_layout);
    bool ok = av_frame_get_buffer(frame, 0) >= 0;
    for (int at = 0; ok && at < total; at += m.sound->frame_size) {
        ok = av_frame_make_writable(frame) >= 0;
        frame->nb_samples = std::min(m.sound->frame_size, total - at);
        for (int ch = 0; ch < 2; ++ch) {
            auto* samples = reinterpret_cast<float*>(frame->data[ch]);
            for (int i = 0; i < frame->nb_samples; ++i)
                samples[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * k_ToneHz * (at + i) / k_SoundRate));
        }
        frame->pts = at;
        ok = ok && Send(m, m.sound, m.soundStream, frame);
    }
    av_frame_free(&frame);
    return ok && Send(m, m.sound, m.soundStream, nullptr);
}

}  // namespace

bool MakeMovie(const std::string& path, const MovieRecipe& recipe, std::string& error) {
    Muxer m;
    if (avformat_alloc_output_context2(&m.format, nullptr, "mp4", path.c_str()) < 0) {
        error = "no mp4 muxer";
        return false;
    }
    m.video = OpenEncoder(m, AV_CODEC_ID_MPEG4, m.videoStream, SetUpVideo, recipe);
    if (!m.video) {
        error = "no MPEG-4 video encoder";
        return false;
    }
    if (recipe.soundMs > 0) {
        m.sound = OpenEncoder(m, AV_CODEC_ID_AAC, m.soundStream, SetUpSound, recipe);
        if (!m.sound) {
            error = "no AAC encoder";
            return false;
        }
    }
    m.packet = av_packet_alloc();
    if (avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(m.format, nullptr) < 0) {
        error = "cannot start " + path;
        return false;
    }
    if (!EncodeVideo(m, recipe) || (m.sound && !EncodeSound(m, recipe)) || av_write_trailer(m.format) < 0) {
        error = "cannot encode " + path;
        return false;
    }
    return true;
}

}  // namespace z5test
