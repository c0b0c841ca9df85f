#pragma once

#include "punch/punch_feature_round_formed.h"

// A circular depression of depth Depth whose floor on the punch-side face
// has the diameter Diameter, with a conical wall at AngleDegrees to the
// sheet and a hole of HoleDiameter in the floor (0 for none). The outline is
// made as the floor's circle; the regeneration widens it to the dimple's
// outer diameter.
//
// Record after punch_feature_ver2's: Diameter, Depth, PopDown, then from
// model version 127 AngleDegrees and HoleDiameter (older files: 45 and 0).
// Restored values are stored as read.
class punch_feature_dimple_circular : public punch_feature_round_formed {
    KERNEL_ENTITY_DECL(punch_feature_dimple_circular, punch_feature_ver2)
public:
    punch_feature_dimple_circular() = default;
    punch_feature_dimple_circular(smpart* part, std::string name);

    double get_Diameter() const { return diameter_; }
    double get_Depth() const { return depth_; }
    double get_AngleDegrees() const { return angle_; }
    double get_HoleDiameter() const { return hole_diameter_; }
    bool get_PopDown() const override { return pop_down_; }

    // 20 and 86 at least 0.0001, 90 within 0.005..90, 91 within 0..Diameter
    // (the Diameter of the moment); NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    // The start values are the Designer's options of the kind; every
    // accepted change writes them back.
    void load_Defaults() override;
    void save_Defaults() const override;
    int get_ToolKind() const override { return 4; }
    punch::PunchToolValues get_ToolValues() const override { return {diameter_, depth_, angle_, hole_diameter_}; }
    std::string get_ParameterText(int id) const override;
    void copy_Parameters_from(const punch_feature_dimple_circular& other);

protected:
    double outline_Diameter() const override { return diameter_; }
    bool hides_DimensionsWhileDragged() const override { return true; }
    bool outer_Diameter(double thickness, double& out) const override;

private:
    double diameter_ = 5.0;
    double depth_ = 2.0;
    bool pop_down_ = true;
    double angle_ = 45.0;
    double hole_diameter_ = 0.0;

    static auto own_fields();
};

bool is_punch_feature_dimple_circular(const ENTITY* e);
