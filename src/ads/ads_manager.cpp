// The ad manager: registration as the one live manager, banner slots, the interstitial cycle, the
// rewarded video and the payment of the stored reward codes.
#include "ads/ads_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/portability.h"
#include "state/current_level.h"
#include "state/keys.h"
#include "state/notice.h"
#include "state/progress.h"
#include "state/reward.h"
#include "state/skipped_level.h"

namespace keys = state::keys;

namespace {

// A number the way the network's own tools print it: whole numbers without a fraction, the rest in the
// shortest form that reads back the same ("10", "2.5").
std::string formatAmount(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // The limit keeps the cast well inside long long: 10.0 prints as "10", while 1e20, though
    // whole, goes on to the shortest form below, where an exponent gets a capital E.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string s = engine::shortestDecimal(v);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// Tells the player what the video they watched paid.
void tellReward(int code, double now) {
    // Any other code posts nothing. Both callers run this just before payStoredReward, so the
    // notice is worded from the code and level as they stood before the payment.
    if (code == state::kSkipLevelReward)
        state::notify(state::skippedLevelNotice(state::currentLevel), now);
    else if (code == state::kCashReward)
        state::notify("Reward: +" + std::to_string(state::kRewardCashAmount) + " cash", now);
}

// A slot is null until its init method has run, so showing or hiding a banner that was never
// created does nothing. The slot methods below rely on this check.
void show(const std::unique_ptr<ads_sdk::BannerView>& slot) {
    if (slot) slot->Show();
}
void hide(const std::unique_ptr<ads_sdk::BannerView>& slot) {
    if (slot) slot->Hide();
}

}  // namespace

// ---------------------------------------------------------------- the live manager

AdsManager* AdsManager::Instance() {
    // A handle that resolves is not enough: a manager whose object is already marked destroyed is
    // passed over, and the search below may adopt another. Returns null when there is no current
    // engine or no manager in it, so callers must check.
    if (AdsManager* live = _instance.get(); live && !live->gameObject().isDestroyed()) return live;
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    AdsManager* found = e->findObjectOfType<AdsManager>();
    if (!found) return nullptr;
    // Adopting a manager here does what awake would: it is registered and kept across scene loads.
    // If its own awake comes later, it finds itself registered and changes nothing.
    _instance = found;
    e->dontDestroyOnLoad(found->gameObject());
    return found;
}

void AdsManager::awake() {
    AdsManager* live = _instance.get();
    if (live && live->gameObject().isDestroyed()) live = nullptr;
    if (!live) {
        _instance = this;
        engine().dontDestroyOnLoad(gameObject());
        return;
    }
    // Every scene may carry its own manager; only the first one lives.
    if (live != this) engine().destroy(gameObject());
}

void AdsManager::onDestroy() {
    // The rewarded video outlives this manager and must never call into it again.
    if (rewardedHandlers_ && rewardBasedVideo) {
        // These handlers hold a bare `this`, so each one added in RequestRewardBasedVideo is taken
        // off here by the token kept for it; a new handler there needs its own removal here.
        rewardBasedVideo->OnAdLoaded.remove(rewardedHandlers_->loaded);
        rewardBasedVideo->OnAdFailedToLoad.remove(rewardedHandlers_->failedToLoad);
        rewardBasedVideo->OnAdOpening.remove(rewardedHandlers_->opening);
        rewardBasedVideo->OnAdStarted.remove(rewardedHandlers_->started);
        rewardBasedVideo->OnAdRewarded.remove(rewardedHandlers_->rewarded);
        rewardBasedVideo->OnAdClosed.remove(rewardedHandlers_->closed);
    }
    rewardedHandlers_.reset();
    // A duplicate that awake destroyed must not clear the registration of the manager that stays.
    if (_instance == this) _instance.reset();
}

// ---------------------------------------------------------------- banner slots

namespace {
// The new banner is built and loading before the caller's assignment drops the old one, so
// repeating an init replaces the slot's banner and leaves no second one behind.
std::unique_ptr<ads_sdk::BannerView> makeSlot(const std::string& id, ads_sdk::AdSize size,
                                              ads_sdk::AdPosition position,
                                              const ads_sdk::AdRequest& request) {
    auto banner = std::make_unique<ads_sdk::BannerView>(id, size, position);
    banner->LoadAd(request);
    return banner;
}
}  // namespace

void AdsManager::initAdmobBannerTopLeft(const std::string& id) {
    bannerViewtopLeft =
        makeSlot(id, ads_sdk::AdSize::Banner(), ads_sdk::AdPosition::TopLeft, createAdRequest());
}
void AdsManager::initAdmobBannerTopRight(const std::string& id) {
    bannerViewtopRight =
        makeSlot(id, ads_sdk::AdSize::Banner(), ads_sdk::AdPosition::TopRight, createAdRequest());
}
void AdsManager::initAdmobBannerTopCentre(const std::string& id) {
    bannerViewtopCentre =
        makeSlot(id, ads_sdk::AdSize::Banner(), ads_sdk::AdPosition::Top, createAdRequest());
}
void AdsManager::initAdmobBannerBottomLeft(const std::string& id) {
    bannerViewbottomLeft =
        makeSlot(id, ads_sdk::AdSize::Banner(), ads_sdk::AdPosition::BottomLeft, createAdRequest());
}
void AdsManager::initAdmobBannerBottomRight(const std::string& id) {
    bannerViewbottomRight =
        makeSlot(id, ads_sdk::AdSize::Banner(), ads_sdk::AdPosition::BottomRight, createAdRequest());
}
void AdsManager::initAdmobBannerBottomCentre(const std::string& id) {
    bannerViewbottomCentre =
        makeSlot(id, ads_sdk::AdSize::Banner(), ads_sdk::AdPosition::Bottom, createAdRequest());
}
void AdsManager::initAdmobBannerMedium(const std::string& id) {
    // Shares the bottom-left corner with the bottom-left banner; screens show one and hide the other.
    bannerViewmedium =
        makeSlot(id, ads_sdk::AdSize::MediumRectangle(), ads_sdk::AdPosition::BottomLeft, createAdRequest());
}
void AdsManager::initAdmobBanner(const std::string&) {}

void AdsManager::showBannerTopLeft() {
    show(bannerViewtopLeft);
}
void AdsManager::hideBannertopLeft() {
    hide(bannerViewtopLeft);
}
void AdsManager::showBannerTopRight() {
    show(bannerViewtopRight);
}
void AdsManager::hideBannertopRight() {
    hide(bannerViewtopRight);
}
void AdsManager::showBannerTopCenter() {
    show(bannerViewtopCentre);
}
void AdsManager::hideBannertopCentre() {
    hide(bannerViewtopCentre);
}
void AdsManager::showBannerBottomLeft() {
    show(bannerViewbottomLeft);
}
void AdsManager::hideBannerbottomLeft() {
    hide(bannerViewbottomLeft);
}
void AdsManager::showBannerBottomRight() {
    show(bannerViewbottomRight);
}
void AdsManager::hideBannerbottomRight() {
    hide(bannerViewbottomRight);
}
void AdsManager::showBannerBottomCenter() {
    show(bannerViewbottomCentre);
}
void AdsManager::hideBannerbottomCentre() {
    hide(bannerViewbottomCentre);
}
void AdsManager::showBannerMediums() {
    show(bannerViewmedium);
}
void AdsManager::hideBannerMedium() {
    hide(bannerViewmedium);
}
void AdsManager::showBanner() {
    show(bannerView);
}
void AdsManager::hideBanner() {}

// ---------------------------------------------------------------- interstitial

void AdsManager::initAdmobInterstitial(const std::string& interstitialID) {
    // Calling this again replaces the interstitial together with its handlers. A
    // showAdmobInsterstitial flag that is still set then applies to the new one.
    interstitial = std::make_unique<ads_sdk::InterstitialAd>(interstitialID);
    interstitial->LoadAd(createAdRequest());
    // The interstitial is ours, so its handlers go with it.
    interstitial->OnAdClosed.add([this] { admobClosed(); });
    interstitial->OnAdLoaded.add([this] { interstitialLoaded(); });
}

// Shows at once when an ad is ready; otherwise the wish is kept in showAdmobInsterstitial, and
// interstitialLoaded shows the ad when it arrives. The flag is set even when no interstitial
// exists yet, so the first load after initAdmobInterstitial can honour it.
void AdsManager::ShowInterstitail() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    showAdmobInsterstitial = true;
    requestInterstitial();
}

