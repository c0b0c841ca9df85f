#pragma once

// The compensation: K-factors from the options' compensation tables.

#include <string>

#include "model/neighbours/neighbour_slot.h"

class CompensationNeighbour {
public:
    virtual ~CompensationNeighbour() = default;
    // The K-factor for a bend of the sheet; false when no table gives one.
    virtual bool k_factor(double /*thickness*/, double /*radius*/, double /*angle_radians*/,
                          const std::string& /*material*/, double& /*k*/)
    {
        return false;
    }
};

inline CompensationNeighbour& compensation_neighbour() { return NeighbourSlot<CompensationNeighbour>::get(); }
