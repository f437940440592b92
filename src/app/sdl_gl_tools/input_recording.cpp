// The input recording format:
//   iron-viper-raid input 1
//   frame <dt> <mouseLeft> <mouseRight> <dx> <dy> <focusLost>
//   axes <6 floats>
//   down <key name> / pressed <key name> / pad <button> / padpressed <button>
//   pointer <D|M|U> <x> <y> <id>
//   end
// Floats are written with enough digits to read back bit for bit.
#include "app/sdl_gl_tools/input_recording.h"

#include <cstdio>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace app {

namespace {

// Turns a frame's input into a block of text lines and back, and keeps such blocks in a file under
// a header line. The recorder appends one block a frame; the replay gathers lines up to "end" and
// has parseFrame() read them. formatFrame() and parseFrame() must change together, since a word
// the parser doesn't know makes it refuse the block. A replay that meets a block it can't read
// closes its file and gives no more frames.
constexpr const char* kHeader = "iron-viper-raid input 1";

// Nine significant digits tell any two 32-bit floats apart: 0.1f is written as 0.100000001. The
// longest result, with sign and exponent, fits well within the buffer.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

}  // namespace

// A half-second frame with the left button down and the mouse moved by 3 and -2 starts with "frame
// 0.5 1 0 3 -2 0".
std::string formatFrame(const engine::FrameInput& in) {
    std::string s = "frame " + num(in.realDeltaSeconds) + " " + (in.mouseLeft ? "1" : "0") + " " +
                    (in.mouseRight ? "1" : "0") + " " + num(in.mouseDelta.x) + " " + num(in.mouseDelta.y) +
                    " " + (in.focusLost ? "1" : "0") + "\n";
    // The axes line is left out when all are zero, and the reader then keeps the values of a fresh
    // FrameInput.
    bool anyAxis = false;
    for (float a : in.gamepadAxes) anyAxis |= a != 0;
    if (anyAxis) {
        s += "axes";
        for (float a : in.gamepadAxes) s += " " + num(a);
        s += "\n";
    }
    for (const auto& k : in.keysDown) s += "down " + k + "\n";
    for (const auto& k : in.keysPressed) s += "pressed " + k + "\n";
    for (const auto& k : in.gamepadDown) s += "pad " + k + "\n";
    for (const auto& k : in.gamepadPressed) s += "padpressed " + k + "\n";
    for (const auto& p : in.pointers) {
        // Anything other than Down or Up is written as M and so reads back as a move.
        char phase = p.phase == engine::PointerPhase::Down ? 'D'
                     : p.phase == engine::PointerPhase::Up ? 'U'
                                                           : 'M';
        s += std::string("pointer ") + phase + " " + num(p.position.x) + " " + num(p.position.y) + " " +
             std::to_string(p.id) + "\n";
    }
    return s + "end\n";
}

// out is reset first and filled line by line, so after false it may hold part of a frame and must
// not be used. The lines may come in any order, but one of them has to be a frame line.
bool parseFrame(const std::string& block, engine::FrameInput& out) {
    out = engine::FrameInput{};
    std::istringstream lines(block);
    std::string line;
    bool sawFrame = false;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        size_t sp = line.find(' ');
        std::string word = line.substr(0, sp);
        // The rest of the line is kept whole, so a key name with spaces in it survives. A word
        // standing alone gives an empty rest, which the key and pad lines refuse.
        std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
        std::istringstream r(rest);
        if (word == "frame") {
            int left = 0, right = 0, lost = 0;
            // The flags are read as integers, and any value but 0 counts as set.
            if (!(r >> out.realDeltaSeconds >> left >> right >> out.mouseDelta.x >> out.mouseDelta.y >> lost))
                return false;
            out.mouseLeft = left != 0;
            out.mouseRight = right != 0;
            out.focusLost = lost != 0;
            sawFrame = true;
        } else if (word == "axes") {
            for (float& a : out.gamepadAxes)
                if (!(r >> a)) return false;
        } else if (word == "down" || word == "pressed" || word == "pad" || word == "padpressed") {
            if (rest.empty()) return false;
            auto& set = word == "down"      ? out.keysDown
                        : word == "pressed" ? out.keysPressed
                        : word == "pad"     ? out.gamepadDown
                                            : out.gamepadPressed;
            set.insert(rest);
        } else if (word == "pointer") {
            char phase = 0;
            engine::PointerEvent p;
            if (!(r >> phase >> p.position.x >> p.position.y >> p.id)) return false;
            if (phase == 'D')
                p.phase = engine::PointerPhase::Down;
            else if (phase == 'U')
                p.phase = engine::PointerPhase::Up;
            else if (phase == 'M')
                p.phase = engine::PointerPhase::Move;
            else
                return false;
            out.pointers.push_back(p);
        } else if (word != "end") {
            // An unknown word refuses the whole block instead of being skipped, so a frame is not
            // played with part of its input missing.
            return false;
        }
    }
    return sawFrame;
}

bool InputRecorder::open(const std::string& path, std::string& error) {
    // An existing file at this path is emptied.
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write the input recording " + path;
        return false;
    }
    out_ << kHeader << "\n";
    return true;
}

void InputRecorder::write(const engine::FrameInput& in) {
    // Without an open file, before open() or after close(), the frame is dropped silently.
    if (!out_.is_open()) return;
    out_ << formatFrame(in);
    // Flushed now and then so that a run that is killed still leaves most of its recording.
    if (++frames_ % engine::kFramesPerSecond == 0) out_.flush();
}

void InputRecorder::close() {
    if (out_.is_open()) out_.close();
}

bool InputReplay::open(const std::string& path, std::string& error) {
    path_ = path;
    in_.open(path);
    std::string header;
    if (!in_ || !std::getline(in_, header)) {
        error = "cannot read the input recording " + path;
        return false;
    }
    // The first line must match exactly. Closing the file makes next() return false from then on.
    if (header != kHeader) {
        error = path + " is not an input recording of this game (its first line is not \"" + kHeader + "\")";
        in_.close();
        return false;
    }
    return true;
}

// Gives false both at the end of the recording and at a damaged block; only the damaged block is
// logged.
bool InputReplay::next(engine::FrameInput& out) {
    if (!in_.is_open()) return false;
    std::string block, line;
    // Noted before the loop because line_ moves on to the block's last line, while the message
    // names its first.
    int startLine = line_ + 1;
    while (std::getline(in_, line)) {
        ++line_;
        block += line + "\n";
        if (line == "end") break;
    }
    if (block.empty()) return false;
    if (!parseFrame(block, out)) {
        engine::Log::error("input recording " + path_ + " is damaged at line " + std::to_string(startLine) +
                           "; the replay stops there");
        // Closed so that a later call can't pick up at the following block and play on with a
        // frame missing.
        in_.close();
        return false;
    }
    ++frames_;
    return true;
}

}  // namespace app
