#pragma once

// The compensation: K-factors from the options' compensation tables and the
// radius a press-brake tooling gives a bend.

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
    // The inner radius of an air bend with the given press-brake tooling:
    // included angle (pi minus the bend angle) and die angle in radians;
    // false when the compensation is not available.
    virtual bool bend_radius(double /*included_angle*/, double /*thickness*/, const std::string& /*material*/,
                             double /*die_width*/, double /*die_radius*/, double /*die_angle*/, double /*punch_radius*/,
                             double& /*radius*/)
    {
        return false;
    }
};

inline CompensationNeighbour& compensation_neighbour() { return NeighbourSlot<CompensationNeighbour>::get(); }
