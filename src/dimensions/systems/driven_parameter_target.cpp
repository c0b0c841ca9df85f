#include "dimensions/systems/driven_parameter_target.h"

#include "model/framework/entity_qvl.h"

namespace dimensions {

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
