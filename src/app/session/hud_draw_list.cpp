// Overlay items over the world.
#include "app/session/hud_draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/session/banner_layout.h"
#include "app/session/ui_draw_list.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace app {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Color kMarker{0.95f, 0.22f, 0.16f, 0.95f};
constexpr Color kShade{0, 0, 0, 0.5f};

Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 1e-6f ? v * (1 / l) : Vec2{0, 1};
}

void arrowHead(UiList& list, Vec2 at, Vec2 dir, float size, Color c) {
    Vec2 perp{-dir.y, dir.x};
    list.triangle(at + dir * size, at - dir * (size * 0.6f) + perp * (size * 0.8f),
                  at - dir * (size * 0.6f) - perp * (size * 0.8f), c);
}

bool onScreen(Vec2 p, Vec2 screen, float margin) {
    return p.x >= margin && p.y >= margin && p.x <= screen.x - margin && p.y <= screen.y - margin;
}

// The ring inside the screen's edge that the arrows' centres run along, walked clockwise from its top
// left corner.
struct EdgeRing {
    Rect r;
    float length() const { return 2 * (r.w + r.h); }
    Vec2 at(float s) const {
        const float len = length();
        s = std::fmod(std::fmod(s, len) + len, len);
        if (s < r.w) return {r.x + s, r.y};
        if ((s -= r.w) < r.h) return {r.x + r.w, r.y + s};
        if ((s -= r.h) < r.w) return {r.x + r.w - s, r.y + r.h};
        return {r.x, r.y + r.h - (s - r.w)};
    }
    // How far along the ring a point of it lies.
    float along(Vec2 p) const {
        const float right = r.x + r.w, bottom = r.y + r.h;
        auto near = [](float a, float b) { return std::fabs(a - b) < 0.5f; };
        if (near(p.y, r.y)) return p.x - r.x;
        if (near(p.x, right)) return r.w + (p.y - r.y);
        if (near(p.y, bottom)) return r.w + r.h + (right - p.x);
        return 2 * r.w + r.h + (bottom - p.y);
    }
};

constexpr float kArrowRadius = 26;
constexpr float kLabelOffset = 54;

// What an arrow covers: its disc and, further in, its distance.
std::array<Rect, 2> arrowFootprint(Vec2 at, Vec2 dir) {
    const Vec2 label = at - dir * kLabelOffset;
    return {Rect{at.x - kArrowRadius, at.y - kArrowRadius, 2 * kArrowRadius, 2 * kArrowRadius},
            Rect{label.x - 24, label.y - 11, 48, 22}};
}

// Out of sight: an arrow at the edge of the screen towards the enemy. It keeps clear of the HUD's
// panels and controls and of the arrows already there, moved along the edge to the nearest free place
// (where none is free it stays where it points).
void edgeArrow(UiList& list, const engine::CameraView& view, Vec3 target, float dist,
               std::vector<Rect>& keepClear) {
    Vec3 d = target + Vec3{0, 1.2f, 0} - view.eye;
    Vec2 dir = normalized({d.dot(view.rotation.right()), -d.dot(view.rotation.up())});
    if (d.dot(view.rotation.forward()) < 0 && std::fabs(dir.x) < 0.2f)
        dir = normalized({dir.x < 0 ? -1.0f : 1.0f, dir.y});
    Vec2 c = view.screen * 0.5f;
    constexpr float kInset = 54;
    float tx = std::fabs(dir.x) > 1e-4f ? (c.x - kInset) / std::fabs(dir.x) : 1e9f;
    float ty = std::fabs(dir.y) > 1e-4f ? (c.y - kInset) / std::fabs(dir.y) : 1e9f;
    const Vec2 aim = c + dir * std::min(tx, ty);
    const EdgeRing ring{{kInset, kInset, view.screen.x - 2 * kInset, view.screen.y - 2 * kInset}};
    auto free = [&](Vec2 p) {
        for (const Rect& part : arrowFootprint(p, dir))
            for (const Rect& k : keepClear)
                if (overlaps(part, k)) return false;
        return true;
    };
    Vec2 at = aim;
    constexpr float kStep = 10;
    const float from = ring.along(aim);
    for (float shift = 0; shift <= ring.length() / 2; shift += kStep) {
        if (free(ring.at(from + shift))) {
            at = ring.at(from + shift);
            break;
        }
        if (free(ring.at(from - shift))) {
            at = ring.at(from - shift);
            break;
        }
    }
    for (const Rect& part : arrowFootprint(at, dir)) keepClear.push_back(part);
    list.ellipse({at.x - kArrowRadius, at.y - kArrowRadius, 2 * kArrowRadius, 2 * kArrowRadius},
                 Color{0, 0, 0, 0.35f});
    arrowHead(list, at + dir * 4, dir, 17, kMarker);
    list.label(std::to_string(int(std::lround(dist))) + " m", at - dir * kLabelOffset, 16,
               Color{1, 1, 1, 0.9f});
}

}  // namespace

