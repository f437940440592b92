// Tests of the device-to-controls mapping: keyboard and mouse, the touch stick, look and buttons, the
// gamepad, automatic fire, and presses that belong to the UI.
#include "platform/kit/control_mapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/prefs_store.h"

namespace kit {
namespace {

using engine::FrameInput;
using engine::GamepadAxis;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

// Feeds hand-built FrameInput values to mapControls and compares the Controls that come back. One
// call stands for one frame, and the Mapper helper keeps the touch state, settings and context
// between calls, so a gesture is played as a series of calls on the same Mapper. A finger has to
// go Down in one event before its Move or Up means anything, and a new Mapper starts without
// fingers or latches. The button layout is not part of the Mapper but shared by the whole process,
// so the test that changes it also puts it back.
constexpr float kEps = 1e-4f;

// The two sets differ in time: down holds keys that are held, pressed those that went down this
// frame. Leaving pressed empty plays a key held since an earlier frame.
FrameInput withKeys(std::set<std::string> down, std::set<std::string> pressed = {}) {
    FrameInput in;
    in.keysDown = std::move(down);
    in.keysPressed = std::move(pressed);
    return in;
}

FrameInput withPointers(std::vector<PointerEvent> p) {
    FrameInput in;
    in.pointers = std::move(p);
    return in;
}

// The id ties the Down, Move and Up of one finger together across frames, so a gesture must use
// the same id throughout.
PointerEvent finger(PointerPhase phase, Vec2 at, int id = 1) {
    return {phase, at, id};
}

// Looks the button up in the current layout, so the tests don't depend on where the design puts
// it. A button that isn't in the list gives (0, 0) rather than a failure.
Vec2 centre(TouchButton b) {
    for (const auto& p : touchButtons())
        if (p.button == b) return p.center;
    return Vec2{};
}

// Calls on one Mapper are consecutive frames, because touch carries fingers and latches from call
// to call. Settings and context may be changed between calls to take effect in the next frame.
struct Mapper {
    TouchState touch;
    ControlSettings settings;
    ControlContext context;
    Controls operator()(const FrameInput& in) { return mapControls(in, touch, settings, context); }
};

TEST(ControlMapperKeyboardTest, MovementKeysMakeAUnitDirection) {
    struct Row {
        std::set<std::string> keys;
        Vec2 move;
    };
    // Each part of a diagonal of length one: 0.7071 squared twice adds up to 1.
    const float d = std::sqrt(0.5f);
    // The rows also cover opposite keys, where A and D cancel to a zero vector that has no
    // direction to normalise, and the arrow keys as a second set.
    for (const Row& r : {Row{{}, {0, 0}}, Row{{"W"}, {0, 1}}, Row{{"S"}, {0, -1}}, Row{{"A"}, {-1, 0}},
                         Row{{"D"}, {1, 0}}, Row{{"W", "D"}, {d, d}}, Row{{"S", "A"}, {-d, -d}},
                         Row{{"A", "D"}, {0, 0}}, Row{{"Up", "Left"}, {-d, d}}}) {
        Mapper m;
        Controls c = m(withKeys(r.keys));
        SCOPED_TRACE(r.keys.size());
        EXPECT_NEAR(c.move.x, r.move.x, kEps);
        EXPECT_NEAR(c.move.y, r.move.y, kEps);
    }
}

TEST(ControlMapperKeyboardTest, ActionKeysFireOnceOnTheFrameTheyGoDown) {
    struct Row {
        const char* key;
        // A pointer to member lets one loop check a different flag of Controls in each row.
        bool Controls::*flag;
    };
    for (Row r : {Row{"R", &Controls::reload}, Row{"Space", &Controls::jump},
                  Row{"C", &Controls::crouchToggle}, Row{"Escape", &Controls::pause}}) {
        SCOPED_TRACE(r.key);
        Mapper m;
        // Both calls use the same Mapper: first the frame of the press, then the next frame with
        // the key still down but not newly pressed.
        EXPECT_TRUE(m(withKeys({r.key}, {r.key})).*r.flag);
        EXPECT_FALSE(m(withKeys({r.key})).*r.flag) << "held without a new press";
    }
    Mapper m;
    // Digit n picks slot n - 1, so "9" gives 8. "0" and keys that aren't digits leave -1, which
    // means no weapon was chosen.
    for (auto [key, slot] : {std::pair{"1", 0}, {"3", 2}, {"9", 8}, {"0", -1}, {"Q", -1}})
        EXPECT_EQ(m(withKeys({}, {key})).weaponSlot, slot) << key;
    for (const char* shift : {"Shift", "Left Shift", "Right Shift"})
        EXPECT_TRUE(m(withKeys({shift})).run) << shift;
    EXPECT_FALSE(m(withKeys({"W"})).run);
}

TEST(ControlMapperMouseTest, LookFollowsTheMouseAndSlowsWhileAiming) {
    Mapper m;
    FrameInput in;
    // Screen y grows downwards, so a delta of -5 is an upward movement and must come out as a
    // positive look.y.
    in.mouseDelta = {10, -5};
    Controls c = m(in);
    EXPECT_NEAR(c.look.x, 10 * tuning::kMouseDegreesPerPixel, kEps);
    EXPECT_NEAR(c.look.y, 5 * tuning::kMouseDegreesPerPixel, kEps) << "moving the mouse up looks up";
    m.context.aiming = true;
    c = m(in);
    // Aiming scales the mouse by 14/30, the same two numbers as the default touch sensitivities:
    // 10 pixels turn as far as about 4.67 would without aiming.
    EXPECT_NEAR(c.look.x, 10 * tuning::kMouseDegreesPerPixel * 14.0f / 30.0f, kEps);
}

TEST(ControlMapperMouseTest, APressOnTheUiNeitherFiresNorAimsUntilReleased) {
    Mapper m;
    // The UI covers x below 100, so the press at x = 50 belongs to it and the one at x = 600 to
    // the world.
    m.context.overUi = [](Vec2 p) { return p.x < 100; };
    FrameInput press = withPointers({{PointerPhase::Down, {50, 50}, 0}});
    press.mouseLeft = press.mouseRight = true;
    EXPECT_FALSE(m(press).fire);
    // This frame has the buttons down but no pointer event, so the mapper can only know from the
    // frame before that the press began on the UI.
    FrameInput held;
    held.mouseLeft = held.mouseRight = true;
    Controls c = m(held);
    EXPECT_FALSE(c.fire);
    EXPECT_FALSE(c.aim);
    m(FrameInput{});  // released
    FrameInput world = withPointers({{PointerPhase::Down, {600, 300}, 0}});
    world.mouseLeft = true;
    EXPECT_TRUE(m(world).fire);
    held.mouseRight = false;
    EXPECT_TRUE(m(held).fire) << "captured mouse: no pointer events, the button alone fires";
}

TEST(ControlMapperTouchTest, FloatingStickOnTheLeftHalfMovesAndRunsAtTheRim) {
    Mapper m;
    // The stick's centre is wherever the finger lands. The rows below imply a rim 90 pixels out:
    // 45 pixels give 0.5, and 90 give full speed and running.
    Vec2 o{200, 500};
    m(withPointers({finger(PointerPhase::Down, o)}));
    struct Row {
        Vec2 at;
        Vec2 move;
        bool run;
    };
    for (Row r : {Row{{245, 500}, {0.5f, 0}, false}, Row{{200, 455}, {0, 0.5f}, false},
                  Row{{200, 590}, {0, -1}, true}, Row{{290, 500}, {1, 0}, true}}) {
        Controls c = m(withPointers({finger(PointerPhase::Move, r.at)}));
        EXPECT_NEAR(c.move.x, r.move.x, kEps);
        EXPECT_NEAR(c.move.y, r.move.y, kEps);
        EXPECT_EQ(c.run, r.run);
        EXPECT_FALSE(c.fire);
    }
    // Past the rim the centre follows the finger, so a small way back already slows down.
    m(withPointers({finger(PointerPhase::Move, {400, 500})}));
    // The finger at x = 400 was 200 pixels from the start, so the centre trailed to 310, 90 behind
    // it. At 355 the finger is 45 from that centre, which gives 0.5; a centre left at 200 would
    // still give 1.
    Controls back = m(withPointers({finger(PointerPhase::Move, {355, 500})}));
    EXPECT_NEAR(back.move.x, 0.5f, kEps);
    Controls up = m(withPointers({finger(PointerPhase::Up, {355, 500})}));
    EXPECT_EQ(up.move, Vec2{});
    EXPECT_EQ(m.touch.stick(), nullptr);
}

TEST(ControlMapperTouchTest, DragOnTheRightHalfLooksScaledByTheSavedSensitivities) {
    struct Row {
        float touchS, touchAS;
        bool aiming;
        // The drag below goes 100 pixels right and 50 up, so look.x equals the sensitivity in
        // degrees and look.y is half of it.
        float degreesPer100px;
    };
    // Values other than the defaults in the last two rows prove that the settings are read, and
    // each pair differs so that using the wrong one of the two shows.
    for (Row r :
         {Row{30, 14, false, 30}, Row{30, 14, true, 14}, Row{60, 10, false, 60}, Row{60, 10, true, 10}}) {
        Mapper m;
        m.settings.touchS = r.touchS;
        m.settings.touchAS = r.touchAS;
        m.context.aiming = r.aiming;
        m(withPointers({finger(PointerPhase::Down, {800, 300}, 2)}));
        Controls c = m(withPointers({finger(PointerPhase::Move, {900, 250}, 2)}));
        EXPECT_NEAR(c.look.x, r.degreesPer100px, 1e-3f);
        EXPECT_NEAR(c.look.y, r.degreesPer100px / 2, 1e-3f) << "dragging up looks up";
        EXPECT_EQ(c.move, Vec2{});
    }
}

TEST(ControlMapperTouchTest, StickAndLookFingersWorkTogether) {
    Mapper m;
    // Both fingers land in the same frame, so only their ids and starting sides tell the stick
    // from the look.
    m(withPointers({finger(PointerPhase::Down, {200, 500}, 1), finger(PointerPhase::Down, {800, 300}, 2)}));
    Controls c = m(
        withPointers({finger(PointerPhase::Move, {245, 500}, 1), finger(PointerPhase::Move, {810, 300}, 2)}));
    EXPECT_NEAR(c.move.x, 0.5f, kEps);
    EXPECT_NEAR(c.look.x, 10 * 30 * tuning::kTouchDegreesPerPixel, 1e-3f);
}

TEST(ControlMapperTouchTest, OnScreenButtons) {
    // Hitting each centre must return that very button, which fails if a neighbour overlaps it far
    // enough to take the touch.
    for (const auto& p : touchButtons()) EXPECT_EQ(touchButtonAt(p.center), p.button);
    EXPECT_EQ(touchButtonAt({640, 360}), TouchButton::None);

    Mapper m;
    EXPECT_TRUE(m(withPointers({finger(PointerPhase::Down, centre(TouchButton::Fire), 3)})).fire);
    Controls held = m(withPointers({finger(PointerPhase::Move, centre(TouchButton::Fire) + Vec2{20, 0}, 3)}));
    EXPECT_TRUE(held.fire);
    EXPECT_GT(held.look.x, 0) << "the fire finger also turns the view";
    EXPECT_FALSE(m(withPointers({finger(PointerPhase::Up, centre(TouchButton::Fire), 3)})).fire);
    // Down and Up arrive together, so no finger is left at the end of the frame. Fire has to come
    // from the Down event itself.
    EXPECT_TRUE(m(withPointers({finger(PointerPhase::Down, centre(TouchButton::Fire), 3),
                                finger(PointerPhase::Up, centre(TouchButton::Fire), 3)}))
                    .fire)
        << "a tap within one frame fires once";

    struct Row {
        TouchButton button;
        bool Controls::*flag;
    };
    for (Row r : {Row{TouchButton::Reload, &Controls::reload}, Row{TouchButton::Jump, &Controls::jump},
                  Row{TouchButton::Crouch, &Controls::crouchToggle}}) {
        Mapper b;
        EXPECT_TRUE(b(withPointers({finger(PointerPhase::Down, centre(r.button), 4)})).*r.flag);
        // An empty frame means the finger rests without moving, not that it was lifted, so the
        // button is still held here.
        EXPECT_FALSE(b(FrameInput{}).*r.flag) << "one press, one action";
    }

    Mapper aim;
    // Down and Up go in separate frames and the result is read after the lift, so a true can only
    // come from the latch and not from a finger on the button.
    auto tap = [&] {
        aim(withPointers({finger(PointerPhase::Down, centre(TouchButton::Aim), 5)}));
        return aim(withPointers({finger(PointerPhase::Up, centre(TouchButton::Aim), 5)})).aim;
    };
    EXPECT_TRUE(tap()) << "the aim button toggles";
    EXPECT_TRUE(aim(FrameInput{}).aim);
    EXPECT_FALSE(tap());

    for (const auto& p : touchButtons())
        EXPECT_STRNE(p.label, "II") << "the HUD's pause button is the mission's only one";
}

TEST(ControlMapperTouchTest, HeldAimAimsOnlyWhileTheFingerStaysOnTheButton) {
    Mapper m;
    m.settings.aimHold = true;
    const Vec2 aim = centre(TouchButton::Aim);
    EXPECT_TRUE(m(withPointers({finger(PointerPhase::Down, aim, 5)})).aim);
    EXPECT_TRUE(m(FrameInput{}).aim) << "held";
    EXPECT_TRUE(m(withPointers({finger(PointerPhase::Move, aim + Vec2{5, 0}, 5)})).aim);
    EXPECT_FALSE(m(withPointers({finger(PointerPhase::Up, aim, 5)})).aim) << "lifted";
    // After the lift an empty frame must not aim either, unlike in toggle mode, where the same
    // frame would keep aiming.
    EXPECT_FALSE(m(FrameInput{}).aim) << "no latch is left behind";
}

// Aim assist helps fingers and pads: their look slows over an enemy and is drawn toward one near the
// aim. The mouse's look is never touched, nor is anything with the setting off.
TEST(ControlMapperTest, AimAssistSlowsAndPullsFingersAndPadsButNeverTheMouse) {
    enum class Device { Finger, Pad, Mouse };
    struct Row {
        const char* what;
        Device device;
        bool assist;
        bool helped;
    };
    // Plays one sideways look on the given device. A finger needs a Down frame first, since its
    // look is the distance moved since then, while the pad's look depends on the frame time set
    // here.
    auto lookWith = [](Mapper& m, Device d) {
        FrameInput in;
        in.realDeltaSeconds = 0.1f;
        switch (d) {
            case Device::Finger:
                m(withPointers({finger(PointerPhase::Down, {800, 300}, 2)}));
                in.pointers = {finger(PointerPhase::Move, {820, 300}, 2)};
                break;
            case Device::Pad:
                in.gamepadAxes[static_cast<int>(GamepadAxis::RightX)] = 0.6f;
                break;
            case Device::Mouse:
                in.mouseDelta = {20, 0};
                break;
        }
        return m(in).look;
    };
    for (const Row& r :
         {Row{"finger", Device::Finger, true, true}, Row{"pad", Device::Pad, true, true},
          Row{"mouse", Device::Mouse, true, false}, Row{"finger, off", Device::Finger, false, false},
          Row{"pad, off", Device::Pad, false, false}}) {
        SCOPED_TRACE(r.what);
        // All three get the same input: free is the baseline, over has an enemy under the aim and
        // near has one close to it. Separate Mappers keep fingers from carrying over.
        Mapper free, over, near;
        for (Mapper* m : {&free, &over, &near}) m->settings.aimAssist = r.assist;
        over.context.targetUnderAim = true;
        // The pull is purely vertical and the input purely horizontal, so whatever shows up in
        // look.y comes from the assist.
        near.context.assistTurn = Vec2{0, 4};
        const Vec2 plain = lookWith(free, r.device);
        // With a baseline of zero the slowed look would equal its share of it trivially, and the
        // test would prove nothing.
        ASSERT_GT(plain.x, 0);
        const Vec2 slowed = lookWith(over, r.device);
        const Vec2 pulled = lookWith(near, r.device);
        if (r.helped) {
            EXPECT_NEAR(slowed.x, plain.x * tuning::kAssistSlowShare, 1e-3f);
            EXPECT_GT(pulled.y, 0) << "drawn up toward the enemy";
            EXPECT_LT(pulled.y, 4) << "gently: never the whole way in one frame";
        } else {
            EXPECT_NEAR(slowed.x, plain.x, 1e-4f);
            EXPECT_NEAR(pulled.y, plain.y, 1e-4f);
        }
    }
    // Assist only bends a look the player is already making, so the view must not drift by itself.
    Mapper idle;
    idle.context.assistTurn = Vec2{3, 0};
    EXPECT_EQ(idle(FrameInput{}).look, Vec2{}) << "no finger down, no stick pushed: no pull";
}

TEST(ControlMapperTouchTest, ThePlayersLayoutPlacesSizesAndFadesTheButtons) {
    TouchLayout layout;
    // The centre is a share of the screen, followed by a size factor and an opacity. On 1560 by
    // 720, (0.25, 0.5) becomes (390, 360).
    layout.placed["FIRE"] = {{0.25f, 0.5f}, 1.5f, 0.4f};
    setTouchLayout(layout);
    const Vec2 screen{1560, 720};
    const std::vector<TouchButtonPlace> designedPlaces = designedTouchButtons(screen);
    for (const TouchButtonPlace& p : touchButtons(screen)) {
        const TouchButtonPlace* designed = nullptr;
        for (const TouchButtonPlace& d : designedPlaces)
            if (d.button == p.button) designed = &d;
        ASSERT_NE(designed, nullptr);
        if (p.button == TouchButton::Fire) {
            EXPECT_EQ(p.center, (Vec2{390, 360}));
            EXPECT_NEAR(p.radius, designed->radius * 1.5f, kEps);
            EXPECT_NEAR(p.opacity, 0.4f, kEps);
            EXPECT_EQ(touchButtonAt({390, 360}, screen), TouchButton::Fire);
        } else {
            EXPECT_EQ(p.center, designed->center) << p.label << " keeps its designed place";
            EXPECT_EQ(p.opacity, 1);
        }
    }
    // The layout outlives the test, so it is reset; otherwise centre() would find the moved fire
    // button in later tests. The check after it also shows that this spot is empty by design.
    setTouchLayout({});
    EXPECT_EQ(touchButtonAt({390, 360}, screen), TouchButton::None);
}

TEST(TouchLayoutTest, ReadsWhatItWritesAndSkipsWhatItCannotRead) {
    TouchLayout layout;
    layout.placed["FIRE"] = {{0.9f, 0.625f}, 1.25f, 0.5f};
    layout.placed["CROUCH"] = {{0.1f, 0.2f}, 0.75f, 1};
    EXPECT_EQ(TouchLayout::parse(layout.format()), layout);
    EXPECT_TRUE(TouchLayout::parse("").placed.empty());
    // AIM has three numbers, the second entry has no name, R has a part that isn't a number and
    // FIRE has five, so each is dropped without spoiling the rest. JUMP is kept and clamped: x 2
    // becomes 1, y -1 becomes 0, size 9 the maximum and opacity 0 the minimum.
    const TouchLayout odd =
        TouchLayout::parse("AIM:0.5,0.5,1;:1,1,1,1;R:x,1,1,1;JUMP:2,-1,9,0;FIRE:0.5,0.5,1,1,1");
    ASSERT_EQ(odd.placed.size(), 1u) << "only JUMP has four numbers";
    EXPECT_EQ(odd.placed.at("JUMP"),
              (TouchPlacement{{1, 0}, TouchPlacement::kMaxSize, TouchPlacement::kMinOpacity}))
        << "out of range reads as the nearest allowed value";
}

TEST(ControlMapperTouchTest, FingersOnTheUiAreLeftToIt) {
    Mapper m;
    // The UI area is meant to cover the fire button too, so the UI wins even where a touch button
    // lies beneath it.
    m.context.overUi = [](Vec2 p) { return p.y < 100 || p.x > 1100; };
    Vec2 fire = centre(TouchButton::Fire);
    m(withPointers({finger(PointerPhase::Down, {200, 50}, 1), finger(PointerPhase::Down, fire, 2)}));
    EXPECT_TRUE(m.touch.fingers.empty());
    // The mapper never took these ids on, so their moves must do nothing, although 90 pixels would
    // be a full push on the stick.
    Controls c = m(withPointers(
        {finger(PointerPhase::Move, {290, 50}, 1), finger(PointerPhase::Move, fire + Vec2{10, 0}, 2)}));
    EXPECT_EQ(c.move, Vec2{});
    EXPECT_EQ(c.look, Vec2{});
    EXPECT_FALSE(c.fire);
    // A touch the UI keeps still shows that the player is using fingers, so touch mode switches on
    // anyway.
    EXPECT_TRUE(m.touch.touchMode);
}

TEST(ControlMapperTouchTest, FocusLossForgetsEveryFingerAndLatch) {
    Mapper m;
    m(withPointers({finger(PointerPhase::Down, {200, 500}, 1),
                    finger(PointerPhase::Down, centre(TouchButton::Aim), 2)}));
    // The latch must be set before focus is lost, or finding it cleared afterwards would mean
    // nothing.
    ASSERT_TRUE(m.touch.aimToggled);
    FrameInput lost;
    lost.focusLost = true;
    Controls c = m(lost);
    EXPECT_FALSE(c.aim);
    EXPECT_TRUE(m.touch.fingers.empty());
    EXPECT_FALSE(m.touch.aimToggled);
    // Finger 1 moves on without a new Down. Had it been remembered, these 90 pixels would be a
    // full push.
    EXPECT_EQ(m(withPointers({finger(PointerPhase::Move, {290, 500}, 1)})).move, Vec2{}) << "a stale finger";
}

TEST(ControlMapperGamepadTest, SticksTriggersAndButtons) {
    // Pressed buttons go into both sets, as on the frame of a real press. The fixed 0.05 s matters
    // for the sticks' look, which is a rate: full deflection turns a twentieth of the per-second
    // value.
    auto pad = [](std::vector<std::pair<GamepadAxis, float>> axes, std::set<std::string> pressed = {}) {
        FrameInput in;
        in.realDeltaSeconds = 0.05f;
        for (auto [a, v] : axes) in.gamepadAxes[static_cast<int>(a)] = v;
        in.gamepadPressed = pressed;
        in.gamepadDown = pressed;
        return in;
    };
    Mapper m;
    Controls c = m(pad({{GamepadAxis::LeftY, -1}}));
    EXPECT_NEAR(c.move.y, 1, kEps) << "stick up walks forward";
    // The two parts together are only about 0.14 long, which must count as a stick at rest.
    EXPECT_EQ(m(pad({{GamepadAxis::LeftX, 0.1f}, {GamepadAxis::LeftY, 0.1f}})).move, Vec2{}) << "dead zone";
    EXPECT_NEAR(m(pad({{GamepadAxis::RightX, 1}})).look.x, tuning::kPadYawPerSecond * 0.05f, 1e-3f);
    EXPECT_NEAR(m(pad({{GamepadAxis::RightY, -1}})).look.y, tuning::kPadPitchPerSecond * 0.05f, 1e-3f)
        << "stick up looks up, per second of frame time";
    c = m(pad({{GamepadAxis::TriggerLeft, 0.8f}, {GamepadAxis::TriggerRight, 0.9f}}));
    EXPECT_TRUE(c.aim);
    EXPECT_TRUE(c.fire);
    // Triggers are analogue: 0.8 and 0.9 count as pulled and 0.2 does not. Using the same Mapper
    // also shows that aim and fire end when the triggers ease off.
    c = m(pad({{GamepadAxis::TriggerLeft, 0.2f}, {GamepadAxis::TriggerRight, 0.2f}}));
    EXPECT_FALSE(c.aim);
    EXPECT_FALSE(c.fire);
    c = m(pad({}, {"A", "X", "B", "Start", "LS"}));
    EXPECT_TRUE(c.jump);
    EXPECT_TRUE(c.reload);
    EXPECT_TRUE(c.crouchToggle);
    EXPECT_TRUE(c.pause);
    EXPECT_TRUE(c.run);
    FrameInput both = pad({{GamepadAxis::LeftX, 1}});
    both.keysDown = {"W"};
    // Stick right plus W adds up to (1, 1), about 1.41 long, and has to be cut back to 1.
    c = m(both);
    EXPECT_NEAR(c.move.length(), 1, kEps) << "devices add up but never beyond full speed";
}

TEST(ControlMapperTest, AutoShotFiresOnlyWhenOnAndAnEnemyIsUnderTheAim) {
    for (auto [autoShot, target, fires] :
         {std::tuple{true, true, true}, {true, false, false}, {false, true, false}}) {
        Mapper m;
        m.settings.autoShot = autoShot;
        m.context.targetUnderAim = target;
        // The frame is empty, so fire can come from nothing but the automatic shot.
        EXPECT_EQ(m(FrameInput{}).fire, fires) << autoShot << target;
    }
}

TEST(ControlMapperTest, SettingsComeFromTheKitsSavedKeysWithTheirDefaults) {
    engine::PrefsStore prefs;
    // Nothing has been stored yet, so this reads the defaults. The key names are spelled out below
    // so that renaming one in the reader, which would lose players' saved values, fails here.
    ControlSettings s = readControlSettings(prefs);
    EXPECT_EQ(s.touchS, 30);
    EXPECT_EQ(s.touchAS, 14);
    EXPECT_FALSE(s.autoShot);
    prefs.setFloat("TouchS", 45);
    prefs.setFloat("TouchAS", 20);
    prefs.setInt("AutoShot", 1);
    s = readControlSettings(prefs);
    EXPECT_EQ(s.touchS, 45);
    EXPECT_EQ(s.touchAS, 20);
    EXPECT_TRUE(s.autoShot);
}

}  // namespace
}  // namespace kit
