// The engine's contract: frame order, activation, delayed calls, routines, scenes and handles.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// Drives an Engine one frame at a time with small probe components and checks what they saw.
// Recorder's hooks call note(), which appends to the vector behind this pointer; EngineTest aims
// it at its own log in SetUp and clears it in TearDown, so a hook that runs while no test is
// active writes nowhere. Many changes take effect during or at the end of a frame, so tests set up
// objects, run frames, then compare the log, counters or lookups. The user interface and physics
// tests place objects at round coordinates so that expected positions and distances can be worked
// out by hand. The last test reads the preferences file back after each frame.
std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

// Writes one log entry per hook, prefixed with id. Tests with several recorders give each its own
// id, set right after addComponent; on an active object the awake and enable entries may already
// carry the default "r" by then.
class Recorder : public Component {
public:
    std::string id = "r";
    void awake() override { note(id + ".awake"); }
    void onEnable() override { note(id + ".enable"); }
    void start() override { note(id + ".start"); }
    void update() override { note(id + ".update"); }
    void lateUpdate() override { note(id + ".late"); }
    void fixedUpdate() override { note(id + ".fixed"); }
    void onDisable() override { note(id + ".disable"); }
    void onDestroy() override { note(id + ".destroy"); }
};

// log is declared before engine, so it is destroyed after it. TearDown runs before either goes, so
// hooks called during the engine's destruction would find journal null and leave no entry.
struct EngineTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine{7};
    void SetUp() override {
        journal = &log;
        Log::setEcho(false);
    }
    void TearDown() override { journal = nullptr; }
    // The default step of 1/60 s is shorter than the 0.02 s fixed step, so tests that need a fixed
    // step or a physics pass in a given frame ask for 0.02 s or more.
    void frame(float dt = 1.0f / 60) { engine.runFrame(dt); }
    int countOf(const std::string& s) const {
        return static_cast<int>(std::count(log.begin(), log.end(), s));
    }
};

TEST_F(EngineTest, HooksRunInContractOrder) {
    auto& o = engine.createObject("o");
    o.addComponent<Recorder>();
    // 0.02 s is exactly one fixed step, which puts a single "r.fixed" between start and update.
    frame(0.02f);
    std::vector<std::string> expected{"r.awake", "r.enable", "r.start", "r.fixed", "r.update", "r.late"};
    EXPECT_EQ(log, expected);
}

TEST_F(EngineTest, InactiveObjectAwakesOnFirstActivationAndParentsGateChildren) {
    auto& parent = engine.createObject("p");
    // The parent goes inactive before the child exists, so the recorder is added to an object that
    // is active itself but not in the hierarchy, and even awake has to wait.
    parent.setActive(false);
    auto& child = engine.createObject("c", &parent);
    auto& r = child.addComponent<Recorder>();
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    // Awake and enable run inside setActive, before any frame; start waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable"}));
    frame();
    EXPECT_EQ(countOf("r.start"), 1);
    parent.setActive(false);
    EXPECT_EQ(countOf("r.disable"), 1);
    parent.setActive(true);
    EXPECT_EQ(countOf("r.awake"), 1);
    // Coming back on repeats enable but not awake, which belongs to the first activation.
    EXPECT_EQ(countOf("r.enable"), 2);
    (void)r;
}

// "later" is created before the activator, so a single start pass in creation order would already
// have gone by it. The engine has to look again for components that became active during the pass,
// or "later" would miss this frame's start and update.
TEST_F(EngineTest, ComponentActivatedDuringStartStartsInTheSameFrame) {
    struct Activator : Component {
        Handle<GameObject> target;
        void start() override { target->setActive(true); }
    };
    auto& later = engine.createObject("later");
    later.setActive(false);
    later.addComponent<Recorder>().id = "later";
    engine.createObject("a").addComponent<Activator>().target = &later;
    frame();
    EXPECT_EQ(countOf("later.start"), 1);
    EXPECT_EQ(countOf("later.update"), 1);
}

// An object switched on mid-frame has not started: neither the rest of this frame's update pass nor its
// late-update pass may reach it before its start on the next frame.
TEST_F(EngineTest, ObjectActivatedMidFrameGetsNoUpdateBeforeItsStart) {
    struct Activator : Component {
        Handle<GameObject> target;
        bool fromDelayedCall = false;
        // The zero-delay call is queued in the activator's first frame and runs in the next,
        // outside the update pass. This gives the second way to switch an object on mid-frame.
        void start() override {
            if (fromDelayedCall) invoke("activate", 0, [this] { target->setActive(true); });
        }
        void update() override {
            if (!fromDelayedCall && target) target->setActive(true);
        }
    };
    for (bool fromDelayedCall : {false, true}) {
        SCOPED_TRACE(fromDelayedCall ? "from a delayed call" : "from another component's update");
        log.clear();
        auto& activator = engine.createObject("activator").addComponent<Activator>();
        // Setting the flag after addComponent is early enough because start and update, the two
        // hooks that read it, first run inside frame().
        activator.fromDelayedCall = fromDelayedCall;
        // Created after the activator, so the passes reach it after the activation.
        auto& later = engine.createObject("later");
        later.setActive(false);
        later.addComponent<Recorder>().id = "later";
        activator.target = &later;
        // The delayed case needs all three frames: the first queues the call, the second activates
        // the object and the third starts it. The update case activates in the first frame and
        // starts in the second.
        frame();
        frame();
        frame();
        // Gives the index of the first matching entry, or log.size() if there is none. The ASSERT
        // below makes sure "later.start" is present before its index is used as a subscript.
        auto first = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
        ASSERT_EQ(countOf("later.start"), 1);
        EXPECT_EQ(log[first("later.start") - 1], "later.enable") << "nothing runs between enable and start";
        EXPECT_GT(first("later.update"), first("later.start"));
        EXPECT_GT(first("later.late"), first("later.start"));
        // Both objects are removed and a frame is run to carry that out, so the second round
        // begins without leftovers of the first.
        engine.destroy(activator.gameObject());
        engine.destroy(later);
        frame();
    }
}

