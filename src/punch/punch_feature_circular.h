#pragma once

#include "punch/punch_feature_base.h"

// A round hole of one diameter centred on the punch position. Its outline is
// one full circle; the placement stage refits that circle to the centre and
// diameter at every regeneration.
//
// Record after punch_feature_ver2's: Diameter (stored as read).
class punch_feature_circular : public punch_feature_ver2 {
    KERNEL_ENTITY_DECL(punch_feature_circular, punch_feature_ver2)
public:
    punch_feature_circular() = default;
    // Starts with the Designer's last punch diameter.
    punch_feature_circular(smpart* part, std::string name);

    double get_Diameter() const { return diameter_; }

    regen_status regenerate_placement() override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool keeps_OutlineMaterial() const override { return false; }
    // The centre and the point of the circle along the plane's x axis.
    int get_Extent(SPAposition* positions) const override;
    // The display circle (build_Circle) of the diameter.
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    outcome build_Outline() override;
    void get_Size(double& x, double& y) const override;
    void get_SizeAtAngle(double degrees, double& x, double& y) const override;
    int get_ToolKind() const override { return 0; }
    void load_Defaults() override;
    void save_Defaults() const override;
    // The option's length, but no more than 0.4 × the diameter.
    double get_WidgetLength() const override;
    std::string get_ParameterText(int id) const override;
    void copy_Parameters_from(const punch_feature_circular& other);

private:
    double diameter_ = 5.0;

    static auto own_fields();
};

bool is_punch_feature_circular(const ENTITY* e);
