#pragma once

#include "punch/punch_feature_round_formed.h"
#include "punch/punch_formed_parameters.h"

#include <array>

// A cone of included angle AngleDegrees pressed through the sheet from
// DiameterTop on the punch-side face to DiameterBottom at its lower end. The
// outline is made as the top circle; the regeneration widens it to the
// countersink's outer diameter (the top diameter when the form refuses its
// values).
//
// Record after punch_feature_ver2's: DiameterTop, DiameterBottom,
// AngleDegrees, PopDown (stored as read).
class punch_feature_countersink : public punch_feature_round_formed {
    KERNEL_ENTITY_DECL(punch_feature_countersink, punch_feature_ver2)
public:
    punch_feature_countersink() = default;
    punch_feature_countersink(smpart* part, std::string name);

    double get_DiameterTop() const { return top_; }
    double get_DiameterBottom() const { return bottom_; }
    double get_AngleDegrees() const { return angle_; }
    bool get_PopDown() const override { return pop_down_; }

    // 93 at least DiameterBottom, 94 within 0.0001..DiameterTop, 77 within
    // 0.0001..179.9999; NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    // The start values are the Designer's options of the kind; every
    // accepted change writes them back.
    void load_Defaults() override;
    void save_Defaults() const override;
    int get_ToolKind() const override { return 10; }
    punch::PunchToolValues get_ToolValues() const override { return {top_, bottom_, angle_, 0.0}; }
    std::string get_ParameterText(int id) const override;
    void copy_Parameters_from(const punch_feature_countersink& other);

    // The bottom circle's display points (DiameterBottom on the outline's
    // display circle rule): in the model views on the sketch plane's side
    // and one sheet thickness off it, and in the flat-pattern views; as many
    // as the outline's, refilled with the outline's.
    static constexpr int bottom_model_first = 0;
    static constexpr int bottom_model_second = 1;
    static constexpr int bottom_flat = 2;
    const PointArray& get_BottomCircle(int which) const { return bottom_circle_[static_cast<std::size_t>(which)]; }

protected:
    void rebuild_KindArrays() override;
    int diameter_DimensionParameter() const override { return punch::countersink_top_id; }
    bool hides_DimensionsWhileDragged() const override { return true; }
    double outline_Diameter() const override { return top_; }
    bool outer_Diameter(double thickness, double& out) const override;
    double widget_Diameter() const override { return bottom_; }

private:
    double top_ = 5.0;
    double bottom_ = 2.5;
    double angle_ = 90.0;
    bool pop_down_ = true;
    // Computed; not saved. A copy takes them with the rest.
    std::array<PointArray, 3> bottom_circle_{};

    static auto own_fields();
};

bool is_punch_feature_countersink(const ENTITY* e);
