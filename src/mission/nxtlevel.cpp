// Frame-counted hand-over to the scene at build position 1.
#include "mission/nxtlevel.h"

#include "platform/engine/engine.h"

namespace {
constexpr int kWaitFrames = 81;
constexpr int kNextScene = 1;
}  // namespace

void nxtlevel::start() {
    startRoutine("nxtlvlLoad", nxtlvlLoad());
}

engine::Routine nxtlevel::nxtlvlLoad() {
    for (int frame = 0; frame < kWaitFrames; ++frame) co_await engine::nextFrame();
    engine().loadScene(kNextScene);
}
