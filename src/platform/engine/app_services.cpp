// Quitting, the requests to open web addresses and to share, and the never-sleep flag.
#include "platform/engine/app_services.h"

#include <cctype>

#include "platform/engine/log.h"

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
    Log::info("open " + url);
    // A queue that nobody takes (a headless run) stays short.
    if (urls_.size() < 16) urls_.push_back(url);
    return true;
}

void AppServices::share(std::string text, std::string link) {
    Log::info("share: \"" + text + "\" " + link);
    if (shares_.size() < 16) shares_.emplace_back(std::move(text), std::move(link));
}

}  // namespace engine
