// The video network on the test-ad network: one process-wide placement store behind VideoAds.
#include "platform/ads_sdk/video_ads.h"

#include <algorithm>

#include "platform/ads_sdk/ad_object.h"
#include "platform/engine/log.h"

namespace ads_sdk {
namespace {

// Keeps one video loaded behind VideoAds and turns its ad events into result callbacks.
// Initialising, a load that came back empty and a closed video each ask for a new load, and a
// filled load sets ready_. show() uses that video up and parks the callback in pending_ until
// fullScreenClosed() picks it up. Results go out through postCall rather than straight from the
// event, on the failing paths too.
class VideoNetwork : public AdObject {
public:
    static VideoNetwork& instance() { return sharedAd<VideoNetwork>(); }
    explicit VideoNetwork(SharedKey) : AdObject(AdKind::VideoAd, "") {}

    bool initialized() const { return initialized_; }
    bool ready() const { return initialized_ && ready_; }

    void initialize(const std::string& gameId, bool testMode) {
        // A repeated call changes nothing, so the first game id stays until forget() clears the
        // flag.
        if (initialized_) return;
        initialized_ = true;
        setAdUnitId(gameId);
        engine::Log::info("test ads: video network started for game id \"" + gameId + "\"" +
                          (testMode ? " in test mode" : ""));
        requestLoad();
    }

    void show(const std::string& placementId, VideoAds::ResultCallback callback) {
        if (!ready()) {
            engine::Log::warning("test ads: video placement \"" + placementId + "\" is not ready");
            fail(std::move(callback));
            return;
        }
        // The screen is claimed before ready_ and pending_ change: when that is refused, the
        // loaded video stays ready and a callback already waiting is not overwritten.
        if (!beginFullScreen(std::max(0.0f, network().settings().rewardedWatchSeconds))) {
            engine::Log::warning("test ads: another full-screen ad is up; the video is not shown");
            fail(std::move(callback));
            return;
        }
        ready_ = false;
        pending_ = std::move(callback);
    }

private:
    void fail(VideoAds::ResultCallback callback) {
        if (callback) postCall([callback] { callback(ShowResult::Failed); });
    }

    void loadFinished(bool filled, const std::string&) override {
        // The network keeps trying in the background until it has a video.
        if (filled)
            ready_ = true;
        else
            requestLoad();
    }

    void fullScreenClosed(bool watched) override {
        VideoAds::ResultCallback callback = std::move(pending_);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        pending_ = nullptr;
        ShowResult result = watched ? ShowResult::Finished : ShowResult::Skipped;
        if (callback) postCall([callback, result] { callback(result); });
        requestLoad();
    }

    void forget() override {
        initialized_ = false;
        ready_ = false;
        pending_ = nullptr;
        setAdUnitId("");
    }

    bool initialized_ = false;
    bool ready_ = false;
    VideoAds::ResultCallback pending_;
};

}  // namespace

bool VideoAds::IsInitialized() {
    return VideoNetwork::instance().initialized();
}

void VideoAds::Initialize(const std::string& gameId, bool testMode) {
    VideoNetwork::instance().initialize(gameId, testMode);
}

bool VideoAds::IsReady(const std::string&) {
    return VideoNetwork::instance().ready();
}

void VideoAds::Show(const std::string& placementId, ResultCallback callback) {
    VideoNetwork::instance().show(placementId, std::move(callback));
}

}  // namespace ads_sdk
