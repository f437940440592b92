// The window draws exactly what headless computes: one seeded script, run headless and in an offscreen
// window, gives the same frame output on every frame (compared by each frame's fingerprint). The script
// takes the shortest road into a fight (splash, menus, the level's ad and briefing, a kill), so that
// every kind of frame the window draws is compared without playing the level to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/game_binary.h"

namespace {

using namespace testing_support;

// Runs the game binary twice with the same script and seed, once headless and once with a window,
// and has each run write its frame digests to a file. linesOf reads both files back, and the test
// compares them line by line.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(FrameDigest, HeadlessAndTheWindowProduceTheSameFrames) {
    const std::string script = std::string(IVR_SOURCE_DIR) + "/tests/scripted_runs/digest_into_the_fight.txt";
    const TempDir headlessDir("digest-headless"), windowDir("digest-window");
    RunResult headless =
        runGame("--headless --quiet --seed 3 --script " + script + " --data-dir " + headlessDir.string() +
                " --frame-digests " + (headlessDir / "digests").string());
    ASSERT_EQ(headless.status, 0) << headless.output;
    RunResult window =
        runCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + gameBinary() +
                   " --quiet --seed 3 --script " + script + " --data-dir " + windowDir.string() +
                   " --frame-digests " + (windowDir / "digests").string());
    ASSERT_EQ(window.status, 0) << window.output;

    std::vector<std::string> a = linesOf(headlessDir / "digests"), b = linesOf(windowDir / "digests");
    ASSERT_GT(a.size(), 500u) << "the script runs into a fight";
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first different frame: " << i;
}

}  // namespace
