/*
 * Answers the lower layers' questions about an entity's kind by passing them to the type tests of
 * the feature, sketch, punch and pipe classes. Several members share their name with a global
 * test; the leading `::` picks the global one, and without it the member would call itself.
 */
#include "session/feature_kinds_of_layers.h"

#include "features/bend_feature.h"
#include "features/chamfer_attributes.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "features/flange_bend_feature.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "features/reference_feature.h"
#include "features/relief_feature.h"
#include "pipes/pipe_entities.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/entity/entity_list.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"

namespace session {

bool LayerFeatureKinds::is_flange_bend_feature(const ENTITY* e) { return ::is_flange_bend_feature(e); }

bool LayerFeatureKinds::is_punch_feature_kind(const ENTITY* e)
{
    return is_punch_feature_ver2(e) || ::is_punch_feature(e);
}

bool LayerFeatureKinds::is_picked_feature_kind(const ENTITY* e)
{
    // A sketch is decided here alone: it needs a flat object, and one whose operation is set does
    // not count.
    if (::is_sketch_feature(e)) {
        const flat_object* flat = static_cast<const sketch_feature*>(e)->get_FlatObject();
        return flat != nullptr && !flat->get_Operation();
    }
    return ::is_flange_bend_feature(e) || is_relief_feature(e) || is_punch_feature_kind(e);
}

bool LayerFeatureKinds::is_sketch_feature(const ENTITY* e) { return ::is_sketch_feature(e); }

bool LayerFeatureKinds::takes_rounded_ends(const ENTITY* e)
{
    if (is_bend_feature(e))
        return true;
    if (!::is_flange_bend_feature(e))
        return false;
    const auto* bend = static_cast<const flange_bend_feature*>(e);
    // One relief at either end is enough to refuse, even when the other end has none.
    return bend->get_ReliefAtStart() == nullptr && bend->get_ReliefAtEnd() == nullptr;
}

bool LayerFeatureKinds::is_sketch_plane(const ENTITY* e) { return ::is_sketch_plane(e); }

bool LayerFeatureKinds::is_fillet_feature(const ENTITY* e) { return ::is_fillet_feature(e); }

ENTITY* LayerFeatureKinds::feature_of_edge_attribute(const ENTITY* edge)
{
    // The fillet is looked up first, so an edge carrying both attributes leads to its fillet
    // feature.
    if (const fillet_attribute* fillet = find_fillet_attribute(edge))
        return fillet->get_FilletFeature();
    // A chamfer attribute without data answers null instead of being followed.
    if (const chamfer_attribute* chamfer = find_chamfer_attribute(edge))
        return chamfer->get_ChamferData() != nullptr ? chamfer->get_ChamferData()->entity() : nullptr;
    return nullptr;
}

// A single segment counts as a pipe, just as the whole pipe does.
bool LayerFeatureKinds::is_pipe(const ENTITY* entity)
{
    return pipes::is_pipe(entity) || pipes::is_pipe_segment(entity);
}

bool LayerFeatureKinds::is_pattern_feature(const ENTITY* e)
{
    return is_polar_array_feature(e) || is_rectangular_array_feature(e);
}

bool LayerFeatureKinds::is_reference_feature(const ENTITY* e) { return ::is_reference_feature(e); }

bool LayerFeatureKinds::get_ReferenceBendLines(const ENTITY* feature, ENTITY_LIST& lines)
{
    // This test guards the cast below; for other entities the list stays untouched.
    if (!::is_reference_feature(feature))
        return false;
    static_cast<const reference_feature*>(feature)->get_BendLines(lines);
    return true;
}

}  // namespace session
