// Base of every ad object of the SDK shapes: its registration with the test-ad network, and the
// queueing of its notifications so that they reach the game only on the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/ads_sdk/ad_types.h"
#include "platform/ads_sdk/notification.h"
#include "platform/ads_sdk/test_ad_network.h"

namespace ads_sdk {

class AdObject {
public:
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& adUnitId() const { return adUnitId_; }

protected:
    // What only sharedAd can hand over: the constructor of a shared ad takes one, so that nothing else
    // makes a second.
    struct SharedKey {
        explicit SharedKey() = default;
    };

    AdObject(AdKind kind, std::string adUnitId);

    TestAdNetwork& network() const { return *network_; }
    void setAdUnitId(std::string id) { adUnitId_ = std::move(id); }
    void requestLoad() { network().requestLoad(id_); }
    bool loadInFlight() const { return network().loading(id_); }
    void cancelLoad() { network().cancelLoad(id_); }
    bool beginFullScreen(float length) { return network().beginFullScreen(id_, kind_, adUnitId_, length); }
    bool onFullScreen() const {
        const auto& s = network().showing_;
        return s && s->adId == id_;
    }

    // Queues `notification` with `args`; at delivery each handler still attached runs, as long as
    // this object is still alive.
    template <class... Args>
    void post(const Notification<Args...>& notification, std::decay_t<Args>... args) {
        const Notification<Args...>* target = &notification;
        int self = id_;
        TestAdNetwork& net = network();
        net.enqueue([&net, target, self, args...] {
            if (!net.isRegistered(self)) return;
            for (HandlerId h : target->attached()) {
                if (!net.isRegistered(self)) return;
                TestAdNetwork::runHandler([&] { target->invoke(h, args...); });
            }
        });
    }
    // Queues a one-off call, delivered while this object is alive.
    void postCall(std::function<void()> call);
    // The running network's one T, made on first use: the SDKs' process-wide objects.
    template <class T>
    static T& sharedAd() {
        TestAdNetwork& net = TestAdNetwork::running();
        if (T* found = net.findShared<T>()) return *found;
        return net.keepShared(std::make_unique<T>(SharedKey{}));
    }

private:
    friend class TestAdNetwork;
    // A load completed on the network's clock.
    virtual void loadFinished(bool filled, const std::string& failureMessage) = 0;
    // A video shown by this object has played to its end.
    virtual void watchedToEnd() {}
    // This object's full-screen ad has gone; `watched` tells whether a video reached its end.
    virtual void fullScreenClosed(bool /*watched*/) {}
    // The network was reset: forget any ad in hand.
    virtual void forget() = 0;
    virtual std::optional<BannerDraw> drawable(int /*screenW*/, int /*screenH*/) const {
        return std::nullopt;
    }

    TestAdNetwork* network_;  // the running engine's network when this ad was made
    AdKind kind_;
    std::string adUnitId_;
    int id_;
};

// An ad object that loads one ad to hold and tells of every load: the banner, the interstitial and the
// rewarded video.
class LoadedAd : public AdObject {
public:
    Notification<> OnAdLoaded;
    Notification<const std::string&> OnAdFailedToLoad;

protected:
    using AdObject::AdObject;

    bool loaded_ = false;

private:
    void loadFinished(bool filled, const std::string& failureMessage) override;
};

}  // namespace ads_sdk
