// Timed show and hide of the kit's UI elements, counted in real time so they also run while paused.
#include "platform/kit/canvas_element.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace kit {

namespace {
constexpr const char* kTransitionRoutine = "CanvasElementTransition";
}

void CanvasElement::show() {
    stopRoutine(kTransitionRoutine);
    phase_ = Phase::Idle;
    gameObject().setActive(true);
    phase_ = Phase::Showing;
    phaseEndsAt_ = engine().time().unscaledTime + showTime;
    OnStartShowing();
    // A hook may already have started another transition.
    if (phase_ != Phase::Showing) return;
    if (showTime <= 0) {
        finishPhase();
        return;
    }
    if (gameObject().activeInHierarchy()) startRoutine(kTransitionRoutine, watchTransition());
}

void CanvasElement::hide() {
    if (!gameObject().activeSelf()) return;
    stopRoutine(kTransitionRoutine);
    phase_ = Phase::Hiding;
    phaseEndsAt_ = engine().time().unscaledTime + hideTime;
    OnStartHiding();
    if (phase_ != Phase::Hiding) return;
    // Below an inactive parent nothing would ever tick the transition, so it ends at once.
    if (hideTime <= 0 || !gameObject().activeInHierarchy()) {
        finishPhase();
        return;
    }
    startRoutine(kTransitionRoutine, watchTransition());
}

void CanvasElement::update() {
    advance();
}

void CanvasElement::advance() {
    if (phase_ == Phase::Idle) return;
    if (engine().time().unscaledTime + 1e-9 >= phaseEndsAt_) finishPhase();
}

void CanvasElement::finishPhase() {
    Phase finished = phase_;
    phase_ = Phase::Idle;
    if (finished == Phase::Showing) {
        OnFinishShowing();
    } else if (finished == Phase::Hiding) {
        OnFinishHiding();
        // The hook may have shown the element again; then it stays up.
        if (phase_ == Phase::Idle) gameObject().setActive(false);
    }
}

engine::Routine CanvasElement::watchTransition() {
    while (phase_ != Phase::Idle) {
        co_await engine::nextFrame();
        advance();
    }
}

}  // namespace kit
