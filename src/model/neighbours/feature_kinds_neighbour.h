#pragma once

// The feature kinds built above the model's common feature base; each
// question answers false for none.

#include "platform/services/neighbour_slot.h"

class ENTITY;
class ENTITY_LIST;

class FeatureKindsNeighbour {
public:
    virtual ~FeatureKindsNeighbour() = default;
    virtual bool is_punch_feature_kind(const ENTITY*) { return false; }
    virtual bool is_pattern_feature(const ENTITY*) { return false; }
    virtual bool is_fillet_feature(const ENTITY*) { return false; }
    virtual bool is_sketch_plane(const ENTITY*) { return false; }
    // Duplicates and arrays: features that stand for copies of others. The
    // one place every export asks (model/design/reference_bend_lines.h).
    virtual bool is_reference_feature(const ENTITY*) { return false; }
    // The bend_line entities of a reference feature's copies; false: not
    // available, and the exports refuse the part rather than leave them out.
    virtual bool get_ReferenceBendLines(const ENTITY* /*feature*/, ENTITY_LIST& /*lines*/) { return false; }
    // A flange-bend feature: its bend objects compute their own radius and
    // K-factor and may carry their own designer tooling.
    virtual bool is_flange_bend_feature(const ENTITY*) { return false; }
    // A sketch feature: its flat object's references follow the edits of
    // its profile.
    virtual bool is_sketch_feature(const ENTITY*) { return false; }
    // A feature a pick of its edges stands for before the flat's own
    // feature: punches, flanges, cut-out sketches, reliefs.
    virtual bool is_picked_feature_kind(const ENTITY*) { return false; }
    // The fillet or chamfer feature whose attribute the edge carries.
    virtual ENTITY* feature_of_edge_attribute(const ENTITY* /*edge*/) { return nullptr; }
    // A pipe or pipe segment: bodies mapped to them are not picked features.
    virtual bool is_pipe(const ENTITY*) { return false; }
    // Bend features and flange bends without their own reliefs collect their
    // 2D bodies with rounded ends when an export asks for a bend waist.
    virtual bool takes_rounded_ends(const ENTITY*) { return false; }
};

inline FeatureKindsNeighbour& feature_kinds_neighbour() { return NeighbourSlot<FeatureKindsNeighbour>::get(); }
