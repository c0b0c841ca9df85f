#pragma once
// Where a circular pattern's rings turn: the punches it repeats live in a
// library above this one, so their place comes through this seam. Without
// an answer (a source that is no punch, or punches not available) the
// frames are the identity and the rings turn about the origin of the first
// source's plane.

#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"

class feature;

struct PatternSourceFrame {
    // Carries flat coordinates into the punch's plane with its measure
    // origin at the origin.
    SPAtransf to_measure_origin;
    // The punch's place from its measure origin (Distance 1, Distance 2, 0).
    SPAvector offset;
};

class PatternSourceFrames {
public:
    virtual ~PatternSourceFrames() = default;
    // False when the feature is not a punch (or punches are not available).
    virtual bool frame_of(const feature* /*source*/, PatternSourceFrame& /*frame*/) { return false; }
};

inline PatternSourceFrames& pattern_source_frames() { return NeighbourSlot<PatternSourceFrames>::get(); }
