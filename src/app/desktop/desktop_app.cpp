// The desktop frame loop: devices in, one engine frame, then sound and picture.
#include "app/desktop/desktop_app.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "app/desktop/audio_output.h"
#include "app/desktop/batch2d.h"
#include "app/desktop/clipboard_share.h"
#include "app/desktop/event_injector.h"
#include "app/desktop/gl_api.h"
#include "app/desktop/input.h"
#include "app/desktop/input_recording.h"
#include "app/desktop/overlays.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/text_atlas.h"
#include "app/desktop/ui_renderer.h"
#include "app/desktop/window.h"
#include "app/desktop/world_renderer.h"
#include "app/headless/autoplay.h"
#include "app/headless/bot_pilot.h"
#include "app/headless/cli.h"
#include "app/headless/headless_runner.h"
#include "app/headless/script_runner.h"
#include "events/events.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/log.h"
#include "platform/engine/renderable.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/third_person_camera.h"
#include "platform/share/share_plugin.h"

namespace app {

namespace {

using engine::Log;

ads_sdk::TestAdNetwork& network() { return ads_sdk::TestAdNetwork::instance(); }

bool livingEnemyUnder(engine::GameObject* o) {
    if (!o) return false;
    auto* e = o->getComponentInParent<kit::EnemyController>();
    return e && !e->isDead();
}

class DesktopApp {
public:
    DesktopApp(engine::Engine& e, const DesktopOptions& o) : engine_(e), opts_(o) {}
    int run();

private:
    // One turn of the loop; false when the run is over.
    bool step();
    // What follows the last frame: the screenshot, the last commit, closing the devices.
    int finish();
    bool startUp(std::string& error);
    void shutDown();
    bool pollEvents();
    void beforeFrame(engine::FrameInput& in);
    void navigateMenus(const engine::FrameInput& in);
    void afterFrame(const engine::FrameInput& in, float realSeconds);
    void draw(float realSeconds);
    void waitForLastFrame();
    bool playing() const;
    bool inCutScene() const;
    Listener listener() const;

