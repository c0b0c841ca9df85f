#include "unfold_workflow/cutout_shape.h"

#include "geometry/loop_shape/ge_loop_shape.h"
#include "platform/kernel/entity/entity_list.h"

namespace unfold_workflow {

namespace {

// The length tolerance of the recogniser for openings of a flat pattern.
constexpr double cutout_length_tolerance = 0.05;

}  // namespace

bool RecognizeCutoutShape(PartBuildState& state, const ENTITY_LIST& loop, const SPAposition& reference_position,
                          const SPAunit_vector& reference_direction)
{
    GeLoopShape shape;
    shape.SetTolerance(cutout_length_tolerance);
    ENTITY_LIST edges = loop;
    if (!shape.Classify(edges, reference_position, reference_direction) || !shape.recognised)
        return false;
    // A regular polygon is recognised too, but no punch kind makes it (its
    // kind would be left at whatever the record held): it stays an opening.
    const int recognised = shape.GetShape();
    if (recognised != ge_shape_round && recognised != ge_shape_rectangle && recognised != ge_shape_slot)
        return false;
    CutoutShape& cutout = state.cutout;
    cutout.kind = shape.kind;
    cutout.diameter = shape.diameter;
    cutout.size_x = shape.length;
    cutout.size_y = shape.width;
    cutout.rotation = shape.angle;
    cutout.insertion = shape.tag;
    cutout.distance_1 = shape.localX;
    cutout.distance_2 = shape.localY;
    cutout.centre = shape.centre;
    cutout.reference = reference_position;
    return true;
}

}  // namespace unfold_workflow
