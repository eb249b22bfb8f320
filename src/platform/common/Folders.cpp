// The executable's folder from the system's link to the running program, whatever the current directory.
#include "platform/common/Folders.h"

#include <limits.h>
#include <unistd.h>

namespace platform {

std::string RunningExecutableFolder() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return program.substr(0, slash);
}

}  // namespace platform