// Withdraws a show that is still waiting for its load; an ad already on the screen is left alone.
void AdsManager::HideAdmobInterstitial() {
    showAdmobInsterstitial = false;
}

// Unlike ShowInterstitail, this leaves the flag alone: with no ad ready it only starts a load, and
// the ad waits for a later call. The four methods below are other names for it.
void AdsManager::showAdmob() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        requestInterstitial();
}
void AdsManager::ShowKorvoADS() {
    showAdmob();
}
void AdsManager::showKorvoAdmob() {
    showAdmob();
}
void AdsManager::ShowAdmobKorvo() {
    showAdmob();
}
void AdsManager::showKorvo() {
    showAdmob();
}

void AdsManager::admobClosed() {
    engine::Log::info("interstitial closed.");
    requestInterstitial();
}

void AdsManager::requestInterstitial() {
    if (interstitial) interstitial->LoadAd(createAdRequest());
}

void AdsManager::interstitialLoaded() {
    // A failed load leaves the flag set, so the next successful one still shows.
    if (!showAdmobInsterstitial) return;
    // Cleared before showing, so one wish shows one ad. Left set, it would start a loop: closing
    // the ad loads the next, and that load would show itself.
    showAdmobInsterstitial = false;
    interstitial->Show();
}

// Banners, interstitial and rewarded video take their request from here, so a setting added here
// reaches them all.
ads_sdk::AdRequest AdsManager::createAdRequest() const {
    return ads_sdk::AdRequest{};
}

