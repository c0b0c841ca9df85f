#pragma once
// What the export of the active view needs of the reference features
// (duplicates and arrays), which are built above the model: whether a
// feature is one, and its bend lines. The built-in default knows no
// reference feature; a feature that is one but cannot give its bend lines
// stops the export as "not available" rather than leaving them out.

#include "platform/services/neighbour_slot.h"
#include "platform/kernel/entity/entity_list.h"

namespace exchange {

class ReferenceFeatureNeighbour {
public:
    virtual ~ReferenceFeatureNeighbour() = default;
    virtual bool is_reference_feature(const ENTITY* /*feature*/) { return false; }
    // The feature's bend_line entities; false: not available.
    virtual bool get_BendLines(const ENTITY* /*feature*/, ENTITY_LIST& /*lines*/) { return false; }
};

inline ReferenceFeatureNeighbour& reference_feature_neighbour()
{
    return NeighbourSlot<ReferenceFeatureNeighbour>::get();
}

}  // namespace exchange
