// The platform shell: the process entry, frame pacing, SDL-style events, movies, the application folder, the
// clock and the accelerometer sample. Shell.cpp holds these; main.cpp only calls ShellMain.
#pragma once

#include <cstdint>

#include "platform/AppFolder.h"

class Lib3D;

extern int g_nSysTickLast;   // ms at which the last frame update began
extern uint8_t isPause;      // in the background: no update, no drawing, no touch input
extern uint8_t quit;         // set by the quit event; ends the main loop
extern float a_x, a_y, a_z;  // the last accelerometer sample, each −1..1 (y negated)
extern uint8_t isMoviePlaying;
extern uint8_t isMoviePaused;
extern const char* g_aMovies[6];
extern int g_nCrtMovie;  // the movie to play next (0 the intro)

int ShellMain(int argc, char** argv);

// A race asked for on the command line (--race SCENE,TYPE,LAPS,OPPONENTS): once the first menu load is done it
// starts in place of the menus, so that a player or a headless script can drive one straight away.
struct CommandLineRace {
    bool asked = false;
    int32_t sceneId = 1;  // 1-based, package 0's scenes first
    int32_t raceType = 1;
    int32_t laps = 3;
    int32_t opponents = 5;
};
const CommandLineRace& GetCommandLineRace();
// Takes the --race option out of argv (argc shrinks); false with a line on standard error when it is malformed.
bool TakeCommandLineRace(int& argc, char** argv);
int InitGL();
void SampleAccelerometer();  // the platform's accelerometer into a_x, a_y and a_z, once a frame before the update
void MainUpdate();
void frame_done();

unsigned GetTimeMS();
void GetSaveFilePath(char* out, const char* name);  // out holds at least k_MaxPath bytes
void GetAccelerometerParams(float* x, float* y, float* z);
int GetPhoneOrientationAngle();
int UpdatePhoneOrientation(void* ignored, int* out);

int LoadMovie(const char* url);  // 0, or −1 when the movie cannot be played
void PlayMovie();
void PauseMovie();
void ResumeMovie();
void StopMovie();
bool IsMoviePlaying();
bool IsMoviePaused();
void StartMovieOnMainThread();

void GetDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second);
bool checkFile(const char* path);
int GetPhoneRotLeftRight();
int GetPhoneRotSpeedLeftRight();
int GetPhoneRotFwdBack();
int GetPhoneRotSpeedFwdBack();
int GetMouseDist();
void* proc_loader(void* ctx, const char* name);

// TODO: CVideoPlayer, a frame-sequence video texture (a TexturesLibrary whose frames advance every 66 ms, looping
// or stopping at the last frame, drawn as a textured quad in a content window); nothing creates one, and it waits
// for the texture library and the renderer.