    engine::Engine& engine_;
    const DesktopOptions& opts_;
    Window window_;
    TextAtlas atlas_;
    Batch2D batch_;
    WorldRenderer world_;
    AudioOutput audio_;
    InputCollector input_;
    InputRecorder recorder_;
    InputReplay replay_;
    EventInjector injector_;
    bool injectFailed_ = false;
    kit::TouchState touch_;
    WorldView view_;
    // The end of the frame before the one in flight.
    GLsync frameFence_ = nullptr;
    bool focused_ = true, minimised_ = false, clickedWorld_ = false;
    float damage_ = 0, lastHealth_ = -1;
    double frequency_ = 0;
    uint64_t lastCounter_ = 0;
    int64_t frame_ = 0;
};

#ifdef __EMSCRIPTEN__
// The browser's frames run after main has returned, so what they use lives as long as the page; the
// exit code of the run's driver (a script or the bot) is read when the browser's loop ends.
#define IVR_PAGE_LIFETIME static
int* browserDriverExitCode = nullptr;
#else
#define IVR_PAGE_LIFETIME
#endif

bool DesktopApp::startUp(std::string& error) {
    // Steps that cannot be read are refused before any window opens.
    if (!opts_.injectPath.empty() && !injector_.load(opts_.injectPath)) {
        error = injector_.error();
        return false;
    }
    WindowOptions wo;
    wo.width = opts_.width;
    wo.height = opts_.height;
    wo.fullscreen = opts_.fullscreen;
    if (!window_.open(wo, error)) return false;
    if (!atlas_.load(TextAtlas::findFont(), error)) return false;
    if (!batch_.init(error) || !world_.init(error)) {
        error = "the renderer could not start: " + error;
        return false;
    }
    if (!opts_.recordPath.empty() && !recorder_.open(opts_.recordPath, error)) return false;
    if (!opts_.replayPath.empty() && !replay_.open(opts_.replayPath, error)) return false;

    int w = 0, h = 0;
    window_.drawableSize(w, h);
    Log::info("window " + std::to_string(w) + "x" + std::to_string(h) + " (" + window_.rendererName() + ")");
    if (audio_.open()) Log::info(std::string("sound through ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    input_.start();

#ifdef __EMSCRIPTEN__
    engine_.app().setUrlOpener([](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
        return true;
    });
#else
    engine_.app().setUrlOpener(&engine::AppServices::openWithDesktop);
#endif
    share::setPlugin(std::make_unique<ClipboardSharePlugin>());
    engine_.setNotificationPump([](float seconds) { network().pump(seconds); });
    engine_.setSuspendQuery([] { return network().fullScreenShowing(); });
    if (opts_.interactiveAds) {
        network().settings().interstitialAutoCloseSeconds = -1;
        network().settings().rewardedAutoClose = false;
    }
    return true;
}

void DesktopApp::shutDown() {
    recorder_.close();
    input_.setCaptured(false);
    audio_.close();
    share::setPlugin(nullptr);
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
                case SDL_WINDOWEVENT_CLOSE: open = false; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                    if (focused_) {
                        focused_ = false;
                        input_.loseFocus();
                        audio_.setSilent(true);
                        engine_.prefs().save();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    minimised_ = false;
                    focused_ = true;
                    audio_.setSilent(false);
                    break;
                default: break;
            }
        }
        input_.handle(e, window_);
    }
    return open;
}

bool DesktopApp::playing() const {
    kit::PlayerController* pc = kit::PlayerController::instance();
    return pc && pc->isAlive() && engine_.timeScale() > 0 && !engine_.suspended() && !inCutScene();
}

// The view comes from a camera other than the player's own (the mission briefing's): the pointer stays
// free, the keys and the pad work its controls, and the player stands still.
bool DesktopApp::inCutScene() const {
    engine::Camera* view = engine::Camera::viewing(engine_);
    return view && !view->gameObject().getComponent<kit::ThirdPersonCamera>();
}

Listener DesktopApp::listener() const {
    Listener l;
    l.valid = view_.valid;
    l.position = view_.eye;
    l.rotation = view_.rotation;
    return l;
}

void DesktopApp::beforeFrame(engine::FrameInput& in) {
    kit::PlayerController* pc = kit::PlayerController::instance();
    if (in.focusLost) {
        // In a mission the game pauses, as a phone pauses a game that goes to the background.
        if (pc) {
            try {
                Events::GamePauseRequested.call();
            } catch (const std::exception& ex) {
                Log::exception(std::string("pause on focus loss failed: ") + ex.what());
            }
        }
        engine_.prefs().save();
    }

    // A full-screen ad takes the frame's input: its close control, or Escape / B / Back.
    if (auto ad = network().fullScreen()) {
        if (ad->closable) {
            bool close = in.keysPressed.count("Escape") || in.gamepadPressed.count("B") || in.gamepadPressed.count("Back");
            for (const engine::PointerEvent& p : in.pointers)
                if (p.phase == engine::PointerPhase::Up && fullScreenAdCloseRect().contains(p.position)) close = true;
            if (close) network().closeFullScreen();
        }
        in.pointers.clear();
        in.keysPressed.clear();
        in.gamepadPressed.clear();
        in.mouseLeft = in.mouseRight = false;
    }

    // Menus and panels are driven by the keyboard and the gamepad as well as by the pointer.
    if (!playing()) navigateMenus(in);

    clickedWorld_ = false;
    if (!pc || inCutScene()) {
        if (pc) pc->controls = {};
        touch_.reset();
        for (const engine::PointerEvent& p : in.pointers) touch_.touchMode |= p.id > 0;
        return;
    }
    auto overUi = [this](engine::Vec2 p) { return engine_.ui().hitTest(p) != nullptr; };
    for (const engine::PointerEvent& p : in.pointers)
        if (p.id == 0 && p.phase == engine::PointerPhase::Down && !overUi(p.position)) clickedWorld_ = true;
    kit::ControlContext ctx;
    ctx.aiming = pc->isAiming();
    ctx.targetUnderAim = livingEnemyUnder(pc->aimHitObject());
    ctx.overUi = overUi;
    pc->controls = kit::mapControls(in, touch_, kit::readControlSettings(engine_.prefs()), ctx);
}

void DesktopApp::navigateMenus(const engine::FrameInput& in) {
    auto pressed = [&](const char* key, const char* pad) {
        return in.keysPressed.count(key) > 0 || (pad && in.gamepadPressed.count(pad) > 0);
    };
    engine::UiSystem& ui = engine_.ui();
    if (pressed("Up", "DpadUp")) ui.moveFocus({0, -1});
    if (pressed("Down", "DpadDown")) ui.moveFocus({0, 1});
    if (pressed("Left", "DpadLeft")) ui.moveFocus({-1, 0});
    if (pressed("Right", "DpadRight") || pressed("Tab", nullptr)) ui.moveFocus({1, 0});
    if (pressed("Return", "A") || pressed("Keypad Enter", nullptr)) ui.pressFocused();
}

void DesktopApp::afterFrame(const engine::FrameInput&, float realSeconds) {
    // The game's never-sleep flag keeps the screen saver away (SDL's own default, unless a hint allowed it).
    if (engine_.app().sleepTimeout() == engine::AppServices::kNeverSleep && SDL_IsScreenSaverEnabled())
        SDL_DisableScreenSaver();
    audio_.setMasterVolume(engine_.audio().listenerVolume());
    Listener l = listener();
    for (const engine::SoundCommand& cmd : engine_.audio().drain()) audio_.play(cmd, l);

    kit::PlayerController* pc = kit::PlayerController::instance();
    float health = pc ? pc->health() : -1;
    if (pc && lastHealth_ >= 0 && health < lastHealth_) damage_ = 1;
    lastHealth_ = health;
    damage_ = std::max(0.0f, damage_ - realSeconds * 2.5f);

    // The mouse is taken by a click on the world while playing, and let go whenever play stops.
    if (replay_.isOpen() || !focused_ || !playing())
        input_.setCaptured(false);
    else if (clickedWorld_)
        input_.setCaptured(true);
}

void DesktopApp::draw(float realSeconds) {
    using namespace gl;
    int dw = 0, dh = 0;
    window_.drawableSize(dw, dh);
    if (dw <= 0 || dh <= 0) return;
    glDisable(GL_SCISSOR_TEST);
    // The 2D pass leaves depth writes off, and a clear with them off leaves the depth buffer as it was.
    glDepthMask(GL_TRUE);
    Letterbox lb = Letterbox::fit(float(dw), float(dh));
    GLint vx = GLint(lb.x + 0.5f), vw = GLint(lb.w + 0.5f), vh = GLint(lb.h + 0.5f);
    GLint vy = dh - GLint(lb.y + 0.5f) - vh;
    // The world pass clears its viewport; only bars beside or above it need black of their own, and
    // the scissor keeps the world's clear off them. (A software renderer pays for every clear.)
    if (vx > 0 || vy > 0 || vw < dw || vh < dh) {
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
    }
    glViewport(vx, vy, vw, vh);

    view_ = world_.draw(engine_, realSeconds);

    std::optional<engine::Vec2> hover = replay_.isOpen() ? std::nullopt : input_.mousePosition();
    kit::PlayerController* pc = kit::PlayerController::instance();
    batch_.begin(lb, atlas_);
    drawWorldImages(batch_, engine_, view_);
    if (pc) {
        drawEnemyMarkers(batch_, engine_, view_);
        drawDamageFlash(batch_, damage_);
    }
    drawCanvas(batch_, engine_.ui(), hover);
    if (pc && playing()) {
        drawTouchControls(batch_, touch_);
        if (!input_.captured() && !touch_.touchMode && !replay_.isOpen() && !opts_.perFrame)
            drawHint(batch_, "Click to aim and shoot with the mouse - Esc pauses");
    }
    drawBanners(batch_, network());
    if (auto ad = network().fullScreen()) drawFullScreenAd(batch_, *ad, network().settings().rewardedWatchSeconds, hover);
    batch_.flush();
    glDisable(GL_SCISSOR_TEST);
}

void DesktopApp::waitForLastFrame() {
#ifndef __EMSCRIPTEN__  // the browser keeps its own frames in flight, and WebGL 2 refuses a wait with a timeout
    // A software renderer queues whole frames and a loop without vsync outruns it: waiting for the
    // frame before this one keeps one frame in flight, so the picture never lags the input by more,
    // and the queue does not grow.
    if (frameFence_) {
        gl::glClientWaitSync(frameFence_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        gl::glDeleteSync(frameFence_);
    }
    frameFence_ = gl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

int DesktopApp::run() {
    std::string error;
    if (!startUp(error)) {
        // Said on stderr whatever the log's echo, since the game cannot start.
        std::fprintf(stderr, "iron-viper-raid: %s\n", error.c_str());
        shutDown();
        return 1;
    }
    frequency_ = double(SDL_GetPerformanceFrequency());
    lastCounter_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser calls each frame and must get control back between them: this returns at once, and
    // the page hears of the end through Module.onGameEnd. (Simulating an endless loop here would throw
    // through the callers, and wasm exceptions would run their destructors.)
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* app = static_cast<DesktopApp*>(self);
            if (app->step()) return;
            emscripten_cancel_main_loop();
            int rc = app->finish();
            if (rc == 0 && browserDriverExitCode) rc = *browserDriverExitCode;
            SDL_Quit();
            EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, rc);
        },
        this, 0, 0);
    return 0;
#else
    while (step()) {
    }
    return finish();
#endif
}

bool DesktopApp::step() {
    uint64_t start = SDL_GetPerformanceCounter();
    float real = float(double(start - lastCounter_) / frequency_);
    lastCounter_ = start;
    try {
        if (!opts_.injectPath.empty()) {
            EventInjector::Status st = injector_.beforeEvents(engine_, window_.sdl());
            if (st != EventInjector::Status::Running) {
                injectFailed_ = st == EventInjector::Status::Failed;
                return false;
            }
        }
        if (!pollEvents()) return false;
        float dt = opts_.fixedFrameSeconds > 0 ? opts_.fixedFrameSeconds : real;
        engine::FrameInput in = input_.take(dt);
        if (replay_.isOpen() && !replay_.next(in)) {
            Log::info("replay of " + opts_.replayPath + " ended after " + std::to_string(replay_.framesRead()) + " frames");
            return false;
        }
        recorder_.write(in);
        beforeFrame(in);
        if (opts_.perFrame) {
            try {
                opts_.perFrame(engine_, int(frame_));
            } catch (const std::exception& ex) {
                Log::exception(std::string("frame driver failed: ") + ex.what());
            }
        }
        engine_.runFrame(in);
        afterFrame(in, real);
        if (!minimised_) {
            draw(real);
            window_.swap();
            waitForLastFrame();
        } else {
#ifndef __EMSCRIPTEN__
            SDL_Delay(16);
#endif
        }
    } catch (const std::exception& ex) {
        Log::exception(std::string("desktop frame failed: ") + ex.what());
    }
    ++frame_;
    if (opts_.frames > 0 && frame_ >= opts_.frames) return false;
    if (engine_.app().quitRequested()) return false;
#ifndef __EMSCRIPTEN__
    // Where vsync does not hold the frame back, keep to about 60 frames a second.
    if (opts_.fixedFrameSeconds <= 0) {
        double spent = double(SDL_GetPerformanceCounter() - start) / frequency_;
        if (!window_.vsync() || spent < 0.004)
            if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
    }
#endif
    return true;
}

int DesktopApp::finish() {
    std::string error;
    int rc = injectFailed_ ? 1 : 0;
    if (!opts_.screenshotPath.empty()) {
        int dw = 0, dh = 0;
        window_.drawableSize(dw, dh);
        draw(0);
        gl::glFinish();
        if (writeScreenshot(opts_.screenshotPath, dw, dh, error)) {
            Log::info("screenshot " + opts_.screenshotPath);
        } else {
            std::fprintf(stderr, "iron-viper-raid: %s\n", error.c_str());
            rc = 1;
        }
    }
    engine_.prefs().save();
    shutDown();
    return rc;
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

engine::Engine* pageEngine = nullptr;
// The bot's hands on the player's controls, while a page's test asks for them.
BotPilot pagePilot;
bool pageHunting = false;

// A reference-space rectangle in the page's CSS pixels, relative to the canvas.
float* toPage(engine::Rect r) {
    static float out[4];
    int w = 0, h = 0;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window) SDL_GetWindowSize(window, &w, &h);
    Letterbox lb = Letterbox::fit(float(w), float(h));
    out[0] = lb.x + r.x * lb.scale;
    out[1] = lb.y + r.y * lb.scale;
    out[2] = r.w * lb.scale;
    out[3] = r.h * lb.scale;
    return out;
}

}  // namespace

