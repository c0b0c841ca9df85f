#pragma once

#include "punch/punch_feature_stretched.h"
#include "punch/punch_tool.h"

// The open-end louver: a tongue of length X (Size X) and width Y (Size Y)
// hinged along its +Y edge and bent down by Depth, free along its -Y edge
// and its two ends, which slant in by Y·tan(AngleDegrees). On the sheet its
// outline is the trapezoid of the full +Y edge and the shorter -Y edge; the
// region stays material and the tool's formed body is placed, turned and
// hung at the insertion point as the outline is.
//
// Record after punch_feature_stretched's: AngleDegrees, Depth, PopDown
// (stored as read).
class punch_feature_louver_2 : public punch_feature_stretched {
    KERNEL_ENTITY_DECL(punch_feature_louver_2, punch_feature_stretched)
public:
    punch_feature_louver_2() = default;
    // Starts with the Designer's values of the kind; without options as
    // 20 × 5, ends slanted 6°, 2 deep, popped down, unturned and
    // centred.
    punch_feature_louver_2(smpart* part, std::string name);

    double get_AngleDegrees() const { return angle_; }
    double get_Depth() const { return depth_; }
    bool get_PopDown() const { return pop_down_; }
    // Y·tan(AngleDegrees): how far each end of the -Y edge lies in.
    double get_EndInset() const;

    // Moves outline vertices 0 to 3 onto extent points 4, 5, 2, 3.
    regen_status regenerate_placement() override;
    // The tool's formed body, hung at the insertion point and turned.
    regen_status regenerate_alignment() override;
    // 21 at least 2·Y·tan(A) + 0.0001 (0.0001 for A ≤ 0); 22 at least
    // 0.0001 and for A > 0 at most (X/2 − 0.00005)/tan(A); 88 at least the
    // sheet thickness (0.0001 without a part); 89 within −85 and
    // atan((X/2 − 0.0001)/Y) (0 when Y is 0); NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    // Eight points: the enclosing rectangle (0..3), then the -Y edge's
    // slanted ends (4, 5) and the +Y edge's inset points (6, 7).
    int get_Extent(SPAposition* positions) const override;
    // The trapezoid 4, 5, 2, 3 and the first point again (5 points); false,
    // nothing written, for an axis of zero length.
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    outcome build_Outline() override;
    int get_ToolKind() const override { return 7; }
    // The start values are the Designer's options of the kind; every
    // accepted change writes them back.
    void load_Defaults() override;
    void save_Defaults() const override;
    std::string get_ParameterText(int id) const override;
    punch::PunchToolValues get_ToolValues() const override;
    void copy_KindParameters_from(const punch_feature_louver_2& other);

protected:
    // Size X along the full +Y edge (set off outwards), size Y from the
    // -X end of the short edge to the -X corner of the long one, the
    // rotation, and the end angle at the +X corner of the long edge between
    // the enclosing rectangle's end and the slanted end.
    void place_KindDimensions(double offset) override;
    std::array<SPAposition, 4> listed_corners() const override;

private:
    double angle_ = 6.0;
    double depth_ = 2.0;
    bool pop_down_ = true;

    // A local point of the shape placed as the extent is.
    SPAposition place_local(double u, double v) const;
    static auto own_fields();
};

bool is_punch_feature_louver_2(const ENTITY* e);
