// The script of a headless run, read from the command line: how many frames, the seed, and what a player does
// at which frame. A frame is one EndFrame call, counted from 1; what is scripted for frame F is delivered after
// that frame's EndFrame, when the shell polls its events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform::headless {

struct ScriptedTap {
    int frame = 0;
    int x = 0;     // landscape picture point, 0-479
    int y = 0;     // 0-319
    int hold = 1;  // frames the finger stays down: up at frame + hold
};

struct ScriptedKey {
    int frame = 0;
    Key key = KEY_NONE;
    int hold = 1;
};

struct ScriptedFocus {
    int frame = 0;
    int gain = 0;
};

struct ScriptedTilt {
    int frame = 0;
    int32_t axes[3] = {0, 0, 0};  // from this frame on
};

struct ScriptedSave {
    int frame = 0;
    std::string path;
};

struct Script {
    int frames = 0;     // after this frame a quit event; 0 runs until the program quits
    uint32_t seed = 0;  // the virtual clock's start, in ms
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedKey> keys;
    std::vector<ScriptedFocus> focus;
    std::vector<ScriptedTilt> tilts;
    std::vector<ScriptedSave> saves;
    std::string appDir;  // replaces the executable's folder when set
};

// The options, each followed by its value:
//   --frames N   --seed S   --tap F:X,Y[,HOLD]   --key F:NAME[,HOLD] (up down left right select back space c)
//   --focus F:0|1   --tilt F:A0,A1,A2   --save F:PATH   --appdir DIR
// False with a one-line reason when an option is unknown, lacks its value or has a malformed one.
bool ParseScript(int argc, char** argv, Script& script, std::string& error);

}  // namespace platform::headless
