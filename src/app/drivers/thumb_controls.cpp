// The thumbs' touches: the stick held where the left thumb rests, the right thumb's one task at a time.
#include "app/drivers/thumb_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/control_mapper.h"

namespace app {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

namespace {
// Where the thumbs rest, in shares of the screen: clear of the HUD and of the buttons.
constexpr Vec2 kStickHome{0.2f, 0.68f};
constexpr Vec2 kLookHome{0.7f, 0.45f};
// A drag stops short of the screen's edge by this much; the thumb is lifted and put back at its rest.
constexpr float kEdgeMargin = 12;
// A walk keeps the stick short of the rim, where it would run.
constexpr float kWalkDeflection = 0.85f;

Vec2 buttonCentre(const char* label, Vec2 screen) {
    for (const kit::TouchButtonPlace& b : kit::touchButtons(screen))
        if (std::string_view(b.label) == label) return b.center;
    return {screen.x * 0.9f, screen.y * 0.75f};
}

Vec2 share(Vec2 s, Vec2 screen) {
    return {s.x * screen.x, s.y * screen.y};
}
}  // namespace

void ThumbControls::reset() {
    std::mt19937 rng = rng_;
    *this = ThumbControls{};
    rng_ = rng;
}

void ThumbControls::lift(engine::FrameInput& in) {
    if (leftDown_) in.pointers.push_back({PointerPhase::Up, leftAt_, kLeftId});
    if (right_ != Right::Up) in.pointers.push_back({PointerPhase::Up, rightAt_, kRightId});
    leftDown_ = false;
    right_ = Right::Up;
    tapOn_ = TapOn::None;
    busy_ = 0;
}

void ThumbControls::moveStick(const Wish& wish, Vec2 screen, engine::FrameInput& in) {
    const float len = wish.move.length();
    if (len < 0.05f) {
        if (leftDown_) in.pointers.push_back({PointerPhase::Up, leftAt_, kLeftId});
        leftDown_ = false;
        return;
    }
    const Vec2 home = share(kStickHome, screen);
    if (!leftDown_) {
        in.pointers.push_back({PointerPhase::Down, home, kLeftId});
        leftDown_ = true;
        leftAt_ = home;
    }
    const float push = wish.run ? 1.0f : std::min(len, kWalkDeflection);
    const Vec2 to = home + Vec2{wish.move.x, -wish.move.y} * (push / len * kit::stickRadius(screen));
    if ((to - leftAt_).length() > 0.01f) {
        leftAt_ = to;
        in.pointers.push_back({PointerPhase::Move, to, kLeftId});
    }
}

void ThumbControls::putDown(Right where, Vec2 screen, engine::FrameInput& in) {
    switch (where) {
        case Right::Look:
            rightAt_ = share(kLookHome, screen);
            break;
        case Right::Fire:
            rightAt_ = buttonCentre("FIRE", screen);
            break;
        case Right::Tap:
            rightAt_ = buttonCentre(tapOn_ == TapOn::Aim      ? "AIM"
                                    : tapOn_ == TapOn::Reload ? "R"
                                                              : "CROUCH",
                                    screen);
            if (tapOn_ == TapOn::Aim) sinceAimTap_ = 0;
            if (tapOn_ == TapOn::Reload) reloadWanted_ = false;
            if (tapOn_ == TapOn::Crouch) crouchWanted_ = false;
            break;
        case Right::Up:
            return;
    }
    rightAim_ = rightAt_;
    wander_ = {};
    in.pointers.push_back({PointerPhase::Down, rightAt_, kRightId});
    right_ = where;
}

void ThumbControls::liftRight(engine::FrameInput& in) {
    if (right_ != Right::Up) in.pointers.push_back({PointerPhase::Up, rightAt_, kRightId});
    // After a tap the thumb is already near the next control.
    busy_ = right_ == Right::Tap ? kShiftSeconds / 2 : kShiftSeconds;
    right_ = Right::Up;
}

void ThumbControls::drag(Vec2 lookDegrees, float degreesPerPx, Vec2 screen, float dt,
                         engine::FrameInput& in) {
    if (!(degreesPerPx > 0)) return;
    Vec2 px{lookDegrees.x / degreesPerPx, -lookDegrees.y / degreesPerPx};
    const float most = kMaxDragPerSecond * dt;
    if (px.length() > most) px = px * (most / px.length());
    const Vec2 to = rightAim_ + px;
    if (to.x < kEdgeMargin || to.y < kEdgeMargin || to.x > screen.x - kEdgeMargin ||
        to.y > screen.y - kEdgeMargin) {
        // Out of room: the thumb comes up and goes back to where it drags from.
        liftRight(in);
        return;
    }
    const float keep = std::exp(-dt / kWanderSeconds);
    std::normal_distribution<float> kick(0, kWanderPx * std::sqrt(1 - keep * keep));
    wander_ = Vec2{wander_.x * keep + kick(rng_), wander_.y * keep + kick(rng_)};
    rightAim_ = to;
    const Vec2 at = to + wander_;
    if ((at - rightAt_).length() < 0.01f) return;
    rightAt_ = at;
    in.pointers.push_back({PointerPhase::Move, at, kRightId});
}

void ThumbControls::touch(const Wish& wish, bool aiming, float degreesPerPx, Vec2 screen, float dt,
                          engine::FrameInput& in) {
    moveStick(wish, screen, in);
    sinceAimTap_ += dt;
    reloadWanted_ = reloadWanted_ || wish.reload;
    crouchWanted_ = crouchWanted_ || wish.crouchToggle;

    if (right_ == Right::Tap) {
        liftRight(in);
        return;
    }
    // What the right thumb should be doing: firing comes first, then a tap, else the view.
    TapOn tap = TapOn::None;
    if (wish.aim != aiming && sinceAimTap_ >= kAimTapSeconds)
        tap = TapOn::Aim;
    else if (crouchWanted_)
        tap = TapOn::Crouch;
    else if (reloadWanted_)
        tap = TapOn::Reload;
    const Right want = wish.fire ? Right::Fire : tap != TapOn::None ? Right::Tap : Right::Look;

    if (busy_ > 0) {
        busy_ -= dt;
        if (busy_ > 0) return;
    }
    if (right_ != want && right_ != Right::Up) {
        liftRight(in);
        return;
    }
    if (right_ == Right::Up) {
        tapOn_ = want == Right::Tap ? tap : TapOn::None;
        putDown(want, screen, in);
        return;
    }
    drag(wish.lookDegrees, degreesPerPx, screen, dt, in);
}

}  // namespace app
