// What the human-model bot knows of the enemies: only what the camera shows (inside the picture, with
// a clear line from the camera), noticed a reaction time after it comes into view; where it last saw
// each one; gunfire it hears; and, for one it has never seen, the post where that enemy stood guard
// when the mission began (every level of a location places its guards on the same posts, so a player
// soon knows them).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"
#include "platform/engine/handle.h"
#include "platform/kit/enemy_controller.h"

namespace app {

class HumanEyes {
public:
    // Seconds from coming into view to being noticed: kReaction plus up to kReactionSpread.
    static constexpr float kReaction = 0.25f;
    static constexpr float kReactionSpread = 0.1f;
    // Out of view this long, an enemy has to be noticed afresh.
    static constexpr float kLoseSeconds = 0.5f;
    // Farther than this a soldier is too small to make out.
    static constexpr float kSpotRange = 70;
    // An enemy's shot tells where it is for this long.
    static constexpr float kHeardSeconds = 1.5f;

    struct Belief {
        bool inView = false;   // in the picture now
        bool noticed = false;  // in view for longer than the reaction time
        bool heard = false;    // fired within kHeardSeconds
        engine::Vec3 where;    // feet, as last seen or heard, else the guard post
        double seenAt = -1;    // game seconds; -1: never seen
    };

    explicit HumanEyes(uint32_t seed = 1) : rng_(seed) {}
    // The reaction time's least (kReaction unless set), for a slower player.
    void setReaction(float seconds) { reaction_ = seconds; }
    void reset();
    // Looks through `view` once and updates the belief about each enemy.
    void look(engine::Engine& e, const engine::CameraView& view,
              const std::vector<engine::Handle<kit::EnemyController>>& enemies);
    const Belief& belief(size_t i) const { return beliefs_[i]; }
    // The enemy was not where it was believed to be: the player searches on and comes upon it.
    void searchFor(size_t i, engine::Vec3 found);

    // Whether a point shows in the picture (in front of the camera, inside the frame).
    static bool inPicture(const engine::CameraView& view, engine::Vec3 point);

private:
    struct Track {
        double inViewSince = -1, lastInView = -1;
        float reaction = kReaction;
    };
    static bool shows(const engine::CameraView& view, const kit::EnemyController& enemy);

    std::mt19937 rng_;
    float reaction_ = kReaction;
    std::vector<Belief> beliefs_;
    std::vector<Track> tracks_;
};

}  // namespace app
