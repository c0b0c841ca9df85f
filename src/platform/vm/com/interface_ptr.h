#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/vm/com/unknown.h"

// Counted holder of one interface pointer: holding adds a reference, letting go
// releases it. Copies share the object.
template <class T>
class InterfacePtr {
public:
    InterfacePtr() = default;
    InterfacePtr(std::nullptr_t) {}
    // Holds p with a reference of its own.
    explicit InterfacePtr(T* p) : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    InterfacePtr(const InterfacePtr& o) : InterfacePtr(o.p_) {}
    InterfacePtr(InterfacePtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    // Only towards a base interface; other interfaces go through query().
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    InterfacePtr(const InterfacePtr<U>& o) : InterfacePtr(static_cast<T*>(o.get()))
    {}
    ~InterfacePtr() { reset(); }

    InterfacePtr& operator=(const InterfacePtr& o)
    {
        Assign(o.p_);
        return *this;
    }
    InterfacePtr& operator=(InterfacePtr&& o) noexcept
    {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    InterfacePtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Takes over a reference the caller already owns (a new object, an out pointer).
    static InterfacePtr adopt(T* p)
    {
        InterfacePtr holder;
        holder.p_ = p;
        return holder;
    }

    // Holds p instead of the present object; nothing happens when p is held already.
    void Assign(T* p)
    {
        if (p == p_)
            return;
        if (p)
            p->AddRef();
        T* old = std::exchange(p_, p);
        if (old)
            old->Release();
    }

    void reset()
    {
        if (T* old = std::exchange(p_, nullptr))
            old->Release();
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // The holder of another interface of the same object, empty when the object
    // does not answer it.
    template <class U>
    InterfacePtr<U> query() const
    {
        return query_interface<U>(p_);
    }

    template <class U>
    static InterfacePtr<U> query_interface(T* p)
    {
        if (!p)
            return {};
        void* raw = nullptr;
        if (vm_failed(p->QueryInterface(U::iid, &raw)))
            return {};
        return InterfacePtr<U>::adopt(static_cast<U*>(raw));
    }

    friend bool operator==(const InterfacePtr& a, const InterfacePtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const InterfacePtr& a, const T* b) { return a.p_ == b; }

private:
    T* p_ = nullptr;
};

// The U interface of the object behind p (new holder, empty when not answered).
template <class U, class T>
InterfacePtr<U> vm_query(T* p)
{
    return InterfacePtr<T>::template query_interface<U>(p);
}
