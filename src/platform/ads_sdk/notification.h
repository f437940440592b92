// A list of handlers that an ad object calls when the network hands over one of its notifications.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ads_sdk {

using HandlerId = int;

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    // Attaches `handler`; the id detaches it again (0 for an empty handler, which is not attached).
    HandlerId add(Handler handler) {
        if (!handler) return 0;
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    Notification& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    bool remove(HandlerId id) {
        return std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }) > 0;
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    int size() const { return static_cast<int>(handlers_.size()); }

    // The handlers attached now, in attach order.
    std::vector<HandlerId> attached() const {
        std::vector<HandlerId> ids;
        ids.reserve(handlers_.size());
        for (const auto& h : handlers_) ids.push_back(h.first);
        return ids;
    }
    // Calls the handler `id` if it is still attached. It runs on a copy, so it may detach itself.
    bool invoke(HandlerId id, Args... args) const {
        for (const auto& h : handlers_) {
            if (h.first != id) continue;
            Handler call = h.second;
            call(args...);
            return true;
        }
        return false;
    }

private:
    std::vector<std::pair<HandlerId, Handler>> handlers_;
    HandlerId lastId_ = 0;
};

}  // namespace ads_sdk
