#pragma once

// The value a dimension system drives (a parameter of an entity) and the
// value it measures, as its solve sees them.

#include "dimensions/systems/secant_solve.h"
#include "model/framework/interface_types.h"

#include <functional>

class ENTITY;
class entity_qvl;
class feature;

namespace dimensions {

// The feature whose part a driven entity belongs to: the entity itself when
// it is a feature, the sketch plane of a construction entity; none else.
feature* driven_feature_of(ENTITY* driven);

class driven_parameter_target final : public solve_target {
public:
    driven_parameter_target(ENTITY* driven, ParameterId parameter, std::function<double()> measure);
    bool has_driven_value() const override { return driven_ != nullptr; }
    double driven_value() const override;
    void set_driven_value(double value) override;
    double measured_value() override { return measure_(); }

private:
    entity_qvl* driven_;
    ParameterId parameter_;
    std::function<double()> measure_;
};

}  // namespace dimensions
