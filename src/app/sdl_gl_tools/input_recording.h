// Recording and replaying the frame inputs of a desktop run, one text block per frame, so that a run
// with the same seed can be repeated exactly (real frame times included).
#pragma once

#include <fstream>
#include <string>

#include "platform/engine/input.h"

namespace app {

// The text form of one frame; names with spaces ("Left Shift") are kept whole.
std::string formatFrame(const engine::FrameInput& in);
// Parses what formatFrame wrote; false on a malformed block.
bool parseFrame(const std::string& block, engine::FrameInput& out);

class InputRecorder {
public:
    bool open(const std::string& path, std::string& error);
    void write(const engine::FrameInput& in);
    void close();
    bool isOpen() const { return out_.is_open(); }

private:
    std::ofstream out_;
    int frames_ = 0;
};

class InputReplay {
public:
    bool open(const std::string& path, std::string& error);
    // The next recorded frame; false at the end of the recording or on a damaged block (logged).
    bool next(engine::FrameInput& out);
    bool isOpen() const { return in_.is_open(); }
    int framesRead() const { return frames_; }

private:
    std::ifstream in_;
    std::string path_;
    int frames_ = 0;
    int line_ = 1;
};

}  // namespace app
