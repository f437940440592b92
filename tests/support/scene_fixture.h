// The real game in a test: the build list, the offline test-ad network and a store in a data directory
// of the test's own (removed after it), put together as the front ends do, with fresh class-wide values
// and a fixed frame time. Scene tests step it by sixteenths of a second; tests of what the binary does
// (frame counts, the bot's runs) step it at the headless runner's frame time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_initialize.h"
#include "app/cli/cli.h"
#include "app/cli/game_setup.h"
#include "events/events.h"
#include "menu/mainmenu.h"
#include "mission/enemy_health_bar.h"
#include "mission/game_controller.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/keys.h"
#include "state/level_catalog.h"
#include "support/process_state.h"
#include "support/temp_dir.h"

struct SceneFixture : ::testing::Test {
    // Adds up to whole seconds exactly, so game-time steps land on known frames.
    static constexpr float kFrame = 1.0f / 16;

    // Named after the test; a test may empty it (or remove it) for a second game on fresh data.
    const testing_support::TempDir data{currentTestLabel()};
    const std::filesystem::path dataDir = data.path();
    std::unique_ptr<engine::Engine> game;
    // The running game's ad network.
    ads_sdk::TestAdNetwork& net() const { return ads_sdk::TestAdNetwork::of(*game); }

    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        resetProcessState();
    }
    void TearDown() override { quitGame(); }

    static std::string currentTestLabel() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "-" + info->name();
    }

    // What a new process starts with.
    static void resetProcessState() { ::resetProcessState(); }

    // Whole-number values written to the data directory's store before the game starts, as an earlier
    // run would have left them.
    void seedStore(std::initializer_list<std::pair<const char*, int>> keys) {
        engine::PrefsStore store;
        ASSERT_TRUE(store.open(dataDir));
        for (const auto& [key, value] : keys) store.setInt(key, value);
        store.save();
    }

    // A new engine on the data directory, started in the first scene as the headless runner does (with
    // what else `options` asks for: the bot, a level range).
    engine::Engine& startGame(app::Options options = {}, uint32_t seed = 5) {
        game = std::make_unique<engine::Engine>(seed);
        options.headless = true;
        options.dataDir = dataDir.string();
        EXPECT_TRUE(app::setupGame(*game, options, true));
        EXPECT_TRUE(game->prefs().isPersistent());
        return *game;
    }
    // Ends the process: the engine goes, and the class-wide values start over with the next one. A
    // subscriber left on the event bus would call into the gone scene from the next engine.
    void quitGame() {
        if (!game) return;
        game.reset();
        for (IEvent* ev : Events::all())
            EXPECT_EQ(ev->subscriberCount(), 0u) << ev->name << " keeps a subscriber of the gone engine";
        resetProcessState();
    }

    engine::Engine& e() { return *game; }
    engine::PrefsStore& prefs() { return game->prefs(); }
    int64_t frameCount() const { return game->time().frameCount; }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) game->runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Lets n game frames pass at the headless runner's frame time; frames that a full-screen ad
    // suspends do not count.
    void headlessFrames(int n) {
        const int64_t target = frameCount() + n;
        for (int guard = 0; frameCount() < target && guard < 100000; ++guard)
            game->runFrame(static_cast<float>(app::kHeadlessFrameSeconds));
        ASSERT_EQ(frameCount(), target) << "the game stayed suspended";
    }
    // Presses the shown, interactable button of that name.
    void press(const char* name) { ASSERT_TRUE(game->ui().pressByName(name)) << name; }
    // Runs frames until `done` holds, at most `maxSeconds` of frames; true when it held.
    template <class Pred>
    bool runUntil(Pred done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            frames();
        }
        return done();
    }

    // The launch values and keys a level button of the main menu leaves behind.
    void chooseLevel(int locationCode, int level) {
        prefs().setInt(state::keys::alllevelSelection, locationCode);
        prefs().setInt(state::keys::nextlvl, locationCode);
        mainmenu::currentlevel = level;
        mainmenu::totalEnemy_ = state::targetEnemyCount(level).value_or(0);
    }
    // Loads a scene at once; it is built at the end of this frame and starts in the next.
    void enterScene(const std::string& name) {
        ASSERT_TRUE(game->loadScene(name)) << name;
        frames();
        ASSERT_EQ(game->activeSceneName(), name);
    }

    // The first live object of that name, active or not.
    engine::GameObject* object(std::string_view name) const {
        for (const auto& o : game->objects())
            if (!o->isDestroyed() && o->name() == name) return o.get();
        return nullptr;
    }
    bool active(std::string_view name) const {
        engine::GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }

    // The banners on screen as "position WxH", sorted, for readable comparisons.
    std::vector<std::string> bannersOnScreen() const {
        static const char* const names[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                            "BottomLeft", "BottomRight", "Center"};
        std::vector<std::string> out;
        for (const auto& b : net().banners())
            out.push_back(std::string(names[static_cast<int>(b.position)]) + " " +
                          std::to_string(b.size.width) + "x" + std::to_string(b.size.height));
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Records the names of the parameterless events it listens to, in the order they were called.
class EventProbe {
public:
    explicit EventProbe(std::initializer_list<Event*> events) : events_(events) {
        for (Event* ev : events_) ev->subscribe(this, "probe", [this, ev] { calls.push_back(ev->name); });
    }
    ~EventProbe() {
        for (Event* ev : events_) ev->unsubscribe(this, "probe");
    }
    EventProbe(const EventProbe&) = delete;
    EventProbe& operator=(const EventProbe&) = delete;

    int count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    std::vector<std::string> calls;

private:
    std::vector<Event*> events_;
};
