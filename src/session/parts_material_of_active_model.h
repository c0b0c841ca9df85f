#pragma once
// The Materials dialog's choice given to every part of the active model root
// (the model's own lookup, so a program without windows has it too).

#include "compensation/parts_material.h"

namespace session {

class PartsMaterialOfActiveModel final : public compensation::ActivePartsMaterial {
public:
    bool give_every_part(const std::string& material) override;
};

}  // namespace session
