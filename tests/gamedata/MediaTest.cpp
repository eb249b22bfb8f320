// The generated game folder: the package holds its sixteen libraries, and the intro trailer is a film the
// movie layer can open, 480 × 320, about 20 s, with sound that is not silence. And the sequencer lays notes
// where its patterns say.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "LittleEndian.h"
#include "content/music/Sequencer.h"
#include "formats/OutputFile.h"
#include "ids/Cities.h"
#include "ids/Movies.h"
#include "ids/PackageLibs.h"

namespace {

std::string InGameFolder(const char* name) { return std::string(Z5_GAMEDATA_GAME_DIR) + "/" + name; }

// The RMS level of every decoded sample of the first audio stream, 0-1.
double AudioRms(AVFormatContext* fmt, int stream) {
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[stream]->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
    double sum = 0.0;
    long count = 0;
    if (avcodec_open2(ctx, codec, nullptr) == 0) {
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) == 0) {
                for (int c = 0; c < frame->ch_layout.nb_channels; ++c) {
                    const float* p = reinterpret_cast<const float*>(frame->data[c]);
                    for (int i = 0; i < frame->nb_samples; ++i, ++count) sum += double(p[i]) * p[i];
                }
            }
        };
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) == 0) drain();
            av_packet_unref(pkt);
        }
        avcodec_send_packet(ctx, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }
    avcodec_free_context(&ctx);
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

}  // namespace

TEST(GameFolder, PackageHoldsItsSixteenLibraries) {
    Bytes b;
    ASSERT_TRUE(ReadWholeFile(InGameFolder(k_MainPackageFile), b));
    ASSERT_EQ(I16At(b, 0), k_PackageLibCount);
    auto start = [&](int k) { return size_t(2 + 4 * k_PackageLibCount + I32At(b, 2 + 4 * size_t(k)) - I32At(b, 2)); };
    auto size = [&](int k) { return (k + 1 < k_PackageLibCount ? start(k + 1) : b.size()) - start(k); };
    EXPECT_EQ(I16At(b, start(LIB_CONFIG)), k_CityCount);
    // The decal overlays are an empty table (nothing reads them); the string packs hold one table a language.
    EXPECT_EQ(size(LIB_DECALS), 2u);
    EXPECT_EQ(I16At(b, start(LIB_DECALS)), 0);
    EXPECT_EQ(I16At(b, start(LIB_STRINGS)), 6);
}

TEST(GameFolder, IntroTrailerIsA20SecondFilmWithSound) {
    const std::string path = InGameFolder(k_MovieFiles[MOVIE_INTRO]);
    AVFormatContext* fmt = nullptr;
    ASSERT_EQ(avformat_open_input(&fmt, path.c_str(), nullptr, nullptr), 0) << path;
    ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
    const int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    ASSERT_GE(video, 0);
    ASSERT_GE(audio, 0);
    const AVCodecParameters* v = fmt->streams[video]->codecpar;
    EXPECT_TRUE(v->codec_id == AV_CODEC_ID_H264 || v->codec_id == AV_CODEC_ID_MPEG4);
    EXPECT_EQ(v->width, 480);
    EXPECT_EQ(v->height, 320);
    const AVCodecParameters* a = fmt->streams[audio]->codecpar;
    EXPECT_EQ(a->codec_id, AV_CODEC_ID_AAC);
    EXPECT_EQ(a->ch_layout.nb_channels, 2);
    EXPECT_NEAR(double(fmt->duration) / AV_TIME_BASE, 20.0, 0.25);
    EXPECT_GT(AudioRms(fmt, audio), 0.05);  // about −26 dB full scale: music, not a whisper
    avformat_close_input(&fmt);
}

TEST(Sequencer, StepsLandOnSixteenthsAndRenderLastsTheSong) {
    music::Part hats{music::Voice::ClosedHat};
    music::AddSteps(hats, "x...o...........x", 1, 2);  // a bar and a step: the pattern spans two bars
    ASSERT_EQ(hats.notes.size(), 6u);
    EXPECT_DOUBLE_EQ(hats.notes[0].beat, 4.0);
    EXPECT_DOUBLE_EQ(hats.notes[1].beat, 5.0);
    EXPECT_LT(hats.notes[1].velocity, hats.notes[0].velocity);
    EXPECT_DOUBLE_EQ(hats.notes[2].beat, 8.0);
    EXPECT_DOUBLE_EQ(hats.notes[3].beat, 12.0);  // the repeat starts two bars on

    music::Song song;
    song.bpm = 120.0;
    song.lengthBeats = 4.0;
    music::Part kick{music::Voice::Kick};
    music::AddSteps(kick, "x.......x.......", 0);
    song.parts.push_back(kick);
    const music::Pcm pcm = music::Render(song, 8000);
    ASSERT_EQ(pcm.Frames(), 16000);  // four beats at 120 bpm: 2 s
    auto level = [&](int from) {
        double s = 0;
        for (int i = from; i < from + 400; ++i) s += std::fabs(double(pcm.stereo[2 * size_t(i)]));
        return s / 400;
    };
    EXPECT_GT(level(0), 20 * level(3600));  // loud on the kick, near silence just before the next
}
