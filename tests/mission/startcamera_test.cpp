// The in-mission briefing: target line and text per location, one letter a frame, and its end at
// 4 seconds plus one frame or one frame after the skip.
#include "mission/startcamera.h"

#include <string>

#include "../support/mission_fixture.h"

namespace {

// Runs the briefing on a few bare objects and checks its text, its typing and its two ways of
// ending. A test stores "nextlvl" before build() when the text matters, then steps frames of 1/16
// s. This name marks the typing clip, so plays(kType) counts the letters sounded, while
// plays(kClick) counts endings.
constexpr const char* kType = "type";

struct BriefingTest : MissionFixture {
    engine::GameObject* camera = nullptr;
    engine::GameObject* panel = nullptr;
    // The briefing's object is destroyed at the end, which the handle shows; after that the
    // briefing pointer must not be used.
    engine::Handle<engine::GameObject> briefingObject;
    startcamera* briefing = nullptr;

    void build(bool withSound = true) {
        camera = &object("startGO");
        panel = &object("startGOtext");
        auto& o = object("startcamera");
        briefingObject = &o;
        briefing = &o.addComponent<startcamera>();
        briefing->startGO = camera;
        briefing->startGOtext = panel;
        briefing->startext = &text("startext");
        briefing->textComp = &text("textComp");
        briefing->message = "scene text";
        if (withSound) briefing->typeSound1 = engine::AudioClip{kType};
    }
    const std::string& typed() const { return briefing->textComp->text; }
    // All three must hold: the briefing's object destroyed, the camera and the panel inactive.
    bool gone() const { return !briefingObject && !camera->activeSelf() && !panel->activeSelf(); }
};

TEST_F(BriefingTest, TargetLineAndTheLocationsTextTypedOneLetterAFrame) {
    struct Row {
        int nextlvl;
        const char* word;  // nullptr: the scene's text stays
        size_t length;
    };
    // The texts differ only in the place name, so the length is 205 plus the word: 209 for City,
    // 210 for Beach. The values 0 and 20 have no text here and keep the scene's 10 letters.
    const Row rows[] = {{1, "City", 209},  {2, "Desert", 211}, {3, "Jungle", 211},
                        {4, "Beach", 210}, {0, nullptr, 10},   {20, nullptr, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE("nextlvl " + std::to_string(row.nextlvl));
        prefs().setInt("nextlvl", row.nextlvl);
        mainmenu::totalEnemy_ = 6;
        // Without this the letters sounded in earlier rows would be counted in this one.
        engine.audio().clearHistory();
        build();
        frames(1);
        EXPECT_EQ(briefing->startext->text, "Target Enemy : 6");
        if (row.word) {
            EXPECT_EQ(briefing->message,
                      "Hello Commando !\n Your " + std::string(row.word) +
                          " area is in attacked by heavy terrorist force.Area should be cleared in "
                          "early time otherwise innocent people of that area will be effected. "
                          "You are now in operation area\nSTART NOW.. ");
        } else {
            EXPECT_EQ(briefing->message, "scene text");
        }
        EXPECT_EQ(briefing->message.size(), row.length);
        // The first letter appears in the start frame itself, so four more frames make five
        // letters and five sounds.
        EXPECT_EQ(typed(), briefing->message.substr(0, 1));
        frames(4);
        EXPECT_EQ(typed(), briefing->message.substr(0, 5));
        EXPECT_EQ(plays(kType), 5);
        // Removes this row's briefing before the next is built; otherwise it would go on typing
        // and add its sounds to the next count.
        engine.destroy(*briefingObject);
        frames(1);
    }
}

TEST_F(BriefingTest, WithoutTypingSoundTheLettersAreSilent) {
    build(false);
    frames(3);
    EXPECT_EQ(typed(), "sce");
    EXPECT_TRUE(engine.audio().history().empty());
}

TEST_F(BriefingTest, EndsFourSecondsAfterTheStartAndOneFrameLater) {
    build();
    frames(1);  // scene start
    // 63 frames are 3.94 s, just short of the end; the 64th reaches 4 s and clicks, and the
    // objects go one frame later.
    frames(63);
    EXPECT_EQ(plays(kClick), 0);
    frames(1);  // 4 s
    EXPECT_EQ(plays(kClick), 1);
    EXPECT_FALSE(gone());
    frames(1);
    EXPECT_TRUE(gone());
    frames(32);
    EXPECT_EQ(plays(kClick), 1);
}

TEST_F(BriefingTest, SkipAtOneAndAHalfSecondsEndsItOnTheNextFrameAndNothingFollows) {
    prefs().setInt("nextlvl", 3);
    build();
    frames(24);
    // The click comes within the call, before another frame runs.
    briefing->canvass();
    EXPECT_EQ(plays(kClick), 1);
    frames(1);
    EXPECT_TRUE(gone());
    // About 6.5 s have passed by now, so a timed end that was still running would have clicked a
    // second time.
    frames(80);  // past the 4 and 5 second marks
    EXPECT_EQ(plays(kClick), 1);
    EXPECT_TRUE(camera && !camera->activeSelf());
}

}  // namespace
