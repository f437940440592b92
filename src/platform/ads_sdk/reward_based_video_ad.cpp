// The rewarded video on the test-ad network.
#include "platform/ads_sdk/reward_based_video_ad.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace ads_sdk {

// Drives the shared rewarded video through load, show, reward and close. Showing takes the
// network's full-screen slot; the network's clock then calls back at the video's end and again
// when it goes, and each callback queues its notification.
RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    return sharedAd<RewardBasedVideoAd>();
}

RewardBasedVideoAd::RewardBasedVideoAd(SharedKey) : LoadedAd(AdKind::RewardedVideo, "") {}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    // Checked before the unit id is stored, so a request that joins a running load cannot relabel
    // it.
    if (loadInFlight()) return;
    setAdUnitId(adUnitId);
    requestLoad();
}

void RewardBasedVideoAd::Show() {
    if (!loaded_) {
        engine::Log::warning("test ads: rewarded video shown before it has loaded; nothing is shown");
        return;
    }
    // A negative length elsewhere means no countdown, so it is raised to 0: the video then ends on
    // the next tick.
    if (!beginFullScreen(std::max(0.0f, network().settings().rewardedWatchSeconds))) {
        engine::Log::warning("test ads: another full-screen ad is up; the rewarded video is not shown");
        return;
    }
    loaded_ = false;
    post(OnAdOpening);
    post(OnAdStarted);
}

void RewardBasedVideoAd::watchedToEnd() {
    const TestAdSettings& s = network().settings();
    // The reward is copied into the queue, so changing the settings before delivery does not alter
    // it.
    post(OnAdRewarded, Reward{s.rewardType, s.rewardAmount});
}

void RewardBasedVideoAd::fullScreenClosed(bool) {
    post(OnAdClosed);
}

void RewardBasedVideoAd::forget() {
    loaded_ = false;
    setAdUnitId("");
    // The one object lives for the whole process, so a reset also drops whoever listened before.
    OnAdLoaded.clear();
    OnAdFailedToLoad.clear();
    OnAdOpening.clear();
    OnAdStarted.clear();
    OnAdRewarded.clear();
    OnAdClosed.clear();
}

}  // namespace ads_sdk
