#pragma once
// The formed bodies of the punch tools, built by the form library
// (punch/forms) from a tool's values at one sheet thickness: always the
// pop-down form, centred and unturned, since each punch feature places,
// turns and mirrors its own copy. Installed by session::start_layers.

#include "punch/formed_punch_bodies.h"

#include <string>

namespace punch {

class FormBuilderBodies : public FormedPunchBodies {
public:
    // Null for a plain tool and for values the form refuses; why() then
    // says which form and values.
    BODY* build_formed_body(const punch_tool& tool, double thickness) override;
    // Empty after a build that gave a body.
    const std::string& why() const { return why_; }

private:
    std::string why_;
};

}  // namespace punch
