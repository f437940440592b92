// Muffling by the same line of sight that shots and looks use.
#include "platform/kit/sound_occlusion.h"

#include "platform/kit/mission_world.h"

namespace kit {

namespace {
// How far above the source the sound still finds its way over cover.
constexpr float kOverTheTop = 1.5f;
}  // namespace

float muffleBetween(const MissionWorld* world, engine::Vec3 listener, engine::Vec3 source) {
    if (clearShot(world, listener, source)) return 0;
    return clearShot(world, listener, source + engine::Vec3{0, kOverTheTop, 0}) ? kOverCoverMuffle
                                                                                : kBehindWallMuffle;
}

void muffleBehindWalls(const MissionWorld* world, engine::Vec3 listener,
                       std::vector<engine::SoundCommand>& sounds) {
    if (!world) return;
    for (engine::SoundCommand& s : sounds)
        if (s.positional && !s.stop) s.muffle = muffleBetween(world, listener, s.position);
}

}  // namespace kit
