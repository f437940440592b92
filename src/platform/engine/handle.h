// Non-owning references to engine objects and components that read as empty once the target is destroyed.
#pragma once

#include <memory>

namespace engine {

// Base of everything a handle can point at: carries a liveness token that dies with the object.
class Object {
public:
    Object() = default;
    Object(const Object&) : token_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;
    std::weak_ptr<char> lifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) token_ = target->lifeToken();
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { *this = Handle(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
