// The text settings file: comment lines start with '/', every other line is a key word and one number. Numbers
// are written in the shortest plain decimal that reads back as the same float, with a '.' whatever the locale.
#pragma once

#include <string>
#include <vector>

struct CfgLine {
    enum class Kind { Setting, Comment, Blank };
    Kind kind = Kind::Setting;
    std::string text{};  // the key word, or the comment without its slashes
    float value = 0.0f;
    bool trailingSpace = false;  // a blank after the number, as a hand-edited file has
};

std::string FormatCfgNumber(float value);
std::string WriteCfg(const std::vector<CfgLine>& lines);
