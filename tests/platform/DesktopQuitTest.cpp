// The window build on a virtual X display: a quit asked for by the system (SIGTERM, which SDL turns into a quit
// event) ends it with status 0 and nothing on standard error from the sanitizers, whose reports of what the X11
// and GL system libraries keep at exit are suppressed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/HeadlessDriver.h"

namespace {

constexpr auto k_Poll = std::chrono::milliseconds(50);
constexpr auto k_ServerStart = std::chrono::seconds(10);
constexpr auto k_RunBeforeQuit = std::chrono::seconds(6);  // through the window, the GL context and the intro
constexpr auto k_QuitLimit = std::chrono::seconds(60);

std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string candidate = dirs.substr(at, end - at) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return {};
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& errPath) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int err = errPath.empty() ? open("/dev/null", O_WRONLY) : open(errPath.c_str(), O_WRONLY | O_CREAT, 0644);
    const int out = open("/dev/null", O_WRONLY);
    if (err >= 0) dup2(err, STDERR_FILENO);
    if (out >= 0) dup2(out, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// The exit status, or −1 when it did not end in time (it is then killed) or ended by a signal.
int WaitFor(pid_t child, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) != child) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(k_Poll);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The display number that the server writes to `fd` once it listens (its -displayfd), or −1 after the time limit.
// Letting the server pick a free number keeps two test runs at once from sharing one display.
int ReadDisplayNumber(int fd) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + k_ServerStart;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(k_Poll.count())) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) return -1;
        if (c == '\n') return text.empty() ? -1 : std::atoi(text.c_str());
        text += c;
    }
    return -1;
}

}  // namespace

TEST(DesktopQuit, AQuitOnAVirtualDisplayEndsCleanly) {
    const std::string server = FindOnPath("Xvfb");
    if (server.empty()) GTEST_SKIP() << "no virtual X server on this machine";
    int displayPipe[2] = {-1, -1};
    ASSERT_EQ(pipe(displayPipe), 0);
    const pid_t xvfb = Spawn(
        {server, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "");
    close(displayPipe[1]);
    const int display = ReadDisplayNumber(displayPipe[0]);
    close(displayPipe[0]);
    if (display < 0) {
        kill(xvfb, SIGKILL);
        waitpid(xvfb, nullptr, 0);
    }
    ASSERT_GE(display, 0) << "the virtual X server did not start";
    const std::string name = ":" + std::to_string(display);

    const z5test::TempFolder folder;
    const std::string errPath = folder.File("stderr.txt");
    const char* had = std::getenv("DISPLAY");
    const std::string saved = had != nullptr ? had : "";
    // Started as a player starts it: the program brings its own list of system-library leaks to pass over.
    const char* hadLeakOptions = std::getenv("LSAN_OPTIONS");
    const std::string savedLeakOptions = hadLeakOptions != nullptr ? hadLeakOptions : "";
    setenv("DISPLAY", name.c_str(), 1);
    unsetenv("LSAN_OPTIONS");
    const pid_t game = Spawn({Z5_DESKTOP_EXE}, errPath);
    if (had != nullptr) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    if (hadLeakOptions != nullptr) setenv("LSAN_OPTIONS", savedLeakOptions.c_str(), 1);
    std::this_thread::sleep_for(k_RunBeforeQuit);
    kill(game, SIGTERM);
    const int status = WaitFor(game, k_QuitLimit);
    kill(xvfb, SIGTERM);
    WaitFor(xvfb, std::chrono::seconds(10));

    std::vector<uint8_t> err;
    z5test::ReadFileBytes(errPath, err);
    const std::string text(err.begin(), err.end());
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
}
