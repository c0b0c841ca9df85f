#pragma once

#include "punch/punch_feature_round_formed.h"

// A collar drawn about a round hole of diameter Diameter. The outline is
// made as the hole's circle; the regeneration widens it to the collar's
// outer diameter.
//
// Record after punch_feature_ver2's: Diameter, PopDown (stored as read).
class punch_feature_anchorage : public punch_feature_round_formed {
    KERNEL_ENTITY_DECL(punch_feature_anchorage, punch_feature_ver2)
public:
    punch_feature_anchorage() = default;
    punch_feature_anchorage(smpart* part, std::string name);

    double get_Diameter() const { return diameter_; }
    bool get_PopDown() const override { return pop_down_; }

    // 20 at least 0.0001; NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    // The start values are the Designer's options of the kind; every
    // accepted change writes them back.
    void load_Defaults() override;
    void save_Defaults() const override;
    int get_ToolKind() const override { return 9; }
    punch::PunchToolValues get_ToolValues() const override { return {diameter_, 0.0, 0.0, 0.0}; }
    std::string get_ParameterText(int id) const override;
    void copy_Parameters_from(const punch_feature_anchorage& other);

protected:
    double outline_Diameter() const override { return diameter_; }
    bool outer_Diameter(double thickness, double& out) const override;

private:
    double diameter_ = 5.0;
    bool pop_down_ = true;

    static auto own_fields();
};

bool is_punch_feature_anchorage(const ENTITY* e);
