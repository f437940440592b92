// Test scene for the shop screens: an engine whose live click-cue player counts its clicks, and small
// builders for the panels, buttons and texts that a shop's fields point at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "menu/bgsoundscript.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

struct ShopFixture : ::testing::Test {
    static constexpr const char* kClick = "click";

    engine::Engine engine{1};

    void SetUp() override {
        engine::Log::setEcho(false);
        engine::GameObject& player = engine.createObject("Bgsoundscript");
        player.addComponent<engine::AudioSource>();
        player.addComponent<Bgsoundscript>().impact = engine::AudioClip{kClick};
    }

    engine::PrefsStore& prefs() { return engine.prefs(); }
    void frame() { engine.runFrame(1.0f / 60); }
    int clicks() { return engine.audio().playCount(kClick); }

    engine::GameObject* object(const std::string& name, bool active = true) {
        engine::GameObject& o = engine.createObject(name);
        o.setActive(active);
        return &o;
    }
    engine::Text* text(const std::string& name, const std::string& initial = "") {
        engine::Text& t = engine.createObject(name).addComponent<engine::Text>();
        t.text = initial;
        return &t;
    }
};
