// The share-text plugin: hands a text and a link to whatever the platform shares with. One plugin
// is current for the whole process; the front end may install its own.
#pragma once

#include <memory>
#include <string>

namespace share {

class SharePlugin {
public:
    virtual ~SharePlugin() = default;
    // Must not throw: it runs from button handlers inside a frame.
    virtual void shareText(const std::string& text, const std::string& link) = 0;
};

// Where nothing can share: writes what would have been shared to the log.
class LogSharePlugin : public SharePlugin {
public:
    void shareText(const std::string& text, const std::string& link) override;
};

SharePlugin& plugin();
// Makes `p` the current plugin; null puts the logging plugin back.
void setPlugin(std::unique_ptr<SharePlugin> p);

}  // namespace share
