// The frame's fingerprint, which the comparison of a window run against a headless run rests on: the
// same frame gives the same digest, and a frame that differs in anything a player would see or hear
// (a label's words, a button, a place, a colour, a sound) gives another.
#include "platform/engine/frame_output.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// A small menu frame: a camera, one box in the world, a button face with its label, and a click.
FrameOutput menuFrame() {
    FrameOutput out;
    out.frame = 42;
    out.camera.valid = true;
    out.camera.eye = {1, 2, 3};
    DrawItem box;
    box.color = {0.5f, 0.4f, 0.3f, 1};
    out.world.push_back(box);
    UiItem face;
    face.shape = UiShape::Rect;
    face.rect = {490, 288, 300, 64};
    face.color = {0.18f, 0.22f, 0.28f, 0.95f};
    face.button = ButtonLook::Normal;
    face.name = "play";
    out.ui.push_back(face);
    UiItem label;
    label.shape = UiShape::Text;
    label.rect = face.rect;
    label.text = "PLAY";
    label.fontSize = 24;
    out.ui.push_back(label);
    SoundCommand click;
    click.clip = "click";
    click.volume = 1;
    out.sounds.push_back(click);
    return out;
}

TEST(FrameOutputDigest, AnythingShownOrHeardThatDiffersChangesTheDigest) {
    const uint64_t same = menuFrame().digest();
    EXPECT_EQ(menuFrame().digest(), same) << "the same frame gives another digest";
    struct Case {
        const char* what;
        std::function<void(FrameOutput&)> change;
    };
    const Case cases[] = {
        {"a label's words", [](FrameOutput& o) { o.ui[1].text = "PLAN"; }},
        {"a label emptied", [](FrameOutput& o) { o.ui[1].text.clear(); }},
        {"a label's size", [](FrameOutput& o) { o.ui[1].fontSize = 28; }},
        {"a label's alignment", [](FrameOutput& o) { o.ui[1].align = TextAlign::Left; }},
        {"another button's name", [](FrameOutput& o) { o.ui[0].name = "quit"; }},
        {"a pressed button", [](FrameOutput& o) { o.ui[0].button = ButtonLook::Pressed; }},
        {"a button moved", [](FrameOutput& o) { o.ui[0].rect.x += 1; }},
        {"a button's colour", [](FrameOutput& o) { o.ui[0].color.g = 0.3f; }},
        {"an item more", [](FrameOutput& o) { o.ui.push_back(o.ui[1]); }},
        {"the camera moved", [](FrameOutput& o) { o.camera.eye.x = 1.5f; }},
        {"a shape's colour in the world", [](FrameOutput& o) { o.world[0].color.r = 0.6f; }},
        {"another sound", [](FrameOutput& o) { o.sounds[0].clip = "reload"; }},
        {"a sound's volume", [](FrameOutput& o) { o.sounds[0].volume = 0.5f; }},
    };
    for (const Case& c : cases) {
        FrameOutput o = menuFrame();
        c.change(o);
        EXPECT_NE(o.digest(), same) << c.what << " leaves the digest as it was";
    }
}

}  // namespace
}  // namespace engine
