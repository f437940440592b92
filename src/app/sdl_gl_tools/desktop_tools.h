// The desktop program's test tools as taps on the window's loop: --inject (input steps pushed into
// SDL's queue, see event_injector.h), --replay (a recording played in place of the devices), --record
// (every frame's input written down) and --screenshot (a PNG of the window as the run ends).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/sdl_gl/desktop_app.h"

namespace app {

class InjectionProbe;

// Which tools a run asks for; an empty path leaves that tool out.
struct DesktopToolPaths {
    std::string injectPath, replayPath, recordPath, screenshotPath;
};

class DesktopTools {
public:
    // The probe tells injected steps where things are; it must outlive the run.
    DesktopTools(const DesktopToolPaths& paths, InjectionProbe* probe);
    ~DesktopTools();
    // The taps of the tools asked for, in the order the loop calls them: the injected events before
    // the devices are read, a replay before a recording, so that a replay can be recorded again.
    std::vector<DesktopTap*> taps() const;

private:
    std::vector<std::unique_ptr<DesktopTap>> taps_;
};

}  // namespace app
