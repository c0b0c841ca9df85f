#pragma once

#include "punch/punch_feature_stretched.h"
#include "punch/punch_tool.h"

// An elongated dimple of length X (Size X), width Y (Size Y) and depth
// Depth. With CreateEnds its outline is the obround of straight sides
// X − Y and half circles of diameter Y; without, the X × Y rectangle. The
// region stays material and the tool's formed body is placed, turned and
// hung at the insertion point as the outline is.
//
// Record after punch_feature_stretched's: Depth, PopDown, CreateEnds
// (stored as read).
class punch_feature_dimple_obround : public punch_feature_stretched {
    KERNEL_ENTITY_DECL(punch_feature_dimple_obround, punch_feature_stretched)
public:
    punch_feature_dimple_obround() = default;
    // Starts with the Designer's values of the kind; without options as
    // 20 × 5, 1 deep, popped down, with ends, unturned and
    // centred.
    punch_feature_dimple_obround(smpart* part, std::string name);

    double get_Depth() const { return depth_; }
    bool get_PopDown() const { return pop_down_; }
    bool get_CreateEnds() const { return create_ends_; }

    // Moves outline vertices 0 to 3 onto extent points 0 to 3; the ends'
    // half circles follow their chords. An outline of the other kind (the
    // ends switched since it was made) is made again first.
    regen_status regenerate_placement() override;
    regen_status regenerate_alignment() override;
    // 21 at least Y + 0.0001; 22 within 0.0001 and X − 0.0001; 88 at least
    // 0.0001; NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    // Eight points: the four corners of the straight part (of the
    // rectangle without ends), the ends' centres (4, 5) and the tips along
    // the axis (6 at +X, 7 at −X).
    int get_Extent(SPAposition* positions) const override;
    // With ends 25 points (a corner, the +X half circle, a corner, the −X
    // half circle, the first again); without, the rectangle's 5.
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    outcome build_Outline() override;
    int get_ToolKind() const override { return 5; }
    // The start values are the Designer's options of the kind; every
    // accepted change writes them back.
    void load_Defaults() override;
    void save_Defaults() const override;
    punch::PunchToolValues get_ToolValues() const override;
    void copy_KindParameters_from(const punch_feature_dimple_obround& other);

protected:
    // Size X across the rounded ends (end to end when rectangular), size Y
    // across the width at the -X end, and the rotation.
    void place_KindDimensions(double offset) override;
    std::array<SPAposition, 4> listed_corners() const override;

private:
    double depth_ = 1.0;
    bool pop_down_ = true;
    bool create_ends_ = true;

    // Whether the outline has the round ends (an arc among its edges).
    static bool has_Ends(flat_object* outline);
    static auto own_fields();
};

bool is_punch_feature_dimple_obround(const ENTITY* e);
