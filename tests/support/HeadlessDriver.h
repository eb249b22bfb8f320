// The headless driver: runs the real program headless as a child process with a seed, taps, keys and focus
// changes, reads back the frames it saved, and never hangs (a run past its time limit is killed). Also a copy of
// the game folder with chosen files removed or replaced, for runs against missing or damaged data.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Png.h"

namespace z5test {

struct HeadlessTap {
    int frame = 1;
    int x = 0;     // landscape picture point, 0-479
    int y = 0;     // 0-319
    int hold = 1;  // frames down: released at frame + hold
};

struct HeadlessKey {
    int frame = 1;
    std::string name;  // up, down, left, right, select, back, space, c
    int hold = 1;
};

struct HeadlessFocus {
    int frame = 1;
    bool gain = false;
};

struct HeadlessTilt {
    int frame = 1;
    int32_t axes[3] = {0, 0, 0};  // joystick units from this frame on
};

struct HeadlessRun {
    int frames = 1;     // a quit event follows this frame
    uint32_t seed = 0;  // the virtual clock's start
    std::vector<HeadlessTap> taps;
    std::vector<HeadlessKey> keys;
    std::vector<HeadlessFocus> focus;
    std::vector<HeadlessTilt> tilts;
    std::vector<int> saves;              // frames to save, each as shown after that frame
    std::string appdir;                  // empty: a fresh copy of the game folder, gone after the run
    std::vector<std::string> extraArgs;  // passed as they are, after the script
    int timeoutSeconds = 120;
    std::string executable = Z5_HEADLESS_EXE;
};

struct HeadlessResult {
    bool started = false;   // the child process ran
    bool timedOut = false;  // killed at the time limit
    int exitStatus = -1;    // when it exited by itself
    int signal = 0;         // when a signal ended it
    std::string out;
    std::string err;
    std::map<int, Image> frames;               // by frame number, the saves that could be read
    std::map<int, std::vector<uint8_t>> pngs;  // and their PNG files

    bool ExitedWith(int status) const { return started && !timedOut && signal == 0 && exitStatus == status; }
    const Image* Frame(int frame) const;
    bool SavePng(int frame, const std::string& path) const;
    std::string Describe() const;  // status and stderr, for failure messages
};

HeadlessResult RunHeadless(const HeadlessRun& run);

// A folder of its own under the temporary directory, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "z5test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A copy of the game folder: every file linked to the original, except those changed here, which are written
// anew, and the saves (*.sav), which are left out so that a run starts with no profile unless asked.
class GameFolderCopy {
public:
    // changes: file name → new bytes, or nullopt to leave the file out.
    explicit GameFolderCopy(const std::map<std::string, std::optional<std::string>>& changes = {},
                            bool keepSaves = false, const std::string& source = Z5_GAME_DIR);
    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    void Remove(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;  // replaces a link with a file
    bool Ok() const { return m_ok; }                                      // every file of the source could be linked

private:
    TempFolder m_folder;
    bool m_ok = true;
};

}  // namespace z5test
