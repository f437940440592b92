// Interstitials on the test-ad network.
#include "platform/ads_sdk/interstitial_ad.h"

#include "platform/engine/log.h"

namespace ads_sdk {

// Spends one loaded ad per showing: showing takes the network's single full-screen slot and queues
// the opening notification, and the network calls back when the ad has gone.
InterstitialAd::InterstitialAd(std::string adUnitId) : LoadedAd(AdKind::Interstitial, std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest&) {
    requestLoad();
}

void InterstitialAd::Show() {
    if (!loaded_) {
        engine::Log::warning("test ads: interstitial shown before it has loaded; nothing is shown");
        return;
    }
    if (!beginFullScreen(network().settings().interstitialAutoCloseSeconds)) {
        engine::Log::warning("test ads: another full-screen ad is up; the interstitial is not shown");
        return;
    }
    // Cleared only once the screen is taken, so a refused Show keeps the ad for another try.
    loaded_ = false;
    post(OnAdOpening);
}

void InterstitialAd::fullScreenClosed(bool) {
    post(OnAdClosed);
}

}  // namespace ads_sdk
