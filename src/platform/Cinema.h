// The movie layer below the OpenGL ES surface: plays a movie file full-screen with its sound; the surface,
// cleared to transparent black, lets it show through. The end of a movie, or a tap on it, is reported by the
// user event k_CinemaEndEvent.
#pragma once

#include <cstdint>

constexpr int32_t k_CinemaEndEvent = 0xE000;

int CIN_Init();
int CIN_LoadCIN(const char* url);  // "file://" followed by an absolute path
int CIN_Play();
int CIN_Pause();
int CIN_Stop();
int CIN_DeInit();
