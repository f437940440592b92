// Test scene for the mission scripts: an engine with the live sound-effects player (its cues counted by
// clip name), fresh class-wide mission values and event subscriptions, and small object builders.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "events/events.h"
#include "menu/bgsoundscript.h"
#include "menu/mainmenu.h"
#include "mission/enemy_health_bar.h"
#include "mission/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/process_state.h"

struct MissionFixture : ::testing::Test {
    static constexpr const char* kClick = "click";
    static constexpr const char* kCompleted = "completed";
    static constexpr const char* kFailed = "failed";
    // A frame of 1/16 s adds up to whole seconds exactly, so timings land on known frames.
    static constexpr float kFrame = 1.0f / 16;

    engine::Engine engine{7};

    MissionFixture() {
        engine::Log::setEcho(false);
        engine::Log::clear();
        Events::clearAllSubscribers();
        resetProcessState();
        engine::GameObject& sound = engine.createObject("Bgsoundscript");
        sound.addComponent<engine::AudioSource>();
        auto& cues = sound.addComponent<Bgsoundscript>();
        cues.impact = engine::AudioClip{kClick};
        cues.completedsound = engine::AudioClip{kCompleted};
        cues.failedsound = engine::AudioClip{kFailed};
    }
    ~MissionFixture() override { Events::clearAllSubscribers(); }

    engine::PrefsStore& prefs() { return engine.prefs(); }
    void frames(int n = 1, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    int plays(const std::string& clip) { return engine.audio().playCount(clip); }

    engine::GameObject& object(const std::string& name, bool active = true,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    engine::Text& text(const std::string& name) { return object(name).addComponent<engine::Text>(); }
};
