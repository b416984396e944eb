#pragma once
// Non-owning references that know when their object is gone. The scene owns every
// object; anyone else keeps a Ref, which reads as null once the object is destroyed.
#include <memory>

namespace engine {

// Base of everything a Ref can point at: carries the token whose expiry means "gone".
class Trackable {
public:
    Trackable() : alive_(std::make_shared<char>(0)) {}
    // A copy is a new thing with its own life.
    Trackable(const Trackable&) : alive_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;
    std::weak_ptr<void> AliveToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = static_cast<const Trackable*>(p)->AliveToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr_ = nullptr; alive_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> alive_;
};

}  // namespace engine
