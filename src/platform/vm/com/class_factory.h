#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/com/vm_exception.h"

// Makes components by class id. The layer registers its own classes (materials,
// drawing properties, textures, tags, input events, camera manipulators) on
// first use; the system registers its display objects and tools at start-up.
// The layer's start call is vm_start_up() (start/vm_start_up.h).
class vm_class_factory {
public:
    // Returns a new object with a reference count of 0, or null when it cannot.
    using creator = std::function<IUnknown*()>;

    void Register(const vm_guid& clsid, std::string name, creator make);
    void Unregister(const vm_guid& clsid);
    bool IsRegistered(const vm_guid& clsid) const;
    std::string ClassName(const vm_guid& clsid) const;

    // Makes an object of the class and answers the requested interface with a
    // count of 1. An outer object gives CLASS_E_NOAGGREGATION, an unknown class
    // CLASS_E_CLASSNOTAVAILABLE, a failed allocation E_OUTOFMEMORY; when the
    // interface is not answered the object is released again. *out is null on
    // every failure.
    HRESULT CreateInstance(const vm_guid& clsid, IUnknown* outer, const vm_guid& iid, void** out);

private:
    struct entry {
        std::string name;
        creator make;
    };
    mutable std::mutex mutex_;
    std::map<vm_guid, entry> classes_;
};

// The one factory of the process.
vm_class_factory& theClassFactory();

// The T interface of a new object of the class; a failure raises the layer's
// exception of kind 7 whose text is the class id as "GUID = 0x%08lx, ...".
template <class T>
InterfacePtr<T> vm_create_instance(const vm_guid& clsid)
{
    void* raw = nullptr;
    if (vm_failed(theClassFactory().CreateInstance(clsid, nullptr, T::iid, &raw)) || !raw) {
        OutputDebugStringCreateInstanceFailed(clsid);
        vm_throw(vm_error_create_failed, vm_guid_report_text(clsid));
    }
    return InterfacePtr<T>::adopt(static_cast<T*>(raw));
}

// As vm_create_instance, but a failure is only written to the debugger output
// and an empty holder is returned.
template <class T>
InterfacePtr<T> vm_try_create_instance(const vm_guid& clsid)
{
    void* raw = nullptr;
    if (vm_failed(theClassFactory().CreateInstance(clsid, nullptr, T::iid, &raw)) || !raw) {
        OutputDebugStringCreateInstanceFailed(clsid);
        return {};
    }
    return InterfacePtr<T>::adopt(static_cast<T*>(raw));
}