void listEnemyMarkers(engine::Engine& engine, const std::vector<EnemySight::Marked>& marked,
                      const engine::CameraView& view, const std::vector<engine::Rect>& keepClear,
                      std::vector<engine::UiItem>& out) {
    kit::PlayerController* player = kit::PlayerController::of(engine);
    if (!view.valid || !player || !player->isAlive()) return;
    UiList list(out);
    Vec3 from = player->transform().position();
    std::vector<Rect> taken = keepClear;
    for (const EnemySight::Marked& m : marked) {
        Vec3 feet = m.enemy->transform().position();
        float dist = engine::distance(from, feet);
        Vec2 p;
        if (!m.inSight || !view.project(feet + Vec3{0, 2.25f, 0}, p) || !onScreen(p, view.screen, 0)) {
            edgeArrow(list, view, feet, dist, taken);
            continue;
        }
        float s = std::clamp(260.0f / std::max(dist, 1.0f), 7.0f, 15.0f);
        // Above the health bar that hangs at the same height.
        p.y -= 18;
        arrowHead(list, p + Vec2{0, 1}, {0, 1}, s + 2, kShade);
        arrowHead(list, p, {0, 1}, s, kMarker);
    }
}

void listWorldImages(engine::Engine& engine, const engine::CameraView& view, const EnemySight& sight,
                     std::vector<engine::UiItem>& out) {
    if (!view.valid) return;
    UiList list(out);
    for (engine::Image* img : engine.findObjectsOfType<engine::Image>()) {
        engine::GameObject& o = img->gameObject();
        if (!img->enabled() || !img->enabledImage || o.getComponent<engine::RectTransform>() ||
            o.getComponentInParent<engine::Canvas>())
            continue;
        // An enemy's health bar shows only while the enemy is in sight.
        if (auto* enemy = o.getComponentInParent<kit::EnemyController>(); enemy && !sight.inSight(enemy))
            continue;
        Vec3 at = o.transform().position();
        float dist = engine::distance(at, view.eye);
        Vec2 p;
        if (dist > 120 || !view.project(at, p) || !onScreen(p, view.screen, -60)) continue;
        float w = std::clamp(900.0f / std::max(dist, 1.0f), 28.0f, 84.0f), h = std::max(4.0f, w * 0.13f);
        Rect r{p.x - w / 2, p.y - h / 2, w, h};
        float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
        switch (img->shape) {
            case engine::ImageShape::Frame:
                list.frame({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, 1.5f, img->color);
                break;
            case engine::ImageShape::Circle:
                list.ellipse({p.x - h, p.y - h, 2 * h, 2 * h}, img->color);
                break;
            default:
                list.rect({r.x, r.y, r.w * fill, r.h}, img->color);
                break;
        }
    }
}

void listTouchControls(const kit::TouchState& touch, Vec2 screen, std::vector<engine::UiItem>& out) {
    if (!touch.touchMode) return;
    UiList list(out);
    const float kR = kit::stickRadius(screen);
    const float knob = kR * 0.4f;
    if (const kit::TouchState::Finger* s = touch.stick()) {
        list.ring(s->origin, kR, 4, Color{1, 1, 1, 0.35f});
        list.ellipse({s->origin.x - kR, s->origin.y - kR, 2 * kR, 2 * kR}, Color{0, 0, 0, 0.18f});
        Vec2 off = s->position - s->origin;
        float len = off.length();
        if (len > kR) off = off * (kR / len);
        Vec2 k = s->origin + off;
        list.ellipse({k.x - knob, k.y - knob, 2 * knob, 2 * knob}, Color{1, 1, 1, 0.45f});
    } else {
        const Vec2 stickHome =
            engine::isPhoneScreen(screen) ? Vec2{110, screen.y - 110} : Vec2{190, screen.y - 180};
        list.ring(stickHome, kR * 70 / 90, 3, Color{1, 1, 1, 0.16f});
        list.label("MOVE", stickHome, 16, Color{1, 1, 1, 0.3f});
    }
    for (const kit::TouchButtonPlace& p : kit::touchButtons(screen)) {
        bool on = touch.held(p.button) || (p.button == kit::TouchButton::Aim && touch.aimToggled);
        Rect r{p.center.x - p.radius, p.center.y - p.radius, 2 * p.radius, 2 * p.radius};
        // The player's opacity fades the control at rest; a held one shows in full.
        const float a = on ? 1 : p.opacity;
        list.ellipse(r, on ? Color{0.95f, 0.65f, 0.12f, 0.55f} : Color{0, 0, 0, 0.3f * a});
        list.ring(p.center, p.radius, 3, Color{1, 1, 1, on ? 0.8f : 0.5f * a});
        // The label names the control, so that input tools can find it.
        list.label(p.label, p.center, std::clamp(p.radius * 0.42f, 14.0f, 24.0f), Color{1, 1, 1, 0.85f * a})
            .name = std::string("touch:") + p.label;
    }
}

void listDamageEdge(float amount, Vec2 screen, std::vector<engine::UiItem>& out) {
    if (amount <= 0.003f) return;
    UiList list(out);
    float a = std::clamp(amount, 0.0f, 1.0f);
    // Thin bands, each a little more see-through than the one outside it: a soft red vignette
    // that fades into the picture rather than ending at an edge.
    constexpr int kBands = 10;
    constexpr float kBand = 6;
    for (int i = 0; i < kBands; ++i) {
        float k = 1 - float(i) / kBands;
        float inset = float(i) * kBand;
        Rect r{inset, inset, screen.x - 2 * inset, screen.y - 2 * inset};
        list.frame(r, kBand, Color{0.78f, 0.03f, 0.02f, 0.6f * a * k * k});
    }
}

void listDamageDirection(const engine::CameraView& view, Vec3 from, float amount,
                         std::vector<engine::UiItem>& out) {
    if (!view.valid || amount <= 0) return;
    Vec3 d = from - view.eye;
    Vec3 right = view.rotation.right(), ahead = view.rotation.forward();
    // On the ground plane: straight ahead points up the screen, behind points down.
    Vec2 dir = normalized(
        {d.dot(right), -(d.x * ahead.x + d.z * ahead.z) / std::max(1e-4f, std::hypot(ahead.x, ahead.z))});
    UiList list(out);
    Vec2 c = view.screen * 0.5f;
    float a = std::clamp(amount, 0.0f, 1.0f);
    Vec2 at = c + dir * 150;
    Vec2 side{-dir.y, dir.x};
    list.line(at - side * 46 - dir * 10, at + side * 46 - dir * 10, 7, Color{0.9f, 0.08f, 0.05f, 0.55f * a});
    arrowHead(list, at + dir * 6, dir, 20, Color{0.95f, 0.12f, 0.08f, 0.9f * a});
}

void listHint(const std::string& text, Vec2 screen, std::vector<engine::UiItem>& out) {
    UiList list(out);
    // About half an em a character in the game's font.
    float w = float(text.size()) * 18 * 0.52f + 32;
    Rect r{screen.x / 2 - w / 2, screen.y - 118, w, 32};
    list.rect(r, Color{0, 0, 0, 0.45f});
    list.label(text, r.center(), 18, Color{1, 1, 1, 0.85f});
}

}  // namespace app

namespace app {

void listNotice(const std::string& text, float alpha, Vec2 screen, std::vector<engine::UiItem>& out) {
    UiList list(out);
    float a = std::clamp(alpha, 0.0f, 1.0f);
    // About half an em a character in the game's font.
    float w = float(text.size()) * 24 * 0.55f + 48;
    // Below the kill counter, above the panels.
    Rect r{screen.x / 2 - w / 2, 72, w, 46};
    list.rect(r, Color{0.05f, 0.2f, 0.1f, 0.92f * a});
    list.frame(r, 2, Color{0.95f, 0.65f, 0.12f, a});
    list.label(text, r.center(), 24, Color{1, 1, 1, a});
}

}  // namespace app
