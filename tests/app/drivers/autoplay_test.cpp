// The autoplay bot through the real scenes on a fresh data directory: it wins what it is asked to
// win, records progress and cash only the way a player's wins do, and reports a lost level.
#include "app/drivers/autoplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/game_setup.h"
#include "app/session/game_session.h"
#include "platform/engine/log.h"
#include "platform/kit/player_controller.h"
#include "state/level_catalog.h"
#include "support/scene_fixture.h"

namespace {
// The bot on the real game in the test's data directory, its lines written to a file of its own.
struct AutoplayFixture : SceneFixture {
    std::FILE* out = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        out = std::tmpfile();
        ASSERT_NE(out, nullptr);
    }
    void TearDown() override {
        if (out) std::fclose(out);
        SceneFixture::TearDown();
    }

    app::Options options(const char* location, int from, int to) const {
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.autoplayLocation = location;
        o.levelFrom = from;
        o.levelTo = to;
        return o;
    }

    // Steps the game until the bot is done; `meddle` runs before every frame, for tests that play
    // the part of the world against the bot.
    template <class F>
    void play(app::Autoplay& bot, F meddle, int64_t maxFrames = 200'000) {
        for (int64_t i = 0; i < maxFrames && bot.beforeFrame(e()); ++i) {
            meddle(e());
            e().runFrame(static_cast<float>(app::kHeadlessFrameSeconds));
        }
    }
    void play(app::Autoplay& bot) {
        play(bot, [](engine::Engine&) {});
    }

    std::string output() const {
        std::string text;
        std::rewind(out);
        char buf[512];
        while (std::fgets(buf, sizeof buf, out)) text += buf;
        return text;
    }
};

TEST_F(AutoplayFixture, WinsTheFirstCityLevelsAndIsPaidLikeAPlayer) {
    app::Options o = options("city", 1, 3);
    startGame(o, o.seed);
    app::Autoplay bot(o, out);
    play(bot);

    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 0) << bot.failure();
    ASSERT_EQ(bot.results().size(), 3u);
    int kills = 0;
    for (int level = 1; level <= 3; ++level) {
        const app::LevelResult& r = bot.results()[static_cast<size_t>(level - 1)];
        EXPECT_EQ(r.location, "City");
        EXPECT_EQ(r.level, level);
        EXPECT_EQ(r.kills, *state::targetEnemyCount(level));
        EXPECT_GT(r.frames, 0);
        EXPECT_LT(r.gameSeconds, app::Autoplay::kLevelTimeLimit);
        kills += r.kills;
    }
    EXPECT_EQ(prefs().getInt("citylvl"), 3);
    EXPECT_EQ(prefs().getInt("totalpoints"), kills * 10 + 3 * 50);
    // The cash each line reports is the balance the win panel showed.
    EXPECT_EQ(bot.results().back().cash, kills * 10 + 3 * 50);
    std::string text = output();
    EXPECT_NE(text.find("City   level   3  kills  3"), std::string::npos) << text;
    EXPECT_NE(text.find("won 3 levels"), std::string::npos) << text;
}

TEST_F(AutoplayFixture, ARangeBehindLockedLevelsStartsAtTheFirstOpenOne) {
    app::Options o = options("desert", 2, 2);
    startGame(o, o.seed);
    app::Autoplay bot(o, out);
    play(bot);

    EXPECT_EQ(bot.exitCode(), 0) << bot.failure();
    ASSERT_EQ(bot.results().size(), 2u);
    EXPECT_EQ(bot.results()[0].location, "Desert");
    EXPECT_EQ(bot.results()[0].level, 1);
    EXPECT_EQ(bot.results()[1].level, 2);
    EXPECT_EQ(prefs().getInt("desertlvl"), 2);
    EXPECT_EQ(prefs().getInt("citylvl"), 0);
}

