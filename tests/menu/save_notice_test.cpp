// The saved-progress notice in the real game: hidden while progress is saved, shown with the store's
// words over every scene while it is not, and gone again once a commit gets through.
#include <gtest/gtest.h>

#include "platform/engine/ui.h"
#include "support/fault_vfs.h"
#include "support/scene_fixture.h"

namespace {

struct SaveNoticeTest : SceneFixture {
    std::string shown() {
        engine::GameObject* o = object("saveNoticeText");
        return o && o->activeInHierarchy() ? o->getComponent<engine::Text>()->text : "(hidden)";
    }
};

TEST_F(SaveNoticeTest, ShowsWhileCommitsFailAcrossSceneLoads) {
    testing_support::FaultVfs vfs;  // in front of the store's connection from the start
    startGame();
    ASSERT_TRUE(runUntil([&] { return e().activeSceneName() == "MainMenu"; }, 30));
    frames(2);
    EXPECT_EQ(shown(), "(hidden)");

    vfs.writeFailure = SQLITE_FULL;
    prefs().setInt(state::keys::totalpoints, 500);
    frames(2);
    EXPECT_EQ(shown(), "Progress is not being saved: disk full");
    enterScene("Briefing");
    frames(1);
    EXPECT_EQ(shown(), "Progress is not being saved: disk full") << "the notice outlives the scene";

    vfs.writeFailure = SQLITE_OK;
    prefs().save();
    frames(1);
    EXPECT_EQ(shown(), "(hidden)");
    int canvases = 0;
    for (const auto& o : e().objects()) canvases += !o->isDestroyed() && o->name() == "SaveNoticeCanvas";
    EXPECT_EQ(canvases, 1);
    quitGame();  // the store's connection goes before the VFS under it
}

}  // namespace
