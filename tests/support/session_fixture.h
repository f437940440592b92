// The real game run through its session, as the front ends run it: the input step, the frame and the
// frame output, at the scene fixture's fixed frame time.
#pragma once

#include <memory>

#include "app/session/game_session.h"
#include "app/session/input_policy.h"
#include "support/scene_fixture.h"

struct SessionFixture : SceneFixture {
    std::unique_ptr<app::GameSession> session;

    // A new game on the data directory with a session around it.
    void begin() {
        startGame();
        session = std::make_unique<app::GameSession>(e());
    }
    void TearDown() override {
        session.reset();
        SceneFixture::TearDown();
    }
    // One frame of this input, at the fixture's frame time.
    void step(engine::FrameInput in = {}) {
        in.realDeltaSeconds = kFrame;
        session->run(std::move(in));
    }
    void idle(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) step();
    }
    // City level `level` with its briefing skipped, up to where the session plays the mission.
    void enterMission(int level = 1) {
        chooseLevel(1, level);
        enterScene("Map_v1");
        step();
        ASSERT_TRUE(e().ui().pressByName("canvass"));
        idle(0.5f);
        ASSERT_TRUE(app::InputPolicy::playing(e()));
    }
};
