// Movie files as the game's movie layer plays them: an MP4 container with H.264 video (the "libx264" encoder
// when this machine's libavcodec has it, else MPEG-4 part 2) and stereo AAC sound. Frames come in as 32-bit
// BGRA pixels (a Cairo ARGB32 surface in memory) and are turned into yuv420p; sound as interleaved int16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

struct MovieSettings {
    int width = 480;
    int height = 320;
    int fps = 25;
    int sampleRate = 44100;
    int64_t videoBitRate = 1'200'000;  // bits per second; enough for 480 × 320 motion
    int64_t audioBitRate = 128'000;
    int threads = 3;    // encoder threads; the build machine is shared
    bool sound = true;  // false: a silent film, with no sound stream at all
};

class MovieWriter {
public:
    MovieWriter() = default;
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Each returns false with a line on standard error; after a failure the writer only cleans up.
    bool Open(const std::string& path, const MovieSettings& settings);
    bool AddVideoFrame(const uint8_t* bgra, int stride);
    bool AddAudio(const int16_t* stereo, int frames);  // fails for a silent film
    bool Finish();                                     // drains the encoders and closes the file

    const char* VideoEncoderName() const;
    int64_t VideoFrames() const { return m_videoFrames; }

private:
    bool OpenVideo();
    bool OpenAudio();
    bool EncodeAudioFrame(int samples);
    bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame);
    bool Fail(const char* what, int error = 0);
    void Release();

    MovieSettings m_settings{};
    std::string m_path{};
    std::string m_videoEncoder{};
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    AVFrame* m_videoFrame = nullptr;
    AVFrame* m_audioFrame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<int16_t> m_pendingAudio{};  // interleaved samples not yet a whole encoder frame
    int64_t m_videoFrames = 0;
    int64_t m_audioSamples = 0;
    bool m_headerWritten = false;
    bool m_failed = false;
};
