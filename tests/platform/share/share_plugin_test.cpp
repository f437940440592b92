// The share plugin: the logging fallback and replacing the current plugin.
#include "platform/share/share_plugin.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace {

// Writes each share as "text|link" into a vector it borrows. The test owns that vector, so it can
// still be read after the plugin has been handed over, but it must outlive every share made
// through the recorder.
struct Recorder : share::SharePlugin {
    std::vector<std::string>* calls;
    explicit Recorder(std::vector<std::string>* out) : calls(out) {}
    void shareText(const std::string& text, const std::string& link) override {
        calls->push_back(text + "|" + link);
    }
};

TEST(SharePlugin, DefaultLogsAndAnInstalledPluginReceivesTheShare) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    share::plugin().shareText("Iron Viper Raid : ", "https://example.test/game");
    EXPECT_TRUE(engine::Log::contains("share: \"Iron Viper Raid : \" https://example.test/game"));

    std::vector<std::string> calls;
    share::setPlugin(std::make_unique<Recorder>(&calls));
    share::plugin().shareText("hello", "link");
    EXPECT_EQ(calls, (std::vector<std::string>{"hello|link"}));

    // Null brings the logging fallback back: the next share goes to the log and the recorder's
    // list stays at one entry.
    share::setPlugin(nullptr);
    share::plugin().shareText("again", "l");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(engine::Log::contains("share: \"again\" l"));
}

}  // namespace
