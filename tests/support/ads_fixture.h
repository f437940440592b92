// Test game for the ad scripts: an engine wired to a fresh test-ad network, a start-up scene with the ad
// manager and adInitialize, and a second scene that carries its own copies of both.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ad_initialize.h"
#include "ads/ads_manager.h"
#include "menu/mainmenu.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/process_state.h"

struct AdsFixture : ::testing::Test {
    static constexpr const char* kBannerId = "banner-unit";
    static constexpr const char* kInterstitialId = "interstitial-unit";
    static constexpr const char* kGameId = "video-game";
    static constexpr const char* kRewardedId = "rewarded-unit";
    static constexpr float kFrame = 0.1f;

    engine::Engine engine{1};
    ads_sdk::TestAdNetwork& net = ads_sdk::TestAdNetwork::of(engine);
    // Scene order of the start-up objects; adInitialize may wake before the manager has registered.
    bool managerFirst = true;

    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        // Full-screen ads stay up until the test closes them.
        net.reset(ads_sdk::TestAdSettings::interactive());
        resetProcessState();
        engine.setNotificationPump([this](float dt) { net.pump(dt); });
        engine.setSuspendQuery([this] { return net.fullScreenShowing(); });
        engine.setBuildList({{"Splash", [this](engine::Engine& e) { buildAdObjects(e); }},
                             {"MainMenu", [this](engine::Engine& e) { buildAdObjects(e); }}});
    }
    void TearDown() override {
        net.reset();
        resetProcessState();
    }

    void buildAdObjects(engine::Engine& e) {
        auto manager = [&e] { e.createObject("AdsManager").addComponent<AdsManager>(); };
        if (managerFirst) manager();
        adInitialize& init = e.createObject("adInitialize").addComponent<adInitialize>();
        init.BannerId = kBannerId;
        init.InterstitialId = kInterstitialId;
        init.korvoid = kGameId;
        init.admobRewardedVideo = kRewardedId;
        if (!managerFirst) manager();
    }

    // Starts the game in the start-up scene; with `settle`, runs until the first loads have completed.
    AdsManager& startGame(bool settle = true) {
        engine.startScene(0);
        if (settle) frames(10);
        AdsManager* a = AdsManager::Instance();
        EXPECT_NE(a, nullptr);
        return *a;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    engine::PrefsStore& prefs() { return engine.prefs(); }

    // Shows the loaded rewarded video, watches it to its end (or closes it at once) and lets the
    // notifications through.
    void watchRewarded(bool toEnd = true) {
        AdsManager::with([](AdsManager& a) { a.ShowRewardBasedVideo(); });
        ASSERT_TRUE(net.fullScreenShowing());
        const float watch = net.settings().rewardedWatchSeconds;
        if (toEnd) frames(static_cast<int>(watch / kFrame) + 2);
        net.closeFullScreen();
        // Delivers the close, then lets the next video load.
        frames(10);
    }
};
