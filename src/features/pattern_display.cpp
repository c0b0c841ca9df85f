/*
 * Works out where a pattern's dimensions stand in the flat and model views, and what they say. The
 * place starts as the centre of the first source object's outline and is replaced by the punch's
 * own when the first source feature is one. That flat place is then carried into the model through
 * the object's transforms, so both frames describe the same points. Turning a vector and writing
 * the text are separate helpers that keep no state.
 */
#include "features/pattern_display.h"

#include "features/instance_copies.h"
#include "features/pattern_source_frames.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/operations/parameter_names.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_transf.h"

#include <cstdio>

bool pattern_view_frames(const ENTITY_LIST& source_features, const ENTITY_LIST& source_objects,
                         std::array<PatternViewFrame, 2>& frames)
{
    // Without a flat object there is no outline or transform to start from; the caller's frames
    // are then left as they were.
    flat_object* first = instance_copies::first_flat_object(source_objects);
    if (first == nullptr)
        return false;
    SPAposition centre = first->get_OutlineBox().mid();
    SPAposition measure_origin = centre;
    // A punch's frame carries the flat into its plane with the measure
    // origin at the origin and the punch at its distances from there.
    ENTITY* first_source = source_features.iteration_count() > 0 ? source_features.first() : nullptr;
    PatternSourceFrame punch;
    // The type test must come before the cast. When frame_of answers false, the outline's centre
    // stays in use for both points.
    if (is_feature(first_source) && pattern_source_frames().frame_of(static_cast<feature*>(first_source), punch)) {
        // The frame leads from the flat to the punch's plane, so its inverse leads back. If it
        // shifts by (-100, -50, 0), the measure origin lands at (100, 50, 0), and an offset of
        // (30, 20, 0) puts the centre at (130, 70, 0). The offset is added before the transform so
        // that it turns with the punch's plane.
        const SPAtransf to_flat = punch.to_measure_origin.inverse();
        measure_origin = SPAposition(0.0, 0.0, 0.0) * to_flat;
        centre = (SPAposition(0.0, 0.0, 0.0) + punch.offset) * to_flat;
    }
    PatternViewFrame& flat = frames[0];
    flat.view_type = FeatureDimensionRows::flat_pattern_view;
    flat.centre = centre;
    flat.measure_origin = measure_origin;
    // A vector takes the turn of a transform but not its shift, so this is the reference frame's x
    // axis as it lies in the flat pattern.
    flat.x = instance_copies::unit_or(SPAvector(1, 0, 0) * first->get_ReferenceTransf(), SPAvector(1, 0, 0));
    flat.normal = SPAvector(0, 0, 1);
    PatternViewFrame& model = frames[1];
    // The outline lies in the flat pattern; the model transform places the
    // flat's reference frame, whose x axis the alignment stage turns from.
    const SPAtransf to_model = first->get_ModelTransf();
    model.view_type = FeatureDimensionRows::model_view;
    // The points are in flat coordinates and need the reference-to-model transform. The axes below
    // start as the reference frame's own and take the model transform alone.
    model.centre = centre * first->get_ReferenceToModelTransf();
    model.measure_origin = measure_origin * first->get_ReferenceToModelTransf();
    model.x = instance_copies::unit_or(SPAvector(1, 0, 0) * to_model, SPAvector(1, 0, 0));
    model.normal = instance_copies::unit_or(SPAvector(0, 0, 1) * to_model, SPAvector(0, 0, 1));
    return true;
}

SPAvector turned_about(const SPAvector& v, const SPAvector& normal, double degrees)
{
    // The kernel's rotation takes radians. Turning (1, 0, 0) by 90 about (0, 0, 1) gives (0, 1,
    // 0).
    return v * rotate_transf(degrees * instance_copies::degrees_to_radians, normal);
}

std::string pattern_dimension_text(int parameter, double value)
{
    const std::string name = get_parameter_name(parameter);
    // Zero doubles as the sign for "no value": get_DimensionText passes it for a parameter that is
    // not shown as a dimension.
    if (value == 0.0)
        return name;
    // snprintf cuts a longer text at 159 characters and still ends it. %g keeps six significant
    // digits, so 12.5 stays 12.5 and 1234567 reads 1.23457e+06.
    char line[160];
    std::snprintf(line, sizeof line, "%s (%g)", name.c_str(), value);
    return line;
}
