// The once-per-process ad start-up and the ad controls a scene can bind.
#include "ads/ad_initialize.h"

#include "ads/ads_manager.h"
#include "platform/engine/engine.h"
#include "state/keys.h"

namespace {
// How long after the start-up the banner layout is applied.
constexpr float kLayoutDelaySeconds = 0.5f;
constexpr int kCompletNext = 20;
}  // namespace

// The time scale is reset on every call, but the rest runs once per process: initializeOnce is
// static, so a later scene with its own adInitialize returns early.
void adInitialize::awake() {
    // Whatever scene brings us back here, the game runs again.
    engine().setTimeScale(1);
    if (!initializeOnce) return;
    initializeOnce = false;

    // The ids come from this component's fields, so they must be filled in before awake runs.
    AdsManager::with([this](AdsManager& a) {
        a.initAdmobBannerMedium(BannerId);
        a.initAdmobBannerTopLeft(BannerId);
        a.initAdmobBannerTopRight(BannerId);
        a.initAdmobBannerBottomLeft(BannerId);
        a.initAdmobBannerBottomRight(BannerId);
        a.initAdmobBannerBottomCentre(BannerId);
        a.initAdmobBannerTopCentre(BannerId);
        a.initAdmobInterstitial(InterstitialId);
        a.InitKorvoadd(korvoid);
        a.RequestRewardBasedVideo(admobRewardedVideo);
    });
    engine().prefs().setInt(state::keys::completNext, kCompletNext);
    invoke("showAdmobBanner", kLayoutDelaySeconds, &adInitialize::showAdmobBanner);
}

void adInitialize::showAdmobBanner() {
    AdsManager::with([](AdsManager& a) { a.showFourBannerLayout(); });
}

void adInitialize::hideAdmobBanner() {
    AdsManager::with([](AdsManager& a) { a.hideBanner(); });
}

void adInitialize::showAdmobInterstitial() {
    AdsManager::with([](AdsManager& a) { a.ShowInterstitail(); });
}

// Withdraws a show that is still waiting for a load; an interstitial already on screen stays.
void adInitialize::hideInterstitial() {
    AdsManager::with([](AdsManager& a) { a.HideAdmobInterstitial(); });
}

// Ends in AdsManager::showAdmob, so it shows the interstitial and not a VideoAds video.
void adInitialize::showKorvoAD() {
    AdsManager::with([](AdsManager& a) { a.ShowKorvoADS(); });
}

void adInitialize::requestAdmobRewarded() {
    AdsManager::with([this](AdsManager& a) { a.RequestRewardBasedVideo(admobRewardedVideo); });
}

// If no video is loaded, this only requests one, and the player has to ask again.
void adInitialize::showAdmobRewarded() {
    AdsManager::with([](AdsManager& a) { a.ShowRewardBasedVideo(); });
}
