/*
 * Makes the feature classes available for restore and gives the model a callback that recomputes a
 * suppressed pattern's preview. The model's own classes are registered first, then the feature
 * identifiers are asked for, and the callback comes last.
 */
#include "features/register_feature_classes.h"

#include "features/bend_feature.h"
#include "features/flange_bend_feature.h"
#include "features/flange_feature.h"
#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/duplicate_feature.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "features/join_attribute.h"
#include "features/join_corner_feature.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "features/reference_feature.h"
#include "features/relief_feature.h"
#include "model/objects/suppressed_previews.h"
#include "model/root/register_model_classes.h"

namespace {

// A suppressed pattern keeps the outlines of its instances up to date for
// its punch to show.
bool refresh_pattern_preview(ENTITY* suppressed)
{
    // True means the entity was a pattern handled here, even if compute_Preview made no preview;
    // its result is dropped. Any other entity gives false.
    if (is_polar_array_feature(suppressed)) {
        (void)static_cast<polar_array_feature*>(suppressed)->compute_Preview();
        return true;
    }
    if (is_rectangular_array_feature(suppressed)) {
        (void)static_cast<rectangular_array_feature*>(suppressed)->compute_Preview();
        return true;
    }
    return false;
}

}  // namespace

void register_feature_classes()
{
    register_model_classes();
    // Only the id() calls matter, not the values, so a new feature class needs its call added
    // here.
    const int ids[] = {
        flat_feature::id(),      bend_feature::id(),       flange_bend_feature::id(), relief_feature::id(),
        fillet_feature::id(),    fillet_attribute::id(),   ATTRIB_FILLETDATA::id(),   chamfer_feature::id(),
        chamfer_attribute::id(), ATTRIB_CHAMFERDATA::id(), join_corner_feature::id(), join::id(), flange_feature::id(),
        reference_feature::id(), rectangular_array_feature::id(), polar_array_feature::id(),
        duplicate_feature::id(),
    };
    (void)ids;
    // The callback is passed as a plain function pointer and carries no state of its own.
    register_suppressed_preview(&refresh_pattern_preview);
}
