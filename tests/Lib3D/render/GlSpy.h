// A record of the OpenGL calls the renderer makes. This test program defines the spied entry points itself, so
// the renderer's calls reach the record first; each is then passed on to the real library.
#pragma once

#include <GLES/gl.h>

#include <string>
#include <vector>

namespace glspy {

struct Call {
    std::string name;
    std::vector<double> args;  // enums and integers as numbers
};

void Clear();
const std::vector<Call>& Calls();
std::vector<Call> Named(const std::string& name);
int Count(const std::string& name);
// Calls of `name` whose first argument is `first` (glEnable(GL_BLEND), glDrawArrays(GL_LINES, ...)).
int Count(const std::string& name, double first);

}  // namespace glspy
