// Parsing and running scripted steps.
#include "app/drivers/script_runner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/cli/cli.h"
#include "app/drivers/scripted_combat.h"
#include "app/drivers/step_verbs.h"
#include "platform/engine/log.h"
#include "platform/engine/renderable.h"
#include "platform/engine/time.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/soldier_figure.h"
#include "platform/kit/third_person_camera.h"

namespace app {
namespace {

// A whole number of frames, 0 or more.
bool parseFrames(const std::string& s, int64_t& frames) {
    // from_chars skips no spaces and takes no plus sign, and `p` has to reach the end, so "30"
    // passes while "30x" and " 30" do not. A number too large for int64_t sets `ec`, and "-5"
    // parses but falls to the last test.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), frames);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && frames >= 0;
}

engine::GameObject* findNamed(engine::Engine& e, const std::string& name, bool activeOnly) {
    if (auto* o = e.find(name)) return o;
    if (activeOnly) return nullptr;
    // Reached only when the engine's own lookup found nothing and the caller accepts inactive
    // objects too. Destroyed objects can still be in the list, so they are skipped.
    for (auto& o : e.objects())
        if (!o->isDestroyed() && o->name() == name) return o.get();
    return nullptr;
}

// The stored value of a key as text, "absent" when it has none.
std::string storedValue(engine::PrefsStore& p, const std::string& key) {
    if (!p.hasKey(key)) return "absent";
    // The two reads use different defaults, so they agree only when the key really holds an
    // integer and neither default came back.
    if (p.getInt(key, INT_MIN) == p.getInt(key, INT_MAX)) return std::to_string(p.getInt(key));
    const std::string sentinel = "\x01";
    std::string s = p.getString(key, sentinel);
    if (s != sentinel) return s;
    char buf[64];
    // %g drops trailing zeros and keeps six significant digits, so a stored 0.5 is compared as
    // "0.5", never as "0.500000".
    std::snprintf(buf, sizeof buf, "%g", p.getFloat(key, 0));
    return buf;
}

bool isReal(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // `end` must rest on the terminating NUL, which rejects "1.5m". isfinite rejects "inf" and
    // "nan", which strtod accepts, and also the infinity it returns for something like "1e999".
    return !s.empty() && !*end && std::isfinite(v);
}

// applyHeld looks these same words up by spelling. A word added here alone would parse and then do
// nothing.
const char* const kHoldable[] = {"fire", "aim", "run", "forward", "crouch", "reload"};
// "body" has no branch of its own in applyHeld: it is the target used when none of the others
// applies.
const char* const kViewTargets[] = {"body", "muzzle", "impact", "feet", "enemy"};

template <size_t N>
bool oneOf(const std::string& w, const char* const (&words)[N]) {
    for (const char* k : words)
        if (w == k) return true;
    return false;
}

// How each verb reads its words (split already, but for expect-text's): why they are wrong, or "".
std::string readWait(const StepLine&, ScriptStep& step) {
    const auto& a = step.args;
    if (a.size() != 1) return "wait takes a number of frames or seconds (wait 30, wait 2s)";
    std::string n = a[0];
    // For "2s" the suffix is cut and "2" is read as a real number, so "1.5s" is allowed while a
    // bare "1.5" is not. A lone "s" leaves an empty number, `frames` stays unset and the line is
    // refused.
    bool secs = !n.empty() && n.back() == 's';
    if (secs) n.pop_back();
    std::optional<int64_t> frames;
    if (secs) {
        char* end = nullptr;
        double v = std::strtod(n.c_str(), &end);
        if (!n.empty() && !*end) frames = framesForSeconds(v);
    } else if (int64_t f = 0; parseFrames(n, f)) {
        frames = f;
    }
    if (!frames)
        return "wait takes a number of frames or seconds that a frame counter holds (wait 30, wait 2s)";
    step.frames = *frames;
    return "";
}

std::string readOneName(const StepLine&, ScriptStep& step) {
    return step.args.size() == 1 ? "" : step.verb + " takes one name (quote names with spaces)";
}

std::string readNothing(const StepLine&, ScriptStep& step) {
    return step.args.empty() ? "" : step.verb + " takes no arguments";
}

std::string readKeyValue(const StepLine&, ScriptStep& step) {
    return step.args.size() == 2 ? "" : "expect-key takes a key and a value";
}

std::string readYesOrNo(const StepLine&, ScriptStep& step) {
    const auto& a = step.args;
    if (a.size() != 2 || (a[1] != "yes" && a[1] != "no"))
        return "expect-interactable takes a name and yes or no";
    return "";
}

std::string readVolume(const StepLine&, ScriptStep& step) {
    const auto& a = step.args;
    char* end = nullptr;
    // The order of the tests matters: a[0] exists only once the size is known to be 1, and `end`
    // is set only after strtod has run.
    if (a.size() != 1 || !std::isfinite(std::strtod(a[0].c_str(), &end)) || *end)
        return "expect-volume takes one number (0 to 1)";
    return "";
}

std::string readHold(const StepLine&, ScriptStep& step) {
    // "nothing" is accepted beside other words but presses no control, so "hold nothing fire" acts
    // like "hold fire". A bare "hold" passes as well, with an empty list.
    for (const std::string& w : step.args)
        if (!oneOf(w, kHoldable) && w != "nothing")
            return "hold takes fire, aim, run, forward, crouch, reload or nothing";
    return "";
}

std::string readPoint(const StepLine&, ScriptStep& step) {
    const auto& a = step.args;
    // Checking the words here is what lets pointOf convert them later without looking at errors.
    if (a.size() != 3 || !isReal(a[0]) || !isReal(a[1]) || !isReal(a[2]))
        return "aim-at takes a world point x y z";
    return "";
}

std::string readView(const StepLine&, ScriptStep& step) {
    const auto& a = step.args;
    if (a.size() != 4 || !isReal(a[0]) || !isReal(a[1]) || !isReal(a[2]) || !oneOf(a[3], kViewTargets))
        return "view takes right up forward of the player and body, muzzle, impact, feet or enemy";
    return "";
}

// The name, then the rest of the line as the text.
std::string readNameAndText(const StepLine& line, ScriptStep& step) {
    const std::string& tail = line.tail;
    if (!tail.empty() && tail[0] == '"') {
        // For the tail "A B" 12, with the quotes around A B, the closing quote is at index 4. The
        // name is the 3 characters from index 1, and the text starts at index 6, past the one
        // separating space. Further spaces belong to the text.
        size_t end = tail.find('"', 1);
        if (end == std::string::npos) return "unclosed quote";
        step.args = {tail.substr(1, end - 1)};
        step.rest = end + 1 < tail.size() ? tail.substr(end + 2 <= tail.size() ? end + 2 : end + 1) : "";
    } else {
        size_t e = tail.find(' ');
        // Without a space `e` is npos, so the whole tail becomes the name and the text to expect
        // is empty.
        step.args = {tail.substr(0, e)};
        step.rest = e == std::string::npos ? "" : tail.substr(e + 1);
    }
    if (step.args[0].empty()) return "expect-text needs a name";
    return "";
}

// Needs at least three words that a reader has already checked. `view` passes four, and the last,
// its target, is ignored here.
engine::Vec3 pointOf(const std::vector<std::string>& a) {
    return {std::strtof(a[0].c_str(), nullptr), std::strtof(a[1].c_str(), nullptr),
            std::strtof(a[2].c_str(), nullptr)};
}

}  // namespace

// One row ties a verb's spelling to its parser and its handler, so parsing and running cannot
// disagree about which verbs exist. A handler returns false both when it needs a frame and when it
// failed; `status_` tells the two apart.
struct ScriptRunner::Verb {
    std::string_view name;
    std::string (*read)(const StepLine&, ScriptStep&);
    bool (ScriptRunner::*run)(engine::Engine&, const ScriptStep&);
};

// Every step a script may hold.
const ScriptRunner::Verb ScriptRunner::kVerbs[] = {
    {"wait", readWait, &ScriptRunner::runWait},
    {"press", readOneName, &ScriptRunner::runPress},
    {"kill", readNothing, &ScriptRunner::runKill},
    {"die", readNothing, &ScriptRunner::runDie},
    {"hold", readHold, &ScriptRunner::runHold},
    {"aim-at", readPoint, &ScriptRunner::runAimAt},
    {"view", readView, &ScriptRunner::runView},
    {"expect-text", readNameAndText, &ScriptRunner::runExpectText},
    {"expect-key", readKeyValue, &ScriptRunner::runExpectKey},
    {"expect-volume", readVolume, &ScriptRunner::runExpectVolume},
    {"expect-active", readOneName, &ScriptRunner::runExpectActive},
    {"expect-interactable", readYesOrNo, &ScriptRunner::runExpectInteractable},
};

namespace {

// The length of the UTF-8 sequence at the start of `s` that is a printable character; 0 when the
// first byte is a control byte or does not start a well-formed sequence.
size_t printableRun(std::string_view s) {
    // `s` must not be empty, since byte 0 is read at once. The cast matters where char is signed:
    // bytes from 0x80 up would be negative and miss every range below.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x20 || c == 0x7f) return 0;
    if (c < 0x80) return 1;
    // Bytes 0x80 to 0xc1 cannot start a sequence: they are continuation bytes, or leads of
    // over-long two-byte forms. From 0xf5 up, the code point would lie past U+10FFFF.
    size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xc0) != 0x80) return 0;
    // Over-long forms, surrogates and code points past U+10FFFF are not text.
    if ((c == 0xe0 && b(1) < 0xa0) || (c == 0xed && b(1) > 0x9f) || (c == 0xf0 && b(1) < 0x90) ||
        (c == 0xf4 && b(1) > 0x8f))
        return 0;
    // The C1 controls (U+0080..U+009F) steer some terminals as well.
    if (c == 0xc2 && b(1) < 0xa0) return 0;
    // The result counts bytes, not characters: C3 A9 gives 2 for one character.
    return n;
}

}  // namespace

