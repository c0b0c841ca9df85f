#pragma once

#include "punch/punch_feature_round_formed.h"

// A spherical cap of height Depth over the diameter Diameter pressed out of
// the sheet; its outline is the cap's circle.
//
// Record after punch_feature_ver2's: Diameter, Depth, PopDown (stored as
// read).
class punch_feature_ball_imprint : public punch_feature_round_formed {
    KERNEL_ENTITY_DECL(punch_feature_ball_imprint, punch_feature_ver2)
public:
    punch_feature_ball_imprint() = default;
    punch_feature_ball_imprint(smpart* part, std::string name);

    double get_Diameter() const { return diameter_; }
    double get_Depth() const { return depth_; }
    bool get_PopDown() const override { return pop_down_; }

    // 20 and 86 at least 0.0001; NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    // The start values are the Designer's options of the kind; every
    // accepted change writes them back.
    void load_Defaults() override;
    void save_Defaults() const override;
    int get_ToolKind() const override { return 8; }
    punch::PunchToolValues get_ToolValues() const override { return {diameter_, depth_, 0.0, 0.0}; }
    std::string get_ParameterText(int id) const override;
    void copy_Parameters_from(const punch_feature_ball_imprint& other);

protected:
    double outline_Diameter() const override { return diameter_; }
    bool outer_Diameter(double /*thickness*/, double& out) const override
    {
        out = diameter_;
        return true;
    }

private:
    double diameter_ = 5.0;
    double depth_ = 2.0;
    bool pop_down_ = true;

    static auto own_fields();
};

bool is_punch_feature_ball_imprint(const ENTITY* e);
