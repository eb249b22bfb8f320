// The names of the cities and cars in English, as the string packs and the intro trailer show them. The tables
// name them only by string id (ids/StringIds.h); this is where the words live.
#pragma once

const char* CityName(int city);  // city 0-11
const char* CarName(int model);  // car model 0-29
