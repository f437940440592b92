// Canvas element transitions: hooks in order, timed in real time (so they run while paused), hide only
// from shown, and a show that interrupts a hide.
#include "platform/kit/canvas_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit_fixture.h"

namespace {

// Writes the name of each transition hook into one list in call order. Tests compare the whole
// list, so a hook that is missing, repeated or out of turn fails the comparison.
class RecordingElement : public kit::CanvasElement {
public:
    std::vector<std::string> hooks;

protected:
    void OnStartShowing() override { hooks.push_back("startShow"); }
    void OnFinishShowing() override { hooks.push_back("finishShow"); }
    void OnStartHiding() override { hooks.push_back("startHide"); }
    void OnFinishHiding() override { hooks.push_back("finishHide"); }
};

// Like the HUD's own elements, it does its own per-frame work without calling the base update.
class BusyElement : public RecordingElement {
public:
    int updates = 0;
    void update() override { ++updates; }
};

using Hooks = std::vector<std::string>;

struct CanvasElementTest : KitFixture {
    // Builds a panel that starts inactive, with both durations already set, so every test begins
    // from the hidden state and the first show() uses the given times.
    template <class T = RecordingElement>
    T& element(float showTime, float hideTime) {
        auto& o = e().createObject("Panel");
        auto& el = o.addComponent<T>();
        el.showTime = showTime;
        el.hideTime = hideTime;
        o.setActive(false);
        return el;
    }
};

TEST_F(CanvasElementTest, ShowAndHideTakeTheirTimeInRealTimeWhilePaused) {
    e().setTimeScale(0);
    // The second pass uses an element whose update() never reaches the base class, so the
    // transitions can't rely on that call to advance.
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "subclass replaces update" : "base update");
        RecordingElement& el = busy ? element<BusyElement>(0.25f, 0.5f) : element(0.25f, 0.5f);

        el.show();
        EXPECT_TRUE(el.gameObject().activeSelf());
        EXPECT_EQ(el.hooks, (Hooks{"startShow"}));
        // 0.15 s is short of the 0.25 s show time; the next 0.15 s brings the total to 0.30 s and
        // finishes it.
        seconds(0.15f);
        EXPECT_TRUE(el.isShowing());
        seconds(0.15f);
        EXPECT_EQ(el.hooks, (Hooks{"startShow", "finishShow"}));

        el.hide();
        EXPECT_EQ(el.hooks.back(), "startHide");
        // At 0.4 s of 0.5 s the object must still be active, because it is only switched off when
        // the hide ends.
        seconds(0.4f);
        EXPECT_TRUE(el.gameObject().activeSelf());
        seconds(0.2f);
        EXPECT_FALSE(el.gameObject().activeSelf());
        EXPECT_EQ(el.hooks, (Hooks{"startShow", "finishShow", "startHide", "finishHide"}));
    }
}

TEST_F(CanvasElementTest, HideOfAHiddenElementDoesNothing) {
    auto& el = element(0.1f, 0.1f);
    el.hide();
    frames(10);
    EXPECT_TRUE(el.hooks.empty());
    EXPECT_FALSE(el.gameObject().activeSelf());
}

TEST_F(CanvasElementTest, ShowDuringHideCancelsTheHide) {
    auto& el = element(0.1f, 0.3f);
    el.show();
    seconds(0.2f);
    el.hide();
    seconds(0.1f);
    el.show();
    // The hide had 0.2 s left when show() cut in. Waiting 0.5 s outlasts that, so a hide that was
    // still pending would have switched the panel off and added finishHide.
    seconds(0.5f);
    EXPECT_TRUE(el.gameObject().activeSelf());
    EXPECT_EQ(el.hooks, (Hooks{"startShow", "finishShow", "startHide", "startShow", "finishShow"}));
}

TEST_F(CanvasElementTest, ZeroTimesFinishAtOnce) {
    auto& el = element(0, 0);
    el.show();
    // No frame has run since show(), so both hooks must have come from inside that call.
    EXPECT_EQ(el.hooks, (Hooks{"startShow", "finishShow"}));
    el.hide();
    EXPECT_FALSE(el.gameObject().activeSelf());
    EXPECT_EQ(el.hooks.back(), "finishHide");
}

}  // namespace
