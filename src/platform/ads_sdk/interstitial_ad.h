// An interstitial of the banner network: loaded in the background, then shown full screen until
// closed. Each load gives one showing.
#pragma once

#include <string>

#include "platform/ads_sdk/ad_object.h"

namespace ads_sdk {

class InterstitialAd : public LoadedAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd() override = default;

    // A request while one is in flight joins it.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // Shows the loaded ad full screen; without one, or while another full-screen ad is up, does nothing.
    void Show();

    Notification<> OnAdOpening;
    Notification<> OnAdClosed;

    bool isShowing() const { return onFullScreen(); }

private:
    void fullScreenClosed(bool watched) override;
    void forget() override { loaded_ = false; }
};

}  // namespace ads_sdk
