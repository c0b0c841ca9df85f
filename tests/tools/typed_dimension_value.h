#pragma once
// "Edit Dimension" answered as a user answers it: the value typed into its
// dialog and OK pressed. Installed for as long as the object lives.

#include <string>

#include "display/display_seams.h"

namespace tools_test {

class TypedDimensionValue : public display::ValueDialog {
public:
    explicit TypedDimensionValue(double v) : value(v) { NeighbourSlot<display::ValueDialog>::install(this); }
    ~TypedDimensionValue() override { NeighbourSlot<display::ValueDialog>::install(nullptr); }
    TypedDimensionValue(const TypedDimensionValue&) = delete;
    TypedDimensionValue& operator=(const TypedDimensionValue&) = delete;
    bool ask_value(const std::string&, double& v) override
    {
        v = value;
        return true;
    }
    double value;
};

}  // namespace tools_test
