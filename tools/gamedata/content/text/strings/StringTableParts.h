// The parts of the string table, one a group of screens; StringRows() joins them. Each part lists its ids in
// ascending order with a text a language, in Language order.
#pragma once

#include <vector>

#include "content/text/strings/Strings.h"

// Menu actions, titles and options: 1024-1283 and 1332-1368.
const std::vector<StringRow>& MenuRows();
// The race's words: after-race screens 1405-1417, event messages 1496-1535, summary, statistics, tuning, replay
// and loss texts 1537-1664.
const std::vector<StringRow>& RaceRows();
// Information, credits, girls, customisation and developer texts 1445-1494; loading hints and help pages
// 3071-3110; the tutorials 3147-3162.
const std::vector<StringRow>& InfoRows();
