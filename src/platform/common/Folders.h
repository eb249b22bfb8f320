// Where the running program lives.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable, without a trailing slash; "." when the system cannot say.
std::string RunningExecutableFolder();

}  // namespace platform
