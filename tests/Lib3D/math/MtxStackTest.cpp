// The matrix stacks: levels, bounds, tags, and the projection stack keeping OpenGL on its top.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "Lib3D/render/MtxStack.h"
#include "MatrixExpect.h"

namespace {

const Rows k_Identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Translations along one axis simply add when multiplied, so a single number tells which matrices
// went into a level: 1 times 2 reads as 3.
CMatrix Translation(float x) {
    CMatrix mtx;
    mtx.DefTranslate(x, 0, 0);
    return mtx;
}

Rows TranslationRows(float x) { return {1, 0, 0, x, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// A surfaceless OpenGL ES 1.1 context of its own, so that what the stack sends can be read back.
class GLContext {
public:
    GLContext() {
        // The function belongs to an EGL extension and is looked up at run time. Each early return
        // in this constructor leaves m_ready false, which the test turns into a skip.
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getDisplay == nullptr) {
            return;
        }
        m_display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || eglInitialize(m_display, nullptr, nullptr) == EGL_FALSE) {
            return;
        }
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig can succeed and still match nothing, so the count is checked as well
        // before config is used.
        if (eglChooseConfig(m_display, configAttribs, &config, 1, &count) == EGL_FALSE || count == 0) {
            return;
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        // Version 1 is needed because the fixed-function projection matrix that ProjectionInGL
        // reads does not exist in OpenGL ES 2 and later.
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttribs);
        // Nothing is drawn into the surface; it only has to exist for the context to be made
        // current, so a tiny one will do.
        const EGLint surfaceAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttribs);
        m_ready = m_context != EGL_NO_CONTEXT && m_surface != EGL_NO_SURFACE &&
                  eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
    }
    ~GLContext() {
        if (m_display != EGL_NO_DISPLAY) {
            // The context is released first, since EGL puts off destroying a context or surface
            // for as long as it is current.
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (m_surface != EGL_NO_SURFACE) {
                eglDestroySurface(m_display, m_surface);
            }
            if (m_context != EGL_NO_CONTEXT) {
                eglDestroyContext(m_display, m_context);
            }
            // The display is left initialised: terminating it leaks inside the driver, which the sanitizer
            // build reports; the headless platform does the same.
        }
    }
    // The object owns its EGL handles, and a copy would destroy them a second time.
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool Ready() const { return m_ready; }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    bool m_ready = false;
};

// OpenGL's projection, turned back into rows.
Rows ProjectionInGL() {
    GLfloat columns[k_MatrixElements] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, columns);
    Rows rows{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // OpenGL returns the matrix column by column, so its x translation arrives at index 12
            // and lands in element 3 of the rows.
            rows[r * 4 + c] = columns[c * 4 + r];
        }
    }
    return rows;
}

void ExpectRowsEq(const Rows& actual, const Rows& expected) {
    for (int i = 0; i < k_MatrixElements; ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "element " << i;
    }
}

}  // namespace

TEST(MtxStack, LevelsCopyLoadAndMultiply) {
    PosMtxStack stack;
    ASSERT_EQ(stack.InitMatrixStack(4, 3), 0);
    // Depth counts pushes from −1, so the bottom level exists and can be loaded before anything is
    // pushed.
    EXPECT_EQ(stack.Depth(), -1);
    EXPECT_EQ(stack.Id(), 3);
    ExpectMatrixNear(*stack.Top(), k_Identity, 0.0f);

    const CMatrix one = Translation(1);
    stack.Load(&one);
    CMatrix* top = stack.PushMatrix();  // a copy of the level below
    EXPECT_EQ(stack.Depth(), 0);
    EXPECT_EQ(top, stack.Top());
    ExpectMatrixNear(*top, TranslationRows(1), 0.0f);

    const CMatrix two = Translation(2);
    // The product goes into the top level only. The level below keeps its 1, which the last pop
    // brings back.
    stack.MulMatrix(&two);
    ExpectMatrixNear(*stack.Top(), TranslationRows(3), 0.0f);

    const CMatrix five = Translation(5);
    // Pushing with a matrix replaces the copy instead of multiplying it: the new level reads 5,
    // not 3 + 5 = 8.
    stack.PushMatrix(&five, 0);
    ExpectMatrixNear(*stack.Top(), TranslationRows(5), 0.0f);

    stack.PopMatrix();
    ExpectMatrixNear(*stack.Top(), TranslationRows(3), 0.0f);
    stack.PopMatrix();
    ExpectMatrixNear(*stack.Top(), TranslationRows(1), 0.0f);  // the bottom kept what was loaded

    stack.PushMatrix();
    stack.ResetStack();
    EXPECT_EQ(stack.Depth(), -1);
    ExpectMatrixNear(*stack.Top(), k_Identity, 0.0f);
}

