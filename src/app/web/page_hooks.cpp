// Exported to the page's JavaScript (Module._ivr_...).
#include "app/web/page_hooks.h"

#include <SDL.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/drivers/bot_pilot.h"
#include "app/drivers/screen_places.h"
#include "app/sdl_gl/letterbox.h"
#include "app/session/full_screen_ad_layout.h"
#include "menu/touch_layout_editor.h"
#include "platform/kit/character_body.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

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

// The letterbox of the page's canvas: reference space to its CSS px.
Letterbox pageLetterbox() {
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &w, &h);
    return Letterbox::fit(float(w), float(h));
}

// One entry of ivrControls(): a reference-space rectangle in the canvas's CSS px, with a text's height.
void appendControl(std::string& out, const Letterbox& lb, const std::string& name, const char* kind,
                   const engine::Rect& r, float textSize = 0) {
    std::string escaped;
    for (char c : name) {
        if (c == '"' || c == '\\') escaped += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
    }
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, R"(,"x":%.1f,"y":%.1f,"w":%.1f,"h":%.1f)", lb.x + r.x * lb.scale,
                  lb.y + r.y * lb.scale, r.w * lb.scale, r.h * lb.scale);
    out += out.size() > 1 ? "," : "";
    out += R"({"name":")" + escaped + R"(","kind":")" + kind + "\"" + numbers;
    if (textSize > 0) {
        std::snprintf(numbers, sizeof numbers, R"(,"size":%.1f)", textSize * lb.scale);
        out += numbers;
    }
    out += "}";
}

// Whether a tap at the button's middle reaches it (nothing above takes it, no scroll view clips it).
bool tapReaches(const engine::UiSystem& ui, engine::Button& b) {
    const engine::GameObject& o = b.gameObject();
    if (engine::UiSystem::clippedOut(o) || engine::UiSystem::inGrace(o)) return false;
    const engine::GameObject* hit =
        ui.hitTest(o.getComponent<engine::RectTransform>()->screenRect().center());
    for (; hit; hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit == &o) return true;
    return false;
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

using app::appendControl;
using app::fullScreenAdCloseRect;
using app::Letterbox;
using app::pageHunting;
using app::pageLetterbox;
using app::pagePilot;
using app::pageSession;
using app::tapReaches;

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

// The game's own seconds since its start (real frame times, each clamped as the engine clamps them), for
// tests that wait on the game rather than on the wall clock: a slow page runs fewer game seconds a second.
extern "C" EMSCRIPTEN_KEEPALIVE double ivr_game_seconds() {
    return pageSession ? pageSession->engine().time().unscaledTime : 0;
}

// Every control a tap would reach now, as JSON [{name, kind, x, y, w, h}] in the canvas's CSS px:
// buttons by their object names (kind "button"), the touch controls by their labels ("touch"), the
// layout editor's buttons that a finger drags by their objects' names ("drag"), the full-screen ad's
// close control ("ad-close"); then every text drawn, with its height ("text", size).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ivr_controls() {
    static std::string out;
    out = "[";
    if (!pageSession) return (out += "]").c_str();
    engine::Engine& e = pageSession->engine();
    const Letterbox lb = pageLetterbox();
    if (app::adCloseControl(e)) {
        const engine::Rect r = fullScreenAdCloseRect(e.ui().screen());
        appendControl(out, lb, "ad-close", "ad-close", r);
    } else {
        for (engine::Button* b : e.ui().pressableButtons())
            if (tapReaches(e.ui(), *b))
                appendControl(out, lb, b->gameObject().name(), "button",
                              b->gameObject().getComponent<engine::RectTransform>()->screenRect());
        for (TouchLayoutEditor* editor : e.findObjectsOfType<TouchLayoutEditor>())
            for (const TouchLayoutEditor::Shown& s : editor->shown)
                if (const engine::Image* circle = s.circle.get())
                    appendControl(out, lb, circle->gameObject().name(), "drag",
                                  circle->gameObject().getComponent<engine::RectTransform>()->screenRect());
    }
    const engine::FrameOutput& frame = pageSession->output();
    for (const engine::UiItem& item : frame.ui) {
        if (item.shape == engine::UiShape::Label && item.name.rfind("touch:", 0) == 0) {
            const std::string label = item.name.substr(6);
            for (const kit::TouchButtonPlace& p : kit::touchButtons(e.ui().screen()))
                if (label == p.label)
                    appendControl(out, lb, label, "touch",
                                  {p.center.x - p.radius, p.center.y - p.radius, 2 * p.radius, 2 * p.radius});
        }
        if ((item.shape == engine::UiShape::Text || item.shape == engine::UiShape::Label) &&
            !item.text.empty() && item.color.a > 0.05f) {
            engine::Rect r = item.rect;
            if (item.shape == engine::UiShape::Label)
                r = {item.a.x, item.a.y - item.fontSize / 2, 0, item.fontSize};
            appendControl(out, lb, item.text, "text", r, item.fontSize);
        }
    }
    return (out += "]").c_str();
}

