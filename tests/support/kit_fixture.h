// A small mission scene for the kit's tests: the world, static walls, the player and enemies, built
// from engine objects, plus counters on the kit's events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/events.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/kit/character_body.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"

struct KitFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60;

    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(11);

    void SetUp() override {
        engine::Log::setEcho(false);
        Events::clearAllSubscribers();
    }
    void TearDown() override {
        engine.reset();
        Events::clearAllSubscribers();
    }

    engine::Engine& e() { return *engine; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Runs frames until `done` holds or `maxSeconds` of frames have passed; true when it held.
    template <class Pred>
    bool runUntil(Pred done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            e().runFrame(kFrame);
        }
        return done();
    }

    kit::MissionWorld& world(float half = 30) {
        auto& o = e().createObject("World");
        auto& w = o.addComponent<kit::MissionWorld>();
        w.minCorner = {-half, 0, -half};
        w.maxCorner = {half, 0, half};
        return w;
    }
    engine::GameObject& wall(engine::Vec3 center, engine::Vec3 size, const std::string& name = "Wall") {
        auto& o = e().createObject(name);
        o.transform().localPosition = center;
        o.addComponent<engine::Collider>().size = size;
        return o;
    }
    // The player as the mission scenes set it up: tag, dynamic capsule, audio source, controller.
    kit::PlayerController& player(engine::Vec3 feet = {}, float yawDeg = 0) {
        auto& o = e().createObject("Player");
        o.setTag("Player");
        o.transform().localPosition = feet;
        o.transform().localRotation = engine::Quat::euler(0, yawDeg, 0);
        kit::addCharacterBody(o, 0.35f);
        o.addComponent<engine::AudioSource>();
        return o.addComponent<kit::PlayerController>();
    }
    kit::EnemyController& enemy(engine::Vec3 feet, int level = 1, float yawDeg = 180) {
        auto& o = e().createObject("Enemy");
        o.setTag("Enemy");
        o.transform().localPosition = feet;
        o.transform().localRotation = engine::Quat::euler(0, yawDeg, 0);
        kit::addCharacterBody(o, 0.4f);
        auto& ec = o.addComponent<kit::EnemyController>();
        ec.level = level;
        return ec;
    }
    static engine::Vec3 chestOf(const engine::Component& c) {
        return c.transform().position() + engine::Vec3{0, 1.2f, 0};
    }
};

// Counts the calls of one parameterless event while it lives.
class EventCounter {
public:
    explicit EventCounter(Event& ev) : event_(ev) {
        event_.subscribe(this, "count", [this] { ++count; });
    }
    ~EventCounter() { event_.unsubscribe(this, "count"); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    int count = 0;

private:
    Event& event_;
};
