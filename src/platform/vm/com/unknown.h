#pragma once

#include "platform/vm/com/guid.h"
#include "platform/vm/com/hresult.h"

// The root of every component interface: identity and lifetime by reference
// count, further interfaces by id.
struct IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{00000000-0000-0000-C000-000000000046}");

    // On success *out holds the interface with one reference added; on failure
    // *out is null and the result is E_NOINTERFACE.
    virtual HRESULT QueryInterface(const vm_guid& iid, void** out) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
