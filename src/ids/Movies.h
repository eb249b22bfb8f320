// Movie files of the application folder, by movie index: 0 the intro trailer, 1-5 the music videos of girls 0-4.
#pragma once

enum eMOVIE : int { MOVIE_INTRO = 0, MOVIE_REPORTER, MOVIE_MECHANIC, MOVIE_RACER, MOVIE_COP, MOVIE_ULTIMATE };
constexpr int k_MovieCount = 6;

inline constexpr const char* k_MovieFiles[k_MovieCount] = {
    "Z5_Ultimate_ROZO_2.m4v",    "Reporter_Music_A101_H264.m4v", "Mechano_Music_A101_H264.m4v",
    "Racer_Music_C100_H264.m4v", "Cop_Music_C102_H264.m4v",      "Ultimate_Music_A101_H264.m4v",
};
