#pragma once

#include <atomic>

#include "platform/vm/com/interface_ptr.h"

// Implements reference counting and QueryInterface for a component that
// offers the listed interfaces. A derived class that adds interfaces of its
// own overrides QueryInterface and falls back to this one.
template <class First, class... Rest>
class vm_com_object : public First, public Rest... {
public:
    unsigned long AddRef() override { return ++count_; }

    unsigned long Release() override
    {
        // A release without a reference is a caller fault; never delete twice.
        if (count_.load() == 0)
            return 0;
        const unsigned long left = --count_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT QueryInterface(const vm_guid& id, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (id == IUnknown::iid || id == First::iid)
            *out = static_cast<First*>(this);
        else
            static_cast<void>(((id == Rest::iid ? (*out = static_cast<Rest*>(this), true) : false) || ...));
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    unsigned long reference_count() const { return count_.load(); }

protected:
    vm_com_object() = default;
    ~vm_com_object() override = default;
    vm_com_object(const vm_com_object&) = delete;
    vm_com_object& operator=(const vm_com_object&) = delete;

private:
    std::atomic<unsigned long> count_{0};
};

// A new component held by the caller (count 1).
template <class T, class... Args>
InterfacePtr<T> vm_make(Args&&... args)
{
    return InterfacePtr<T>(new T(std::forward<Args>(args)...));
}
