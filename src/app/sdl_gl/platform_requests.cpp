// Desktop requests.
#include "app/sdl_gl/platform_requests.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/app_services.h"
#include "platform/engine/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace app {

namespace {

#ifdef __EMSCRIPTEN__
// In the browser: links open in a new tab, sharing goes through the Web Share API where the browser
// has it (else the clipboard), the never-sleep flag asks for a screen wake lock, and a vibration goes to
// the Vibration API where the phone has one.
EM_JS(void, pageOpen, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
EM_JS(void, pageShare, (const char* text, const char* url), {
    const t = UTF8ToString(text);
    const u = UTF8ToString(url);
    if (navigator.share) {
        navigator.share({text : t, url : u}).catch(function(){});
    } else if (navigator.clipboard) {
        navigator.clipboard.writeText(t + ' ' + u).catch(function(){});
    }
});
EM_JS(void, pageKeepScreenOn, (), {
    if (navigator.wakeLock && !Module.ivrWakeLock) {
        navigator.wakeLock.request('screen')
            .then(function(l) { Module.ivrWakeLock = l; })
            .catch(function(){});
    }
});

EM_JS(void, pageVibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

void openWithDesktop(const std::string& url) {
    if (engine::AppServices::isWebAddress(url)) pageOpen(url.c_str());
}
void vibrate(float seconds) {
    pageVibrate(int(seconds * 1000 + 0.5f));
}
void shareText(const std::string& text, const std::string& link) {
    pageShare(text.c_str(), link.c_str());
}
void keepScreenOn() {
    pageKeepScreenOn();
}
#else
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
                           (rc == ENOENT
                                ? std::string("xdg-open is not available (install xdg-utils)")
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

void shareText(const std::string& text, const std::string& link) {
    std::string all = text;
    if (!link.empty()) {
        if (!all.empty() && all.back() != ' ') all += ' ';
        all += link;
    }
    if (SDL_SetClipboardText(all.c_str()) == 0)
        engine::Log::info("copied to the clipboard to share: " + all);
    else
        engine::Log::warning(std::string("could not put the shared text on the clipboard (") +
                             SDL_GetError() + "): " + all);
}

// A desktop has nothing to vibrate but its gamepads, which the window's input rumbles.
void vibrate(float) {}

// SDL keeps the screen saver off by its own default, unless a hint allowed it.
void keepScreenOn() {
    if (SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
}
#endif

}  // namespace

void carryOut(const engine::PlatformRequests& r) {
    for (const std::string& url : r.openUrls) openWithDesktop(url);
    for (const engine::PlatformRequests::Share& s : r.shares) shareText(s.text, s.link);
    if (r.keepScreenOn) keepScreenOn();
    if (r.vibrateSeconds > 0) vibrate(r.vibrateSeconds);
}

}  // namespace app