// ---------------------------------------------------------------- video network

void AdsManager::InitKorvoadd(const std::string& korvoid) {
    // Once the network is initialised a later call is ignored, even with another id.
    if (!ads_sdk::VideoAds::IsInitialized()) ads_sdk::VideoAds::Initialize(korvoid, false);
}

void AdsManager::ShowRewardedKorvoADS() {
    if (!ads_sdk::VideoAds::IsReady()) {
        engine::Log::info("KorvoAD Failed to Fetch");
        return;
    }
    // The result may arrive after this manager has gone.
    engine::Handle<AdsManager> self(this);
    // The callback holds a handle and not `this`; when the manager is gone the result is dropped
    // and nothing is paid.
    ads_sdk::VideoAds::Show([self](ads_sdk::ShowResult result) {
        if (AdsManager* m = self.get()) m->HandleKorvoResult(result);
    });
}

void AdsManager::HandleKorvoResult(ads_sdk::ShowResult result) {
    const std::string name = ads_sdk::toString(result);
    engine::Log::info(name);
    if (result != ads_sdk::ShowResult::Finished) {
        engine::Log::info("No award given. Result was :: " + name);
        return;
    }
    // The video network's skip goes to a progress key chosen by two flags of its own.
    engine::PrefsStore& prefs = engine().prefs();
    // The first flag wins when both are 1, and with neither the key stays null.
    // HandleRewardBasedVideoRewarded picks its key from alllevelSelection instead, so the two
    // paths can name different ones.
    const char* skipKey = nullptr;
    if (prefs.getInt(keys::desertlevels) == 1)
        skipKey = keys::lvl;
    else if (prefs.getInt(keys::snowlevels) == 1)
        skipKey = keys::lvlsnow;
    tellReward(prefs.getInt(keys::rewardCash), engine().time().unscaledTime);
    state::payStoredReward(prefs, skipKey, state::currentLevel);
}

