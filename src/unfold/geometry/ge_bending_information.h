#pragma once
// The data of one developed bend (bend line in the flat, angle, radius,
// thickness, K-factor, axis, face, and the further bend lines the user put
// on the bend face), owned by the flat plane that stands for the bend; and
// GePlaneRef, a plane given by a point and a normal.

#include <memory>
#include <vector>

#include "unfold/geometry/ge_line.h"

class FACE;

class GeBendingInformation : public GeEntity {
public:
    GeBendingInformation() = default;
    ~GeBendingInformation() override = default;

    const char* GetClassName() const override { return "GeBendingInformation"; }
    // Everything, the extra lines cloned; the face pointer is shared.
    std::unique_ptr<GeEntity> Clone() const override;
    std::unique_ptr<GeBendingInformation> CloneInformation() const;

    void SetBendLine(const GePoint4& start, const GePoint4& end);
    bool HasBendLine() const { return has_bend_line_; }
    const GeLine& GetBendLine() const { return bend_line_; }
    // Clears the axis: the caller sets the axis after the bend data.
    void SetBendData(double angle, double radius, double thickness);
    double GetBendAngle() const { return bend_angle_; }
    void SetBendAngle(double angle) { bend_angle_ = angle; }
    double GetRadius() const { return radius_; }
    double GetThickness() const { return thickness_; }
    void SetAxis(const GePoint4& point, const GeVector3& direction);
    // False, outputs untouched, without an axis.
    bool GetAxis(GePoint4& point, GeVector3& direction) const;
    void SetKFactor(double k) { k_factor_ = k; }
    double GetKFactor() const { return k_factor_; }

    // Appends one extra bend line with its four parallel values.
    void AddExtraLine(std::unique_ptr<GeLine> line, double angle, double radius, double factor, unsigned char flag);
    int GetExtraLineCount() const { return static_cast<int>(extra_lines.size()); }

    // Moves the bend with its developed face; the axis stays where it is.
    void Transform(const GeMatrix4& m, bool flatten_z);

    // Read and written directly by their users.
    GePoint4 reference_point;
    int bend_number = 0;  // 1, 2, 3 ... in database order (GeDatabase::NumberBends)
    bool direction_flag = false;
    FACE* bend_face = nullptr;  // not owned
    std::vector<std::unique_ptr<GeLine>> extra_lines;
    std::vector<double> extra_line_angles;
    std::vector<double> extra_line_radii;
    std::vector<double> extra_line_factors;
    std::vector<unsigned char> extra_line_flags;

private:
    bool has_bend_line_ = false;
    GeLine bend_line_;
    double bend_angle_ = 0.0;
    double radius_ = 0.0;
    double thickness_ = 0.0;
    double k_factor_ = 1.0;
    bool has_axis_ = false;
    GePoint4 axis_point_;
    GeVector3 axis_direction_;
};

// A plane through origin with the given normal (used as stored; projection
// assumes unit length).
class GePlaneRef {
public:
    GePlaneRef() = default;
    GePlaneRef(const GePoint4& origin, const GeVector3& normal) : origin_(origin), normal_(normal) {}

    void SetOrigin(const GePoint4& origin) { origin_ = origin; }
    void SetNormal(const GeVector3& normal) { normal_ = normal; }
    GePoint4 GetOrigin() const { return origin_; }
    GeVector3 GetNormal() const { return normal_; }

    // Unsigned; the distance to the origin for a zero normal.
    double DistanceTo(const GePoint4& p) const;
    // The foot of the perpendicular; p itself when it lies within tol of the origin.
    GePoint4 ProjectPoint(GePoint4& result, const GePoint4& p, double tol) const;
    // The crossing of the infinite line with the plane; false for a null or
    // degenerate line, a zero normal or a line parallel to the plane.
    bool IntersectLine(const GeLine* line, GePoint4& point) const;

private:
    GePoint4 origin_;
    GeVector3 normal_{0.0, 0.0, 1.0};
};
