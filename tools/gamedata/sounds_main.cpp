// z5sounds: makes library 4 of the data package, the sounds: one sound file a run, then the library from them,
// so that each sound is its own build step and the steps run side by side.
//   z5sounds sound <id> <path>              sound id 0-193: music as Ogg Vorbis, the rest as WAV
//   z5sounds library <path> <194 files>     library 4 from the sound files in id order
// A file is rewritten only when its bytes change. Exit status 0 on success, 1 on bad arguments, 2 when a sound
// cannot be made or a file cannot be read or written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/sounds/SoundTable.h"
#include "formats/OutputFile.h"
#include "formats/sound/OggWriter.h"
#include "formats/sound/SoundLibraryWriter.h"
#include "formats/sound/WavWriter.h"
#include "ids/SoundIds.h"

namespace {

constexpr int k_BadArguments = 1;
constexpr int k_Failed = 2;
constexpr int k_StereoChannels = 2;
constexpr float k_MusicQuality = 0.0f;               // about 40 kbit/s at 22050 Hz stereo: small, still clean
constexpr uint32_t k_MusicSerialBase = 0x5a350000u;  // + music id

int Usage() {
    std::fprintf(stderr,
                 "usage: z5sounds sound <id> <path>\n"
                 "       z5sounds library <path> <%d sound files>\n",
                 k_SoundCount);
    return k_BadArguments;
}

int Sound(const char* number, const std::string& path) {
    char* end = nullptr;
    const long id = std::strtol(number, &end, 10);
    if (!*number || *end || id < 0 || id > k_LastSound) {
        std::fprintf(stderr, "z5sounds: no sound %s\n", number);
        return k_BadArguments;
    }
    GameSound sound;
    if (!MakeGameSound(static_cast<int>(id), sound)) return k_Failed;
    Bytes bytes;
    const bool encoded =
        sound.music
            ? WriteOggVorbis(sound.pcm.stereo, k_StereoChannels, sound.pcm.sampleRate,
                             OggVorbisOptions{k_MusicQuality, k_MusicSerialBase + static_cast<uint32_t>(id)}, bytes)
            : WriteWav(sound.pcm.stereo, k_StereoChannels, sound.pcm.sampleRate, bytes);
    return encoded && WriteFileIfChanged(path, bytes) ? 0 : k_Failed;
}

int Library(const std::string& path, const std::vector<std::string>& soundFiles) {
    std::vector<Bytes> sounds(soundFiles.size());
    for (size_t i = 0; i < soundFiles.size(); ++i) {
        if (!ReadWholeFile(soundFiles[i], sounds[i]) || sounds[i].empty()) {
            std::fprintf(stderr, "z5sounds: cannot read %s\n", soundFiles[i].c_str());
            return k_Failed;
        }
    }
    Bytes bytes;
    return WriteSoundLibrary(sounds, bytes) && WriteFileIfChanged(path, bytes) ? 0 : k_Failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string what = argv[1];
    if (what == "sound" && argc == 4) return Sound(argv[2], argv[3]);
    if (what == "library" && argc == 3 + k_SoundCount)
        return Library(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return Usage();
}