// ---------------------------------------------------------------- rewarded video

void AdsManager::RequestRewardBasedVideo(const std::string& rewardedID) {
    // Remembered because the show methods and the closed handler ask again with the same id.
    rewardedVideoID = rewardedID;
    rewardBasedVideo = &ads_sdk::RewardBasedVideoAd::Instance();
    // Handlers are added once per manager, though this method runs for each reload. Without the
    // guard they would pile up: after three requests, one watched video would pay three times.
    if (!rewardedHandlers_) {
        ads_sdk::RewardBasedVideoAd& v = *rewardBasedVideo;
        RewardedHandlers h;
        h.loaded = v.OnAdLoaded.add([this] { HandleRewardBasedVideoLoaded(); });
        h.failedToLoad =
            v.OnAdFailedToLoad.add([this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
        h.opening = v.OnAdOpening.add([this] { HandleRewardBasedVideoOpened(); });
        h.started = v.OnAdStarted.add([this] { HandleRewardBasedVideoStarted(); });
        h.rewarded =
            v.OnAdRewarded.add([this](const ads_sdk::Reward& r) { HandleRewardBasedVideoRewarded(r); });
        h.closed = v.OnAdClosed.add([this] { HandleRewardBasedVideoClosed(); });
        rewardedHandlers_ = h;
    }
    rewardBasedVideo->LoadAd(createAdRequest(), rewardedVideoID);
}

// With no video ready this only asks for one. HandleRewardBasedVideoLoaded does not show it, so
// the player has to ask again.
void AdsManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        return;
    }
    RequestRewardBasedVideo(rewardedVideoID);
    engine::Log::info("Reward based video ad is not ready yet.");
}

void AdsManager::showRewardedKorvo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded())
        rewardBasedVideo->Show();
    else
        RequestRewardBasedVideo(rewardedVideoID);
}

void AdsManager::HandleRewardBasedVideoLoaded() {
    engine::Log::info("HandleRewardBasedVideoLoaded event received.");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() {
    engine::Log::info("HandleRewardBasedVideoOpened event received");
}

void AdsManager::HandleRewardBasedVideoStarted() {
    engine::Log::info("HandleRewardBasedVideoStarted event received");
}

void AdsManager::HandleRewardBasedVideoClosed() {
    engine::Log::info("HandleRewardBasedVideoClosed event received");
    // Fetches the next video straight away. This runs inside the closed event, and the guard in
    // RequestRewardBasedVideo keeps it from adding handlers meanwhile.
    RequestRewardBasedVideo(rewardedVideoID);
}

void AdsManager::HandleRewardBasedVideoRewarded(const ads_sdk::Reward& reward) {
    engine::Log::info("HandleRewardBasedVideoRewarded event received for " + formatAmount(reward.amount) +
                      " " + reward.type);
    engine::PrefsStore& prefs = engine().prefs();
    prefs.setString(keys::GetReward, "true");
    prefs.save();

    // The payment is fixed by the stored code, whatever amount the network attached.
    tellReward(prefs.getInt(keys::rewardCash), engine().time().unscaledTime);
    state::payStoredReward(prefs, state::progressKeyFor(prefs.getInt(keys::alllevelSelection)),
                           state::currentLevel);
}

// The medium rectangle sits in the same corner as the bottom-left banner, so showing it goes with
// hiding that one. Slots not created yet are passed over, so this belongs after the init methods.
void AdsManager::showFourBannerLayout() {
    showBannerTopLeft();
    showBannerTopRight();
    showBannerMediums();
    showBannerBottomRight();
    hideBannerbottomCentre();
    hideBannerbottomLeft();
    hideBannertopCentre();
}
