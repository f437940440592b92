// A UI element of the kit that is shown and hidden with timed transitions (counted in real time, so
// panels also open and close while the game is paused), with hooks around each transition and the
// Subscribe/Unsubscribe pair that the canvas manager calls.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace kit {

class CanvasElement : public engine::Component {
public:
    float showTime = 0.15f;
    float hideTime = 0.15f;

    // Stops any running transition, activates the object, starts showing; finishes after showTime.
    void show();
    // Only while the object is active: stops any running transition, starts hiding; after hideTime
    // finishes hiding and deactivates the object.
    void hide();
    bool isShowing() const { return phase_ == Phase::Showing; }
    bool isHiding() const { return phase_ == Phase::Hiding; }

    // The canvas manager's pair: the element's events, followed and left.
    virtual void Subscribe() { follow(true); }
    virtual void Unsubscribe() { follow(false); }

    void update() override;

protected:
    // Subscribes (on) or unsubscribes (off) every event the element follows: one list for both.
    virtual void follow(bool /*on*/) {}
    virtual void OnStartShowing() {}
    virtual void OnFinishShowing() {}
    virtual void OnStartHiding() {}
    virtual void OnFinishHiding() {}

private:
    enum class Phase { Idle, Showing, Hiding };
    Phase phase_ = Phase::Idle;
    double phaseEndsAt_ = 0;  // unscaled time
    void finishPhase();
    // Finishes the running transition once its time is up; called from update and from the routine.
    void advance();
    // Watches the transition frame by frame, so it ends on time also when a subclass replaces update.
    engine::Routine watchTransition();
};

}  // namespace kit