// For the page's tests, which tap buttons by name as a player would tap them: where the shown,
// interactable button of that name is ([x, y, w, h] in CSS pixels from the canvas' corner; w is 0
// when there is none), and where a touch control is.
extern "C" EMSCRIPTEN_KEEPALIVE float* ivr_button_rect(const char* name) {
    engine::Button* b = pageEngine ? pageEngine->ui().findButton(name, true) : nullptr;
    engine::RectTransform* rt = b ? b->gameObject().getComponent<engine::RectTransform>() : nullptr;
    return toPage(rt && rt->gameObject().activeInHierarchy() ? rt->screenRect() : engine::Rect{});
}

// Hands the mission's fight to the bot pilot (1) or takes it back (0), for tests that tap the
// menus and panels themselves.
extern "C" EMSCRIPTEN_KEEPALIVE void ivr_hunt(int on) {
    if (on && !pageHunting) pagePilot.reset();
    if (!on && pageHunting) pagePilot.release();
    pageHunting = on != 0;
}

// Sets a whole-number key of the saved progress, as tests seed a store (open levels, cash).
extern "C" EMSCRIPTEN_KEEPALIVE void ivr_set_int(const char* key, int value) {
    if (pageEngine) pageEngine->prefs().setInt(key, value);
}

// The close control of a full-screen ad once it can be closed.
extern "C" EMSCRIPTEN_KEEPALIVE float* ivr_ad_close_rect() {
    auto ad = network().fullScreen();
    return toPage(ad && ad->closable ? fullScreenAdCloseRect() : engine::Rect{});
}

