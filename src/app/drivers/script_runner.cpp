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
#include "platform/engine/log.h"
#include "platform/engine/renderable.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/soldier_figure.h"
#include "platform/kit/third_person_camera.h"

namespace app {
namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A whole number of frames, 0 or more.
bool parseFrames(const std::string& s, int64_t& frames) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), frames);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && frames >= 0;
}

engine::GameObject* findNamed(engine::Engine& e, const std::string& name, bool activeOnly) {
    if (auto* o = e.find(name)) return o;
    if (activeOnly) return nullptr;
    for (auto& o : e.objects())
        if (!o->isDestroyed() && o->name() == name) return o.get();
    return nullptr;
}

// The stored value of a key as text, "absent" when it has none.
std::string storedValue(engine::PrefsStore& p, const std::string& key) {
    if (!p.hasKey(key)) return "absent";
    if (p.getInt(key, INT_MIN) == p.getInt(key, INT_MAX)) return std::to_string(p.getInt(key));
    const std::string sentinel = "\x01";
    std::string s = p.getString(key, sentinel);
    if (s != sentinel) return s;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", p.getFloat(key, 0));
    return buf;
}

bool isReal(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return !s.empty() && !*end && std::isfinite(v);
}

const char* const kHoldable[] = {"fire", "aim", "run", "forward", "crouch", "reload"};
const char* const kViewTargets[] = {"body", "muzzle", "impact", "feet", "enemy"};

template <size_t N>
bool oneOf(const std::string& w, const char* const (&words)[N]) {
    for (const char* k : words)
        if (w == k) return true;
    return false;
}

}  // namespace

namespace {

// The length of the UTF-8 sequence at the start of `s` that is a printable character; 0 when the
// first byte is a control byte or does not start a well-formed sequence.
size_t printableRun(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x20 || c == 0x7f) return 0;
    if (c < 0x80) return 1;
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
    return n;
}

}  // namespace

std::string printable(std::string_view text, size_t maxChars) {
    std::string out;
    size_t shown = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t run = printableRun(text.substr(i));
        char escaped[5] = {};
        if (run == 0) std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
        const size_t width = run == 0 ? 4 : 1;
        if (shown + width > maxChars) return out + "…";
        if (run == 0)
            out += escaped;
        else
            out.append(text.substr(i, run));
        shown += width;
        i += run == 0 ? 1 : run;
    }
    return out;
}

std::vector<std::string> splitScriptWords(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                if (error) *error = "unclosed quote";
                return {};
            }
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            if (end == std::string::npos) end = line.size();
            w = line.substr(i, end - i);
            i = end;
        }
        words.push_back(w);
    }
    return words;
}

bool ScriptRunner::load(const std::string& path) {
    std::error_code ec;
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

bool ScriptRunner::parse(const std::string& source, const std::string& name) {
    name_ = name;
    steps_.clear();
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptStep step;
        step.line = lineNo;
        step.text = line;
        std::string err;
        auto bad = [&](const std::string& why) {
            error_ = printable(name) + ":" + std::to_string(lineNo) + ": " + printable(why) + ": " +
                     printable(line);
            return false;
        };
        size_t sp = line.find_first_of(" \t");
        step.verb = line.substr(0, sp);
        std::string tail = sp == std::string::npos ? std::string() : trim(line.substr(sp));
        if (step.verb == "expect-text") {
            // The name, then the rest of the line as the text.
            std::vector<std::string> first;
            if (!tail.empty() && tail[0] == '"') {
                size_t end = tail.find('"', 1);
                if (end == std::string::npos) return bad("unclosed quote");
                step.args = {tail.substr(1, end - 1)};
                step.rest =
                    end + 1 < tail.size() ? tail.substr(end + 2 <= tail.size() ? end + 2 : end + 1) : "";
            } else {
                size_t e = tail.find(' ');
                step.args = {tail.substr(0, e)};
                step.rest = e == std::string::npos ? "" : tail.substr(e + 1);
            }
            if (step.args[0].empty()) return bad("expect-text needs a name");
        } else {
            step.args = splitScriptWords(tail, &err);
            if (!err.empty()) return bad(err);
        }
        const auto& a = step.args;
        if (step.verb == "wait") {
            if (a.size() != 1) return bad("wait takes a number of frames or seconds (wait 30, wait 2s)");
            std::string n = a[0];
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
                return bad(
                    "wait takes a number of frames or seconds that a frame counter holds (wait 30, wait 2s)");
            step.frames = *frames;
        } else if (step.verb == "press" || step.verb == "expect-active") {
            if (a.size() != 1) return bad(step.verb + " takes one name (quote names with spaces)");
        } else if (step.verb == "kill" || step.verb == "die") {
            if (!a.empty()) return bad(step.verb + " takes no arguments");
        } else if (step.verb == "expect-key") {
            if (a.size() != 2) return bad("expect-key takes a key and a value");
        } else if (step.verb == "expect-interactable") {
            if (a.size() != 2 || (a[1] != "yes" && a[1] != "no"))
                return bad("expect-interactable takes a name and yes or no");
        } else if (step.verb == "expect-volume") {
            char* end = nullptr;
            if (a.size() != 1 || !std::isfinite(std::strtod(a[0].c_str(), &end)) || *end)
                return bad("expect-volume takes one number (0 to 1)");
        } else if (step.verb == "hold") {
            for (const std::string& w : a)
                if (!oneOf(w, kHoldable) && w != "nothing")
                    return bad("hold takes fire, aim, run, forward, crouch, reload or nothing");
        } else if (step.verb == "aim-at") {
            if (a.size() != 3 || !isReal(a[0]) || !isReal(a[1]) || !isReal(a[2]))
                return bad("aim-at takes a world point x y z");
        } else if (step.verb == "view") {
            if (a.size() != 4 || !isReal(a[0]) || !isReal(a[1]) || !isReal(a[2]) ||
                !oneOf(a[3], kViewTargets))
                return bad(
                    "view takes right up forward of the player and body, muzzle, impact, feet or enemy");
        } else if (step.verb != "expect-text") {
            return bad("unknown step \"" + step.verb + "\"");
        }
        steps_.push_back(std::move(step));
    }
    return true;
}

