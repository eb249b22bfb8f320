// The spied OpenGL entry points: each records its call and passes it on to the library found after this
// program (dlsym with RTLD_NEXT).
#include "GlSpy.h"

#include <dlfcn.h>

#include <initializer_list>

namespace glspy {
namespace {

std::vector<Call>& Record() {
    static std::vector<Call> calls;
    return calls;
}

void Log(const char* name, std::initializer_list<double> args) { Record().push_back(Call{name, args}); }

template <typename Fn>
Fn Real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void Clear() { Record().clear(); }
const std::vector<Call>& Calls() { return Record(); }

std::vector<Call> Named(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : Record()) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

int Count(const std::string& name) { return static_cast<int>(Named(name).size()); }

int Count(const std::string& name, double first) {
    int n = 0;
    for (const Call& c : Record()) {
        if (c.name == name && !c.args.empty() && c.args[0] == first) ++n;
    }
    return n;
}

}  // namespace glspy

// One definition a spied entry point: log, then call the real one.
#define Z5_SPY(name, params, args, ...)                              \
    extern "C" void name params {                                    \
        static const auto real = glspy::Real<void(*) params>(#name);  \
        glspy::Log(#name, {__VA_ARGS__});                             \
        real args;                                                    \
    }

Z5_SPY(glEnable, (GLenum cap), (cap), static_cast<double>(cap))
Z5_SPY(glDisable, (GLenum cap), (cap), static_cast<double>(cap))
Z5_SPY(glBlendFunc, (GLenum s, GLenum d), (s, d), static_cast<double>(s), static_cast<double>(d))
Z5_SPY(glDepthMask, (GLboolean f), (f), static_cast<double>(f))
Z5_SPY(glDepthFunc, (GLenum f), (f), static_cast<double>(f))
Z5_SPY(glAlphaFunc, (GLenum f, GLfloat r), (f, r), static_cast<double>(f), r)
Z5_SPY(glCullFace, (GLenum m), (m), static_cast<double>(m))
Z5_SPY(glBindTexture, (GLenum t, GLuint n), (t, n), static_cast<double>(t), static_cast<double>(n))
Z5_SPY(glActiveTexture, (GLenum u), (u), static_cast<double>(u))
Z5_SPY(glDrawArrays, (GLenum m, GLint f, GLsizei n), (m, f, n), static_cast<double>(m), static_cast<double>(f),
       static_cast<double>(n))
Z5_SPY(glTexEnvi, (GLenum t, GLenum p, GLint v), (t, p, v), static_cast<double>(t), static_cast<double>(p),
       static_cast<double>(v))
Z5_SPY(glEnableClientState, (GLenum a), (a), static_cast<double>(a))
Z5_SPY(glDisableClientState, (GLenum a), (a), static_cast<double>(a))
Z5_SPY(glMaterialfv, (GLenum f, GLenum p, const GLfloat* v), (f, p, v), static_cast<double>(f),
       static_cast<double>(p), v[0], v[1], v[2], v[3])
