#pragma once

#include "punch/punch_feature_base.h"
#include "punch/punch_tool.h"

// What the round formed punches share (circular dimple, countersink,
// anchorage, ball imprint): a round outline whose region stays material,
// refitted at every regeneration to the circle the formed region occupies
// (the outer diameter), and a formed body of their tool placed at the
// punch. Not an entity class of its own: each kind is recorded directly
// after punch_feature_ver2.
class punch_feature_round_formed : public punch_feature_ver2 {
public:
    punch_feature_round_formed() = default;
    punch_feature_round_formed(smpart* part, std::string name) : punch_feature_ver2(part, std::move(name)) {}

    // The outline circle refitted to the centre and extent point 1.
    regen_status regenerate_placement() override;
    // The tool's formed body placed at the punch (no rotation: it is round).
    regen_status regenerate_alignment() override;
    // The centre, and the point of the outer circle along the plane's x
    // axis (the outline's radius when there is no outer diameter).
    int get_Extent(SPAposition* positions) const override;
    // The display circle (build_Circle) of the outline diameter.
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    outcome build_Outline() override;
    void get_Size(double& x, double& y) const override;
    void get_SizeAtAngle(double degrees, double& x, double& y) const override;
    // The option's length, but no more than 0.4 × the widget diameter.
    double get_WidgetLength() const override;

    virtual bool get_PopDown() const = 0;

protected:
    // The diameter dimension in both view types: the outline diameter
    // across the punch centre along the plane's x axis, set off along y.
    // A kind that hides it while its Origin widget is dragged leaves it
    // unplaced then.
    void place_KindDimensions(double offset) override;
    virtual int diameter_DimensionParameter() const { return diameter_id; }
    virtual bool hides_DimensionsWhileDragged() const { return false; }
    // The diameter of the outline circle made by build_Outline and drawn.
    virtual double outline_Diameter() const = 0;
    // The outer diameter at the sheet thickness; false when there is none.
    virtual bool outer_Diameter(double thickness, double& out) const = 0;
    virtual double widget_Diameter() const { return outline_Diameter(); }
};
