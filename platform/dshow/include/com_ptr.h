#pragma once
// An owning pointer to one COM interface: it holds one reference and releases it when reset, reassigned or
// destroyed. Portable (any type with AddRef and Release), so its rules are tested natively.

#include <cstddef>

namespace vqx {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Shares `other`'s object: one more reference.
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) {
        if (other.p_) other.p_->AddRef();  // first, so that assigning a pointer to itself keeps the object
        Attach(other.p_);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    // Takes over a reference that the caller holds (a creating call's result): no AddRef.
    static ComPtr Adopt(T* p) {
        ComPtr owner;
        owner.p_ = p;
        return owner;
    }
    // Releases the reference held and takes over `p`'s, as Adopt does.
    void Attach(T* p) {
        T* old = p_;
        p_ = p;
        if (old) old->Release();
    }
    // Gives up the reference to the caller without releasing it.
    T* Detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    void Reset() { Attach(nullptr); }

    // For an out-parameter: releases the reference held first, then the call stores its result here.
    T** Out() {
        Reset();
        return &p_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Releases the reference that a raw interface field holds and clears the field.
template <class T>
void ReleaseInterface(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

}  // namespace vqx