extern "C" EMSCRIPTEN_KEEPALIVE float* ivr_touch_control_rect(const char* label) {
    for (const kit::TouchButtonPlace& b : kit::touchButtons())
        if (std::string(label) == b.label)
            return toPage({b.center.x - b.radius, b.center.y - b.radius, 2 * b.radius, 2 * b.radius});
    return toPage({});
}
#endif

int runDesktop(engine::Engine& engine, const DesktopOptions& options) {
#ifdef __EMSCRIPTEN__
    pageEngine = &engine;
    static DesktopApp app(engine, options);
    return app.run();
#else
    int rc = 0;
    {
        DesktopApp app(engine, options);
        rc = app.run();
    }
    SDL_Quit();
    return rc;
#endif
}

int runDesktopGame(engine::Engine& engine, const Options& o) {
    IVR_PAGE_LIFETIME DesktopOptions d;
    d.fullscreen = o.fullscreen;
    d.frames = frameBudget(o, 0);
    d.screenshotPath = o.screenshotPath;
    d.recordPath = o.recordPath;
    d.replayPath = o.replayPath;
    d.injectPath = o.injectPath;
    // Injected input counts fixed frames, so that the same steps end in the same state every time.
    if (!o.injectPath.empty()) d.fixedFrameSeconds = static_cast<float>(kHeadlessFrameSeconds);
    IVR_PAGE_LIFETIME int exitCode = 0;
#ifdef __EMSCRIPTEN__
    browserDriverExitCode = &exitCode;
#endif
    IVR_PAGE_LIFETIME ScriptRunner script;
    IVR_PAGE_LIFETIME std::unique_ptr<Autoplay> bot;
    if (!o.scriptPath.empty()) {
        if (!script.load(o.scriptPath)) {
            std::fprintf(stderr, "iron-viper-raid: %s\n", script.error().c_str());
            return 2;
        }
        d.interactiveAds = false;
        // A scripted run counts fixed frames, so the same script ends in the same state every time.
        d.fixedFrameSeconds = static_cast<float>(kHeadlessFrameSeconds);
        d.perFrame = [&](engine::Engine& e, int frame) {
            if (frame > 0) script.afterFrame(e);
            auto status = script.beforeFrame(e);
            if (status == ScriptRunner::Status::Running) return;
            exitCode = status == ScriptRunner::Status::Failed ? 1 : 0;
            e.app().quit();
        };
    } else if (o.autoplay) {
        d.interactiveAds = false;
        bot = std::make_unique<Autoplay>(o);
        d.perFrame = [&](engine::Engine& e, int) {
            if (bot->beforeFrame(e)) return;
            exitCode = bot->exitCode();
            e.app().quit();
        };
    }
#ifdef __EMSCRIPTEN__
    if (!d.perFrame)
        d.perFrame = [](engine::Engine& e, int) {
            if (pageHunting) pagePilot.step(e);
        };
#endif
    int rc = runDesktop(engine, d);
    return rc != 0 ? rc : exitCode;
}

}  // namespace app