std::string ScriptRunner::passedLine(const engine::Engine& engine) const {
    const int64_t frames = engine.time().frameCount;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", double(frames) * kHeadlessFrameSeconds);
    return "script " + printable(name_) + " passed: " + std::to_string(steps_.size()) + " steps in " +
           std::to_string(frames) + " frames (" + seconds + " s)";
}

void ScriptRunner::fail(const ScriptStep& step, const std::string& found) {
    status_ = Status::Failed;
    // What was found may quote a long text of the game's, so it gets more room than the step.
    error_ = printable(name_) + ":" + std::to_string(step.line) + ": " + printable(step.text) + ": " +
             printable(found, 400);
    std::fprintf(stderr, "script failed at %s\n", error_.c_str());
}

void ScriptRunner::applyHeld(engine::Engine& e) {
    kit::PlayerController* p = kit::PlayerController::of(e);
    if (!p) return;
    auto holds = [&](const char* w) { return std::find(held_.begin(), held_.end(), w) != held_.end(); };
    kit::Controls& c = p->controls;
    if (!held_.empty()) {
        c.fire = holds("fire"), c.aim = holds("aim"), c.run = holds("run");
        c.move = holds("forward") ? engine::Vec2{0, 1} : engine::Vec2{};
        c.reload = c.reload || holds("reload");
        // Crouching is a toggle: pressed when the wanted stance differs.
        c.crouchToggle = holds("crouch") != p->isCrouching();
    }
    if (!viewing_) return;
    engine::Camera* cam = engine::Camera::viewing(e);
    if (!cam) return;
    if (auto* rig = cam->gameObject().getComponent<kit::ThirdPersonCamera>()) rig->setEnabled(false);
    const float yaw = p->yawDegrees();
    const engine::Vec3 feet = p->transform().position();
    engine::Vec3 target = feet + engine::Vec3{0, 1.1f, 0};
    const auto* figure = p->gameObject().getComponent<kit::SoldierFigure>();
    if (viewAt_ == "muzzle" && figure && figure->posed()) target = figure->muzzle();
    if (viewAt_ == "impact" && p->lastShot().unscaledTime >= 0) target = p->lastShot().to;
    if (viewAt_ == "feet") target = feet + engine::Vec3{0, 0.3f, 0};
    engine::Vec3 from = feet;
    if (viewAt_ == "impact") from = target;
    if (viewAt_ == "enemy") {
        // The enemy nearest the player, standing or fallen.
        float best = 1e30f;
        for (kit::EnemyController* en : e.findObjectsOfType<kit::EnemyController>()) {
            auto* f = en->gameObject().getComponent<kit::SoldierFigure>();
            float d = engine::distance(en->transform().position(), feet);
            if (!f || !f->posed() || d >= best) continue;
            best = d;
            from = f->feet();
            target = f->bodyCenter();
        }
    }
    engine::Vec3 eye = from + engine::flatRight(yaw) * viewFrom_.x + engine::Vec3{0, viewFrom_.y, 0} +
                       engine::flatForward(yaw) * viewFrom_.z;
    cam->transform().setPosition(eye);
    cam->transform().setRotation(engine::Quat::lookRotation(target - eye));
}

