// The desktop frame loop: devices in, one frame of the game, then its picture, sound and requests.
#include "app/sdl_gl/desktop_app.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <exception>

#include "app/sdl_gl/audio_output.h"
#include "app/sdl_gl/batch2d.h"
#include "app/sdl_gl/device_input.h"
#include "app/sdl_gl/gl_api.h"
#include "app/sdl_gl/platform_requests.h"
#include "app/sdl_gl/text_atlas.h"
#include "app/sdl_gl/ui_renderer.h"
#include "app/sdl_gl/window.h"
#include "app/sdl_gl/world_renderer.h"
#include "platform/engine/dynamic_resolution.h"
#include "platform/engine/log.h"

namespace app {

namespace {

using engine::Log;

class DesktopApp {
public:
    DesktopApp(engine::FrameSource& g, const DesktopOptions& o) : game_(g), opts_(o) {}
    int run();
    // One frame; false when the run is over.
    bool step();
    // What follows the last frame: the screenshot and closing the devices; the run's status.
    int finish();

private:
    bool startUp(std::string& error);
    void shutDown();
    bool pollEvents();
    engine::FrameInput collectInput(float realSeconds);
    void present(const engine::FrameOutput& out);
    void draw(const engine::FrameOutput& out);
    // The share of a game area of so many pixels the world is drawn at, for this frame's quality.
    float worldScale(const engine::FrameOutput& out, long pixels);
    void waitForLastFrame();
    // Holds the frame rate at about 60 where nothing else does.
    void pace();

