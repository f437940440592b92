// Scripted runs: a plain-text file of steps (wait, press, kill, die, expect-..., and for pictures
// hold, aim-at and view) that drives the game frame by frame, for tests and for reproducing what a
// player did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/drivers/step_verbs.h"
#include "platform/engine/engine.h"

namespace kit {
class PlayerController;
}

namespace app {

struct ScriptStep {
    int line = 0;
    std::string text;  // the line as written, for messages
    std::string verb;
    std::vector<std::string> args;  // words; a quoted word keeps its spaces
    std::string rest;               // for expect-text: everything after the name
    int64_t frames = 0;             // for wait: the frames it lets pass
};

class ScriptRunner {
public:
    enum class Status { Running, Finished, Failed };

    // Parses a script; on a syntax error returns false with `error` set (line number included).
    bool load(const std::string& path);
    bool parse(const std::string& source, const std::string& name = "script");
    const std::string& error() const { return error_; }
    const std::vector<ScriptStep>& steps() const { return steps_; }

    // Runs every step that can be done before the next frame; returns Running while frames are needed.
    Status beforeFrame(engine::Engine& engine);
    // Called after each frame, for steps that span frames.
    void afterFrame(engine::Engine& engine);
    Status status() const { return status_; }
    // The line a finished script prints: its name, its steps and the frames it took.
    std::string passedLine(const engine::Engine& engine) const;

private:
    // A row of the verb table (script_runner.cpp): the verb's name, how its words are read, and its
    // handler, which says whether the next step may follow before the next frame.
    struct Verb;
    static const Verb kVerbs[];
    // Why the line cannot be read as a step, or "" once `step` holds it.
    static std::string readStep(const StepLine& line, ScriptStep& step);

    bool runWait(engine::Engine& engine, const ScriptStep& step);
    bool runKill(engine::Engine& engine, const ScriptStep& step);
    bool runPress(engine::Engine& engine, const ScriptStep& step);
    bool runDie(engine::Engine& engine, const ScriptStep& step);
    bool runHold(engine::Engine& engine, const ScriptStep& step);
    bool runAimAt(engine::Engine& engine, const ScriptStep& step);
    bool runView(engine::Engine& engine, const ScriptStep& step);
    bool runExpectText(engine::Engine& engine, const ScriptStep& step);
    bool runExpectKey(engine::Engine& engine, const ScriptStep& step);
    bool runExpectVolume(engine::Engine& engine, const ScriptStep& step);
    bool runExpectActive(engine::Engine& engine, const ScriptStep& step);
    bool runExpectInteractable(engine::Engine& engine, const ScriptStep& step);
    // The scene's player, or null after failing the step.
    kit::PlayerController* playerFor(engine::Engine& engine, const ScriptStep& step);
    // What `hold` and `view` keep doing on every frame after them.
    void applyHeld(engine::Engine& engine);
    void fail(const ScriptStep& step, const std::string& found);

    std::string name_;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    Status status_ = Status::Running;
    std::string error_;
    int64_t waitFrames_ = 0;
    bool killing_ = false;
    engine::Handle<engine::Component> killTarget_;
    int64_t killFramesLeft_ = 0;
    const ScriptStep* current_ = nullptr;
    // `hold`: the controls kept on the player from frame to frame.
    std::vector<std::string> held_;
    // `view`: the camera pinned beside the player (right, up, forward of it), looking at `viewAt_`.
    bool viewing_ = false;
    engine::Vec3 viewFrom_;
    std::string viewAt_;
};

// Text from a script or the game as an error message shows it on a terminal: control bytes (NUL
// included) and bytes that are not UTF-8 as \xNN, and what runs past `maxChars` characters cut off
// with "…".
std::string printable(std::string_view text, size_t maxChars = 200);

}  // namespace app
