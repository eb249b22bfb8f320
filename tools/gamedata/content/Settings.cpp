#include "content/Settings.h"

#include <string>

#include "ids/CfgKeys.h"

namespace {

struct Override {
    int key = 0;
    float value = 0.0f;
};

// The defaults burn a nitro level out in a fifth of a second; these last 1.6, 2 and 2.4 s at 25 steps a second.
// The minimap is on, so a newcomer sees where the track goes.
constexpr Override k_Overrides[] = {
    {CFG_NITRO_LV1_TIME, 40.0f},   {CFG_NITRO_LV2_TIME, 50.0f},
    {CFG_NITRO_LV3_TIME, 60.0f},   {CFG_MINIMAP_STYLE, 1.0f},
    {CFG_TRAFFIC_CAR_MAX, 10.0f},  // even, and no more than the race recorder keeps (20)
    {CFG_VIEW_SHOW_IGMINTF, 1.0f}, {CFG_PRECOMPUTED_CAMERA_VISIBILITY, 1.0f},
};

constexpr const char* k_Heading = "Zentrix5 settings: one key and one number a line; keys are case-sensitive.";

// A hand-edited file has a stray blank after a number now and then, and leftovers the game ignores: a key in
// lower case. The leftover asks for the minimap off, so a parser that wrongly folds case shows it.
constexpr int k_KeyWithTrailingSpace = CFG_NITRO_CAPACITY;
constexpr const char* k_IgnoredLowerCaseKey = "minimap_style";
constexpr float k_IgnoredLowerCaseValue = 0.0f;

}  // namespace

float SettingValue(int key) {
    for (const Override& o : k_Overrides)
        if (o.key == key) return o.value;
    return k_CfgKeys[key].value;
}

std::vector<CfgLine> SettingsFileLines() {
    std::vector<CfgLine> lines;
    lines.push_back(CfgLine{CfgLine::Kind::Comment, k_Heading});
    lines.push_back(CfgLine{CfgLine::Kind::Blank});
    for (int key = 0; key < CFG_KEY_COUNT; ++key)
        lines.push_back(
            CfgLine{CfgLine::Kind::Setting, k_CfgKeys[key].key, SettingValue(key), key == k_KeyWithTrailingSpace});
    lines.push_back(CfgLine{CfgLine::Kind::Setting, k_IgnoredLowerCaseKey, k_IgnoredLowerCaseValue});
    return lines;
}
