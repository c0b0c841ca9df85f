#pragma once
// Answers a bend's "Edit Angle" with the angle the test sets, and keeps what
// the regeneration after it told the user.

#include <string>
#include <vector>

#include "model/neighbours/dialogs_neighbour.h"

class FlangeAngleTyped : public DialogsNeighbour {
public:
    bool ask_value(const std::string& /*title*/, double& value) override
    {
        value = typed;
        return true;
    }
    bool show_regeneration_messages(const std::vector<std::string>& messages) override
    {
        told.insert(told.end(), messages.begin(), messages.end());
        return true;
    }
    double typed = 90.0;
    std::vector<std::string> told;
};
