#pragma once
// Full circles and circular arcs. Both keep a centre, a radius and the
// normal of their plane; angles are radians counter-clockwise about the
// normal in the plane frame. A radius or normal shorter than 1e-8 makes a
// degenerate curve: it tessellates to nothing and makes no edge.

#include <functional>
#include <vector>

#include "unfold/geometry/ge_entity.h"

class GeLine;

// What circles and arcs share; a circle is no arc and an arc no circle.
class GeCircularCurve : public GeCurve {
public:
    double GetRadius() const { return radius_; }
    GePoint4 GetCentre() const { return centre_; }
    void SetNormal(const GeVector3& n) { normal_ = n; }
    void GetNormal(GeVector3& n) const { n = normal_; }
    void Translate(const GeVector3& offset) override { centre_ = centre_.AddVector(offset); }
    EDGE* GetAcisEdge() const override { return edge_; }

protected:
    GeCircularCurve() = default;
    GeCircularCurve(const GePoint4& centre, double radius, const GeVector3& normal)
        : centre_(centre), radius_(radius), normal_(normal)
    {}
    // Centre, radius and normal of a circular edge in model coordinates, and
    // whether its ends meet; false for anything that is no circle.
    static bool ReadCircularEdge(EDGE* edge, GePoint4& centre, double& radius, GeVector3& normal, bool& closed);
    bool IsDegenerate() const;
    // The ray's crossings with the chords of the polygon whose vertex i is
    // the point at angles[i] in the plane frame, exactly as the tessellation
    // makes it (point_at(i)). A ray in the curve's plane can only cross a
    // chord whose angular span reaches the band of angles where the circle
    // comes within the chord end tolerance of the ray's line, so only those
    // chords are built. False when the ray leaves the plane (no shortcut).
    bool ChordCrossingsNearRay(const GePoint4& origin, const GeVector3& direction, const GeMatrix4& frame,
                               const std::vector<double>& angles, const std::function<GePoint4(int)>& point_at,
                               GePointArray& hits) const;
    void TransformCentreAndNormal(const GeMatrix4& m, bool flatten_z);

    GePoint4 centre_;
    double radius_ = 0.0;
    GeVector3 normal_;
    EDGE* edge_ = nullptr;  // made by MakeAcisEdge; not owned
};

class GeCircle : public GeCircularCurve {
public:
    GeCircle() = default;
    GeCircle(const GePoint4& centre, double radius, const GeVector3& normal) : GeCircularCurve(centre, radius, normal)
    {}
    // From a closed circular edge; anything else gives the default circle.
    explicit GeCircle(EDGE* edge);

    const char* GetClassName() const override { return "GeCircle"; }
    std::unique_ptr<GeCurve> CloneCurve() const override;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    bool Transform(const GeMatrix4& m, bool flatten_z) override;
    // Steps up to 2 pi / 3; the first point closes the polygon.
    GePointArray Tessellate(double step) const override;
    int IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const override;
    bool MakeAcisEdge(bool only_active, double minimum_size) override;

    double GetArea() const;
    bool GetPlaneAxes(GePoint4& centre, GeVector3& first, GeVector3& second) const;
    bool IsPointInPlane(const GePoint4& p) const;
    // Empties out; 1 with the crossing points (a tangent line gives its
    // touching point twice), else 0.
    int IntersectWithLine(const GeLine* line, GePointArray& out, bool segment_only) const;
    int IntersectWithCircle(const GeCircularCurve* other, GePointArray& out) const;
};

class GeArc : public GeCircularCurve {
public:
    GeArc() = default;
    GeArc(const GePoint4& centre, double radius, const GeVector3& normal, double start_angle, double end_angle)
        : GeCircularCurve(centre, radius, normal), start_angle_(start_angle), end_angle_(end_angle)
    {}
    // From an open circular edge, running from its start vertex to its end
    // vertex counter-clockwise about the normal; else the default arc.
    explicit GeArc(EDGE* edge);

    const char* GetClassName() const override { return "GeArc"; }
    std::unique_ptr<GeCurve> CloneCurve() const override;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    bool Transform(const GeMatrix4& m, bool flatten_z) override;
    GePointArray Tessellate(double step) const override;
    bool GetStartPoint(GePoint4& p) const override;
    bool GetEndPoint(GePoint4& p) const override;
    int IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const override;
    // Through start, middle and end; failing that, about the centre in the
    // arc's own plane. Never a stand-in: no edge when the arc cannot be made.
    bool MakeAcisEdge(bool only_active, double minimum_size) override;

    double GetStartAngle() const { return start_angle_; }
    double GetEndAngle() const { return end_angle_; }
    // The end angle, plus 2 pi when the arc passes the angle pi.
    double GetSweepEnd() const;
    GePoint4 PointAtAngle(double angle) const;
    GePoint4 ComputeStartPoint() const { return PointAtAngle(start_angle_); }
    GePoint4 ComputeEndPoint() const { return PointAtAngle(end_angle_); }
    GePoint4 ComputeMidPoint() const;
    // False, angle unchanged, when the arc has no plane frame (zero normal).
    bool SetStartAngleFromPoint(const GePoint4& p);
    bool SetEndAngleFromPoint(const GePoint4& p);
    GeMatrix4 GetPlaneFrame() const;
    bool GetInversePlaneFrame(GeMatrix4& inverse) const;
    bool GetRadialLineCrossing(const GeLine* line, GePointArray& out) const;

private:
    bool AngleOfPoint(const GePoint4& p, double& angle) const;

    double start_angle_ = 0.0;
    double end_angle_ = 0.0;
};
