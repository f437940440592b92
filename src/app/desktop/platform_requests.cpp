// Desktop requests.
#include "app/desktop/platform_requests.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/app_services.h"
#include "platform/engine/log.h"

extern char** environ;

namespace app {

namespace {

void openWithDesktop(const std::string& url) {
    // The core sends only web addresses; checked again, as this starts a program.
    if (!engine::AppServices::isWebAddress(url)) return;
    pid_t pid = 0;
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    if (int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); rc != 0) {
        const std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
        engine::Log::error("could not open " + shown + ": " +
                           (rc == ENOENT ? std::string("xdg-open is not available (install xdg-utils)")
                                         : "xdg-open could not be started: " + std::string(std::strerror(rc))));
        return;
    }
    // xdg-open hands over to the browser and exits; reap it off the frame so that no zombie is left.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void shareThroughClipboard(const std::string& text, const std::string& link) {
    std::string all = text;
    if (!link.empty()) {
        if (!all.empty() && all.back() != ' ') all += ' ';
        all += link;
    }
    if (SDL_SetClipboardText(all.c_str()) == 0)
        engine::Log::info("copied to the clipboard to share: " + all);
    else
        engine::Log::warning(std::string("could not put the shared text on the clipboard (") + SDL_GetError() + "): " + all);
}

}  // namespace

void carryOut(const engine::PlatformRequests& r) {
    for (const std::string& url : r.openUrls) openWithDesktop(url);
    for (const engine::PlatformRequests::Share& s : r.shares) shareThroughClipboard(s.text, s.link);
    // SDL keeps the screen saver off by its own default, unless a hint allowed it.
    if (r.keepScreenOn && SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
}

}  // namespace app