ScriptRunner::Status ScriptRunner::beforeFrame(engine::Engine& e) {
    if (status_ != Status::Running) return status_;
    applyHeld(e);
    if (waitFrames_ > 0) return status_;
    // While a full-screen ad covers the game nothing underneath can be pressed or checked.
    if (e.suspended()) return status_;
    if (killing_) {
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
        const ScriptStep& s = steps_[next_++];
        current_ = &s;
        if (s.verb == "wait") {
            waitFrames_ = s.frames;
            if (waitFrames_ > 0) return status_;
            continue;
        }
        if (s.verb == "kill") {
            if (!startKill(e, s)) return status_;
            return status_;
        }
        if (!runInstant(e, s)) return status_;
    }
    status_ = Status::Finished;
    return status_;
}

void ScriptRunner::afterFrame(engine::Engine&) {
    if (waitFrames_ > 0) --waitFrames_;
}

bool ScriptRunner::startKill(engine::Engine& e, const ScriptStep& s) {
    std::string why;
    killTarget_ = beginKill(e, why);
    if (!killTarget_) {
        fail(s, why);
        return false;
    }
    killing_ = true;
    killFramesLeft_ = 120 * 60;
    return true;
}

bool ScriptRunner::runInstant(engine::Engine& e, const ScriptStep& s) {
    const auto& a = s.args;
    if (s.verb == "press") {
        if (!e.ui().pressByName(a[0])) {
            auto* b = e.ui().findButton(a[0], false);
            fail(s, b ? "the button is not interactable" : "no active button of that name");
            return false;
        }
        return true;
    }
    if (s.verb == "die") {
        auto* p = kit::PlayerController::of(e);
        if (!p) {
            fail(s, "no player in this scene");
            return false;
        }
        p->takeDamage(p->health() + 1000);
        return true;
    }
    if (s.verb == "hold") {
        held_ = a;
        if (held_.size() == 1 && held_[0] == "nothing") held_ = {"nothing"};
        applyHeld(e);
        return true;
    }
    if (s.verb == "aim-at" || s.verb == "view") {
        auto* p = kit::PlayerController::of(e);
        if (!p) {
            fail(s, "no player in this scene");
            return false;
        }
        engine::Vec3 v{std::strtof(a[0].c_str(), nullptr), std::strtof(a[1].c_str(), nullptr),
                       std::strtof(a[2].c_str(), nullptr)};
        if (s.verb == "aim-at") {
            p->aimAt(v);
        } else {
            viewing_ = true, viewFrom_ = v, viewAt_ = a[3];
            applyHeld(e);
        }
        return true;
    }
    if (s.verb == "expect-text") {
        engine::GameObject* o = findNamed(e, a[0], false);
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
    if (s.verb == "expect-key") {
        std::string v = storedValue(e.prefs(), a[0]);
        bool ok = v == a[1] || (v == "absent" && a[1] == "0");
        if (!ok) fail(s, "the key holds " + v);
        return ok;
    }
    if (s.verb == "expect-volume") {
        float v = e.audio().listenerVolume();
        bool ok = std::fabs(v - std::strtof(a[0].c_str(), nullptr)) < 1e-3f;
        if (!ok) fail(s, "the listener volume is " + std::to_string(v));
        return ok;
    }
    if (s.verb == "expect-active") {
        if (!findNamed(e, a[0], true)) {
            fail(s, findNamed(e, a[0], false) ? "the object is inactive" : "no object of that name");
            return false;
        }
        return true;
    }
    if (s.verb == "expect-interactable") {
        // Buttons on a hidden screen count too: their state is what the screen will show.
        auto* b = e.ui().findButton(a[0], false);
        if (!b)
            if (auto* o = findNamed(e, a[0], false)) b = o->getComponent<engine::Button>();
        if (!b) {
            fail(s, "no button of that name");
            return false;
        }
        bool want = a[1] == "yes";
        if (b->interactable != want) {
            fail(s, b->interactable ? "the button is interactable" : "the button is not interactable");
            return false;
        }
        return true;
    }
    fail(s, "unknown step");
    return false;
}

}  // namespace app
