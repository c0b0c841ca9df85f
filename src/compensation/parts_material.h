#pragma once
// The Materials dialog's choice reaches the parts of the active document, so
// their bends take the chosen material's K-factor. The parts live in the
// model, above this library; the layers' start installs the answer. The
// default stands for "not available": no part changes.

#include <string>

#include "platform/services/neighbour_slot.h"

namespace compensation {

class ActivePartsMaterial {
public:
    virtual ~ActivePartsMaterial() = default;
    // Gives every part of the active document the material; false when
    // there is no active document (or no one to answer).
    virtual bool give_every_part(const std::string& /*material*/) { return false; }
};

}  // namespace compensation