// What a player sees of the fight now, for tests whose finger plays it: the crosshair, and every enemy
// the HUD marks, as JSON {"crosshair": [x, y] or null, "living": N, "enemies": [{"x", "y", "on", "m",
// "yaw"}]} in the canvas's CSS px: x and y the chest of an enemy in sight on screen ("on" true), its
// distance in metres, and how far to the right of the view it stands in degrees (the edge arrow's side).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ivr_sight() {
    static std::string out;
    out = R"({"crosshair":)";
    if (!pageSession) return (out += R"(null,"living":0,"enemies":[]})").c_str();
    engine::Engine& e = pageSession->engine();
    const Letterbox lb = pageLetterbox();
    char buf[200];
    std::string cross = "null";
    for (engine::Image* img : e.findObjectsOfType<engine::Image>())
        if (img->shape == engine::ImageShape::Crosshair && img->enabled())
            if (auto* rt = img->gameObject().getComponent<engine::RectTransform>()) {
                const engine::Vec2 c = rt->screenRect().center();
                std::snprintf(buf, sizeof buf, "[%.1f,%.1f]", lb.x + c.x * lb.scale, lb.y + c.y * lb.scale);
                cross = buf;
            }
    out += cross;
    int living = 0;
    for (kit::EnemyController* enemy : e.findObjectsOfType<kit::EnemyController>(true))
        living += kit::isLivingEnemy(enemy) ? 1 : 0;
    out += R"(,"living":)" + std::to_string(living) + R"(,"enemies":[)";
    const kit::PlayerController* player = kit::PlayerController::of(e);
    const engine::CameraView& view = pageSession->output().camera;
    bool first = true;
    for (const app::EnemySight::Marked& m : pageSession->sight().marked()) {
        if (!player || !view.valid) break;
        const engine::Vec3 feet = m.enemy->transform().position();
        const engine::Vec3 d = feet - player->transform().position();
        const float yaw =
            std::remainder(std::atan2(d.x, d.z) * engine::kRadToDeg - player->yawDegrees(), 360.0f);
        engine::Vec2 p;
        const bool on = m.inSight && view.project(feet + engine::Vec3{0, kit::kEnemyChestHeight, 0}, p) &&
                        p.x >= 0 && p.y >= 0 && p.x <= view.screen.x && p.y <= view.screen.y;
        std::snprintf(buf, sizeof buf, R"(%s{"x":%.1f,"y":%.1f,"on":%s,"m":%.1f,"yaw":%.1f})",
                      first ? "" : ",", on ? lb.x + p.x * lb.scale : 0.0f, on ? lb.y + p.y * lb.scale : 0.0f,
                      on ? "true" : "false", d.flat().length(), yaw);
        out += buf;
        first = false;
    }
    return (out += "]}").c_str();
}
