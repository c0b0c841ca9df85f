#pragma once

// The centres of the punch features, which sit a floor above the sketches.
// The layers' start (session::start_layers) installs the punches' answers
// (punch/punch_centre_answers.h); until then every question answers false:
// a punch-centre snap point gives no position and no sketch plane offers
// one.

#include "platform/kernel/math/spa_position.h"
#include "platform/services/neighbour_slot.h"

class feature;

class PunchCentres {
public:
    virtual ~PunchCentres() = default;
    virtual bool is_punch(const feature* /*f*/) { return false; }
    // The punch's centre in sketch coordinates and in the model; false when
    // the feature is no punch or its measure origin cannot be found.
    virtual bool centre(feature* /*punch*/, SPAposition& /*local*/) { return false; }
    virtual bool placed_centre(feature* /*punch*/, SPAposition& /*model*/) { return false; }
};

inline PunchCentres& punch_centres() { return NeighbourSlot<PunchCentres>::get(); }
