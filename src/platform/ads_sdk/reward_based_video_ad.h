// The banner network's process-wide rewarded video (one on each engine's network): loaded for a unit id,
// shown full screen, and paying its reward only when watched to the end.
#pragma once

#include <string>

#include "platform/ads_sdk/ad_object.h"

namespace ads_sdk {

class RewardBasedVideoAd : public LoadedAd {
public:
    static RewardBasedVideoAd& Instance();
    explicit RewardBasedVideoAd(SharedKey);

    // Loads a video for `adUnitId`; a request while one is in flight joins it.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    // Shows the loaded video; without one, or while another full-screen ad is up, does nothing.
    void Show();

    Notification<> OnAdOpening;
    Notification<> OnAdStarted;
    // Only for a video watched to the end, and always before its closed notification.
    Notification<const Reward&> OnAdRewarded;
    Notification<> OnAdClosed;

    bool isShowing() const { return onFullScreen(); }

private:
    void watchedToEnd() override;
    void fullScreenClosed(bool watched) override;
    void forget() override;
};

}  // namespace ads_sdk
