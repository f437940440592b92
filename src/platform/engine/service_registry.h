// What the engine keeps for the layers above it: one object of each type, found by its type, so that
// the engine owns the kit's and the ad network's running state without knowing their types.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    // The services go in the reverse order of their making, so a later one may use an earlier one.
    ~ServiceRegistry() {
        while (!slots_.empty()) slots_.pop_back();
    }

    // The T this registry holds, made with its default constructor on first use.
    template <class T>
    T& get() {
        if (T* found = find<T>()) return *found;
        return emplace<T>();
    }
    // The T this registry holds; null when there is none yet.
    template <class T>
    T* find() const {
        for (const Slot& s : slots_)
            if (s.type == key<T>()) return static_cast<T*>(s.value.get());
        return nullptr;
    }
    // Makes a new T from `args`, in place of any T held before.
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        auto value = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *value;
        Holder owned(value.release(), [](void* p) { delete static_cast<T*>(p); });
        for (Slot& s : slots_)
            if (s.type == key<T>()) {
                s.value = std::move(owned);
                return ref;
            }
        slots_.push_back({key<T>(), std::move(owned)});
        return ref;
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    // One address per type, cheaper to compare than type_info: the kit looks its player up every frame.
    template <class T>
    static const void* key() {
        static const char tag = 0;
        return &tag;
    }
    struct Slot {
        const void* type;
        Holder value;
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
