/*
 * Maps class ids to creator functions and builds objects from them. The mutex guards the map
 * alone, while creation runs outside it. The shared factory receives its built-in classes on the
 * first call of theClassFactory, before any caller sees it.
 */
#include "platform/vm/com/class_factory.h"

#include <new>

void vm_register_builtin_classes(vm_class_factory& factory);  // props/builtin_classes.cpp

void vm_class_factory::Register(const vm_guid& clsid, std::string name, creator make)
{
    std::lock_guard lock(mutex_);
    // Registering an id again replaces its name and creator.
    classes_[clsid] = entry{std::move(name), std::move(make)};
}

void vm_class_factory::Unregister(const vm_guid& clsid)
{
    std::lock_guard lock(mutex_);
    classes_.erase(clsid);
}

bool vm_class_factory::IsRegistered(const vm_guid& clsid) const
{
    std::lock_guard lock(mutex_);
    return classes_.count(clsid) != 0;
}

std::string vm_class_factory::ClassName(const vm_guid& clsid) const
{
    std::lock_guard lock(mutex_);
    const auto it = classes_.find(clsid);
    return it == classes_.end() ? std::string() : it->second.name;
}

HRESULT vm_class_factory::CreateInstance(const vm_guid& clsid, IUnknown* outer, const vm_guid& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    creator make;
    {
        std::lock_guard lock(mutex_);
        const auto it = classes_.find(clsid);
        if (it == classes_.end())
            return CLASS_E_CLASSNOTAVAILABLE;
        // The creator is copied out under the lock and run after it is released, so it may use the
        // factory itself without deadlocking.
        make = it->second.make;
    }
    IUnknown* object = nullptr;
    try {
        object = make();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (!object)
        return E_OUTOFMEMORY;
    // Hold the new object while asking, so that a refused query frees it.
    object->AddRef();
    const HRESULT hr = object->QueryInterface(iid, out);
    // On success the count goes 0, 1, 2 and back to 1, which the caller owns; after a refused
    // query it drops to 0 and the object is deleted.
    object->Release();
    if (vm_failed(hr))
        *out = nullptr;
    return hr;
}

vm_class_factory& theClassFactory()
{
    // A static local is initialized once even with several threads calling. The factory is never
    // deleted, so it stays usable during static destruction at exit.
    static vm_class_factory* factory = [] {
        auto* f = new vm_class_factory;
        vm_register_builtin_classes(*f);
        return f;
    }();
    return *factory;
}
