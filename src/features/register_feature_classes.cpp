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
#include "model/root/register_model_classes.h"

void register_feature_classes()
{
    register_model_classes();
    const int ids[] = {
        flat_feature::id(),      bend_feature::id(),       flange_bend_feature::id(), relief_feature::id(),
        fillet_feature::id(),    fillet_attribute::id(),   ATTRIB_FILLETDATA::id(),   chamfer_feature::id(),
        chamfer_attribute::id(), ATTRIB_CHAMFERDATA::id(), join_corner_feature::id(), join::id(), flange_feature::id(),
        reference_feature::id(), rectangular_array_feature::id(), polar_array_feature::id(),
        duplicate_feature::id(),
    };
    (void)ids;
}
