// The offline test-ad network behind both ad SDK shapes: fills requests after a short delay, shows
// labelled test ads, and queues every notification until the frame loop asks for them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/ads_sdk/ad_types.h"

namespace engine {
class Engine;
}

namespace ads_sdk {

class AdObject;

struct TestAdSettings {
    // Share of requests that are filled, 0..1.
    double fillRate = 1.0;
    float loadDelaySeconds = 0.5f;
    // Every load fails with a network error.
    bool failAll = false;
    // Multiplies the load delay, to try the game against a slow network.
    float slowFactor = 1.0f;
    // An interstitial closes by itself after this long; negative: it waits for its close control.
    float interstitialAutoCloseSeconds = 3.0f;
    // The length of a rewarded video; the reward is earned only by watching all of it.
    float rewardedWatchSeconds = 5.0f;
    // A video watched to the end closes by itself; otherwise it waits for its close control.
    bool rewardedAutoClose = true;
    std::uint32_t seed = 1;
    // What a rewarded video says it pays.
    std::string rewardType = "coins";
    double rewardAmount = 10;

    // Runs without a player: full-screen ads end by themselves.
    static TestAdSettings headless() { return {}; }
    // A player at the window closes full-screen ads with the close control.
    static TestAdSettings interactive();
};

// What is up on the full screen, for the front end to draw.
struct FullScreenAd {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    // Seconds left of the countdown (the video, or the interstitial's auto-close); negative when
    // nothing counts down.
    float secondsLeft = -1;
    // The close control is on screen; closing a video before its end forfeits the reward.
    bool closable = true;
    // A video has played to its end.
    bool watchedToEnd = false;
    std::string label = "Test Ad";
};

// A banner on screen, for the front end to draw.
struct BannerDraw {
    AdRect rect;
    AdSize size;
    AdPosition position = AdPosition::Top;
    std::string adUnitId;
    std::string label = "Test Ad";
};

// One network per engine, kept among the engine's services.
class TestAdNetwork {
public:
    // The network of `engine`, made on first use; it goes with the engine.
    static TestAdNetwork& of(engine::Engine& engine);
    // The network of the running engine (engine::Engine::current()). The SDK shapes' static entry
    // points (RewardBasedVideoAd::Instance, VideoAds) and the constructors of ad objects are called
    // with no engine at hand, as with the real SDKs; this is their one way to the network.
    static TestAdNetwork& running();

    TestAdNetwork();
    ~TestAdNetwork();
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;

    TestAdSettings& settings() { return settings_; }
    // Back to a fresh network with `settings`: clock, random source, queued notifications, loads and
    // the full screen are cleared, every live ad object forgets its ad, and the process-wide ad
    // objects also lose their handlers.
    void reset(TestAdSettings settings = TestAdSettings());
    void reseed(std::uint32_t seed) { rng_.seed(seed); }

    // Advances the network's clock by real (unscaled) time: loads complete and full-screen ads
    // progress here. Their notifications are only queued.
    void tick(float realSeconds);
    // Hands the queued notifications to their handlers, oldest first, and returns how many. Those
    // that arise meanwhile wait for the next call.
    int deliverNotifications();
    // One frame's worth: tick, then deliver. This is what the engine's notification pump runs.
    void pump(float realSeconds) {
        tick(realSeconds);
        deliverNotifications();
    }
    double now() const { return clock_; }
    int queuedNotifications() const { return static_cast<int>(queue_.size()); }

    // An interstitial or a video is up; the game is suspended meanwhile.
    bool fullScreenShowing() const { return showing_.has_value(); }
    std::optional<FullScreenAd> fullScreen() const;
    // The close control. False when nothing is up.
    bool closeFullScreen();

    // The banners on screen, in creation order, placed on a screen of screenW x screenH.
    std::vector<BannerDraw> banners(int screenW = kReferenceWidth, int screenH = kReferenceHeight) const;

private:
    friend class AdObject;
    struct PendingLoad {
        int adId;
        double due;
        long order;
    };
    struct Showing {
        int adId;
        AdKind kind;
        std::string adUnitId;
        double elapsed;
        float length;  // negative: no countdown
        bool watchedToEnd;
    };

    // The SDKs' process-wide ad objects (the rewarded video, the video network's placements): one of
    // each type on this network, kept from their making until the network goes.
    template <class T>
    T* findShared() const {
        for (const auto& [type, ad] : shared_)
            if (type == typeid(T)) return static_cast<T*>(ad.get());
        return nullptr;
    }
    template <class T>
    T& keepShared(std::unique_ptr<T> ad) {
        T& kept = *ad;
        shared_.emplace_back(typeid(T), std::move(ad));
        return kept;
    }

    int registerAd(AdObject& ad);
    void unregisterAd(int adId);
    bool isRegistered(int adId) const { return ads_.count(adId) > 0; }
    AdObject* find(int adId) const;
    // A request while one is in flight for the same ad joins it.
    void requestLoad(int adId);
    bool loading(int adId) const;
    void cancelLoad(int adId);
    bool beginFullScreen(int adId, AdKind kind, const std::string& adUnitId, float length);
    void endFullScreen();
    void enqueue(std::function<void()> delivery) { queue_.push_back(std::move(delivery)); }
    // Runs a game handler; what it throws is logged and goes no further.
    static void runHandler(const std::function<void()>& call);

    TestAdSettings settings_;
    std::mt19937 rng_{settings_.seed};
    double clock_ = 0;
    std::map<int, AdObject*> ads_;
    int lastAdId_ = 0;
    std::vector<PendingLoad> loads_;
    long loadOrder_ = 0;
    std::optional<Showing> showing_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::pair<std::type_index, std::unique_ptr<AdObject>>> shared_;
    unsigned generation_ = 0;
    bool delivering_ = false;
};

}  // namespace ads_sdk
