// Overlay drawing.
#include "app/desktop/overlays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace app {

using engine::Color;
using engine::Rect;
using engine::TextAlign;
using engine::Vec2;
using engine::Vec3;

namespace {

// Draws the layers that lie over the rendered world, each function turning game, input or ad state
// into shapes and labels on the batch it is given. The two world layers take positions through the
// view's projection and draw nothing while the view is invalid; the others work directly in
// reference units, with y growing downwards. No state is kept between calls, so each frame has to
// pass everything in again. Shapes cover one another in the order they are issued, which is why
// shades and panels come before what sits on them.
constexpr Color kMarker{0.95f, 0.22f, 0.16f, 0.95f};
constexpr Color kShade{0, 0, 0, 0.5f};
constexpr Color kAdPaper{0.97f, 0.97f, 0.95f, 1};
constexpr Color kAdInk{0.12f, 0.14f, 0.18f, 1};
constexpr Color kAdBlue{0.16f, 0.42f, 0.86f, 1};

// A vector too short to have a direction gives {0, 1}, down on the screen, so callers get a usable
// direction without dividing by zero.
Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 1e-6f ? v * (1 / l) : Vec2{0, 1};
}

// `dir` has to be of unit length, since it sets the size. The tip lies `size` ahead of `at` and
// the base 0.6 of `size` behind: a size of 10 gives a head 16 long and 16 wide.
void arrowHead(Batch2D& b, Vec2 at, Vec2 dir, float size, Color c) {
    Vec2 perp{-dir.y, dir.x};
    b.triangle(at + dir * size, at - dir * (size * 0.6f) + perp * (size * 0.8f), at - dir * (size * 0.6f) - perp * (size * 0.8f), c);
}

// A negative margin widens the accepted area beyond the screen instead of shrinking it;
// drawWorldImages relies on that.
bool onScreen(Vec2 p, float margin) {
    return p.x >= margin && p.y >= margin && p.x <= engine::kReferenceWidth - margin &&
           p.y <= engine::kReferenceHeight - margin;
}

}  // namespace

void drawEnemyMarkers(Batch2D& b, engine::Engine& engine, const WorldView& view) {
    kit::PlayerController* player = kit::PlayerController::of(engine);
    if (!view.valid || !player) return;
    Vec3 from = player->transform().position();
    bool anyShown = false;
    kit::EnemyController* nearest = nullptr;
    float nearestDist = std::numeric_limits<float>::max();
    for (kit::EnemyController* e : engine.findObjectsOfType<kit::EnemyController>()) {
        // Dead and disabled enemies must drop out here, before the nearest is chosen, or the edge
        // arrow could point at a corpse.
        if (!e->enabled() || e->isDead()) continue;
        Vec3 head = e->transform().position() + Vec3{0, 2.25f, 0};
        float dist = engine::distance(from, e->transform().position());
        // Recorded before the visibility test, so that an enemy out of view can still become the
        // target of the edge arrow.
        if (dist < nearestDist) nearestDist = dist, nearest = e;
        Vec2 p;
        if (!view.project(head, p) || !onScreen(p, 0)) continue;
        anyShown = true;
        // Size falls with distance between two limits: 15 up to about 17 units away, 13 at 20, and
        // 7 from about 37 on. The inner max keeps a distance near zero from dividing.
        float s = std::clamp(260.0f / std::max(dist, 1.0f), 7.0f, 15.0f);
        Vec2 down{0, 1};
        // Above the health bar that hangs at the same height.
        p.y -= 18;
        // The shade goes first and slightly larger, so that a dark rim stays visible around the
        // marker against a bright background.
        arrowHead(b, p + Vec2{0, b.pixel()}, down, s + 2 * b.pixel(), kShade);
        arrowHead(b, p, down, s, kMarker);
    }
    // One marker in view is enough to suppress the edge arrow, even if a nearer enemy is out of
    // view.
    if (anyShown || !nearest) return;

    // None in view: an arrow at the edge of the screen towards the nearest.
    Vec3 d = nearest->transform().position() + Vec3{0, 1.2f, 0} - view.eye;
    // The offset is split along the camera's right and up axes; up is negated because screen y
    // grows downwards. Depth is ignored here, so this also works for enemies that cannot be
    // projected.
    Vec2 dir = normalized({d.dot(view.rotation.right()), -d.dot(view.rotation.up())});
    // An enemy behind the camera with little sideways offset would give an arrow straight up or
    // down, which does not tell the player to turn. Pushing x to a full step sideways fixes the
    // side: {0.1, 0.99} becomes about {0.71, 0.70}. With no sideways offset at all, the right is
    // chosen.
    if (d.dot(view.rotation.forward()) < 0 && std::fabs(dir.x) < 0.2f) dir = normalized({dir.x < 0 ? -1.0f : 1.0f, dir.y});
    Vec2 c{engine::kReferenceWidth / 2, engine::kReferenceHeight / 2};
    constexpr float kInset = 54;
    // Distance along `dir` from the centre to the left or right border, inset by kInset; `ty` is
    // the same for top and bottom. The smaller one is the border met first. 1e9 stands for a
    // border that is never met, and as `dir` has unit length, at most one of the two can be that.
    float tx = std::fabs(dir.x) > 1e-4f ? (c.x - kInset) / std::fabs(dir.x) : 1e9f;
    float ty = std::fabs(dir.y) > 1e-4f ? (c.y - kInset) / std::fabs(dir.y) : 1e9f;
    Vec2 at = c + dir * std::min(tx, ty);
    b.ellipse({at.x - 26, at.y - 26, 52, 52}, Color{0, 0, 0, 0.35f});
    arrowHead(b, at + dir * 4, dir, 17, kMarker);
    // Placed 44 back towards the centre so the text stays on screen and clear of the arrow. The
    // distance is measured from the player, not the camera, and rounded: 12.6 reads "13 m".
    b.label(std::to_string(int(std::lround(nearestDist))) + " m", at - dir * 44, 16, Color{1, 1, 1, 0.9f});
}

