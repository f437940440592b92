// Shared set-up of the ad SDK tests: a fresh, quiet test-ad network and a journal of notifications.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads_sdk/ads_sdk.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

struct AdsSdkTest : ::testing::Test {
    // The ad objects the tests make join the running engine's network.
    engine::Engine engine{1};
    ads_sdk::TestAdNetwork& net = ads_sdk::TestAdNetwork::of(engine);
    std::vector<std::string> journal;

    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        net.reset();
    }
    void TearDown() override { net.reset(); }

    // Frames of the engine's pump: tick, then deliver.
    void frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) net.pump(seconds);
    }
    auto note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
    auto noteMessage(std::string what) {
        return [this, what](const std::string& message) { journal.push_back(what + ":" + message); };
    }
};
