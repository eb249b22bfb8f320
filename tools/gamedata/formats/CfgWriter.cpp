/*
 * Turns a list of typed lines into text, one output line for each input line and in the same
 * order. WriteCfg leaves the number format to FormatCfgNumber.
 */
#include "formats/CfgWriter.h"

#include <charconv>

std::string FormatCfgNumber(float value) {
    char text[32] = {};
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // to_chars adds no terminator, so the end comes from result.ptr; 3.0f gives "3".
    return std::string(text, result.ptr);
}

std::string WriteCfg(const std::vector<CfgLine>& lines) {
    std::string out;
    for (const CfgLine& line : lines) {
        switch (line.kind) {
            case CfgLine::Kind::Comment:
                out += "// " + line.text;
                break;
            case CfgLine::Kind::Blank:
                break;
            case CfgLine::Kind::Setting:
                out += line.text + " " + FormatCfgNumber(line.value);
                if (line.trailingSpace) out += ' ';
                break;
        }
        out += '\n';
    }
    return out;
}
