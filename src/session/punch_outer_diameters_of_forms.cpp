/*
 * Turns the form library's outer diameter calculations into answers that carry a status beside the
 * diameter. The dimple and anchorage calculations can report failure, which becomes a refused
 * answer; the countersink's result is not tested, so its answer is marked computed whatever the
 * input.
 */
#include "session/punch_outer_diameters_of_forms.h"

#include "punch/forms/revolved_forms.h"

namespace session {

namespace {

OuterDiameterAnswer computed(double diameter) { return {OuterDiameterAnswer::Status::computed, diameter}; }
// The 0.0 only fills the field; a refusal is told by its status, not by the diameter.
OuterDiameterAnswer refused() { return {OuterDiameterAnswer::Status::refused, 0.0}; }

}  // namespace

OuterDiameterAnswer PunchOuterDiametersOfForms::dimple_circular(double diameter, double angle, double depth,
                                                               double thickness)
{
    double out = 0.0;
    if (!punch::forms::compute_dimple_circular_outer_diameter(diameter, angle, depth, thickness, out))
        return refused();
    return computed(out);
}

OuterDiameterAnswer PunchOuterDiametersOfForms::anchorage(double diameter, double thickness)
{
    double out = 0.0;
    if (!punch::forms::compute_anchorage_outer_diameter(diameter, thickness, out))
        return refused();
    return computed(out);
}

OuterDiameterAnswer PunchOuterDiametersOfForms::countersink(double first, double second, double angle,
                                                           double thickness)
{
    double out = 0.0;
    punch::forms::compute_countersink_outer_diameter(first, second, angle, thickness, out);
    return computed(out);
}

}  // namespace session
