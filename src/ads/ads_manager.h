// The persistent ad manager: seven banner slots, the interstitial, the rewarded video with the reward
// codes it pays, and the video network's start-up. Every screen reaches it through AdsManager::Instance().
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk/ads_sdk.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class AdsManager : public engine::Component {
public:
    // The live manager; when none is recorded, looks one up among the active scene objects and keeps it
    // across scene loads. Never creates one: callers skip their call when it returns null.
    static AdsManager* Instance();
    // Runs `call` on the live manager, if there is one.
    template <class F>
    static void with(F&& call) {
        if (AdsManager* m = Instance()) call(*m);
    }

    // The banner network's process-wide rewarded video; it outlives every manager, so it is not owned.
    ads_sdk::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::unique_ptr<ads_sdk::InterstitialAd> interstitial;
    std::unique_ptr<ads_sdk::BannerView> bannerView;
    std::unique_ptr<ads_sdk::BannerView> bannerViewmedium;
    std::unique_ptr<ads_sdk::BannerView> bannerViewbottomLeft;
    std::unique_ptr<ads_sdk::BannerView> bannerViewbottomRight;
    std::unique_ptr<ads_sdk::BannerView> bannerViewbottomCentre;
    std::unique_ptr<ads_sdk::BannerView> bannerViewtopLeft;
    std::unique_ptr<ads_sdk::BannerView> bannerViewtopRight;
    std::unique_ptr<ads_sdk::BannerView> bannerViewtopCentre;
    // A show of the interstitial is pending: the next completed load shows it at once.
    bool showAdmobInsterstitial = false;
    std::string rewardedVideoID;

    void awake() override;
    void onDestroy() override;

    // Slot creation, each with the banner unit id.
    void initAdmobBannerTopLeft(const std::string& id);
    void initAdmobBannerTopRight(const std::string& id);
    void initAdmobBannerTopCentre(const std::string& id);
    void initAdmobBannerBottomLeft(const std::string& id);
    void initAdmobBannerBottomRight(const std::string& id);
    void initAdmobBannerBottomCentre(const std::string& id);
    void initAdmobBannerMedium(const std::string& id);
    // The general slot is never created.
    void initAdmobBanner(const std::string& id);

    void showBannerTopLeft();
    void hideBannertopLeft();
    void showBannerTopRight();
    void hideBannertopRight();
    void showBannerTopCenter();
    void hideBannertopCentre();
    void showBannerBottomLeft();
    void hideBannerbottomLeft();
    void showBannerBottomRight();
    void hideBannerbottomRight();
    void showBannerBottomCenter();
    void hideBannerbottomCentre();
    void showBannerMediums();
    void hideBannerMedium();
    void showBanner();
    // Four banners on screen: top-left, top-right, medium, bottom-right; the other three off. The
    // start-up layout, the main menu's home layout and the layout after a mission's interstitial.
    void showFourBannerLayout();
    void hideBanner();

    // Interstitial.
    void initAdmobInterstitial(const std::string& interstitialID);
    void ShowInterstitail();
    void HideAdmobInterstitial();
    void showAdmob();
    void ShowKorvoADS();
    void showKorvoAdmob();
    void ShowAdmobKorvo();
    void showKorvo();
    void admobClosed();

    // Video network.
    void InitKorvoadd(const std::string& korvoid);

    // Rewarded video.
    void RequestRewardBasedVideo(const std::string& rewardedID);
    void ShowRewardBasedVideo();
    void showRewardedKorvo();
    void ShowRewardedKorvoADS();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const ads_sdk::Reward& reward);
    void HandleKorvoResult(ads_sdk::ShowResult result);

private:
    // What this manager attached to the process-wide rewarded video, so it can detach on destroy.
    struct RewardedHandlers {
        ads_sdk::HandlerId loaded = 0;
        ads_sdk::HandlerId failedToLoad = 0;
        ads_sdk::HandlerId opening = 0;
        ads_sdk::HandlerId started = 0;
        ads_sdk::HandlerId rewarded = 0;
        ads_sdk::HandlerId closed = 0;
    };

    void requestInterstitial();
    void interstitialLoaded();
    ads_sdk::AdRequest createAdRequest() const;

    static inline engine::Handle<AdsManager> _instance;
    std::optional<RewardedHandlers> rewardedHandlers_;
};