// A component destroyed during the update pass is gone for the rest of the frame, whether it or its
// object was destroyed, and whether the pass had already reached it.
TEST_F(EngineTest, ComponentDestroyedDuringUpdateRunsNoFurtherHooksThatFrame) {
    // Destroys its victims from inside the update pass. Handles are used because they read empty
    // once a victim is gone, so in later frames the loop skips it instead of touching freed
    // memory.
    struct Killer : Component {
        std::vector<Handle<Recorder>> victims;
        bool wholeObject = false;
        void update() override {
            for (auto& v : victims)
                if (v) wholeObject ? engine().destroy(v->gameObject()) : engine().destroy(*v);
        }
    };
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "its object destroyed" : "the component destroyed");
        // Creation order sets the order of the update pass: "before" has updated when the killer
        // runs, "after" has not. One destroy therefore covers both sides of the pass.
        auto& before = engine.createObject("before").addComponent<Recorder>();
        before.id = "before";
        auto& killer = engine.createObject("killer").addComponent<Killer>();
        auto& after = engine.createObject("after").addComponent<Recorder>();
        after.id = "after";
        std::vector<Handle<GameObject>> objects{&before.gameObject(), &killer.gameObject(),
                                                &after.gameObject()};
        // A first frame without victims gets starts out of the way; the log is then cleared so
        // that the counts below belong to the frame with the destroy alone.
        frame();
        log.clear();
        killer.wholeObject = wholeObject;
        killer.victims = {Handle<Recorder>(&before), Handle<Recorder>(&after)};
        frame();
        EXPECT_EQ(countOf("before.update"), 1) << "the pass had reached it before the destroy";
        EXPECT_EQ(countOf("before.late"), 0);
        EXPECT_EQ(countOf("after.update"), 0);
        EXPECT_EQ(countOf("after.late"), 0);
        // Hooks stop at once, but onDestroy still comes within the same frame, once for each
        // victim.
        EXPECT_EQ(countOf("before.destroy") + countOf("after.destroy"), 2);
        // With whole objects destroyed, just the killer's handle is still set; with components
        // destroyed, all three objects remain. Testing the handle covers both cases.
        for (auto& o : objects)
            if (o) engine.destroy(*o);
        frame();
    }
}

// Destroying the parent takes the child and its component along, so a handle to the child's
// recorder must read empty as well, although destroy was never called on either.
TEST_F(EngineTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    auto& o = engine.createObject("o");
    auto& child = engine.createObject("child", &o);
    auto& r = child.addComponent<Recorder>();
    Handle<GameObject> h(&o);
    Handle<Recorder> hr(&r);
    frame();
    engine.destroy(o);
    EXPECT_TRUE(h);  // still there until the end of the frame
    frame();
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    EXPECT_EQ(countOf("r.destroy"), 1);
}

// The step is 0.02 s: 0.1 s gives 5 steps. At time scale 4 the same frame is 0.4 s of game time,
// which would be 20 steps; the cap cuts that to 8, so one slow frame cannot pile up unbounded
// work.
TEST_F(EngineTest, FixedStepsFollowScaledTimeAndCapAtEight) {
    auto& o = engine.createObject("o");
    o.addComponent<Recorder>();
    frame(0.1f);  // 5 steps
    EXPECT_EQ(countOf("r.fixed"), 5);
    log.clear();
    engine.setTimeScale(0);
    frame(0.1f);
    EXPECT_EQ(countOf("r.fixed"), 0);
    engine.setTimeScale(4);
    frame(0.1f);  // 0.4 s of game time, capped at 8 steps
    EXPECT_EQ(countOf("r.fixed"), 8);
}

