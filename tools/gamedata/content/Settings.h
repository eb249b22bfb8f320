// "Zentrix5.cfg": every setting in index order with the values the sample game plays with.
#pragma once

#include <vector>

#include "formats/CfgWriter.h"

std::vector<CfgLine> SettingsFileLines();

// The value the sample game gives a setting (its default unless overridden here).
float SettingValue(int key);