    engine::FrameSource& game_;
    const DesktopOptions& opts_;
    Window window_;
    TextAtlas atlas_;
    Batch2D batch_;
    WorldRenderer world_;
    AudioOutput audio_;
    InputCollector input_;
    engine::DynamicResolution resolution_;
    float shownScale_ = -1;
    bool tapFailed_ = false;
    bool playsInput_ = false;
    const engine::FrameOutput* last_ = nullptr;
    // The end of the frame before the one in flight.
    GLsync frameFence_ = nullptr;
    bool focused_ = true, minimised_ = false;
    double frequency_ = 1;
    uint64_t lastCounter_ = 0, frameStart_ = 0, paceStart_ = 0;
    int64_t frame_ = 0;
};

bool DesktopApp::startUp(std::string& error) {
    // What a tool cannot read or write is refused before any window opens.
    for (DesktopTap* t : opts_.taps) {
        if (!t->open(error)) return false;
        playsInput_ = playsInput_ || t->playsInput();
    }
    WindowOptions wo;
    wo.width = opts_.width;
    wo.height = opts_.height;
    wo.fullscreen = opts_.fullscreen;
    if (!window_.open(wo, error)) return false;
    if (!atlas_.load(TextAtlas::findFont(), error)) return false;
    world_.keepDrawsFew(opts_.fewDraws);
    if (!batch_.init(error) || !world_.init(error)) {
        error = "the renderer could not start: " + error;
        return false;
    }

    int w = 0, h = 0;
    window_.drawableSize(w, h);
    Log::info("window " + std::to_string(w) + "x" + std::to_string(h) + " (" + window_.rendererName() + ")");
    if (audio_.open())
        Log::info(std::string("sound through ") +
                  (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    input_.start();
    frequency_ = double(SDL_GetPerformanceFrequency());
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void DesktopApp::shutDown() {
    for (DesktopTap* t : opts_.taps) t->close();
    input_.setCaptured(false);
    audio_.close();
    if (frameFence_) gl::glDeleteSync(frameFence_);
    frameFence_ = nullptr;
    batch_.shutdown();
    world_.shutdown();
    window_.close();
}

bool DesktopApp::pollEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            window_.toggleFullscreen();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    open = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                    if (focused_) {
                        focused_ = false;
                        input_.loseFocus();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    minimised_ = false;
                    focused_ = true;
                    break;
                default:
                    break;
            }
        }
        input_.handle(e, window_);
    }
    return open;
}

engine::FrameInput DesktopApp::collectInput(float realSeconds) {
    float dt = opts_.fixedFrameSeconds > 0 ? opts_.fixedFrameSeconds : realSeconds;
    engine::FrameInput in = input_.take(dt);
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_.drawableSize(dw, dh);
    window_.windowSize(ww, wh);
    in.screenCss = {float(ww), float(wh)};
    // The surface's own shape: the layout keeps to the shapes it serves by itself, and the core pauses a
    // mission on one it cannot show the fight in (a phone held upright).
    if (dw > 0 && dh > 0) in.aspect = float(dw) / float(dh);
    in.focused = focused_;
    in.pointerCaptured = input_.captured();
    in.hover = input_.mousePosition();
    in.hasMouse = true;
    return in;
}

// Sound, requests and picture of one frame output.
void DesktopApp::present(const engine::FrameOutput& out) {
    const engine::PlatformRequests& r = out.requests;
    audio_.setSilent(r.silent || !focused_);
    audio_.setMasterVolume(out.masterVolume);
    audio_.setBusLevels(out.musicVolume, out.effectsVolume, out.ambienceLevel);
    Listener l{out.camera.valid, out.camera.eye, out.camera.rotation};
    for (const engine::SoundCommand& cmd : out.sounds) audio_.play(cmd, l);
    carryOut(r);
    if (r.vibrateSeconds > 0) input_.rumble(r.vibrateSeconds);
    // A replay plays the recorded motion; the mouse stays free for the person watching.
    input_.setCaptured(r.capturePointer && focused_ && !playsInput_);
    if (!minimised_) {
        draw(out);
        window_.swap();
        waitForLastFrame();
    } else {
#ifndef __EMSCRIPTEN__
        SDL_Delay(16);
#endif
    }
}

void DesktopApp::draw(const engine::FrameOutput& out) {
    using namespace gl;
    int dw = 0, dh = 0;
    window_.drawableSize(dw, dh);
    if (dw <= 0 || dh <= 0) return;
    glDisable(GL_SCISSOR_TEST);
    // The 2D pass leaves depth writes off, and a clear with them off leaves the depth buffer as it was.
    glDepthMask(GL_TRUE);
    int ww = 0, wh = 0;
    window_.windowSize(ww, wh);
    Letterbox lb = Letterbox::fit(float(dw), float(dh), {float(ww), float(wh)});
    GLint vx = GLint(lb.x + 0.5f), vw = GLint(lb.w + 0.5f), vh = GLint(lb.h + 0.5f);
    GLint vy = dh - GLint(lb.y + 0.5f) - vh;
    // The world pass writes every pixel of the game area; only the bars beside or above it are cleared,
    // each on its own. (A software renderer pays for every pixel a clear touches.)
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    auto clearBar = [](GLint x, GLint y, GLint w, GLint h) {
        if (w <= 0 || h <= 0) return;
        glScissor(x, y, w, h);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    clearBar(0, 0, vx, dh);
    clearBar(vx + vw, 0, dw - vx - vw, dh);
    clearBar(vx, 0, vw, vy);
    clearBar(vx, vy + vh, vw, dh - vy - vh);
    // The world leaves the game area as the viewport and the scissor, so that the UI stays inside it.
    world_.draw(out, {vx, vy, vw, vh}, worldScale(out, long(vw) * vh));
    batch_.begin(lb, atlas_);
    drawUi(batch_, out.ui);
    batch_.flush();
    glDisable(GL_SCISSOR_TEST);
}

float DesktopApp::worldScale(const engine::FrameOutput& out, long pixels) {
    const float own = WorldRenderer::renderScale(out.quality, pixels);
    float scale = own;
    if (opts_.dynamicResolution) {
        // Low quality aims at 30 frames a second, high at 60.
        resolution_.setPace(
            float(out.quality == engine::Quality::Low ? 2 * engine::kFrameSeconds : engine::kFrameSeconds));
        resolution_.setCeiling(own);
        scale = resolution_.scale();
    }
    if (scale != shownScale_) {
        shownScale_ = scale;
        if (opts_.renderScaleChanged) opts_.renderScaleChanged(scale);
#ifdef __EMSCRIPTEN__
        EM_ASM({ Module.ivrRenderScale = $0; }, scale);
#endif
    }
    return scale;
}

void DesktopApp::pace() {
#ifdef __EMSCRIPTEN__
    // The browser paces its own frames.
    return;
#endif
    // Where vsync does not hold the frame back, keep to about 60 frames a second. A replay carries its
    // own frame times, so it runs as fast as it draws.
    if (opts_.fixedFrameSeconds > 0 && opts_.realTime) {
        // Against the clock of the first frame, so that slow frames are made up and no drift builds.
        if (!paceStart_) paceStart_ = frameStart_;
        double due = double(frame_) * opts_.fixedFrameSeconds;
        double now = double(SDL_GetPerformanceCounter() - paceStart_) / frequency_;
        if (due > now) SDL_Delay(Uint32((due - now) * 1000));
    } else if (opts_.fixedFrameSeconds <= 0 && !playsInput_) {
        double spent = double(SDL_GetPerformanceCounter() - frameStart_) / frequency_;
        if (!window_.vsync() || spent < 0.004)
            if (spent < engine::kFrameSeconds) SDL_Delay(Uint32((engine::kFrameSeconds - spent) * 1000));
    }
}

void DesktopApp::waitForLastFrame() {
#ifdef __EMSCRIPTEN__
    // The browser keeps its own frames in flight, and WebGL 2 refuses a wait with a timeout.
    return;
#endif
    // A software renderer queues whole frames and a loop without vsync outruns it: waiting for the
    // frame before this one keeps one frame in flight, so the picture never lags the input by more,
    // and the queue does not grow.
    if (frameFence_) {
        gl::glClientWaitSync(frameFence_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        gl::glDeleteSync(frameFence_);
    }
    frameFence_ = gl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool DesktopApp::step() {
    frameStart_ = SDL_GetPerformanceCounter();
    float real = float(double(frameStart_ - lastCounter_) / frequency_);
    lastCounter_ = frameStart_;
    // The time since the last frame began: its drawing, and the wait for the screen or the browser.
    if (opts_.dynamicResolution && frame_ > 0 && !minimised_) resolution_.frame(real);
    try {
        for (DesktopTap* t : opts_.taps) {
            DesktopTap::Status st = t->beforeEvents(window_.sdl());
            if (st != DesktopTap::Status::Running) {
                tapFailed_ = st == DesktopTap::Status::Failed;
                return false;
            }
        }
        if (!pollEvents()) return false;
        engine::FrameInput in = collectInput(real);
        for (DesktopTap* t : opts_.taps)
            if (!t->input(in)) return false;
        if (game_.finished()) return false;
        last_ = &game_.step(std::move(in));
        present(*last_);
    } catch (const std::exception& ex) {
        Log::exception(std::string("desktop frame failed: ") + ex.what());
    }
    ++frame_;
    if (opts_.frames > 0 && frame_ >= opts_.frames) return false;
    if (game_.finished()) return false;
    pace();
    return true;
}

int DesktopApp::finish() {
    int rc = tapFailed_ ? 1 : 0;
    int dw = 0, dh = 0;
    window_.drawableSize(dw, dh);
    for (DesktopTap* t : opts_.taps) {
        if (!t->readsLastPicture()) continue;
        static const engine::FrameOutput kNothing;
        draw(last_ ? *last_ : kNothing);
        gl::glFinish();
        break;
    }
    for (DesktopTap* t : opts_.taps) {
        std::string error;
        if (t->atEnd(dw, dh, error)) continue;
        std::fprintf(stderr, "iron-viper-raid: %s\n", error.c_str());
        rc = 1;
    }
    shutDown();
    return opts_.finishRun ? opts_.finishRun(rc) : rc;
}

int DesktopApp::run() {
    std::string error;
    if (!startUp(error)) {
        // Said on stderr whatever the log's echo, since the game cannot start.
        std::fprintf(stderr, "iron-viper-raid: %s\n", error.c_str());
        shutDown();
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The browser calls each frame and must get control back between them: this returns at once.
    // (Simulating an endless loop would throw through the callers, and wasm exceptions would run
    // their destructors.)
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* app = static_cast<DesktopApp*>(self);
            if (app->step()) return;
            emscripten_cancel_main_loop();
            int rc = app->finish();
            SDL_Quit();
            EM_ASM(
                {
                    if (Module.onGameEnd) Module.onGameEnd($0);
                },
                rc);
        },
        this, 0, 0);
    return 0;
#else
    while (step()) {
    }
    return finish();
#endif
}

}  // namespace

int runDesktop(engine::FrameSource& game, const DesktopOptions& options) {
#ifdef __EMSCRIPTEN__
    static DesktopApp app(game, options);
    return app.run();
#else
    int rc = 0;
    {
        DesktopApp app(game, options);
        rc = app.run();
    }
    SDL_Quit();
    return rc;
#endif
}

}  // namespace app
