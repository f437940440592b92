// Each test tool behind the loop's tap interface.
#include "app/sdl_gl_tools/desktop_tools.h"

#include "app/sdl_gl_tools/event_injector.h"
#include "app/sdl_gl_tools/input_recording.h"
#include "app/sdl_gl_tools/screenshot.h"
#include "platform/engine/log.h"

namespace app {

namespace {

// A tool that works on one file, named on the command line.
class FileTap : public DesktopTap {
public:
    explicit FileTap(std::string path) : path_(std::move(path)) {}

protected:
    std::string path_;
};

// Input steps: the run ends with the last one, and fails with status 1 when one fails.
class InjectTap : public FileTap {
public:
    InjectTap(std::string path, InjectionProbe* probe) : FileTap(std::move(path)), injector_(probe) {}
    bool open(std::string& error) override {
        if (injector_.load(path_)) return true;
        error = injector_.error();
        return false;
    }
    Status beforeEvents(SDL_Window* window) override {
        switch (injector_.beforeEvents(window)) {
            case EventInjector::Status::Running:
                return Status::Running;
            case EventInjector::Status::Finished:
                return Status::Finished;
            case EventInjector::Status::Failed:
                break;
        }
        return Status::Failed;
    }

private:
    EventInjector injector_;
};

// A tool on a recording of the input, opened on its file at the start.
template <class Recording>
class RecordingTap : public FileTap {
public:
    using FileTap::FileTap;
    bool open(std::string& error) override { return recording_.open(path_, error); }

protected:
    Recording recording_;
};

// A recording in place of the devices; the run ends with the recording.
class ReplayTap : public RecordingTap<InputReplay> {
public:
    using RecordingTap::RecordingTap;
    bool input(engine::FrameInput& in) override {
        if (recording_.next(in)) return true;
        engine::Log::info("replay of " + path_ + " ended after " + std::to_string(recording_.framesRead()) +
                          " frames");
        return false;
    }
    bool playsInput() const override { return true; }
};

// Every frame's input, written as it goes to the game.
class RecordTap : public RecordingTap<InputRecorder> {
public:
    using RecordingTap::RecordingTap;
    bool input(engine::FrameInput& in) override {
        recording_.write(in);
        return true;
    }
    void close() override { recording_.close(); }
};

// A PNG of the window as the run ends (alpha opaque).
class ScreenshotTap : public FileTap {
public:
    using FileTap::FileTap;
    bool open(std::string&) override { return true; }
    bool readsLastPicture() const override { return true; }
    bool atEnd(int width, int height, std::string& error) override {
        if (!writeScreenshot(path_, width, height, error)) return false;
        engine::Log::info("screenshot " + path_);
        return true;
    }
};

}  // namespace

DesktopTools::DesktopTools(const DesktopToolPaths& p, InjectionProbe* probe) {
    if (!p.injectPath.empty()) taps_.push_back(std::make_unique<InjectTap>(p.injectPath, probe));
    if (!p.replayPath.empty()) taps_.push_back(std::make_unique<ReplayTap>(p.replayPath));
    if (!p.recordPath.empty()) taps_.push_back(std::make_unique<RecordTap>(p.recordPath));
    if (!p.screenshotPath.empty()) taps_.push_back(std::make_unique<ScreenshotTap>(p.screenshotPath));
}

DesktopTools::~DesktopTools() = default;

std::vector<DesktopTap*> DesktopTools::taps() const {
    std::vector<DesktopTap*> out;
    for (const auto& t : taps_) out.push_back(t.get());
    return out;
}

}  // namespace app
