#include "features/pattern_display.h"

#include "features/instance_copies.h"
#include "model/objects/flat_object.h"
#include "model/operations/parameter_names.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_transf.h"

#include <cstdio>

bool pattern_view_frames(const ENTITY_LIST& source_objects, std::array<PatternViewFrame, 2>& frames)
{
    flat_object* first = instance_copies::first_flat_object(source_objects);
    if (first == nullptr)
        return false;
    const SPAposition centre = first->get_OutlineBox().mid();
    PatternViewFrame& flat = frames[0];
    flat.view_type = FeatureDimensionRows::flat_pattern_view;
    flat.centre = centre;
    flat.x = instance_copies::unit_or(SPAvector(1, 0, 0) * first->get_ReferenceTransf(), SPAvector(1, 0, 0));
    flat.normal = SPAvector(0, 0, 1);
    PatternViewFrame& model = frames[1];
    // The outline lies in the flat pattern; the model transform places the
    // flat's reference frame, whose x axis the alignment stage turns from.
    const SPAtransf to_model = first->get_ModelTransf();
    model.view_type = FeatureDimensionRows::model_view;
    model.centre = centre * first->get_ReferenceToModelTransf();
    model.x = instance_copies::unit_or(SPAvector(1, 0, 0) * to_model, SPAvector(1, 0, 0));
    model.normal = instance_copies::unit_or(SPAvector(0, 0, 1) * to_model, SPAvector(0, 0, 1));
    return true;
}

SPAvector turned_about(const SPAvector& v, const SPAvector& normal, double degrees)
{
    return v * rotate_transf(degrees * instance_copies::degrees_to_radians, normal);
}

std::string pattern_dimension_text(int parameter, double value)
{
    const std::string name = get_parameter_name(parameter);
    if (value == 0.0)
        return name;
    char line[160];
    std::snprintf(line, sizeof line, "%s (%g)", name.c_str(), value);
    return line;
}
