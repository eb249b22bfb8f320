// A record of the OpenGL calls the renderer, its shaders and lights make. This test program defines the spied entry
// points itself, so the renderer's calls reach the record first; each is then passed on to the real library.
#pragma once

#include <GLES/gl.h>

#include <string>
#include <utility>
#include <vector>

namespace glspy {

struct Call {
    std::string name;
    std::vector<double> args;  // enums and integers as numbers, then the floats of a vector argument
};

void Clear();
const std::vector<Call>& Calls();
std::vector<Call> Named(const std::string& name);
int Count(const std::string& name);
// Calls of `name` whose first argument is `first` (glEnable(GL_BLEND), glDrawArrays(GL_LINES, ...)).
int Count(const std::string& name, double first);
// The glTexEnvi calls as (parameter, value) pairs, in order.
std::vector<std::pair<int, int>> TexEnvi();

}  // namespace glspy