std::string printable(std::string_view text, size_t maxChars) {
    std::string out;
    size_t shown = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t run = printableRun(text.substr(i));
        // Room for a backslash, an x, two hex digits and the terminating NUL.
        char escaped[5] = {};
        if (run == 0) std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
        const size_t width = run == 0 ? 4 : 1;
        // Tested before anything is appended, so an escape is never cut in half. With `maxChars`
        // 5, "ab" and a newline come to 2 + 4 = 6, which gives "ab…". The ellipsis comes on top of
        // the limit.
        if (shown + width > maxChars) return out + "…";
        if (run == 0)
            out += escaped;
        else
            out.append(text.substr(i, run));
        shown += width;
        // After a bad byte only that byte is passed over, so a well-formed character right behind
        // it is still shown as itself.
        i += run == 0 ? 1 : run;
    }
    return out;
}

bool ScriptRunner::load(const std::string& path) {
    std::error_code ec;
    // On some platforms a directory opens as a file and only reading it fails, which would leave
    // an empty script that passes with 0 steps. The error-code overload does not throw; a path
    // that cannot be examined goes on to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error_ = "script " + printable(path) + " is a directory";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error_ = "cannot read script " + printable(path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

std::string ScriptRunner::readStep(const StepLine& line, ScriptStep& step) {
    const Verb* verb = findStepVerb(kVerbs, line.verb);
    // expect-text reads the rest of its line as the text; every other step is words.
    if (!verb || verb->read != readNameAndText) {
        std::string err;
        // Words are split even for an unknown verb, so a quoting error is reported ahead of the
        // unknown step.
        step.args = splitScriptWords(line.tail, &err);
        if (!err.empty()) return err;
    }
    if (!verb) return "unknown step \"" + line.verb + "\"";
    return verb->read(line, step);
}

bool ScriptRunner::parse(const std::string& source, const std::string& name) {
    name_ = name;
    // Only the name and the steps are replaced. `next_`, `status_` and the held controls stay as
    // they are, and `current_` points into `steps_`, so parse before the first beforeFrame.
    steps_.clear();
    for (const StepLine& line : readStepLines(source)) {
        ScriptStep step;
        step.line = line.line;
        step.text = line.text;
        step.verb = line.verb;
        // The first unreadable line ends the parse, and the steps read before it stay in `steps_`.
        // The reason goes through printable too, because it can quote the script's own verb.
        if (std::string why = readStep(line, step); !why.empty()) {
            error_ = printable(name) + ":" + std::to_string(line.line) + ": " + printable(why) + ": " +
                     printable(line.text);
            return false;
        }
        steps_.push_back(std::move(step));
    }
    return true;
}

std::string ScriptRunner::passedLine(const engine::Engine& engine) const {
    // This is the engine's frame count, not a count kept by the script. The seconds are worked out
    // from it with the fixed headless frame length, not from a clock.
    const int64_t frames = engine.time().frameCount;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", double(frames) * kHeadlessFrameSeconds);
    return "script " + printable(name_) + " passed: " + std::to_string(steps_.size()) + " steps in " +
           std::to_string(frames) + " frames (" + seconds + " s)";
}

void ScriptRunner::fail(const ScriptStep& step, const std::string& found) {
    // This only records the failure. The handler must also return false, or the loop in
    // beforeFrame would run on and could overwrite Failed with Finished.
    status_ = Status::Failed;
    // What was found may quote a long text of the game's, so it gets more room than the step.
    error_ = printable(name_) + ":" + std::to_string(step.line) + ": " + printable(step.text) + ": " +
             printable(found, 400);
    std::fprintf(stderr, "script failed at %s\n", error_.c_str());
}

void ScriptRunner::applyHeld(engine::Engine& e) {
    kit::PlayerController* p = kit::PlayerController::of(e);
    // Scenes without a player are fine: what is held stays in `held_` and takes effect once a
    // player exists.
    if (!p) return;
    auto holds = [&](const char* w) { return std::find(held_.begin(), held_.end(), w) != held_.end(); };
    kit::Controls& c = p->controls;
    // An empty list leaves the controls to whoever else sets them. The list {"nothing"} is not
    // empty, so it actively releases them on every frame.
    if (!held_.empty()) {
        c.fire = holds("fire"), c.aim = holds("aim"), c.run = holds("run");
        c.move = holds("forward") ? engine::Vec2{0, 1} : engine::Vec2{};
        // A reload already asked for is kept, unlike fire, aim, run and movement, which are
        // overwritten.
        c.reload = c.reload || holds("reload");
        // Crouching is a toggle: pressed when the wanted stance differs.
        c.crouchToggle = holds("crouch") != p->isCrouching();
    }
    // `view` sets this and nothing here clears it, so the camera stays pinned until the run ends,
    // though a later `view` can move it.
    if (!viewing_) return;
    engine::Camera* cam = engine::Camera::viewing(e);
    if (!cam) return;
    // The follow camera is switched off so that it does not move the camera away from the place
    // set below.
    if (auto* rig = cam->gameObject().getComponent<kit::ThirdPersonCamera>()) rig->setEnabled(false);
    const float yaw = p->yawDegrees();
    const engine::Vec3 feet = p->transform().position();
    // A point 1.1 above the feet serves "body", and also "muzzle" without a posed figure and
    // "impact" before a first shot.
    engine::Vec3 target = feet + engine::Vec3{0, 1.1f, 0};
    const auto* figure = p->gameObject().getComponent<kit::SoldierFigure>();
    if (viewAt_ == "muzzle" && figure && figure->posed()) target = figure->muzzle();
    if (viewAt_ == "impact" && p->lastShot().unscaledTime >= 0) target = p->lastShot().to;
    if (viewAt_ == "feet") target = feet + engine::Vec3{0, 0.3f, 0};
    engine::Vec3 from = feet;
    // For an impact the offset is measured from the hit point, not from the player. The directions
    // still follow the player's yaw.
    if (viewAt_ == "impact") from = target;
    if (viewAt_ == "enemy") {
        // The enemy nearest the player, standing or fallen.
        float best = 1e30f;
        for (kit::EnemyController* en : e.findObjectsOfType<kit::EnemyController>()) {
            auto* f = en->gameObject().getComponent<kit::SoldierFigure>();
            float d = engine::distance(en->transform().position(), feet);
            // Figures not yet posed have no usable body position. If no enemy qualifies, the view
            // stays on the player.
            if (!f || !f->posed() || d >= best) continue;
            best = d;
            from = f->feet();
            target = f->bodyCenter();
        }
    }
    // "view 1 2 -3 body" puts the eye 1 to the player's right, 2 up and 3 behind. Up is the
    // world's y axis, so the player's pitch plays no part.
    engine::Vec3 eye = from + engine::flatRight(yaw) * viewFrom_.x + engine::Vec3{0, viewFrom_.y, 0} +
                       engine::flatForward(yaw) * viewFrom_.z;
    cam->transform().setPosition(eye);
    cam->transform().setRotation(engine::Quat::lookRotation(target - eye));
}

ScriptRunner::Status ScriptRunner::beforeFrame(engine::Engine& e) {
    if (status_ != Status::Running) return status_;
    // Comes before the wait and suspension checks, because held controls and the pinned view must
    // be renewed on waiting frames too.
    applyHeld(e);
    // With "wait 3" the count is set in one call, afterFrame lowers it after each of three frames,
    // and the fourth call goes on to the next step. Waiting also runs down while an ad is up, as
    // this test precedes the suspension test.
    if (waitFrames_ > 0) return status_;
    // While a full-screen ad covers the game nothing underneath can be pressed or checked.
    if (e.suspended()) return status_;
    if (killing_) {
        // False means the kill is over, and a negative frame count then marks it as failed. After
        // a success control falls through, so the next step runs in this same call. `current_` is
        // still the kill step, since nothing follows it until it ends.
        if (!continueKill(e, killTarget_, killFramesLeft_)) {
            killing_ = false;
            if (killFramesLeft_ < 0) {
                fail(*current_, killFailure(e));
                return status_;
            }
        } else {
            return status_;
        }
    }
    while (next_ < steps_.size()) {
        // The index moves on before the step runs, so no step is tried twice. The pointer kept in
        // `current_` relies on `steps_` not changing during the run.
        const ScriptStep& s = steps_[next_++];
        current_ = &s;
        const Verb* verb = findStepVerb(kVerbs, s.verb);
        if (!verb) {
            fail(s, "unknown step");
            return status_;
        }
        if (!(this->*verb->run)(e, s)) return status_;
    }
    // Reached only when no step is left and nothing is pending, so a closing wait or kill is
    // played out first.
    status_ = Status::Finished;
    return status_;
}

void ScriptRunner::afterFrame(engine::Engine&) {
    if (waitFrames_ > 0) --waitFrames_;
}

bool ScriptRunner::runWait(engine::Engine&, const ScriptStep& s) {
    waitFrames_ = s.frames;
    // "wait 0" lets the next step run before the same frame.
    return waitFrames_ == 0;
}

// The kill goes on over the next frames; nothing follows it in this one.
bool ScriptRunner::runKill(engine::Engine& e, const ScriptStep& s) {
    std::string why;
    killTarget_ = beginKill(e, why);
    if (!killTarget_) {
        fail(s, why);
        return false;
    }
    killing_ = true;
    // The budget is 120 seconds' worth of frames, not wall-clock time.
    killFramesLeft_ = 120 * engine::kFramesPerSecond;
    return false;
}

bool ScriptRunner::runPress(engine::Engine& e, const ScriptStep& s) {
    if (e.ui().pressByName(s.args[0])) return true;
    // The press has already failed; this second lookup, which also accepts buttons that cannot be
    // pressed, only chooses the message.
    auto* b = e.ui().findButton(s.args[0], false);
    fail(s, b ? "the button is not interactable" : "no active button of that name");
    return false;
}

kit::PlayerController* ScriptRunner::playerFor(engine::Engine& e, const ScriptStep& s) {
    kit::PlayerController* p = kit::PlayerController::of(e);
    if (!p) fail(s, "no player in this scene");
    return p;
}

bool ScriptRunner::runDie(engine::Engine& e, const ScriptStep& s) {
    kit::PlayerController* p = playerFor(e, s);
    // Going 1000 over the current health keeps the hit deadly at any health. The step ends at
    // once, so effects that take frames to show need a wait before they are checked.
    if (p) p->takeDamage(p->health() + 1000);
    return p != nullptr;
}

bool ScriptRunner::runHold(engine::Engine& e, const ScriptStep& s) {
    held_ = s.args;
    if (held_.size() == 1 && held_[0] == "nothing") held_ = {"nothing"};
    // beforeFrame has already applied the old controls for this frame, so without this call the
    // new ones would start a frame late.
    applyHeld(e);
    return true;
}

bool ScriptRunner::runAimAt(engine::Engine& e, const ScriptStep& s) {
    kit::PlayerController* p = playerFor(e, s);
    if (p) p->aimAt(pointOf(s.args));
    return p != nullptr;
}

bool ScriptRunner::runView(engine::Engine& e, const ScriptStep& s) {
    if (!playerFor(e, s)) return false;
    viewing_ = true, viewFrom_ = pointOf(s.args), viewAt_ = s.args[3];
    applyHeld(e);
    return true;
}

bool ScriptRunner::runExpectText(engine::Engine& e, const ScriptStep& s) {
    // Text on inactive objects counts too, and the comparison below is exact, spaces and case
    // included.
    engine::GameObject* o = findNamed(e, s.args[0], false);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    if (!t) {
        fail(s, "no text object of that name");
        return false;
    }
    if (t->text != s.rest) {
        fail(s, "the text reads \"" + t->text + "\"");
        return false;
    }
    return true;
}

bool ScriptRunner::runExpectKey(engine::Engine& e, const ScriptStep& s) {
    std::string v = storedValue(e.prefs(), s.args[0]);
    // A key never written passes for 0, so scripts can check a fresh store. The reverse does not
    // hold: a stored 0 fails against "absent".
    bool ok = v == s.args[1] || (v == "absent" && s.args[1] == "0");
    if (!ok) fail(s, "the key holds " + v);
    return ok;
}

bool ScriptRunner::runExpectVolume(engine::Engine& e, const ScriptStep& s) {
    float v = e.audio().listenerVolume();
    // The tolerance absorbs float rounding: for 0.5 a volume of 0.5004 passes and 0.502 fails.
    bool ok = std::fabs(v - std::strtof(s.args[0].c_str(), nullptr)) < 1e-3f;
    if (!ok) fail(s, "the listener volume is " + std::to_string(v));
    return ok;
}

bool ScriptRunner::runExpectActive(engine::Engine& e, const ScriptStep& s) {
    if (findNamed(e, s.args[0], true)) return true;
    fail(s, findNamed(e, s.args[0], false) ? "the object is inactive" : "no object of that name");
    return false;
}

bool ScriptRunner::runExpectInteractable(engine::Engine& e, const ScriptStep& s) {
    // Buttons on a hidden screen count too: their state is what the screen will show.
    auto* b = e.ui().findButton(s.args[0], false);
    // If the UI lookup misses the button, the object is sought by name among inactive ones as
    // well.
    if (!b)
        if (auto* o = findNamed(e, s.args[0], false)) b = o->getComponent<engine::Button>();
    if (!b) {
        fail(s, "no button of that name");
        return false;
    }
    // readYesOrNo let only "yes" or "no" through, so anything but "yes" means "no" here. Only the
    // button's own flag is compared, not whether a pointer could reach it.
    if (b->interactable != (s.args[1] == "yes")) {
        fail(s, b->interactable ? "the button is interactable" : "the button is not interactable");
        return false;
    }
    return true;
}

}  // namespace app
