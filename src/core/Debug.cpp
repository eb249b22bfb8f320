// Trace output and the debug hooks; nothing here needs another room. Traces are silent in this build; FS_Print and
// S_Print are for a developer chasing a fault and write whatever they are given.
#include "core/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t k_DebugLogPathBytes = 4100;  // a full path with its terminating zero
constexpr size_t k_PushTextBytes = 256;       // a notification text of up to 255 characters
constexpr size_t k_PushAddressBytes = 64;     // and an address of up to 63

FILE* s_debugLog = nullptr;
char s_debugLogPath[k_DebugLogPathBytes] = {};
char s_pushText[k_PushTextBytes] = {};
char s_pushAddress[k_PushAddressBytes] = {};

void PrintLine(FILE* out, const char* format, va_list args) {
    std::vfprintf(out, format, args);
    std::fputc('\n', out);
    std::fflush(out);
}

void CopyBounded(char* out, size_t size, const char* in) { std::snprintf(out, size, "%s", in != nullptr ? in : ""); }

}  // namespace

void SetDebugLogPath(const char* path) { CopyBounded(s_debugLogPath, sizeof s_debugLogPath, path); }

void debug_out(const char*, ...) {}
void LOGDEBUG(const char*, ...) {}

void FS_Print(const char* format, ...) {
    if (s_debugLog == nullptr) {
        s_debugLog = std::fopen(s_debugLogPath[0] != '\0' ? s_debugLogPath : k_DebugLogFile, "w");
        if (s_debugLog == nullptr) {
            return;
        }
    }
    va_list args;
    va_start(args, format);
    PrintLine(s_debugLog, format, args);
    va_end(args);
}

void ReportMissingFile(const char* name) { std::fprintf(stderr, "Cannot read required file \"%s\"\n", name); }

void ReportBadFile(const char* name, const char* reason) { std::fprintf(stderr, "\"%s\": %s\n", name, reason); }

void S_Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintLine(stderr, format, args);
    va_end(args);
}

void CheckHeap() {}
void CheckTestBytes() {}
void DbgFreeMem() {}
void PrintMemoryStats() {}
void DestroyScreen() {}
void OnWinSizeUpdate() {}
int GetCrtAllocatedMemory() { return 0; }

void startGame(int) {}
void startCheckpoint(int, int) {}
void fail() {}

void push_setParams(const char* text, const char* address) {
    CopyBounded(s_pushText, sizeof s_pushText, text);
    CopyBounded(s_pushAddress, sizeof s_pushAddress, address);
}

bool push_received() { return s_pushText[0] != '\0' || s_pushAddress[0] != '\0'; }
const char* push_getText() { return s_pushText; }
const char* push_getIP() { return s_pushAddress; }

void push_reset() {
    s_pushText[0] = '\0';
    s_pushAddress[0] = '\0';
}