void drawWorldImages(Batch2D& b, engine::Engine& engine, const WorldView& view) {
    if (!view.valid) return;
    for (engine::Image* img : engine.findObjectsOfType<engine::Image>()) {
        engine::GameObject& o = img->gameObject();
        // Images with a RectTransform or a Canvas above them belong to the canvas layout and would
        // appear a second time if drawn here.
        if (!img->enabled() || !img->enabledImage || o.getComponent<engine::RectTransform>() ||
            o.getComponentInParent<engine::Canvas>())
            continue;
        Vec3 at = o.transform().position();
        float dist = engine::distance(at, view.eye);
        Vec2 p;
        // The centre may lie up to 60 outside the screen. Bars are at most 84 wide, so they slide
        // out over the edge instead of vanishing while half is still visible.
        if (dist > 120 || !view.project(at, p) || !onScreen(p, -60)) continue;
        // At 20 units away a bar is 45 wide and 5.85 high. The width stops at 84 close up and at
        // 28 far off, where the height is held at 4 so the bar does not thin out.
        float w = std::clamp(900.0f / std::max(dist, 1.0f), 28.0f, 84.0f), h = std::max(4.0f, w * 0.13f);
        Rect r{p.x - w / 2, p.y - h / 2, w, h};
        float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
        switch (img->shape) {
            // The frame sits one unit outside the rectangle that a bar at the same position fills,
            // so the two line up. Only the default shape honours `fill`, shrinking from the right.
            case engine::ImageShape::Frame: b.frame({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, 1.5f, img->color); break;
            case engine::ImageShape::Circle: b.ellipse({p.x - h, p.y - h, 2 * h, 2 * h}, img->color); break;
            default: b.rect({r.x, r.y, r.w * fill, r.h}, img->color); break;
        }
    }
}

void drawTouchControls(Batch2D& b, const kit::TouchState& touch) {
    if (!touch.touchMode) return;
    // While a finger steers, the stick is drawn where that finger went down; otherwise a faint
    // ring at a fixed place shows where to put the thumb.
    if (const kit::TouchState::Finger* s = touch.stick()) {
        b.ring(s->origin, kit::tuning::kStickRadius, 4, Color{1, 1, 1, 0.35f});
        b.ellipse({s->origin.x - kit::tuning::kStickRadius, s->origin.y - kit::tuning::kStickRadius,
                   2 * kit::tuning::kStickRadius, 2 * kit::tuning::kStickRadius},
                  Color{0, 0, 0, 0.18f});
        Vec2 off = s->position - s->origin;
        float len = off.length();
        // The knob stops at the ring however far the finger drags: at twice the radius the offset
        // is halved. Only the drawing is limited here, not the input.
        if (len > kit::tuning::kStickRadius) off = off * (kit::tuning::kStickRadius / len);
        Vec2 k = s->origin + off;
        b.ellipse({k.x - 36, k.y - 36, 72, 72}, Color{1, 1, 1, 0.45f});
    } else {
        b.ring({190, 540}, 70, 3, Color{1, 1, 1, 0.16f});
        b.label("MOVE", {190, 540}, 16, Color{1, 1, 1, 0.3f});
    }
    for (const kit::TouchButtonPlace& p : kit::touchButtons()) {
        // Aim can stay on after the finger lifts, so its button is lit by the toggle as well as by
        // touch.
        bool on = touch.held(p.button) || (p.button == kit::TouchButton::Aim && touch.aimToggled);
        Rect r{p.center.x - p.radius, p.center.y - p.radius, 2 * p.radius, 2 * p.radius};
        b.ellipse(r, on ? Color{0.95f, 0.65f, 0.12f, 0.55f} : Color{0, 0, 0, 0.3f});
        b.ring(p.center, p.radius, 3, Color{1, 1, 1, on ? 0.8f : 0.5f});
        // The text follows the button's size within limits: a radius of 50 gives 21, and anything
        // above about 57 stays at 24.
        b.label(p.label, p.center, std::clamp(p.radius * 0.42f, 14.0f, 24.0f), Color{1, 1, 1, 0.85f});
    }
}

void drawDamageFlash(Batch2D& b, float amount) {
    if (amount <= 0) return;
    float a = std::clamp(amount, 0.0f, 1.0f);
    Rect all{0, 0, engine::kReferenceWidth, engine::kReferenceHeight};
    // Three bands of shrinking width share the same border, so the red builds up towards the edge
    // and leaves the middle clear. At an amount of 0.5 their alphas are 0.11, 0.15 and 0.2.
    b.frame(all, 70, Color{0.75f, 0.02f, 0.02f, 0.22f * a});
    b.frame(all, 34, Color{0.8f, 0.02f, 0.02f, 0.3f * a});
    b.frame(all, 12, Color{0.85f, 0.05f, 0.05f, 0.4f * a});
}

void drawHint(Batch2D& b, const std::string& text) {
    // The 32 added leaves 16 on each side of the centred text, so the box fits whatever length the
    // hint has.
    float w = b.atlas().measure(text, 18) + 32;
    Rect r{engine::kReferenceWidth / 2 - w / 2, engine::kReferenceHeight - 118, w, 32};
    b.rect(r, Color{0, 0, 0, 0.45f});
    b.label(text, r.center(), 18, Color{1, 1, 1, 0.85f});
}

void drawBanners(Batch2D& b, const ads_sdk::TestAdNetwork& network) {
    // The rectangles are laid out in the ad SDK's reference size and drawn unscaled, so that space
    // and the engine's have to agree.
    for (const ads_sdk::BannerDraw& ad : network.banners(ads_sdk::kReferenceWidth, ads_sdk::kReferenceHeight)) {
        Rect r{float(ad.rect.x), float(ad.rect.y), float(ad.rect.width), float(ad.rect.height)};
        b.rect(r, kAdPaper);
        b.frame(r, 2, kAdBlue);
        std::string size = std::to_string(ad.size.width) + "x" + std::to_string(ad.size.height);
        // The slot's height picks the layout: a 250 high one stacks name, size and unit id at 100,
        // 136 and 210 below its top, while a 50 high one has room for a single row only.
        if (r.h >= 120) {
            b.label(ad.label, {r.x + r.w / 2, r.y + r.h * 0.4f}, 34, kAdInk);
            b.label(size, {r.x + r.w / 2, r.y + r.h * 0.4f + 36}, 16, scaled(kAdInk, 1, 0.7f));
            b.text(ad.adUnitId, {r.x + 10, r.y + r.h - 40, r.w - 20, 30}, 12, scaled(kAdInk, 1, 0.55f), TextAlign::Center);
        } else {
            b.rect({r.x + 2, r.y + 2, 8, r.h - 4}, kAdBlue);
            b.label(ad.label, {r.x + 22, r.y + r.h / 2}, 20, kAdInk, TextAlign::Left);
            b.label(size, {r.x + r.w - 10, r.y + r.h / 2}, 13, scaled(kAdInk, 1, 0.6f), TextAlign::Right);
        }
    }
}

// A 72 square, 24 from the top and from the right edge (96 = 72 + 24). The drawing and the hover
// test both take it from here; keep any other hit test on it too.
engine::Rect fullScreenAdCloseRect() { return {engine::kReferenceWidth - 96, 24, 72, 72}; }

void drawFullScreenAd(Batch2D& b, const ads_sdk::FullScreenAd& ad, float watchSeconds, std::optional<Vec2> hover) {
    b.rect({0, 0, engine::kReferenceWidth, engine::kReferenceHeight}, Color{0.06f, 0.07f, 0.09f, 1});
    Rect card{engine::kReferenceWidth / 2 - 380, engine::kReferenceHeight / 2 - 210, 760, 420};
    b.rect(card, kAdPaper);
    b.rect({card.x, card.y, card.w, 10}, kAdBlue);
    const bool video = ad.kind == ads_sdk::AdKind::RewardedVideo || ad.kind == ads_sdk::AdKind::VideoAd;
    const char* kind = ad.kind == ads_sdk::AdKind::RewardedVideo ? "Rewarded video"
                       : ad.kind == ads_sdk::AdKind::VideoAd      ? "Video ad"
                                                                  : "Interstitial";
    float cx = card.x + card.w / 2;
    b.label(ad.label, {cx, card.y + 110}, 72, kAdInk);
    b.label(kind, {cx, card.y + 178}, 28, scaled(kAdInk, 1, 0.8f));
    if (!ad.adUnitId.empty()) b.label(ad.adUnitId, {cx, card.y + 214}, 15, scaled(kAdInk, 1, 0.5f));

    // Rounds up so that the count shows 1 until the time is over: 4.2 reads 5. The small
    // subtraction keeps a 5.0004 from reading 6. -1 means that there is no countdown.
    int secs = ad.secondsLeft >= 0 ? int(std::ceil(ad.secondsLeft - 1e-3f)) : -1;
    if (video) {
        Rect bar{card.x + 80, card.y + 270, card.w - 160, 18};
        // With 7.5 of 30 seconds left the bar is at 0.75. Without a known length or remaining time
        // it stays empty, which also avoids a division by zero.
        float progress = ad.watchedToEnd ? 1.0f
                         : (watchSeconds > 0 && ad.secondsLeft >= 0)
                             ? std::clamp(1 - ad.secondsLeft / watchSeconds, 0.0f, 1.0f)
                             : 0.0f;
        b.rect(bar, Color{0.82f, 0.84f, 0.88f, 1});
        b.rect({bar.x, bar.y, bar.w * progress, bar.h}, kAdBlue);
        std::string line = ad.watchedToEnd ? "Reward earned - close to continue"
                           : secs >= 0     ? (ad.kind == ads_sdk::AdKind::RewardedVideo ? "Reward in " : "Ends in ") +
                                             std::to_string(secs) + " s"
                                           : "Playing";
        b.label(line, {cx, card.y + 330}, 24, kAdInk);
        // The warning matters only while closing is possible and the reward is still outstanding.
        if (ad.closable && !ad.watchedToEnd && ad.kind == ads_sdk::AdKind::RewardedVideo)
            b.label("Closing now forfeits the reward", {cx, card.y + 370}, 16, scaled(kAdInk, 1, 0.55f));
    } else if (secs >= 0) {
        b.label("Closes in " + std::to_string(secs) + " s", {cx, card.y + 320}, 24, scaled(kAdInk, 1, 0.8f));
    } else if (ad.closable) {
        b.label("Close it with the X to go back to the game", {cx, card.y + 320}, 22, scaled(kAdInk, 1, 0.7f));
    }

    if (ad.closable) {
        Rect x = fullScreenAdCloseRect();
        // `hover` may be empty, and the control is then drawn in its idle colours.
        bool hot = hover && x.contains(*hover);
        b.ellipse(x, hot ? Color{0.95f, 0.3f, 0.25f, 1} : Color{0.9f, 0.9f, 0.9f, 0.92f});
        Vec2 c = x.center();
        float s = 15;
        Color ink = hot ? Color{1, 1, 1, 1} : kAdInk;
        b.line(c + Vec2{-s, -s}, c + Vec2{s, s}, 5, ink);
        b.line(c + Vec2{-s, s}, c + Vec2{s, -s}, 5, ink);
    }
}

}  // namespace app
