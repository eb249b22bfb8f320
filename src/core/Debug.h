// Trace output and the program's debug hooks. debug_out takes printf arguments and prints nothing in this build;
// the few messages a player may need go to standard error directly.
#pragma once

#if defined(__GNUC__)
#define Z5_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define Z5_PRINTF(fmt, args)
#endif

void debug_out(const char* format, ...) Z5_PRINTF(1, 2);
void LOGDEBUG(const char* format, ...) Z5_PRINTF(1, 2);
// The debug log: FS_Print appends a line to "zentrix3.dbg" in the save folder the shell names here at start-up (the
// current folder until it does).
constexpr const char* k_DebugLogFile = "zentrix3.dbg";
void SetDebugLogPath(const char* path);
void FS_Print(const char* format, ...) Z5_PRINTF(1, 2);
void S_Print(const char* format, ...) Z5_PRINTF(1, 2);  // a line on standard error

// The one line a player sees when a file the game cannot run without is missing or bad, on standard error:
// Cannot read required file "ia.bar"   or   "gamecfg.bar": truncated at byte 120
void ReportMissingFile(const char* name);
void ReportBadFile(const char* name, const char* reason);

void CheckHeap();
void CheckTestBytes();
void DbgFreeMem();
void PrintMemoryStats();
void DestroyScreen();
void OnWinSizeUpdate();
int GetCrtAllocatedMemory();

// Analytics hooks; nothing listens. The race loader's first step calls startGame(1) and
// startCheckpoint(scene id, −1); a car that starts a crash calls fail().
void startGame(int mode);
void startCheckpoint(int sceneId, int checkpoint);
void fail();

// Notification stubs: a text of up to 255 characters and an address of up to 63.
void push_setParams(const char* text, const char* address);
bool push_received();
const char* push_getText();
const char* push_getIP();
void push_reset();
