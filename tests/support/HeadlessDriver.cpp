// Running the headless program: its command line from the run, a child process in a folder of its own (stray
// files land there), its output in files, and a time limit after which it and its children are killed.
#include "HeadlessDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace z5test {

namespace fs = std::filesystem;

namespace {

constexpr auto k_PollInterval = std::chrono::milliseconds(5);
// The status shells use for a command that cannot be run. A program that exits with 127 by itself
// looks the same.
constexpr int k_ExecFailedStatus = 127;

std::string TempRoot() {
    const char* root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

// Names the file both for the child's --save option and for ReadFrames, so the two agree.
std::string FramePath(const TempFolder& folder, int frame) {
    return folder.File("frame_" + std::to_string(frame) + ".png");
}

std::vector<std::string> Arguments(const HeadlessRun& run, const std::string& appdir, const TempFolder& folder) {
    std::vector<std::string> args = {
        run.executable, "--frames", std::to_string(run.frames), "--seed", std::to_string(run.seed), "--appdir", appdir};
    const auto add = [&args](const char* option, const std::string& value) {
        args.push_back(option);
        args.push_back(value);
    };
    // A tap at frame 10 on (100, 50) held for 2 frames becomes "--tap 10:100,50,2".
    for (const HeadlessTap& tap : run.taps)
        add("--tap", std::to_string(tap.frame) + ":" + std::to_string(tap.x) + "," + std::to_string(tap.y) + "," +
                         std::to_string(tap.hold));
    for (const HeadlessKey& key : run.keys)
        add("--key", std::to_string(key.frame) + ":" + key.name + "," + std::to_string(key.hold));
    for (const HeadlessFocus& focus : run.focus)
        add("--focus", std::to_string(focus.frame) + ":" + (focus.gain ? "1" : "0"));
    for (const HeadlessTilt& tilt : run.tilts)
        add("--tilt", std::to_string(tilt.frame) + ":" + std::to_string(tilt.axes[0]) + "," +
                          std::to_string(tilt.axes[1]) + "," + std::to_string(tilt.axes[2]));
    for (int frame : run.saves) add("--save", std::to_string(frame) + ":" + FramePath(folder, frame));
    args.insert(args.end(), run.extraArgs.begin(), run.extraArgs.end());
    return args;
}

// Between fork and exec only calls that are safe in a child of a threaded process.
[[noreturn]] void StartChild(char* const* argv, const char* folder, const char* outPath, const char* errPath) {
    // The parent makes the same call after fork. Whichever runs first, the group exists before
    // Wait may need to kill it.
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and the stream buffers inherited from the test process, which
    // would otherwise run or be written twice.
    if (in < 0 || out < 0 || err < 0 || chdir(folder) != 0) _exit(k_ExecFailedStatus);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Does no PATH search and runs after chdir, so a relative executable path would be looked up
    // in the run's folder. It returns only on failure.
    execv(argv[0], argv);
    _exit(k_ExecFailedStatus);
}

void Wait(pid_t child, int timeoutSeconds, HeadlessResult& result) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        // Gives 0 while the child still runs. Asking before the deadline check means a child that
        // has just ended counts as ended, not as timed out.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        // Leaves the exit status at -1 and the signal at 0.
        if (done < 0) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            kill(-child, SIGKILL);  // the child leads its own process group
            kill(child, SIGKILL);
            // Collects the killed child so that no zombie stays. result.signal remains 0, so the
            // kill is reported as a timeout.
            waitpid(child, &status, 0);
            return;
        }
        std::this_thread::sleep_for(k_PollInterval);
    }
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

void ReadFrames(const HeadlessRun& run, const TempFolder& folder, HeadlessResult& result) {
    for (int frame : run.saves) {
        std::vector<uint8_t> png;
        if (!ReadFileBytes(FramePath(folder, frame), png)) continue;
        Image image;
        std::string error;
        if (DecodePng(png, image, error)) result.frames[frame] = std::move(image);
        // Kept even when decoding fails, so SavePng can still write out a file for which Frame
        // gives null. The move must come after DecodePng has read the bytes.
        result.pngs[frame] = std::move(png);
    }
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = TempRoot() + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place. On failure m_path stays empty, which callers test and the
    // destructor skips.
    if (mkdtemp(pattern.data())) m_path = pattern;
}

TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ignored;
    // Removes symbolic links without following them, so the originals behind a GameFolderCopy
    // survive. The error_code form reports failure without throwing from the destructor.
    fs::remove_all(m_path, ignored);
}

GameFolderCopy::GameFolderCopy(const std::map<std::string, std::optional<std::string>>& changes, bool keepSaves,
                               const std::string& source)
    : m_folder("z5game") {
    std::error_code error;
    m_ok = !m_folder.Path().empty();
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
        const std::string name = entry.path().filename().string();
        const bool isSave = entry.path().extension() == ".sav";
        // Changed names are left for the loop at the end, which writes those that have bytes. A
        // save given in changes is therefore written even when keepSaves is false.
        if (changes.count(name) || (isSave && !keepSaves)) continue;
        std::error_code linkError;
        if (isSave)  // the game writes its saves: a link would let it write into the original
            fs::copy_file(entry.path(), File(name), linkError);
        else
            fs::create_symlink(fs::absolute(entry.path()), File(name), linkError);
        if (linkError) m_ok = false;
    }
    // A source that cannot be opened gives an empty loop and sets this error.
    if (error) m_ok = false;
    for (const auto& [name, bytes] : changes)
        if (bytes) Write(name, *bytes);
}

void GameFolderCopy::Remove(const std::string& name) const {
    std::error_code ignored;
    fs::remove(File(name), ignored);
}

void GameFolderCopy::Write(const std::string& name, const std::string& bytes) const {
    // Opening a link for writing would follow it and truncate the original file, so the link goes
    // first.
    Remove(name);
    std::ofstream file(File(name), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const Image* HeadlessResult::Frame(int frame) const {
    const auto found = frames.find(frame);
    // Points into this result's map, so it is valid only while the result lives and keeps that
    // frame.
    return found == frames.end() ? nullptr : &found->second;
}

bool HeadlessResult::SavePng(int frame, const std::string& path) const {
    const auto found = pngs.find(frame);
    if (found == pngs.end()) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(found->second.data()), static_cast<std::streamsize>(found->second.size()));
    return static_cast<bool>(file);
}

std::string HeadlessResult::Describe() const {
    std::string text = "exit status " + std::to_string(exitStatus);
    // Later tests replace earlier text: a timed-out run has exit status -1 but reads "timed out".
    if (!started) text = "did not start";
    if (timedOut) text = "timed out";
    if (signal) text = "killed by signal " + std::to_string(signal);
    return text + "\nstderr:\n" + err;
}

HeadlessResult RunHeadless(const HeadlessRun& run) {
    HeadlessResult result;
    // Declared here so that the folder, and the copy below, last until the output and frames are
    // read into the result.
    TempFolder folder("z5run");
    std::unique_ptr<GameFolderCopy> copy;
    if (run.appdir.empty()) copy = std::make_unique<GameFolderCopy>();
    const std::string appdir = copy ? copy->Path() : run.appdir;
    if (folder.Path().empty() || appdir.empty()) return result;

    std::vector<std::string> args = Arguments(run, appdir, folder);
    // Points into the strings of args, which must stay unchanged until fork. Built beforehand
    // because the child should not allocate memory.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outPath = folder.File("stdout.txt");
    const std::string errPath = folder.File("stderr.txt");

    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) StartChild(argv.data(), folder.Path().c_str(), outPath.c_str(), errPath.c_str());
    // Fails harmlessly if the child has already reached exec, as it has then set its own group.
    setpgid(child, child);
    // Means that fork succeeded; a failed exec shows as exit status 127.
    result.started = true;
    Wait(child, run.timeoutSeconds, result);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    ReadFrames(run, folder, result);
    return result;
}

}  // namespace z5test