TEST_F(AutoplayFixture, ALostLevelEndsTheRunNamingLocationLevelAndSeed) {
    app::Options o = options("jungle", 1, 2);
    o.seed = 7;
    startGame(o, o.seed);
    app::Autoplay bot(o, out);
    // The world, not the bot, kills the player as soon as the first mission is under way.
    play(bot, [](engine::Engine& eng) {
        auto* p = kit::PlayerController::of(eng);
        if (p && p->isAlive() && eng.time().time > 1 && eng.activeSceneName() == "Map_jungle")
            p->takeDamage(1000);
    });

    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 1);
    EXPECT_TRUE(bot.results().empty());
    EXPECT_EQ(bot.failure(), "Jungle level 1, seed 7: the player died");
    EXPECT_NE(output().find("autoplay failed: Jungle level 1, seed 7: the player died"), std::string::npos);
    EXPECT_EQ(prefs().getInt("junglelvl"), 0);
}

TEST_F(AutoplayFixture, AsAHumanItBuysTheGunItsCashCoversAndReplaysALostLevel) {
    app::Options o = options("city", 1, 1);
    o.human = true;
    seedStore({{"totalpoints", 3500}});
    startGame(o, o.seed);
    app::Autoplay bot(o, out);
    // The world kills the player once, early in the first try.
    bool killed = false;
    play(bot, [&](engine::Engine& eng) {
        auto* p = kit::PlayerController::of(eng);
        if (!killed && p && p->isAlive() && eng.time().time > 1 && eng.activeSceneName() == "Map_v1") {
            p->takeDamage(1000);
            killed = true;
        }
    });

    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 0) << bot.failure();
    ASSERT_EQ(bot.results().size(), 2u);
    EXPECT_FALSE(bot.results()[0].won);
    EXPECT_TRUE(bot.results()[1].won);
    EXPECT_EQ(bot.results()[1].attempt, 2);
    EXPECT_EQ(prefs().getInt("citylvl"), 1);
    // The SMG, the one gun 3500 covers, was bought through the shop before the first mission.
    EXPECT_EQ(prefs().getInt("purchazedfinal1"), 1);
    EXPECT_EQ(prefs().getInt("totalpoints"), 500 + 10 + 50);
    std::string text = output();
    EXPECT_NE(text.find("bought the SMG for 3000 cash"), std::string::npos) << text;
    EXPECT_NE(text.find("City   level   1  lost"), std::string::npos) << text;
    EXPECT_NE(text.find("won 1 levels"), std::string::npos) << text;
}

// As a thumb on a phone the bot's hands are touches that the game's input step reads like a player's:
// the fight is won with the fingers on the screen, with aim assist as the run sets it.
TEST_F(AutoplayFixture, AsAThumbItWinsThroughThePhonesTouchControls) {
    app::Options o = options("city", 1, 1);
    o.human = o.thumb = true;
    o.aimAssist = false;
    engine::Engine e(o.seed);
    ASSERT_TRUE(app::setupGame(e, o, true));
    app::GameSession session(e);
    app::Autoplay bot(o, out);
    session.setDriver([&bot](engine::Engine& eng, int64_t) { return bot.beforeFrame(eng); });
    session.setInputDriver([&bot](engine::Engine& eng, engine::FrameInput& in) { bot.beforeInput(eng, in); });
    engine::FrameInput phone;
    phone.realDeltaSeconds = static_cast<float>(app::kHeadlessFrameSeconds);
    phone.screenCss = {app::kThumbScreenWidth, app::kThumbScreenHeight};
    phone.aspect = app::kThumbScreenWidth / app::kThumbScreenHeight;
    int framesWithFingers = 0, framesAiming = 0;
    for (int i = 0; i < 100'000 && session.run(phone); ++i) {
        framesWithFingers += session.policy().touch().fingers.empty() ? 0 : 1;
        const auto* p = kit::PlayerController::of(e);
        framesAiming += p && p->isAiming() ? 1 : 0;
    }
    EXPECT_EQ(bot.exitCode(), 0) << bot.failure();
    EXPECT_EQ(e.prefs().getInt("citylvl"), 1);
    EXPECT_EQ(e.prefs().getInt("aimAssist", 1), 0);
    EXPECT_GT(framesWithFingers, 60);
    EXPECT_GT(framesAiming, 0) << "AIM was tapped on";
    EXPECT_NE(output().find("City   level   1  kills  1"), std::string::npos) << output();
}

}  // namespace
