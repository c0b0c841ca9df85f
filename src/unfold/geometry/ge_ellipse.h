#pragma once
// An elliptic arc or full ellipse. The parameter t gives centre +
// a cos t along the major axis + a ratio sin t along the minor axis, the
// minor axis being the major axis turned a quarter counter-clockwise about
// the normal (a is the major radius). A full ellipse has end = start + 2 pi.

#include "unfold/geometry/ge_entity.h"

class GeEllipse : public GeCurve {
public:
    GeEllipse() = default;
    GeEllipse(const GePoint4& centre, const GeVector3& major_axis, const GeVector3& normal, double start_parameter,
              double end_parameter, double radius_ratio)
        : centre_(centre), major_axis_(major_axis), normal_(normal), start_(start_parameter), end_(end_parameter),
          ratio_(radius_ratio)
    {}
    // From a non-circular elliptic edge, running from its start vertex to its
    // end vertex with increasing parameter; anything else: default ellipse.
    explicit GeEllipse(EDGE* edge);

    const char* GetClassName() const override { return "GeEllipse"; }
    std::unique_ptr<GeCurve> CloneCurve() const override;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    void Translate(const GeVector3& offset) override { centre_ = centre_.AddVector(offset); }
    bool Transform(const GeMatrix4& m, bool flatten_z) override;
    GePointArray Tessellate(double step) const override;
    // False for a closed ellipse (start and end meet).
    bool GetStartPoint(GePoint4& p) const override;
    bool GetEndPoint(GePoint4& p) const override;
    int IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const override;
    // The kernel ellipse with the same parameters, so the edge's ends are the
    // ellipse's ends whatever its ratio.
    bool MakeAcisEdge(bool only_active, double minimum_size) override;
    EDGE* GetAcisEdge() const override { return edge_; }

    void GetMajorAxis(GeVector3& v) const { v = major_axis_; }
    void GetNormal(GeVector3& v) const { v = normal_; }
    GePoint4 GetCentre() const { return centre_; }
    double GetStartParameter() const { return start_; }
    double GetEndParameter() const { return end_; }
    double GetRadiusRatio() const { return ratio_; }
    GePoint4 PointAt(double t) const;
    GePoint4 ComputeStartPoint() const { return PointAt(start_); }
    GePoint4 ComputeEndPoint() const { return PointAt(end_); }
    GePoint4 ComputeMidPoint() const;
    // False, parameter unchanged, for a degenerate ellipse.
    bool SetStartParameterFromPoint(const GePoint4& p);
    bool SetEndParameterFromPoint(const GePoint4& p);
    GeMatrix4 GetPlaneFrame() const;
    double GetArea() const;
    void SetSweepAngle(double angle);
    bool GetSweepAngle(double& angle) const;

private:
    bool IsDegenerate() const;
    GeMatrix4 AxisRotation() const;
    bool ParameterOfPoint(const GePoint4& p, double& t) const;

    GePoint4 centre_;
    GeVector3 major_axis_;
    GeVector3 normal_;
    double start_ = 0.0;
    double end_ = 0.0;
    double ratio_ = 0.0;
    double sweep_angle_ = 0.0;
    bool has_sweep_angle_ = false;
    EDGE* edge_ = nullptr;  // made by MakeAcisEdge; not owned
};
