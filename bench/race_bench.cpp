// race_bench: measures the game by running the headless program, and prints one "name value" line a figure.
//
//   startup_ms     wall time from starting the headless program until it has played the start-up load, skipped
//                  the intro with a tap and run the menu loader to its end (best of a few runs)
//   peak_rss_mib   the largest resident size of that process
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int k_Runs = 3;
// Tap the intro away at frame 2; the menu loader's 21 steps follow well within 60 frames.
constexpr const char* k_StartupFrames = "60";
constexpr const char* k_IntroTap = "2:240,160";

struct RunResult {
    bool ok = false;
    double wallMs = 0.0;
    double peakRssMib = 0.0;
};

RunResult RunHeadless(const std::string& exe, const std::vector<std::string>& args) {
    RunResult result;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    const auto end = std::chrono::steady_clock::now();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    result.peakRssMib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return result;
}

}  // namespace

int main() {
    const std::string exe = std::string(Z5_GAME_DIR) + "/Zentrix5-headless";
    double bestMs = 0.0;
    double peakMib = 0.0;
    for (int i = 0; i < k_Runs; ++i) {
        const RunResult r = RunHeadless(exe, {"--frames", k_StartupFrames, "--tap", k_IntroTap});
        if (!r.ok) {
            std::fprintf(stderr, "race_bench: the headless start-up run failed\n");
            return 1;
        }
        bestMs = (i == 0) ? r.wallMs : std::min(bestMs, r.wallMs);
        peakMib = std::max(peakMib, r.peakRssMib);
    }
    std::printf("startup_ms %.1f\n", bestMs);
    std::printf("peak_rss_mib %.1f\n", peakMib);
    return 0;
}
