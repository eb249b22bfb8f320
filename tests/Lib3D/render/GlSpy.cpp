// The spied OpenGL entry points: each records its call and passes it on to the library found after this
// program (dlsym with RTLD_NEXT).
#include "GlSpy.h"

#include <dlfcn.h>

#include <initializer_list>

namespace glspy {
namespace {

// Collects spied calls in one list for the whole program and answers questions about it. A spied
// entry point passes its arguments through Log into that list before the real function runs, so
// the list keeps call order; the query functions only read it. Clear starts a new stretch, and a
// test calls it just before the step it wants to count. The list is built on first use, so a call
// made during start-up already finds it ready.
std::vector<Call>& Record() {
    static std::vector<Call> calls;
    return calls;
}

// The floats are copied, so a record outlives the caller's array. With the default n of 0, v is
// not read. A spot direction through glLightfv gives 2 + 3 = 5 arguments.
void Log(const char* name, std::initializer_list<double> args, const GLfloat* v = nullptr, int n = 0) {
    Call c{name, args};
    for (int i = 0; i < n; ++i) c.args.push_back(v[i]);
    Record().push_back(c);
}

// Floats a vector parameter carries.
int VectorSize(GLenum pname) {
    switch (pname) {
        case GL_SPOT_DIRECTION:
            // A direction has no fourth component; reading four would run past a caller's
            // three-float array.
            return 3;
        case GL_SHININESS:
        case GL_SPOT_CUTOFF:
            return 1;
        default:
            return 4;
    }
}

template <typename Fn>
Fn Real(const char* name) {
    // A plain lookup by name could find this program's own definition, which would then call
    // itself without end.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void Clear() { Record().clear(); }
// This is the live list: later calls show up in it and Clear empties it. Named returns copies
// instead.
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
        // Enums and small integers are exact in a double, so == is reliable here.
        if (c.name == name && !c.args.empty() && c.args[0] == first) ++n;
    }
    return n;
}

std::vector<std::pair<int, int>> TexEnvi() {
    std::vector<std::pair<int, int>> out;
    // Argument 0, the target, is dropped.
    for (const Call& c : Named("glTexEnvi")) out.emplace_back(static_cast<int>(c.args[1]), static_cast<int>(c.args[2]));
    return out;
}

}  // namespace glspy

// One definition a spied entry point: log (the scalar arguments, then any vector's floats), then call the real
// one.
#define Z5_SPY(name, params, args, ...)                              \
    extern "C" void name params {                                    \
        static const auto real = glspy::Real<void(*) params>(#name); \
        glspy::Log(#name, __VA_ARGS__);                              \
        real args;                                                   \
    }

using D = double;

// Integer arguments need D() because a braced list refuses to narrow an integer variable to
// double; floats widen and go in bare.
Z5_SPY(glEnable, (GLenum cap), (cap), {D(cap)})
Z5_SPY(glDisable, (GLenum cap), (cap), {D(cap)})
Z5_SPY(glBlendFunc, (GLenum s, GLenum d), (s, d), {D(s), D(d)})
Z5_SPY(glDepthMask, (GLboolean f), (f), {D(f)})
Z5_SPY(glDepthFunc, (GLenum f), (f), {D(f)})
Z5_SPY(glAlphaFunc, (GLenum f, GLfloat r), (f, r), {D(f), r})
Z5_SPY(glCullFace, (GLenum m), (m), {D(m)})
Z5_SPY(glBindTexture, (GLenum t, GLuint n), (t, n), {D(t), D(n)})
Z5_SPY(glActiveTexture, (GLenum u), (u), {D(u)})
Z5_SPY(glDrawArrays, (GLenum m, GLint f, GLsizei n), (m, f, n), {D(m), D(f), D(n)})
Z5_SPY(glTexEnvi, (GLenum t, GLenum p, GLint v), (t, p, v), {D(t), D(p), D(v)})
Z5_SPY(glTexEnvfv, (GLenum t, GLenum p, const GLfloat* v), (t, p, v), {D(t), D(p)}, v, 4)
Z5_SPY(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a), {r, g, b, a})
Z5_SPY(glEnableClientState, (GLenum a), (a), {D(a)})
Z5_SPY(glDisableClientState, (GLenum a), (a), {D(a)})
Z5_SPY(glMaterialfv, (GLenum f, GLenum p, const GLfloat* v), (f, p, v), {D(f), D(p)}, v, glspy::VectorSize(p))
Z5_SPY(glMaterialf, (GLenum f, GLenum p, GLfloat v), (f, p, v), {D(f), D(p), v})
Z5_SPY(glLightfv, (GLenum l, GLenum p, const GLfloat* v), (l, p, v), {D(l), D(p)}, v, glspy::VectorSize(p))
Z5_SPY(glLightf, (GLenum l, GLenum p, GLfloat v), (l, p, v), {D(l), D(p), v})
