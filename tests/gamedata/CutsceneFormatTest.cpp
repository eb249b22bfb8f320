// The cut-scene library pinned by hand: a table of the cut-scenes by id, then the dummy entry the game never
// opens; a record's track mask marks the tracks present, each as long as the cut-scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/CutsceneLibraryWriter.h"

TEST(CutsceneFormat, TableEndsWithTheDummyEntry) {
    Cutscene intro;
    intro.id = 100;
    intro.frames = 1;
    intro.actions = {{0, 5, 1, 2}};
    intro.tracks[0] = {CutsceneFrame{1.0f, 0, 0, 0, 0, 0, 0, 0}};
    Bytes out;
    ASSERT_TRUE(WriteCutsceneLibrary({intro}, out));
    const Bytes expected = {
        0x02, 0x00,                                      // two entries
        0x00, 0x00, 0x00, 0x00, 0x64, 0x00,              // cut-scene 100 at 0
        0x32, 0x00, 0x00, 0x00, 0xff, 0xff,              // the dummy at 50 (4 + 6 + 8 + 32)
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,  // int32, one frame, one action
        0x01, 0x00,                                      // the camera track only
        0x00, 0x00, 0x05, 0x00, 0x01, 0x00, 0x02, 0x00,  // frame 0: action 5 (1, 2)
        0x00, 0x00, 0x80, 0x3f,                          // 1.0, then seven zeros
    };
    ASSERT_EQ(out.size(), expected.size() + 7 * 4 + 10);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    EXPECT_EQ(out.back(), 0x00);  // the dummy: no frames, actions or tracks

    intro.tracks[2] = {};
    intro.tracks[1] = {CutsceneFrame{}, CutsceneFrame{}};  // two frames in a one-frame cut-scene
    EXPECT_FALSE(WriteCutsceneLibrary({intro}, out));
}
