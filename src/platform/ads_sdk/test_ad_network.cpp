// The offline test-ad network: its clock, fills, full-screen ads and the notification queue.
#include "platform/ads_sdk/test_ad_network.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/ads_sdk/ad_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace ads_sdk {
namespace {
// Simulates an ad network on a clock that moves only in tick. Ads register under an id, and
// pending loads, the one full-screen slot and queued notifications refer to them by it, so a
// destroyed ad is simply not found. A tick completes loads and ends full-screen ads, and the ads
// respond by queueing notifications; a separate delivery step runs the game's handlers.
const char* const kNoFill = "No fill.";
const char* const kNetworkError = "Network error: the test ad network is set to fail every request.";
}  // namespace

TestAdSettings TestAdSettings::interactive() {
    TestAdSettings s;
    s.interstitialAutoCloseSeconds = -1;
    s.rewardedAutoClose = false;
    return s;
}

TestAdNetwork& TestAdNetwork::of(engine::Engine& engine) {
    return engine.service<TestAdNetwork>();
}

TestAdNetwork& TestAdNetwork::running() {
    engine::Engine* e = engine::Engine::current();
    if (!e) {
        engine::Log::error("test ads: an ad SDK call with no engine running");
        std::abort();
    }
    return of(*e);
}

TestAdNetwork::TestAdNetwork() = default;

TestAdNetwork::~TestAdNetwork() {
    // The shared ads unregister from this network as they go, latest first.
    while (!shared_.empty()) shared_.pop_back();
}

void TestAdNetwork::reset(TestAdSettings settings) {
    // A reset called from a handler cannot clear the batch being delivered, which has already left
    // queue_. The new number makes deliverNotifications drop the rest of it.
    ++generation_;
    settings_ = std::move(settings);
    rng_.seed(settings_.seed);
    clock_ = 0;
    loads_.clear();
    showing_.reset();
    queue_.clear();
    // Forgetting may queue nothing and request nothing, so a plain walk is safe.
    for (auto& [id, ad] : ads_) ad->forget();
}

// Ids count up from 1 and even a reset does not restart them, so a notification queued for a
// destroyed ad cannot reach a newer one.
int TestAdNetwork::registerAd(AdObject& ad) {
    ads_[++lastAdId_] = &ad;
    return lastAdId_;
}

void TestAdNetwork::unregisterAd(int adId) {
    ads_.erase(adId);
    cancelLoad(adId);
    // An ad destroyed while it is up just goes away; nobody is left to tell.
    if (showing_ && showing_->adId == adId) showing_.reset();
}

AdObject* TestAdNetwork::find(int adId) const {
    auto it = ads_.find(adId);
    return it == ads_.end() ? nullptr : it->second;
}

void TestAdNetwork::requestLoad(int adId) {
    if (loading(adId)) return;
    // A 0.5 s delay with a slowFactor of 4 falls due 2 s from now. A negative product counts as 0
    // and completes on the next tick.
    double delay = std::max(0.0, double(settings_.loadDelaySeconds) * double(settings_.slowFactor));
    loads_.push_back({adId, clock_ + delay, ++loadOrder_});
}

bool TestAdNetwork::loading(int adId) const {
    return std::any_of(loads_.begin(), loads_.end(), [adId](const PendingLoad& l) { return l.adId == adId; });
}

void TestAdNetwork::cancelLoad(int adId) {
    std::erase_if(loads_, [adId](const PendingLoad& l) { return l.adId == adId; });
}

bool TestAdNetwork::beginFullScreen(int adId, AdKind kind, const std::string& adUnitId, float length) {
    if (showing_) return false;
    showing_ = Showing{adId, kind, adUnitId, 0.0, length, false};
    return true;
}

void TestAdNetwork::endFullScreen() {
    if (!showing_) return;
    // The slot is copied and emptied before the ad is told, so the ad already finds the screen
    // free.
    Showing ended = *showing_;
    showing_.reset();
    if (AdObject* ad = find(ended.adId)) ad->fullScreenClosed(ended.watchedToEnd);
}

