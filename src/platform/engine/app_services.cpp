// Quitting, opening web addresses without a shell, and the never-sleep flag.
#include "platform/engine/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/log.h"

// Checks web addresses and passes them on to be opened. openUrl remembers an accepted address and
// gives it to opener_, or just logs it when none is set; openWithDesktop makes the same check
// itself and starts xdg-open with the address as a single argument.
extern char** environ;

namespace engine {

bool AppServices::isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool AppServices::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::warning("refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    lastUrl_ = url;
    if (!opener_) {
        Log::info("open " + url);
        return true;
    }
    return opener_(url);
}

bool AppServices::openWithDesktop(const std::string& url) {
    if (!isWebAddress(url)) return false;
    pid_t pid = 0;
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    // posix_spawnp returns the error number itself instead of setting errno, which is why rc is
    // what gets compared and printed.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        const std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
        Log::error("could not open " + shown + ": " +
                   (rc == ENOENT ? std::string("xdg-open is not available (install xdg-utils)")
                                 : "xdg-open could not be started: " + std::string(std::strerror(rc))));
        return false;
    }
    // xdg-open hands over to the browser and exits; reap it off the frame so that no zombie is left.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; only then is it tried again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means that xdg-open was started, not that a page opened.
    return true;
}

}  // namespace engine