// The clamp comes before the scale: 1.0 s is cut to 0.1 s, then halved to 0.05 s. In the other
// order 0.5 s would be clamped and deltaTime would read 0.1.
TEST_F(EngineTest, FrameTimeIsClampedAndScaled) {
    engine.setTimeScale(0.5f);
    frame(1.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
}

// Target for delayed calls; fired tells how often the call has arrived.
struct Caller : Component {
    int fired = 0;
    void ping() { ++fired; }
};

TEST_F(EngineTest, DelayedCallsCountGameTimeFireOnInactiveObjectsAndDieWithTheirObject) {
    auto& o = engine.createObject("o");
    auto& c = o.addComponent<Caller>();
    frame();
    c.invoke("ping", 0.5f, &Caller::ping);
    // 29 frames of 1/60 s make about 0.483 s, just short of the 0.5 s delay.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(c.fired, 0);
    engine.setTimeScale(0);
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(c.fired, 0) << "stands still at time scale 0";
    engine.setTimeScale(1);
    o.setActive(false);
    // The 30th frame of game time lands on 0.5 s give or take float rounding, so a second frame is
    // run to be surely past it.
    frame();
    frame();
    EXPECT_EQ(c.fired, 1) << "fires on an inactive object";

    o.setActive(true);
    c.invoke("ping", 1.0f, &Caller::ping);
    EXPECT_TRUE(c.isInvoking("ping"));
    engine.destroy(o);
    frame();
    // After the frame above, c refers to a destroyed component, so its counter may not be read any
    // more. The 100 frames, about 1.67 s, carry time past the 1 s delay; the check is that the run
    // gets through them.
    for (int i = 0; i < 100; ++i) frame();
    SUCCEED();
}

// Even a delay of 0 never calls back from within invoke, so a caller can finish its own work
// first. Calls due in the same frame run in the order they were made.
TEST_F(EngineTest, ZeroDelayCallRunsOnTheNextFrameInOrder) {
    auto& o = engine.createObject("o");
    auto& c = o.addComponent<Caller>();
    frame();
    std::vector<int> order;
    c.invoke("a", 0, [&] { order.push_back(1); });
    c.invoke("b", 0, [&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Its routines note the frame number at which they finish, so a test can tell how many frames the
// waits took.
struct Stepper : Component {
    std::vector<int64_t> frames;
    Routine countFrames(int n) {
        for (int i = 0; i < n; ++i) co_await nextFrame();
        frames.push_back(engine().time().frameCount);
    }
    Routine secondsThenMark(float s) {
        co_await waitSeconds(s);
        frames.push_back(engine().time().frameCount);
    }
};

TEST_F(EngineTest, ZeroSecondWaitsCountFramesEvenAtTimeScaleZero) {
    auto& o = engine.createObject("o");
    auto& s = o.addComponent<Stepper>();
    frame();
    int64_t startFrame = engine.time().frameCount;
    engine.setTimeScale(0);
    // Each nextFrame() costs one frame whatever the time scale, so 21 waits end at startFrame +
    // 21. The 25 frames run below leave four to spare.
    s.startRoutine("count", s.countFrames(21));
    for (int i = 0; i < 25; ++i) frame();
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0], startFrame + 21);
}

TEST_F(EngineTest, SecondsWaitCountsGameTimeAndCostsAtLeastOneFrame) {
    auto& o = engine.createObject("o");
    auto& s = o.addComponent<Stepper>();
    frame();
    int64_t f0 = engine.time().frameCount;
    // 0.0001 s is far shorter than a frame, yet the routine resumes one frame later and not within
    // startRoutine. It ends long before the one-second routine, so its mark is at index 0.
    s.startRoutine("zero", s.secondsThenMark(0.0001f));
    s.startRoutine("one", s.secondsThenMark(1.0f));
    for (int i = 0; i < 70; ++i) frame();
    ASSERT_EQ(s.frames.size(), 2u);
    EXPECT_EQ(s.frames[0], f0 + 1);
    // One second is 60 frames of 1/60 s; the tolerance of one frame takes up rounding in the
    // summed time.
    EXPECT_NEAR(static_cast<double>(s.frames[1] - f0), 60, 1);
}

TEST_F(EngineTest, DeactivatingEndsRoutines) {
    auto& o = engine.createObject("o");
    auto& s = o.addComponent<Stepper>();
    frame();
    s.startRoutine("count", s.countFrames(5));
    EXPECT_EQ(s.runningRoutines("count"), 1);
    // Off and on again with no frame between: the routine is ended by the deactivation itself and
    // does not resume with the object. Otherwise its five waits would be over within the ten
    // frames below and leave a mark.
    o.setActive(false);
    o.setActive(true);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(s.frames.empty());
}

// loadScene only books the switch, so the old scene stays active until the frame ends; code
// running later in that frame still sees its objects. An object marked with dontDestroyOnLoad
// outlives the switch, while "a-thing" goes with its scene.
TEST_F(EngineTest, ScenesSwitchAtFrameEndKeepPersistentObjectsAndAsyncWaitsAFrame) {
    std::vector<std::string> built;
    engine.setBuildList({{"A",
                          [&](Engine& e) {
                              built.push_back("A");
                              e.createObject("a-thing");
                          }},
                         {"B", [&](Engine& e) {
                              built.push_back("B");
                              e.createObject("b-thing");
                          }}});
    ASSERT_TRUE(engine.startScene(0));
    auto& keeper = engine.createObject("keeper");
    engine.dontDestroyOnLoad(keeper);
    EXPECT_TRUE(engine.loadScene("B"));
    EXPECT_EQ(engine.activeSceneName(), "A");
    frame();
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_NE(engine.find("keeper"), nullptr);
    EXPECT_EQ(engine.find("a-thing"), nullptr);
    EXPECT_NE(engine.find("b-thing"), nullptr);

    EXPECT_TRUE(engine.loadSceneAsync(0));
    frame();
    EXPECT_EQ(engine.activeSceneName(), "B") << "a background load never switches in the same frame";
    frame();
    EXPECT_EQ(engine.activeSceneName(), "A");
    // An unknown name is refused with false and a log entry.
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_TRUE(Log::contains("cannot load scene \"Nowhere\": not in the build list"));
}

TEST_F(EngineTest, TransformsComposeThroughParents) {
    auto& p = engine.createObject("p");
    p.transform().localPosition = {10, 0, 0};
    p.transform().localRotation = Quat::euler(0, 90, 0);
    auto& c = engine.createObject("c", &p);
    c.transform().localPosition = {0, 0, 1};
    // A quarter turn about y carries the child's local (0, 0, 1) to (1, 0, 0); with the parent at
    // x = 10 the world position is (11, 0, 0).
    Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 11, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // setPosition takes world coordinates, so the local position must be worked back through the
    // parent's offset and rotation.
    c.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(c.transform().position().x, 0, 1e-4);
}

TEST_F(EngineTest, FindByTagSeesOnlyActiveObjectsAndInstantiateCopies) {
    auto& net = engine.createObject("net");
    net.setTag("network");
    net.setActive(false);
    EXPECT_EQ(engine.findWithTag("network"), nullptr);
    net.setActive(true);
    EXPECT_EQ(engine.findWithTag("network"), &net);

    auto& templ = engine.createObject("para");
    templ.addComponent<Recorder>().id = "copy";
    auto& child = engine.createObject("chute", &templ);
    (void)child;
    frame();
    log.clear();
    // The given position replaces the template's own. Recorder has no clone(), so the copy comes
    // without it while the child object is still copied.
    GameObject& copy = engine.instantiate(templ, {1, 2, 3}, Quat{});
    EXPECT_EQ(copy.name(), "para(Clone)");
    EXPECT_EQ(copy.transform().childCount(), 1) << "children are copied too";
    EXPECT_EQ(copy.getComponent<Recorder>(), nullptr) << "a component without clone() is not copied";
    EXPECT_NEAR(copy.transform().position().y, 2, 1e-5);
}

// Lookups by type remember which component classes are of a type: a class's answer must not leak to
// another class, and a component reached through a second base still comes back at its own address.
struct Tracked {
    // Deliberately not a Component: it can be reached just as a second base of one.
    virtual ~Tracked() = default;
    int mark = 7;
};
class Plain : public Component {};
class TrackedRecorder : public Recorder, public Tracked {};

TEST_F(EngineTest, LookupsByTypeFindEachClassThroughAnyOfItsBases) {
    auto& a = engine.createObject("a");
    auto& plain = a.addComponent<Plain>();
    // This failed lookup on Plain comes first on purpose: a remembered "not a Recorder" must not
    // be applied to TrackedRecorder, added next to the same object.
    EXPECT_EQ(a.getComponent<Recorder>(), nullptr);
    auto& both = a.addComponent<TrackedRecorder>();
    EXPECT_EQ(a.getComponent<Recorder>(), static_cast<Recorder*>(&both));
    // The Tracked part generally lies at another address than the component itself, so the lookup
    // has to convert the pointer. Reading mark as 7 below shows that it points at the right part.
    EXPECT_EQ(a.getComponent<Tracked>(), static_cast<Tracked*>(&both));
    EXPECT_EQ(a.getComponent<Tracked>()->mark, 7);
    EXPECT_EQ(a.getComponent<Plain>(), &plain);
    engine.createObject("b").addComponent<Recorder>();
    // Two, because the TrackedRecorder on "a" counts as a Recorder too.
    EXPECT_EQ(engine.findObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(engine.findObjectsOfType<Tracked>().size(), 1u);
}

TEST_F(EngineTest, RandomRangeIsHalfOpenAndSeeded) {
    Engine a(42), b(42);
    for (int i = 0; i < 200; ++i) {
        int x = a.randomRange(1, 10);
        EXPECT_GE(x, 1);
        EXPECT_LT(x, 10);
        // Both engines draw once per turn, so equal seeds keep them in step; an extra draw on one
        // side would shift its sequence.
        EXPECT_EQ(x, b.randomRange(1, 10));
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(a.randomRange(5, 5), 5);
}

TEST_F(EngineTest, PressByNameUsesActiveInteractableButtons) {
    auto& canvas = engine.createObject("canvas");
    canvas.addComponent<Canvas>();
    RectTransform::stretch(canvas);
    auto& b = engine.createObject("play", &canvas);
    // Centred on the 1280x720 layout, the button covers x 540 to 740 and y 320 to 400. The first
    // tap below falls inside, the one at (10, 10) outside.
    RectTransform::at(b, {0.5f, 0.5f}, {0, 0}, {200, 80});
    auto& button = b.addComponent<Button>();
    int clicks = 0;
    button.addListener([&] { ++clicks; });
    frame();
    EXPECT_TRUE(engine.ui().pressByName("play"));
    button.interactable = false;
    EXPECT_FALSE(engine.ui().pressByName("play"));
    button.interactable = true;
    FrameInput in;
    in.pointers = {{PointerPhase::Down, {640, 360}, 0}, {PointerPhase::Up, {645, 362}, 0}};
    engine.runFrame(in);
    in.pointers = {{PointerPhase::Down, {10, 10}, 0}, {PointerPhase::Up, {10, 10}, 0}};
    engine.runFrame(in);
    // One click from pressByName and one from the tap, whose down and up arrive in the same frame.
    // The refused press and the tap outside add nothing.
    EXPECT_EQ(clicks, 2);
    b.setActive(false);
    EXPECT_FALSE(engine.ui().pressByName("play"));
}

// A phone's screen is laid out in its own CSS px; a big one keeps the 1280x720 layout.
TEST(ReferenceScreen, PhonesGetTheirOwnUnitsBigScreensTheWideLayout) {
    struct Row {
        Vec2 css;
        Vec2 reference;
    };
    // 568x320 is brought up to a height of 360, and the width follows the aspect: 360 x 1.775 =
    // 639. 1180x820 takes the width 1280 and a height of 1280 / 1.439, rounded to 889. A screen of
    // size zero falls back to the wide layout.
    const Row rows[] = {
        {{640, 360}, {640, 360}},   {{844, 390}, {844, 390}},    {{568, 320}, {639, 360}},
        {{1280, 720}, {1280, 720}}, {{1920, 1080}, {1280, 720}}, {{1180, 820}, {1280, 889}},
        {{0, 0}, {1280, 720}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(int(r.css.x)) + "x" + std::to_string(int(r.css.y)));
        // The aspect is worked out separately from the size, so a height of zero needs 16:9 here
        // to avoid a division by zero.
        const Vec2 got = referenceScreen(r.css, r.css.y > 0 ? r.css.x / r.css.y : 16.0f / 9);
        EXPECT_FLOAT_EQ(got.x, r.reference.x);
        EXPECT_FLOAT_EQ(got.y, r.reference.y);
    }
}

// On a phone an element takes its phone placement, or else the big screen's shrunk with the height;
// texts likewise, never under 12 px.
TEST_F(EngineTest, PhoneScreensUseThePhonePlacementOrShrinkTheWideOne) {
    auto& canvas = engine.createObject("canvas");
    canvas.addComponent<Canvas>();
    RectTransform::stretch(canvas);
    auto& placed = engine.createObject("placed", &canvas);
    RectTransform::at(placed, {0.5f, 0.5f}, {0, -40}, {300, 64}).onPhone({0, 0}, {8, 54}, {180, 48});
    auto& shrunk = engine.createObject("shrunk", &canvas);
    RectTransform::at(shrunk, {0.5f, 0.5f}, {0, -40}, {300, 64});
    auto& label = shrunk.addComponent<Text>();
    label.fontSize = 20;
    FrameInput in;
    in.screenCss = {640, 360};
    in.aspect = 640.0f / 360;
    engine.runFrame(in);
    const Rect p = placed.getComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(p.x, 8);
    EXPECT_FLOAT_EQ(p.y, 54);
    EXPECT_FLOAT_EQ(p.w, 180);
    const Rect s = shrunk.getComponent<RectTransform>()->screenRect();
    // The height 360 is half of 720, so everything halves: width 300 becomes 150. The top edge is
    // the centre 180, less the halved offset 20 and half of the halved height, 16, which makes
    // 144.
    EXPECT_FLOAT_EQ(s.w, 150);
    EXPECT_FLOAT_EQ(s.y, 180 - 20 - 16);
    // 20 halved would be 10, so the lower limit of 12 applies.
    EXPECT_FLOAT_EQ(label.shownFontSize(), 12);
    // A default FrameInput stands for the big screen; the sizes must come back in full, so the
    // phone layout may not overwrite the stored ones.
    engine.runFrame(FrameInput{});
    EXPECT_FLOAT_EQ(placed.getComponent<RectTransform>()->screenRect().w, 300);
    EXPECT_FLOAT_EQ(label.shownFontSize(), 20);
}

// A drag along a scroll view scrolls it by whole rows and clicks nothing; what it scrolled out of view
// no finger reaches, yet it is still pressed by its name.
TEST_F(EngineTest, ScrollViewDragsByRowsAndClipsWhatIsOutOfView) {
    auto& canvas = engine.createObject("canvas");
    canvas.addComponent<Canvas>();
    RectTransform::stretch(canvas);
    auto& view = engine.createObject("view", &canvas);
    // The view covers y 100 to 200 and shows two of the six 50-high rows. Content of 300 less the
    // view's 100 gives the largest offset, 200.
    RectTransform::at(view, {0, 0}, {0, 100}, {200, 100});
    auto& scroll = view.addComponent<ScrollView>();
    scroll.step = 50;
    std::vector<int> clicks(6, 0);
    for (int i = 0; i < 6; ++i) {
        auto& row = engine.createObject("row " + std::to_string(i), &view);
        RectTransform::at(row, {0, 0}, {0, 50.0f * i}, {200, 50});
        // i is captured by value because the button outlives the loop's turn, clicks by reference
        // so that the test sees the counts.
        row.addComponent<Button>().addListener([&clicks, i] { ++clicks[size_t(i)]; });
    }
    frame();
    EXPECT_FLOAT_EQ(scroll.maxOffset(), 200);
    // Down, move and up come in separate frames, as from a real finger, and the release is at the
    // point last moved to.
    auto drag = [&](Vec2 from, Vec2 to) {
        FrameInput in;
        in.pointers = {{PointerPhase::Down, from, 1}};
        engine.runFrame(in);
        in.pointers = {{PointerPhase::Move, to, 1}};
        engine.runFrame(in);
        in.pointers = {{PointerPhase::Up, to, 1}};
        engine.runFrame(in);
    };
    // 80 / 50 is 1.6 rows, which rounds to 2, so the offset is 100. Row 0 then lies at y 0 to 50,
    // above the view, and row 2 at its top, y 100 to 150.
    drag({100, 190}, {100, 110});  // up by 80: settles on 100, two rows
    EXPECT_FLOAT_EQ(scroll.offset(), 100);
    EXPECT_EQ(clicks, std::vector<int>(6, 0));
    EXPECT_TRUE(UiSystem::clippedOut(*engine.find("row 0")));
    EXPECT_FALSE(UiSystem::clippedOut(*engine.find("row 2")));
    drag({100, 120}, {100, 124});  // a tap that barely moves presses row 2
    EXPECT_EQ(clicks[2], 1);
    EXPECT_TRUE(engine.ui().pressByName("row 5"));
    EXPECT_EQ(clicks[5], 1);
    drag({100, 110}, {100, 900});  // past the top: stops there
    EXPECT_FLOAT_EQ(scroll.offset(), 0);
    // Content that is not a whole number of rows longer than the view: its end is the next whole row,
    // so the last row, dragged to, shows whole rather than cut off below the last whole row.
    auto& tail = engine.createObject("row tail", &view);
    RectTransform::at(tail, {0, 0}, {0, 300}, {200, 10});
    frame();
    // The content now ends at 310, so 210 would reach its end; rounded up to a whole row that is
    // 250. At this offset the tail sits at y 150 to 160, inside the view.
    EXPECT_FLOAT_EQ(scroll.maxOffset(), 250);
    drag({100, 190}, {100, -400});
    EXPECT_FLOAT_EQ(scroll.offset(), 250);
    EXPECT_FALSE(UiSystem::clippedOut(tail));
    // 250 - 30 = 220, and the nearest multiple of 50 is 200.
    drag({100, 110}, {100, 140});  // back by 30: on the nearest whole row again
    EXPECT_FLOAT_EQ(scroll.offset(), 200);
}

// A press that began on a button clicks on release only if the button can still be pressed then.
TEST_F(EngineTest, ReleaseClicksOnlyAButtonThatIsStillPressable) {
    // One case: between is applied after the frame with the press and before the frame with the
    // release. The finger stays on the same point throughout, so the change alone decides whether
    // the click counts.
    struct Row {
        const char* change;
        std::function<void(GameObject&, Button&)> between;
        int clicks;
    };
    const Row rows[] = {
        {"nothing", [](GameObject&, Button&) {}, 1},
        {"made non-interactable", [](GameObject&, Button& b) { b.interactable = false; }, 0},
        {"disabled", [](GameObject&, Button& b) { b.setEnabled(false); }, 0},
        {"hidden", [](GameObject& o, Button&) { o.setActive(false); }, 0},
    };
    auto& canvas = engine.createObject("canvas");
    canvas.addComponent<Canvas>();
    RectTransform::stretch(canvas);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        auto& o = engine.createObject("play", &canvas);
        RectTransform::at(o, {0.5f, 0.5f}, {0, 0}, {200, 80});
        auto& button = o.addComponent<Button>();
        int clicks = 0;
        button.addListener([&] { ++clicks; });
        frame();
        FrameInput down;
        down.pointers = {{PointerPhase::Down, {640, 360}, 0}};
        engine.runFrame(down);
        EXPECT_TRUE(button.pressed());
        row.between(o, button);
        FrameInput up;
        up.pointers = {{PointerPhase::Up, {640, 360}, 0}};
        engine.runFrame(up);
        EXPECT_EQ(clicks, row.clicks);
        // The next case reuses the name and the place, so the old button has to be gone before it
        // is made.
        engine.destroy(o);
        frame();
    }
}

TEST_F(EngineTest, KeyboardFocusMovesByDirectionAndPressesTheFocusedButton) {
    auto& canvas = engine.createObject("canvas");
    canvas.addComponent<Canvas>();
    RectTransform::stretch(canvas);
    std::vector<std::string> pressed;
    auto add = [&](const char* name, Vec2 at) {
        auto& o = engine.createObject(name, &canvas);
        RectTransform::at(o, {0, 0}, at, {100, 40});
        o.addComponent<Button>().addListener([&pressed, name] { pressed.push_back(name); });
        return &o;
    };
    // y grows downwards, so {0, 1} in moveFocus means down. "below" is the one button lower than
    // the other two, so moving down from "topRight" reaches it although it is 300 to the left.
    add("topLeft", {100, 100});
    add("topRight", {400, 100});
    GameObject* below = add("below", {100, 300});
    frame();
    auto& ui = engine.ui();
    // No focus is shown until a direction has been pressed, so players who use touch do not see
    // it.
    EXPECT_EQ(ui.visibleFocus(), nullptr);
    ui.moveFocus({1, 0});  // the first press only shows the focus
    EXPECT_EQ(ui.visibleFocus()->gameObject().name(), "topLeft");
    ui.moveFocus({1, 0});
    EXPECT_EQ(ui.visibleFocus()->gameObject().name(), "topRight");
    ui.moveFocus({0, 1});
    EXPECT_EQ(ui.visibleFocus()->gameObject().name(), "below");
    ui.moveFocus({0, 1});  // nothing further down: stays
    EXPECT_TRUE(ui.pressFocused());
    below->setActive(false);  // a hidden button loses the focus to what is on screen
    EXPECT_TRUE(ui.pressFocused());
    EXPECT_EQ(pressed, (std::vector<std::string>{"below", "topLeft"}));
}

// A panel drawn over the screen (a briefing, a pause panel) takes the focus first, wherever its button is.
TEST_F(EngineTest, FocusStartsOnTheTopMostCanvasThatHasAButton) {
    auto addCanvas = [&](const char* name, int order, const char* button, Vec2 at) {
        auto& c = engine.createObject(name);
        c.addComponent<Canvas>().sortOrder = order;
        RectTransform::stretch(c);
        auto& b = engine.createObject(button, &c);
        RectTransform::at(b, {0, 0}, at, {100, 40});
        b.addComponent<Button>();
        return &c;
    };
    // The overlay is neither the first nor the last canvas created, and its button is far down on
    // the right. Neither creation order nor screen position would pick "skip"; sortOrder 4 does.
    // With it hidden, the HUD's 2 beats the menu's 0.
    addCanvas("hud", 2, "hudButton", {50, 50});
    GameObject* overlay = addCanvas("overlay", 4, "skip", {1100, 650});
    addCanvas("menu", 0, "menuButton", {20, 20});
    frame();
    auto& ui = engine.ui();
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->gameObject().name(), "skip");
    overlay->setActive(false);
    EXPECT_EQ(ui.focused()->gameObject().name(), "hudButton");
}

// Along the ray lie the ghost at z = 1, the ball with its near side at 3 - 0.5 = 2.5 and the wall
// with its face at 5 - 0.25 = 4.75. The ghost is nearest but a trigger, which rays pass through.
TEST_F(EngineTest, RaycastReturnsNearestSolidObject) {
    auto& wall = engine.createObject("wall");
    wall.transform().localPosition = {0, 1, 5};
    wall.addComponent<Collider>().size = {4, 2, 0.5f};
    auto& ball = engine.createObject("ball");
    ball.transform().localPosition = {0, 1, 3};
    auto& sc = ball.addComponent<Collider>();
    sc.shape = ColliderShape::Sphere;
    sc.radius = 0.5f;
    auto& ghost = engine.createObject("ghost");
    ghost.transform().localPosition = {0, 1, 1};
    ghost.addComponent<Collider>().isTrigger = true;
    auto hit = engine.physics().raycast({0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &ball);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
    ball.setActive(false);
    hit = engine.physics().raycast({0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall);
    EXPECT_FALSE(engine.physics().raycast({0, 1, 0}, {0, 0, -1}, 100));
}

// Bounds are reused between queries; every change that moves a collider must still be seen.
TEST_F(EngineTest, RaycastFollowsCollidersMovedThroughTheirOwnOrTheirParentsPose) {
    auto& base = engine.createObject("base");
    auto& crate = engine.createObject("crate");
    // With false as second argument the local pose is kept as it is, so the crate moves with its
    // new parent. The last step below relies on the same rule.
    crate.transform().setParent(&base.transform(), false);
    crate.transform().localPosition = {0, 1, 5};
    auto& box = crate.addComponent<Collider>();
    box.size = {1, 1, 1};
    // A miss is reported as -1, which no real hit distance can be, so one number serves both
    // outcomes.
    auto distance = [&] {
        auto hit = engine.physics().raycast({0, 1, 0}, {0, 0, 1}, 100);
        return hit ? hit->distance : -1.0f;
    };
    // The crate's near face is its centre less half its depth: 5 - 0.5 = 4.5. Each change below
    // alters one input, and the next query must already reflect it without a frame in between.
    EXPECT_NEAR(distance(), 4.5f, 1e-3);
    crate.transform().localPosition = {0, 1, 8};
    EXPECT_NEAR(distance(), 7.5f, 1e-3);
    base.transform().localPosition = {0, 0, -2};
    EXPECT_NEAR(distance(), 5.5f, 1e-3);
    base.transform().localScale = {1, 1, 2};  // the crate now sits at z 16 - 2 and is 2 deep
    EXPECT_NEAR(distance(), 13.0f, 1e-3);
    box.size = {1, 1, 4};
    // Depth 4 doubled by the parent's scale is 8, so the face is at 14 - 4 = 10.
    EXPECT_NEAR(distance(), 10.0f, 1e-3);
    base.transform().localRotation = Quat::euler(0, 90, 0);  // turned aside, off the ray
    EXPECT_LT(distance(), 0);
    crate.transform().setParent(nullptr, false);
    // Freed from the parent, the crate keeps its local z of 8 and loses the scale and the turn: 8
    // - 4 / 2 = 6.
    EXPECT_NEAR(distance(), 6.0f, 1e-3);
}

// The player starts 5 units off, then is moved onto the mine. Two fixed steps pass while they
// overlap, yet a single report arrives: onContact marks the beginning of a contact, not each step
// of it.
TEST_F(EngineTest, ContactsReportTheOtherTagOnce) {
    struct Mine : Component {
        std::vector<std::string> tags;
        void onContact(const Contact& c) override { tags.push_back(c.otherTag); }
    };
    auto& mine = engine.createObject("mine");
    mine.addComponent<Collider>().isTrigger = true;
    auto& m = mine.addComponent<Mine>();
    auto& player = engine.createObject("player");
    player.setTag("Player");
    player.transform().localPosition = {5, 0, 0};
    auto& body = player.addComponent<Collider>();
    body.dynamicBody = true;
    frame(0.02f);
    EXPECT_TRUE(m.tags.empty());
    player.transform().localPosition = {0.5f, 0, 0};
    frame(0.02f);
    frame(0.02f);
    EXPECT_EQ(m.tags, (std::vector<std::string>{"Player"}));
}

// A URL needs the http or https scheme, something after it and no spaces. The scheme is matched
// regardless of case, but the address is kept as it was given. takeOpenedUrls hands the list over
// and empties it.
TEST(AppServices, OpensOnlyWebAddresses) {
    Log::setEcho(false);
    AppServices app;
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "http://", "https://x y", "ftp://a", ""})
        EXPECT_FALSE(app.openUrl(bad)) << bad;
    EXPECT_TRUE(app.openUrl("https://example.com/game?id=1"));
    EXPECT_TRUE(app.openUrl("HTTP://example.com"));
    EXPECT_EQ(app.takeOpenedUrls(),
              (std::vector<std::string>{"https://example.com/game?id=1", "HTTP://example.com"}));
    EXPECT_TRUE(app.takeOpenedUrls().empty());
}

// Each engine keeps its own services: made once on first use and gone, latest first, with the engine.
TEST(ServiceRegistry, EachEngineOwnsOneOfEachTypeUntilItGoes) {
    struct Counter {
        int value = 0;
    };
    // Reports its own destruction, provided said has been set, so the test can read the order in
    // which services go.
    struct Goodbye {
        std::vector<std::string>* said = nullptr;
        std::string name;
        ~Goodbye() {
            if (said) said->push_back(name);
        }
    };
    // Declared outside the block because the services write to it while the engines are being
    // destroyed.
    std::vector<std::string> said;
    {
        Engine a, b;
        // findService never creates: it returns null until service() has made the object.
        EXPECT_EQ(a.findService<Counter>(), nullptr);
        a.service<Counter>().value = 3;
        EXPECT_EQ(a.service<Counter>().value, 3) << "the same object, not a new one";
        EXPECT_EQ(&a.service<Counter>(), a.findService<Counter>());
        EXPECT_EQ(b.findService<Counter>(), nullptr) << "another engine's services are its own";
        // A type of its own, so the engine keeps it beside Goodbye as a second service, while the
        // shared base lets one loop set up both.
        struct Later : Goodbye {};
        // A braced list is evaluated from left to right, so Goodbye is made before Later. The
        // expected order below depends on that.
        for (auto* g : std::initializer_list<Goodbye*>{&a.service<Goodbye>(), &a.service<Later>()}) {
            g->said = &said;
            g->name = g == a.findService<Goodbye>() ? "first" : "second";
        }
    }
    EXPECT_EQ(said, (std::vector<std::string>{"second", "first"}));
}

}  // namespace

// The promise that progress survives a kill rests on the commit at the end of every frame, not on the
// one at exit: after each frame, what it set is in the file, also while a full-screen ad suspends play.
class Scorer : public Component {
public:
    int32_t score = 0;
    void update() override { engine().prefs().setInt("score", ++score); }
};

TEST(EngineStore, EveryFrameCommitsWhatItSet) {
    Log::setEcho(false);
    const testing_support::TempDir dir("engine-store");
    {
        Engine engine{1};
        ASSERT_TRUE(engine.prefs().open(dir));
        engine.createObject("scorer").addComponent<Scorer>();
        auto stored = [&](const char* key) {
            // Opening the file afresh bypasses the engine's values in memory. A key that was never
            // written reads as -1, which none of the expected values is.
            PrefsStore onDisk;  // a second reader of the file, as the next start would be
            EXPECT_TRUE(onDisk.open(dir));
            return onDisk.getInt(key, -1);
        };
        bool suspended = false;
        engine.setSuspendQuery([&] { return suspended; });
        for (int32_t frame = 1; frame <= 3; ++frame) {
            engine.runFrame(1.0f / 60);
            EXPECT_FALSE(engine.prefs().hasPendingChanges()) << "frame " << frame;
            EXPECT_EQ(stored("score"), frame);
        }
        suspended = true;
        // Set from outside any update, so the value waits as a pending change until the suspended
        // frame commits it.
        engine.prefs().setInt("GetReward", 1);  // an ad's reward arrives while play is suspended
        engine.runFrame(1.0f / 60);
        EXPECT_FALSE(engine.prefs().hasPendingChanges());
        EXPECT_EQ(stored("GetReward"), 1);
    }
}
