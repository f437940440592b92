// Application services: quit, opening a web address, sharing a text, the never-sleep flag. The engine
// only records what the game asks; the front end carries it out from the frame output's requests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class AppServices {
public:
    static constexpr int kNeverSleep = -1;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Asks the platform to open an http or https address; anything else is refused (returns false and
    // logs why).
    bool openUrl(const std::string& url);
    static bool isWebAddress(const std::string& url);
    const std::string& lastOpenedUrl() const { return lastUrl_; }
    // Asks the platform to share a text and a link.
    void share(std::string text, std::string link);

    // What was asked since the last take, for the frame output.
    std::vector<std::string> takeOpenedUrls() { return std::exchange(urls_, {}); }
    std::vector<std::pair<std::string, std::string>> takeShares() { return std::exchange(shares_, {}); }

    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int t) { sleepTimeout_ = t; }

private:
    bool quitRequested_ = false;
    int sleepTimeout_ = 0;
    std::string lastUrl_;
    std::vector<std::string> urls_;
    std::vector<std::pair<std::string, std::string>> shares_;
};

}  // namespace engine
