// The briefing scene: its text per "nextlvl", the skip, and the loading count that hands over 131 frames
// after the loading starts.
#include "mission/type_writer.h"

#include <string>

#include "../support/mission_fixture.h"

namespace {

// Runs the briefing scene from a build list, so that the scene it hands over to can be read back
// as a position. start() stores "nextlvl" before starting scene 0, because the text is chosen from
// it at the start, and then runs the first frame. Typing, the closing second and the loading
// follow one another, and the frame numbers in the tests depend on the letter pause and the text
// length given to build().
struct TypeWriterTest : MissionFixture {
    TypeWriter* writer = nullptr;
    engine::GameObject* backdrop = nullptr;

    TypeWriterTest() {
        // The order matters: Map_desert is position 2 and Map_jungle position 3, the numbers the
        // tests expect.
        engine.setBuildList({{"Briefing", [this](engine::Engine&) { build(); }},
                             {"Map_v1", [](engine::Engine&) {}},
                             {"Map_desert", [](engine::Engine&) {}},
                             {"Map_jungle", [](engine::Engine&) {}}});
    }
    // The default pause of 0.2 s is longer than three frames of 1/16 s, slow enough for a skip to
    // fall in the middle of the typing.
    void build(const std::string& message = "scene text", float pause = 0.2f) {
        // Starts inactive, so its activation marks the start of the loading.
        backdrop = &object("loadingbgg", false);
        auto& o = object("TypeWriter");
        writer = &o.addComponent<TypeWriter>();
        writer->loadingbgg = backdrop;
        writer->textComp = &text("textComp");
        writer->message = message;
        writer->letterPause = pause;
    }
    void start(int nextlvl) {
        prefs().setInt("nextlvl", nextlvl);
        engine.startScene(0);
        frames(1);
    }
    const std::string& typed() const { return writer->textComp->text; }
};

TEST_F(TypeWriterTest, TextPerLevelSet) {
    struct Row {
        int nextlvl;
        const char* word;
        size_t length;
    };
    const Row rows[] = {{20, "desert", 211}, {30, "Snow", 209}, {3, nullptr, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE("nextlvl " + std::to_string(row.nextlvl));
        start(row.nextlvl);
        if (row.word) {
            EXPECT_EQ(writer->message.find(std::string("Hello Commando !\n Your ") + row.word + " area "),
                      0u);
        }
        EXPECT_EQ(writer->message.size(), row.length);
        EXPECT_EQ(typed(), writer->message.substr(0, 1));
    }
}

TEST_F(TypeWriterTest, SkipDuringTypingStopsTheLettersAndLoadsTheSetsScene131FramesLater) {
    struct Row {
        int nextlvl;
        int scene;  // -1: nothing is loaded
    };
    // The value 30 leads to position 3 and 20 to position 2, while 4 has no scene and the briefing
    // stays.
    for (const Row& row : {Row{30, 3}, Row{20, 2}, Row{4, -1}}) {
        SCOPED_TRACE("nextlvl " + std::to_string(row.nextlvl));
        start(row.nextlvl);
        frames(10);
        writer->skipbtnn();
        const std::string sofar = typed();
        EXPECT_TRUE(backdrop->activeSelf());
        frames(131);  // the background load is asked for on the 131st frame and lands on the next
        EXPECT_EQ(typed(), sofar);
        EXPECT_EQ(engine.activeSceneIndex(), 0);
        frames(1);
        EXPECT_EQ(engine.activeSceneIndex(), row.scene < 0 ? 0 : row.scene);
        if (row.scene < 0) {
            // Well over twice the normal wait, to show that the load is absent and not merely
            // late.
            frames(300);
            EXPECT_EQ(engine.activeSceneIndex(), 0);
        }
    }
}

TEST_F(TypeWriterTest, AfterTheLastLetterOneSecondThenTheBackdropAndTheLoading) {
    prefs().setInt("nextlvl", 4);
    // One scene is enough, as the value 4 loads nothing. The pause of one frame types "abc" in
    // three frames.
    engine.setBuildList({{"Briefing", [this](engine::Engine&) { build("abc", kFrame); }}});
    engine.startScene(0);
    frames(3);
    ASSERT_EQ(typed(), "abc");
    // One frame of pause and 16 frames for the second put the backdrop on the 17th frame after the
    // last letter, so after 16 it is still hidden.
    frames(16);  // the pause after the last letter, then one second
    EXPECT_FALSE(backdrop->activeSelf());
    frames(1);
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_EQ(writer->runningRoutines("loadingSc"), 1);
}

TEST_F(TypeWriterTest, SkipInThePauseAfterTheLastLetterStartsTheLoadingTwiceForTheSameScene) {
    prefs().setInt("nextlvl", 30);
    // The empty text does not matter, because the value 30 replaces it with the 209-letter one.
    engine.setBuildList({{"Briefing", [this](engine::Engine&) { build("", kFrame); }},
                         {"Map_v1", [](engine::Engine&) {}},
                         {"Map_desert", [](engine::Engine&) {}},
                         {"Map_jungle", [](engine::Engine&) {}}});
    engine.startScene(0);
    frames(215);  // 209 letters, one a frame, then into the one-second pause
    ASSERT_EQ(typed(), writer->message);
    writer->skipbtnn();
    // The last letter falls on frame 209, its pause ends on 210 and the second on 226. The skip at
    // frame 215 started one loading, and 11 frames later the closing step starts the other.
    frames(11);
    EXPECT_EQ(writer->runningRoutines("loadingSc"), 2) << "the closing step does not look at the skip again";
    // Reaches frame 366, past the hand-over of the first loading at about 347 and the point where
    // the second would follow at about 358; the scene is still position 3.
    frames(140);
    EXPECT_EQ(engine.activeSceneIndex(), 3);
}

}  // namespace