// The negated comparison also turns a NaN frame time into 0, which would otherwise poison the
// clock for good.
void TestAdNetwork::tick(float realSeconds) {
    // Real time only moves forward; a bad frame time must not rewind loads or countdowns.
    if (!(realSeconds > 0)) realSeconds = 0;
    clock_ += realSeconds;

    if (showing_) {
        showing_->elapsed += realSeconds;
        if (showing_->kind == AdKind::Interstitial) {
            if (showing_->length >= 0 && showing_->elapsed >= showing_->length) endFullScreen();
        } else {
            // The flag lets the end be reported once, however long the video then stays up. It is
            // reported before any closing, which puts the reward ahead of the closed notification
            // in the queue.
            if (!showing_->watchedToEnd && showing_->elapsed >= showing_->length) {
                showing_->watchedToEnd = true;
                if (AdObject* ad = find(showing_->adId)) ad->watchedToEnd();
            }
            // Without auto-close the finished video holds the screen until closeFullScreen.
            if (showing_ && showing_->watchedToEnd && settings_.rewardedAutoClose) endFullScreen();
        }
    }

    std::vector<PendingLoad> due;
    for (const PendingLoad& l : loads_)
        if (l.due <= clock_) due.push_back(l);
    if (due.empty()) return;
    // Due loads leave the list before their ads are told, so a new request made from there is not
    // taken for one still in flight.
    std::erase_if(loads_, [this](const PendingLoad& l) { return l.due <= clock_; });
    // A long frame can complete several loads. One requested at 0 s with a 2 s delay comes after
    // one requested at 1 s with 0.5 s, as 1.5 is before 2; equal times go by request order.
    std::sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const PendingLoad& l : due) {
        // One draw per completed load keeps a seeded run repeatable whatever the settings.
        double roll = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        AdObject* ad = find(l.adId);
        if (!ad) continue;
        // The roll is at least 0 and below 1, so a fillRate of 1 fills each request and 0 fills
        // none.
        if (settings_.failAll)
            ad->loadFinished(false, kNetworkError);
        else if (roll < settings_.fillRate)
            ad->loadFinished(true, "");
        else
            ad->loadFinished(false, kNoFill);
    }
}

int TestAdNetwork::deliverNotifications() {
    // A handler that pumps the network again gets nothing: the batch in hand comes first.
    if (delivering_) return 0;
    delivering_ = true;
    std::vector<std::function<void()>> batch;
    batch.swap(queue_);
    const unsigned generation = generation_;
    int delivered = 0;
    for (const auto& delivery : batch) {
        if (generation_ != generation) break;
        delivery();
        ++delivered;
    }
    delivering_ = false;
    return delivered;
}

// Exceptions must stop here: one escaping a delivery would leave delivering_ set, and later
// deliverNotifications calls would return 0 without running anything.
void TestAdNetwork::runHandler(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::exception(std::string("ad notification handler failed: ") + e.what());
    } catch (...) {
        engine::Log::exception("ad notification handler failed");
    }
}

std::optional<FullScreenAd> TestAdNetwork::fullScreen() const {
    if (!showing_) return std::nullopt;
    FullScreenAd ad;
    ad.kind = showing_->kind;
    ad.adUnitId = showing_->adUnitId;
    // A 5 s video at 3.5 s gives 1.5. Overshoot is held at 0, because a negative value is kept for
    // "no countdown".
    ad.secondsLeft =
        showing_->length < 0 ? -1.0f : std::max(0.0f, float(showing_->length - showing_->elapsed));
    ad.closable = true;
    ad.watchedToEnd = showing_->watchedToEnd;
    return ad;
}

bool TestAdNetwork::closeFullScreen() {
    if (!showing_) return false;
    endFullScreen();
    return true;
}

std::vector<BannerDraw> TestAdNetwork::banners(int screenW, int screenH) const {
    std::vector<BannerDraw> out;
    // The map is ordered by id, which gives creation order.
    for (const auto& [id, ad] : ads_)
        if (auto draw = ad->drawable(screenW, screenH)) out.push_back(std::move(*draw));
    return out;
}

}  // namespace ads_sdk
