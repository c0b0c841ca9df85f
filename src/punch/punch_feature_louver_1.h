#pragma once

#include "punch/punch_feature_stretched.h"
#include "punch/punch_tool.h"

// The closed-end louver: a tongue of length X (Size X) and width Y (Size
// Y) pressed down by Depth, cut free along its straight −Y edge and held
// along the rest of its rim. On the sheet its outline runs along the −Y
// edge, up a quarter circle of radius Y about (X/2 − Y, −Y/2) to the +Y
// side, along the +Y edge X − 2Y long and down the mirrored quarter circle.
// The region stays material and the tool's formed body is placed, turned
// and hung at the insertion point as the outline is.
//
// Record after punch_feature_stretched's: Depth, PopDown (stored as read).
class punch_feature_louver_1 : public punch_feature_stretched {
    KERNEL_ENTITY_DECL(punch_feature_louver_1, punch_feature_stretched)
public:
    punch_feature_louver_1() = default;
    // Starts with the Designer's values of the kind; without options as
    // 20 × 5, 2 deep, popped down, unturned and centred.
    punch_feature_louver_1(smpart* part, std::string name);

    double get_Depth() const { return depth_; }
    bool get_PopDown() const { return pop_down_; }

    // Outline vertices 0 to 3 onto extent points 0, 1, 6 and 7, then each
    // end made the quarter circle about its centre (5 from point 1, 4 from
    // point 7).
    regen_status regenerate_placement() override;
    regen_status regenerate_alignment() override;
    // 21 at least 2Y + 0.0001; 22 within 0.0001 and X/2 − 0.0001; 88 at
    // least 0.0001; NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    // Eight points: the enclosing rectangle (0..3), the quarter circles'
    // centres (4 at −X, 5 at +X) and their upper ends (6 at +X, 7 at −X).
    int get_Extent(SPAposition* positions) const override;
    // 25 points: the −Y edge's corner, the +X quarter circle, its upper
    // end, the −X quarter circle, the first again.
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    outcome build_Outline() override;
    int get_ToolKind() const override { return 6; }
    // The start values are the Designer's options of the kind; every
    // accepted change writes them back.
    void load_Defaults() override;
    void save_Defaults() const override;
    punch::PunchToolValues get_ToolValues() const override;
    void copy_KindParameters_from(const punch_feature_louver_1& other);

protected:
    // Size X along the straight edge, size Y from its -X corner to the top
    // of the -X quarter circle, and the rotation.
    void place_KindDimensions(double offset) override;
    // Extent points 0, 1, 6, 7: the outline's corners.
    std::array<SPAposition, 4> listed_corners() const override;

private:
    double depth_ = 2.0;
    bool pop_down_ = true;

    // The end arc whose start lies at the position made the quarter circle
    // about the centre; false when it cannot be.
    bool refit_End(const SPAposition& start, const SPAposition& centre);
    static auto own_fields();
};

bool is_punch_feature_louver_1(const ENTITY* e);
