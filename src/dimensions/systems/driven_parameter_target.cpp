/*
 * Lets a secant solve read and change one parameter of an entity through its entity_qvl interface,
 * while the measured value comes from a callable handed in at construction.
 */
#include "dimensions/systems/driven_parameter_target.h"

#include "model/design/feature.h"
#include "model/framework/entity_qvl.h"
#include "sketch/construction_entity.h"
#include "sketch/sketch_plane.h"

namespace dimensions {

feature* driven_feature_of(ENTITY* driven)
{
    if (is_feature(driven)) return static_cast<feature*>(driven);
    if (is_construction_entity(driven)) return static_cast<construction_entity*>(driven)->get_SketchPlane();
    return nullptr;
}

// The cast gives null for a null entity or one that is no entity_qvl; has_driven_value() then
// answers false and the first step of a solve ends with missing input.
driven_parameter_target::driven_parameter_target(ENTITY* driven, ParameterId parameter, std::function<double()> measure)
    : driven_(dynamic_cast<entity_qvl*>(driven)), parameter_(parameter), measure_(std::move(measure))
{}

double driven_parameter_target::driven_value() const
{
    return driven_ != nullptr ? driven_->get_DoubleParameter(parameter_) : 0.0;
}

void driven_parameter_target::set_driven_value(double value)
{
    double taken = value;
    if (driven_ != nullptr) (void)driven_->set_DoubleParameter(parameter_, value, taken, 0);
}

}  // namespace dimensions
