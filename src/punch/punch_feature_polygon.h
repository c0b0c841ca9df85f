#pragma once

#include "punch/punch_feature_base.h"

// A regular polygonal hole: NumberOfEdges (3..24) equal edges about the
// punch position, vertex 0 turned RotationDegrees from the plane's x axis.
// With InsideDiameter the vertices lie on the circle of Diameter; without,
// the edges touch it. The placement moves the outline's vertices onto the
// polygon's at every regeneration.
//
// Record after punch_feature_ver2's: Diameter, NumberOfEdges, InsideDiameter
// (0 or 1), RotationDegrees. An edge count read from a file is held to
// 3..24 as the setters hold it: the display arrays have room for 24 edges
// and a count of 0 would divide by zero.
class punch_feature_polygon : public punch_feature_ver2 {
    KERNEL_ENTITY_DECL(punch_feature_polygon, punch_feature_ver2)
public:
    punch_feature_polygon() = default;
    punch_feature_polygon(smpart* part, std::string name);

    double get_Diameter() const { return diameter_; }
    int get_NumberOfEdges() const { return edges_; }
    bool get_InsideDiameter() const { return inside_; }
    double get_RotationDegrees() const { return rotation_; }

    regen_status regenerate_placement() override;
    // 20 at least 0.0001; 23 held to 0..360 with 360 as 0; 84 truncated and
    // held to 3..24. NaN changes nothing.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    bool keeps_OutlineMaterial() const override { return false; }
    // The n vertices.
    int get_Extent(SPAposition* positions) const override;
    // The n vertices and the first again.
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    // 24 points of the Diameter circle, 360/23 degrees apart (point 23 on
    // point 0).
    static void build_DiameterCircle(const SPAposition& centre, const SPAvector& x, const SPAvector& y, double diameter,
                                     PointArray& circle);
    outcome build_Outline() override;
    // The vertex circle's diameter both ways, at every angle.
    void get_Size(double& x, double& y) const override;
    void get_SizeAtAngle(double degrees, double& x, double& y) const override;
    int get_ToolKind() const override { return 3; }
    void load_Defaults() override;
    void save_Defaults() const override;
    double get_WidgetLength() const override;
    std::string get_ParameterText(int id) const override;
    void copy_Parameters_from(const punch_feature_polygon& other);

private:
    double diameter_ = 5.0;
    int edges_ = 6;
    bool inside_ = true;
    double rotation_ = 0.0;

    void check_Restored(int version);
    static auto own_fields();
};

bool is_punch_feature_polygon(const ENTITY* e);
