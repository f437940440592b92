// Named event objects: callbacks subscribe, unsubscribe and are called without knowing the sender.
// A callback is identified by its object and method (or an owner and a tag), so a fresh one can unsubscribe.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Who a callback is: the object plus the bytes of its member-function pointer, or an owner plus a tag.
class CallbackKey {
public:
    // Large enough for a member-function pointer of any class on the compilers we build with.
    static constexpr std::size_t kMaxMethodBytes = 4 * sizeof(void*);

    template <class C, class M>
    static CallbackKey method(const C* object, M C::*fn) {
        static_assert(sizeof(fn) <= kMaxMethodBytes, "member-function pointer too large for CallbackKey");
        CallbackKey key(Kind::Method, object);
        std::memcpy(key.method_.data(), &fn, sizeof(fn));
        return key;
    }
    static CallbackKey tagged(const void* owner, std::string_view tag) {
        CallbackKey key(Kind::Tagged, owner);
        key.tag_ = tag;
        return key;
    }

    const void* object() const { return object_; }
    bool operator==(const CallbackKey&) const = default;

private:
    enum class Kind : unsigned char { Method, Tagged };
    CallbackKey(Kind kind, const void* object) : kind_(kind), object_(object) {}

    Kind kind_;
    const void* object_;
    std::array<unsigned char, kMaxMethodBytes> method_{};
    std::string tag_;
};

// A callable subscriber with its identity; equality compares identity only.
template <class... Args>
class BasicCallback {
public:
    // `obj`'s method `fn`, e.g. Callback::of(this, &Pause::show).
    template <class Obj, class M, class C>
    requires std::is_function_v<M> && std::is_base_of_v<C, Obj> && std::is_invocable_v<M C::*, C*, Args...>
    static BasicCallback of(Obj* obj, M C::*fn) {
        assert(obj != nullptr && "Callback::of needs the object whose method it calls");
        C* target = obj;
        return BasicCallback(CallbackKey::method<C, M>(target, fn),
                             [target, fn](Args... args) { std::invoke(fn, target, args...); });
    }
    // Any callable, identified by `owner` and `tag`; unsubscribe with the same owner and tag.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, Args... > static BasicCallback of(const void* owner, std::string_view tag, F&& f) {
        return BasicCallback(CallbackKey::tagged(owner, tag),
                             std::function<void(Args...)>(std::forward<F>(f)));
    }

    void operator()(Args... args) const { fn_(args...); }
    const CallbackKey& key() const { return key_; }
    bool operator==(const BasicCallback& other) const { return key_ == other.key_; }

private:
    BasicCallback(CallbackKey key, std::function<void(Args...)> fn)
        : key_(std::move(key)), fn_(std::move(fn)) {}

    CallbackKey key_;
    std::function<void(Args...)> fn_;
};

using Callback = BasicCallback<>;
template <class T>
using CallbackT = BasicCallback<T>;

// Base of every event object: its name, the same as the registry field that holds it.
class IEvent {
public:
    explicit IEvent(std::string eventName) : name(std::move(eventName)) {}
    virtual ~IEvent() = default;
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;

    // Reports a duplicate subscription in the log as an exception; nothing is thrown, the caller goes on.
    void ThrowSubscribeException() const;

    virtual std::size_t subscriberCount() const = 0;
    virtual void clearSubscribers() = 0;

    const std::string name;
};

// Subscribers and their call loop, shared by the events with and without a payload. `Self` is the
// concrete event so that subscribe and unsubscribe hand back the same object with its own type.
template <class Self, class... Args>
class EventBase : public IEvent {
public:
    using Callback = BasicCallback<Args...>;
    using IEvent::IEvent;

    // A duplicate is logged and still appended, so it is then called twice per call.
    Self& subscribe(Callback callback) {
        if (isSubscribed(callback.key())) ThrowSubscribeException();
        subscribers_.push_back(std::make_unique<Callback>(std::move(callback)));
        return self();
    }
    template <class Obj, class M, class C>
    Self& subscribe(Obj* obj, M C::*fn) {
        return subscribe(Callback::of(obj, fn));
    }
    template <class F>
    Self& subscribe(const void* owner, std::string_view tag, F&& f) {
        return subscribe(Callback::of(owner, tag, std::forward<F>(f)));
    }

    // Removes the first equal subscriber; nothing happens when there is none.
    Self& unsubscribe(const Callback& callback) { return unsubscribe(callback.key()); }
    template <class Obj, class M, class C>
    requires std::is_base_of_v<C, Obj> Self& unsubscribe(Obj* obj, M C::*fn) {
        const C* target = obj;
        return unsubscribe(CallbackKey::method<C, M>(target, fn));
    }
    Self& unsubscribe(const void* owner, std::string_view tag) {
        return unsubscribe(CallbackKey::tagged(owner, tag));
    }
    // Subscribes `obj`'s `fn` when `on`, else unsubscribes it, so that a script writes the events it
    // follows once, for its Subscribe and its Unsubscribe alike.
    template <class Obj, class M, class C>
    requires std::is_base_of_v<C, Obj> Self& follow(bool on, Obj* obj, M C::*fn) {
        return on ? subscribe(obj, fn) : unsubscribe(obj, fn);
    }

    // Latest subscriber first. The count is taken at the start, so one added meanwhile is not called;
    // the list is read again before each call, so a subscriber may remove itself.
    void call(Args... args) {
        CallDepth depth(*this);
        for (std::size_t i = subscribers_.size(); i-- > 0;) {
            if (i < subscribers_.size()) (*subscribers_[i])(args...);
        }
    }

    bool isSubscribed(const Callback& callback) const { return isSubscribed(callback.key()); }
    std::size_t subscriberCount() const override { return subscribers_.size(); }
    void clearSubscribers() override {
        while (!subscribers_.empty()) retire(subscribers_.size() - 1);
    }

private:
    // Callbacks removed while a call runs are kept alive until the outermost call returns, because one
    // of them may be the callback that is executing.
    struct CallDepth {
        explicit CallDepth(EventBase& e) : event(e) { ++event.depth_; }
        ~CallDepth() {
            if (--event.depth_ == 0) event.retired_.clear();
        }
        EventBase& event;
    };

    Self& self() { return static_cast<Self&>(*this); }
    bool isSubscribed(const CallbackKey& key) const {
        return std::any_of(subscribers_.begin(), subscribers_.end(),
                           [&](const auto& s) { return s->key() == key; });
    }
    Self& unsubscribe(const CallbackKey& key) {
        auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                               [&](const auto& s) { return s->key() == key; });
        if (it != subscribers_.end()) retire(static_cast<std::size_t>(it - subscribers_.begin()));
        return self();
    }
    void retire(std::size_t index) {
        if (depth_ > 0) retired_.push_back(std::move(subscribers_[index]));
        subscribers_.erase(subscribers_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    std::vector<std::unique_ptr<Callback>> subscribers_;
    std::vector<std::unique_ptr<Callback>> retired_;
    int depth_ = 0;
};

// An event without payload.
class Event final : public EventBase<Event> {
public:
    using EventBase::EventBase;
};

// An event whose call passes one payload to every subscriber.
template <class T>
class EventT final : public EventBase<EventT<T>, T> {
public:
    using EventBase<EventT<T>, T>::EventBase;
};
