#pragma once

// Who draws the features' own dimensions. A feature keeps its dimensions as
// rows (features/feature_dimension_rows.h) and hands each to the model's
// DimensionsNeighbour, which passes it on to the display layer's drawing:
// one dimension display object per owner, view type, parameter and copy,
// made on first use. Until the display installs one nothing is drawn and
// no object is known.

#include "model/neighbours/dimensions_neighbour.h"
#include "platform/services/neighbour_slot.h"

class ENTITY;
class IVMDisplayObject;

namespace dimensions {

class FeatureDimensionDrawing {
public:
    virtual ~FeatureDimensionDrawing() = default;
    // Draws (visible) or takes away the owner's dimension; true when done.
    virtual bool show(ENTITY* /*owner*/, const FeatureDimension& /*dimension*/, bool /*visible*/) { return false; }
    // The parameter the owner's dimension object shows; false for an object
    // that is none of the owner's dimensions.
    virtual bool parameter_of(ENTITY* /*owner*/, IVMDisplayObject* /*object*/, int& /*parameter*/) { return false; }
};

inline FeatureDimensionDrawing& feature_dimension_drawing()
{
    return NeighbourSlot<FeatureDimensionDrawing>::get();
}

}  // namespace dimensions
