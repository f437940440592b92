// Exported to the page's JavaScript (Module._ivr_...).
#include "app/web/page_hooks.h"

#include <SDL.h>
#include <emscripten.h>

#include <optional>
#include <string>

#include "app/drivers/bot_pilot.h"
#include "app/drivers/screen_places.h"
#include "app/sdl_gl/letterbox.h"

namespace app {

namespace {

GameSession* pageSession = nullptr;
BotPilot pagePilot;
bool pageHunting = false;

// A reference-space rectangle of `size` around `centre` in the page's CSS pixels, relative to the
// canvas ([x, y, w, h]; w is 0 when there is nothing).
float* toPage(std::optional<engine::Vec2> centre, engine::Vec2 size) {
    static float out[4];
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!centre) return out;
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &w, &h);
    Letterbox lb = Letterbox::fit(float(w), float(h));
    out[0] = lb.x + (centre->x - size.x / 2) * lb.scale;
    out[1] = lb.y + (centre->y - size.y / 2) * lb.scale;
    out[2] = size.x * lb.scale;
    out[3] = size.y * lb.scale;
    return out;
}

}  // namespace

void installPageHooks(GameSession& session) {
    pageSession = &session;
    session.setDriver([](engine::Engine& e, int64_t) {
        if (pageHunting) pagePilot.step(e);
        return true;
    });
}

}  // namespace app

using app::pageHunting;
using app::pagePilot;
using app::pageSession;

// Where the shown, interactable button of that name is, when a tap there would reach it.
extern "C" EMSCRIPTEN_KEEPALIVE float* ivr_button_rect(const char* name) {
    return app::toPage(pageSession ? app::buttonOnTop(pageSession->engine(), name) : std::nullopt, {8, 8});
}

extern "C" EMSCRIPTEN_KEEPALIVE float* ivr_touch_control_rect(const char* label) {
    return app::toPage(pageSession ? app::touchControl(pageSession->engine(), label) : std::nullopt, {8, 8});
}

// The close control of a full-screen ad once it can be closed.
extern "C" EMSCRIPTEN_KEEPALIVE float* ivr_ad_close_rect() {
    return app::toPage(pageSession ? app::adCloseControl(pageSession->engine()) : std::nullopt, {8, 8});
}

// Hands the mission's fight to the bot (1) or takes it back (0), for tests that tap the menus and
// panels themselves.
extern "C" EMSCRIPTEN_KEEPALIVE void ivr_hunt(int on) {
    if (on && !pageHunting) pagePilot.reset();
    if (!on && pageHunting && pageSession) pagePilot.release(pageSession->engine());
    pageHunting = on != 0;
}

// Sets a whole-number key of the saved progress, as tests seed a store (open levels, cash).
extern "C" EMSCRIPTEN_KEEPALIVE void ivr_set_int(const char* key, int value) {
    if (pageSession) pageSession->engine().prefs().setInt(key, value);
}

// Reads a whole-number key of the saved progress (`fallback` when it is absent), as tests check a store.
extern "C" EMSCRIPTEN_KEEPALIVE int ivr_get_int(const char* key, int fallback) {
    return pageSession ? pageSession->engine().prefs().getInt(key, fallback) : fallback;
}
