// The current share plugin and the logging fallback.
#include "platform/share/share_plugin.h"

#include "platform/engine/log.h"

namespace share {
namespace {
// Built on the first call, so plugin() has the logging fallback even if setPlugin() never ran.
std::unique_ptr<SharePlugin>& current() {
    static std::unique_ptr<SharePlugin> p = std::make_unique<LogSharePlugin>();
    return p;
}
}  // namespace

void LogSharePlugin::shareText(const std::string& text, const std::string& link) {
    engine::Log::info("share: \"" + text + "\" " + link);
}

SharePlugin& plugin() {
    return *current();
}

// The old plugin is destroyed here, so a reference kept from plugin() must not be used afterwards.
void setPlugin(std::unique_ptr<SharePlugin> p) {
    current() = p ? std::move(p) : std::make_unique<LogSharePlugin>();
}

}  // namespace share
