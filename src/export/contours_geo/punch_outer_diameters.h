#pragma once
// The outer diameters of formed punches, computed by the punching
// subsystem. Until its calculator is installed through NeighbourSlot every
// question answers "not available", so an outline is never drawn at a
// guessed size.

#include "platform/services/neighbour_slot.h"

// What one calculation answered.
struct OuterDiameterAnswer {
    enum class Status { computed, refused, not_available };
    Status status = Status::not_available;
    double diameter = 0.0;  // with computed
};

class PunchOuterDiameters {
public:
    virtual ~PunchOuterDiameters() = default;
    // A dimple's largest formed diameter; angle is 180 minus twice its
    // flank angle, in degrees.
    virtual OuterDiameterAnswer dimple_circular(double diameter, double angle, double depth, double thickness);
    // An extrusion's outer diameter.
    virtual OuterDiameterAnswer anchorage(double diameter, double thickness);
    // A countersink's outer diameter: always a value (at least 0.0001) once
    // available.
    virtual OuterDiameterAnswer countersink(double first, double second, double angle, double thickness);
};

// The installed calculator, or the one that answers "not available".
PunchOuterDiameters& punch_outer_diameters();