TEST(MtxStack, PushAndPopStayWithinTheSlots) {
    TexMtxStack stack;
    EXPECT_EQ(stack.InitMatrixStack(0, 30), -1);
    ASSERT_EQ(stack.InitMatrixStack(2, 30), 0);
    CMatrix* bottom = stack.Top();

    const CMatrix one = Translation(1);
    stack.PushMatrix(&one, 0);
    CMatrix* last = stack.Top();
    EXPECT_EQ(last, bottom + 1);
    // Depth goes on counting after the slots run out, while the top stays at the last slot. With
    // two slots, depth 0 and depth 100 both refer to slot 1.
    for (int i = 0; i < 100; ++i) {  // far beyond the two slots
        EXPECT_EQ(stack.PushMatrix(), last);
    }
    EXPECT_EQ(stack.Depth(), 100);
    ExpectMatrixNear(*last, TranslationRows(1), 0.0f);  // the copies of the level below are that level

    const CMatrix seven = Translation(7);
    stack.PushMatrix(&seven, 0);  // beyond the slots a pushed matrix replaces the last slot's
    ExpectMatrixNear(*stack.Top(), TranslationRows(7), 0.0f);

    // The push of seven brought the depth to 101, so 101 pops lead back to 0. The top must not
    // move before then: stepping down a slot too early would leave the callers' remaining pops out
    // of step with their pushes.
    for (int i = 0; i < 101; ++i) {
        stack.PopMatrix();
        EXPECT_EQ(stack.Top(), last);
    }
    EXPECT_EQ(stack.Depth(), 0);
    stack.PopMatrix();
    EXPECT_EQ(stack.Top(), bottom);  // back in step with the pushes
    stack.PopMatrix();               // nothing below the bottom
    stack.PopMatrix();
    EXPECT_EQ(stack.Depth(), -1);
    EXPECT_EQ(stack.Top(), bottom);

    PosMtxStack single;  // the skinning stacks have one slot
    ASSERT_EQ(single.InitMatrixStack(1, 1), 0);
    CMatrix* only = single.Top();
    EXPECT_EQ(single.PushMatrix(), only);
    // The first pop undoes the push and the second finds nothing to undo, so the depth stops at −1
    // instead of running below it.
    single.PopMatrix();
    single.PopMatrix();
    EXPECT_EQ(single.Top(), only);
    EXPECT_EQ(single.Depth(), -1);
}

TEST(MtxStack, ProjectionTagsFollowTheLevels) {
    ProjMtxStack stack;
    ASSERT_EQ(stack.InitMatrixStack(8, 0), 0);
    EXPECT_EQ(stack.Tag(), 0);
    const CMatrix one = Translation(1);
    stack.PushMatrix(&one, 7);
    EXPECT_EQ(stack.Tag(), 7);
    stack.PushMatrix();  // the tag of the level below goes along
    EXPECT_EQ(stack.Tag(), 7);
    stack.PushMatrix(&one, 9);
    EXPECT_EQ(stack.Tag(), 9);
    // Tags are kept per level, so dropping the level tagged 9 uncovers the 7 that the plain push
    // copied.
    stack.PopMatrix();
    EXPECT_EQ(stack.Tag(), 7);
    stack.ResetStack();
    EXPECT_EQ(stack.Tag(), 0);
}

TEST(MtxStack, ProjectionStackKeepsOpenGLOnItsTop) {
    // Declared before the stack, the context is destroyed after it and stays current for as long
    // as the stack exists.
    GLContext gl;
    if (!gl.Ready()) {
        GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
    }
    // OpenGL's matrix calls act on the mode selected at the time, so projection is chosen before
    // the first push.
    glMatrixMode(GL_PROJECTION);
    ProjMtxStack stack;
    ASSERT_EQ(stack.InitMatrixStack(8, 0), 0);

    CMatrix near;
    near.SetOrtho(0, 480, 0, 320, -1, 1);
    // The entries are written as the quotients 2/320 and −2/480 because the comparison is exact
    // and rounded decimals could miss by a bit.
    const Rows nearRows = {2.0f / 320, 0, 0, -1, 0, -2.0f / 480, 0, 1, 0, 0, -0.5f, -0.5f, 0, 0, 0, 1};
    stack.PushMatrix(&near, 0);
    ExpectRowsEq(ProjectionInGL(), nearRows);

    const CMatrix far = Translation(4);
    stack.PushMatrix(&far, 0);
    ExpectRowsEq(ProjectionInGL(), TranslationRows(4));

    stack.PopMatrix();  // OpenGL gets the previous projection back
    ExpectRowsEq(ProjectionInGL(), nearRows);

    stack.ResetStack();
    ExpectRowsEq(ProjectionInGL(), k_Identity);
}
