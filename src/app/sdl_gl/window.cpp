// Window and GL context creation, with errors that name the missing piece.
#include "app/sdl_gl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/sdl_gl/gl_api.h"
#include "platform/engine/log.h"

namespace app {

namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2. The page's canvas is not multisampled: WebGL copies nothing into a multisampled canvas, and
// the world scaled up from fewer pixels is such a copy (the renderer smooths edges in a picture of its
// own instead).
constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_ES, kMinVersion = 30;
constexpr bool kWindowSamples = false;
#else
constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_CORE, kMinVersion = 33;
constexpr bool kWindowSamples = true;
#endif

const char* kInstallGl =
    "the desktop game needs OpenGL 3.3 core. Install a driver that provides it, for example Mesa: "
    "sudo apt install libgl1-mesa-dri libglx-mesa0 (or play without a window: iron-viper-raid --headless)";

// Keeps the default window inside the usable part of the display, at 16:9.
void fitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int maxW = usable.w, maxH = usable.h;
    if (w <= maxW && h <= maxH) return;
    float s = std::min(float(maxW) / w, float(maxH) / h);
    w = std::max(320, int(w * s));
    h = std::max(180, int(h * s));
}

// Mesa's llvmpipe and softpipe, and other rasterisers that run on the CPU, by the current context's name.
bool softwareRenderer() {
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (std::strstr(name, soft)) return true;
    return false;
}

}  // namespace

Window::~Window() {
    close();
}

bool Window::open(const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("could not start SDL video (") + SDL_GetError() +
                "). Is a display available? Run under xvfb-run (sudo apt install xvfb), set "
                "SDL_VIDEODRIVER=offscreen, or play with --headless";
        return false;
    }
    videoInit_ = true;

    int w = options.width > 0 ? options.width : engine::kReferenceWidthPx;
    int h = options.height > 0 ? options.height : engine::kReferenceHeightPx;
    // The offscreen driver's display is a made-up 1024x768; its windows are not limited by a screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    if (!offscreen) fitToDisplay(w, h);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Multisampling first; drivers that refuse it get a plain context. Offscreen windows are only
    // ever read back by tests and benchmarks, and are mostly drawn by a software renderer: no
    // multisampling there.
    bool windowOpened = false;
    for (int samples : {offscreen || !kWindowSamples ? 0 : 4, 0}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMinVersion / 10);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinVersion % 10);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, flags);
        if (!window_) continue;
        windowOpened = true;
        context_ = SDL_GL_CreateContext(window_);
        // Multisampling on the CPU costs more than all the rest of a frame: software renderers get a
        // plain context.
        if (context_ && (samples == 0 || !softwareRenderer())) break;
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (windowOpened && !context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + "): " + kInstallGl;
        return false;
    }
    if (!window_) {
        error = std::string("could not open a window (") + SDL_GetError() +
                "). Is a display available? Run under xvfb-run (sudo apt install xvfb), set "
                "SDL_VIDEODRIVER=offscreen, or play with --headless";
        return false;
    }
    std::string missing;
    if (!gl::load(missing)) {
        error = "the OpenGL driver lacks " + missing + ": " + kInstallGl;
        return false;
    }
    GLint major = 0, minor = 0;
    gl::glGetIntegerv(GL_MAJOR_VERSION, &major);
    gl::glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < kMinVersion) {
        error = "the OpenGL driver offers version " + std::to_string(major) + "." + std::to_string(minor) +
                ": " + kInstallGl;
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
    rendererName_ = std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
#ifdef __EMSCRIPTEN__
    // The browser paces the frames itself.
    vsync_ = true;
#else
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
#endif
    fullscreen_ = options.fullscreen;
    return true;
}

void Window::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
}

void Window::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::warning(std::string("could not switch fullscreen: ") + SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
}

void Window::windowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void Window::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace app
