// The canvas manager: every element below it, inactive ones too, starts hidden and subscribed, and is
// unsubscribed when the scene goes.
#include "platform/kit/canvas_manager.h"

#include <gtest/gtest.h>

#include "support/kit_fixture.h"

namespace {

// Shows itself on GamePaused, as the HUD's pause panel does.
class PausePanel : public kit::CanvasElement {
public:
    // Static, because the scene builder creates the panels out of the tests' reach and the counts
    // must outlive the panels when the scene is unloaded.
    static inline int subscribes = 0, unsubscribes = 0, awakes = 0;
    void awake() override { ++awakes; }
    void Subscribe() override {
        ++subscribes;
        Events::GamePaused.subscribe(this, &kit::CanvasElement::show);
    }
    void Unsubscribe() override {
        ++unsubscribes;
        // Passes the same object and method as the subscription did, so that this panel's own
        // entry is the one removed.
        Events::GamePaused.unsubscribe(this, &kit::CanvasElement::show);
    }
};

struct CanvasManagerTest : KitFixture {
    void SetUp() override {
        KitFixture::SetUp();
        // Statics keep their values between tests, so they are cleared before startScene() builds
        // any panel.
        PausePanel::subscribes = PausePanel::unsubscribes = PausePanel::awakes = 0;
        e().setBuildList({{"Mission",
                           [](engine::Engine& en) {
                               auto& canvas = en.createObject("Canvas");
                               // The manager is added before any panel exists, so it has to pick
                               // up elements that are created after it.
                               canvas.addComponent<kit::CanvasManager>();
                               en.createObject("Shown", &canvas).addComponent<PausePanel>().showTime = 0;
                               auto& hidden = en.createObject("Hidden", &canvas);
                               // Inactive before its panel is added, yet the panel must still be
                               // awakened, subscribed and listed like the others.
                               hidden.setActive(false);
                               // Puts a panel two levels below the canvas, so looking at direct
                               // children alone would find two elements instead of three.
                               auto& group = en.createObject("Group", &canvas);
                               en.createObject("Nested", &group).addComponent<PausePanel>().showTime = 0;
                               hidden.addComponent<PausePanel>().showTime = 0;
                           }},
                          {"Home", [](engine::Engine& en) { en.createObject("Empty"); }}});
        e().startScene(0);
        frames(1);
    }
};

TEST_F(CanvasManagerTest, ElementsStartHiddenAndSubscribedAndShowOnTheirEvent) {
    auto* manager = e().findObjectOfType<kit::CanvasManager>();
    ASSERT_NE(manager, nullptr);
    // Stops the test on a wrong count, since the loops below would pass without checking anything
    // if the list were empty.
    ASSERT_EQ(manager->elements().size(), 3u);
    EXPECT_EQ(PausePanel::subscribes, 3);
    EXPECT_EQ(PausePanel::awakes, 3);
    for (auto& el : manager->elements())
        EXPECT_FALSE(el->gameObject().activeSelf()) << el->gameObject().name();

    Events::GamePaused.call();
    for (auto& el : manager->elements())
        EXPECT_TRUE(el->gameObject().activeSelf()) << el->gameObject().name();
}

TEST_F(CanvasManagerTest, SceneChangeUnsubscribesEveryElement) {
    // Confirms that three subscriptions exist first, so the zero after the scene change means they
    // were removed.
    ASSERT_EQ(Events::GamePaused.subscriberCount(), 3u);
    e().loadScene(1);
    frames(1);
    EXPECT_EQ(PausePanel::unsubscribes, 3);
    EXPECT_EQ(Events::GamePaused.subscriberCount(), 0u);
    Events::GamePaused.call();  // nothing left to reach a destroyed panel
}

}  // namespace
