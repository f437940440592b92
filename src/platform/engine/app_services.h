// Application services: quit, opening a web address through the desktop's opener, the never-sleep flag.
#pragma once

#include <functional>
#include <string>

namespace engine {

class AppServices {
public:
    static constexpr int kNeverSleep = -1;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http or https address; anything else is refused (returns false and logs why).
    bool openUrl(const std::string& url);
    static bool isWebAddress(const std::string& url);
    // How addresses are opened; the default only logs (headless). The desktop sets the system opener.
    void setUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    // Starts xdg-open with the address as its only argument, without a shell.
    static bool openWithDesktop(const std::string& url);
    const std::string& lastOpenedUrl() const { return lastUrl_; }

    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int t) { sleepTimeout_ = t; }

private:
    bool quitRequested_ = false;
    int sleepTimeout_ = 0;
    std::string lastUrl_;
    std::function<bool(const std::string&)> opener_;
};

}  // namespace engine
