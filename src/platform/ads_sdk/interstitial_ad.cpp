// Interstitials on the test-ad network.
#include "platform/ads_sdk/interstitial_ad.h"

#include "platform/engine/log.h"

namespace ads_sdk {

InterstitialAd::InterstitialAd(std::string adUnitId) : AdObject(AdKind::Interstitial, std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest&) {
    requestLoad();
}

void InterstitialAd::Show() {
    if (!loaded_) {
        engine::Log::warning("test ads: interstitial shown before it has loaded; nothing is shown");
        return;
    }
    // The ad is spent only once the network accepts the showing, so a refused one keeps loaded_
    // set and Show can be tried again later.
    if (!beginFullScreen(network().settings().interstitialAutoCloseSeconds)) {
        engine::Log::warning("test ads: another full-screen ad is up; the interstitial is not shown");
        return;
    }
    loaded_ = false;
    post(OnAdOpening);
}

void InterstitialAd::loadFinished(bool filled, const std::string& failureMessage) {
    // A failed load keeps an ad already in hand.
    if (filled) {
        // The flag is set before the notification is queued, as handlers run later from the queue.
        loaded_ = true;
        post(OnAdLoaded);
    } else {
        post(OnAdFailedToLoad, failureMessage);
    }
}

// Closing is reported the same way whatever the watched value, which an interstitial has no use
// for.
void InterstitialAd::fullScreenClosed(bool) {
    post(OnAdClosed);
}

}  // namespace ads_sdk
