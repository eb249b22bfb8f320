// Showing the picture: the game draws on its own pbuffer context, so its cached OpenGL state is never touched;
// the window has a second context that only uploads the upright picture and draws it scaled to the window.
#include <EGL/egl.h>
#include <GLES/gl.h>

#include "platform/Platform.h"
#include "platform/common/Egl.h"
#include "platform/desktop/Desktop.h"

namespace platform::desktop {

namespace {

struct Presenter {
    EglTarget window;
    EGLSurface gameDraw = EGL_NO_SURFACE;  // the game's context and surface, current again after each show
    EGLSurface gameRead = EGL_NO_SURFACE;
    EGLContext gameContext = EGL_NO_CONTEXT;
    GLuint texture = 0;
};

Presenter s_presenter;

void RememberGameContext() {
    s_presenter.gameDraw = eglGetCurrentSurface(EGL_DRAW);
    s_presenter.gameRead = eglGetCurrentSurface(EGL_READ);
    s_presenter.gameContext = eglGetCurrentContext();
}

void RestoreGameContext() {
    eglMakeCurrent(s_presenter.window.display, s_presenter.gameDraw, s_presenter.gameRead, s_presenter.gameContext);
}

// The window's fixed state: one texture the size of the picture, a projection with the picture's own
// coordinates (origin top left), nothing else enabled.
void SetUpWindowContext() {
    glViewport(0, 0, k_WindowWidth, k_WindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, k_PictureWidth, k_PictureHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, &s_presenter.texture);
    glBindTexture(GL_TEXTURE_2D, s_presenter.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);  // exactly 2×: crisp pixels
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, k_PictureWidth, k_PictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void DrawPicture() {
    static const GLfloat corners[] = {0, 0, k_PictureWidth, 0, 0, k_PictureHeight, k_PictureWidth, k_PictureHeight};
    static const GLfloat texels[] = {0, 0, 1, 0, 0, 1, 1, 1};  // texture row 0 is the picture's top row
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, texels);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

bool OpenPresenter(EGLDisplay display, EGLNativeWindowType window, std::string& error) {
    RememberGameContext();
    s_presenter.window.display = display;
    for (EGLConfig config : EsConfigs(display, EGL_WINDOW_BIT)) {
        EglTarget& target = s_presenter.window;
        target.surface = eglCreateWindowSurface(display, config, window, nullptr);
        if (target.surface == EGL_NO_SURFACE) continue;  // another config may match the window's visual
        target.context = CreateEsContext(display, config);
        if (target.context != EGL_NO_CONTEXT &&
            eglMakeCurrent(display, target.surface, target.surface, target.context)) {
            target.config = config;
            SetUpWindowContext();
            RestoreGameContext();
            return true;
        }
        CloseTarget(target);
        target.display = display;
    }
    error = std::string("no OpenGL ES surface on the window: ") + EglErrorName(eglGetError());
    s_presenter.window = EglTarget{};
    RestoreGameContext();
    return false;
}

void ShowPicture(const std::vector<uint8_t>& picture) {
    const EglTarget& window = s_presenter.window;
    if (window.context == EGL_NO_CONTEXT || picture.size() < static_cast<size_t>(4 * k_PictureWidth * k_PictureHeight))
        return;
    RememberGameContext();
    eglMakeCurrent(window.display, window.surface, window.surface, window.context);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, k_PictureWidth, k_PictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    DrawPicture();
    eglSwapBuffers(window.display, window.surface);
    RestoreGameContext();
}

void ClosePresenter() {
    if (s_presenter.window.display == EGL_NO_DISPLAY) return;
    RememberGameContext();
    if (s_presenter.window.context != EGL_NO_CONTEXT &&
        eglMakeCurrent(s_presenter.window.display, s_presenter.window.surface, s_presenter.window.surface,
                       s_presenter.window.context))
        glDeleteTextures(1, &s_presenter.texture);
    RestoreGameContext();
    CloseTarget(s_presenter.window);
    s_presenter = Presenter{};
}

}  // namespace platform::desktop
