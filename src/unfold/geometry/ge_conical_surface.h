#pragma once
// A face on a cone or cylinder, circular or elliptical: the bend zones of a
// sheet-metal part. The five cone values are fixed when it is made. It finds
// its apex, its extent along the axis, the ruling through a point, compares
// itself with other cones (same, coaxial, gap between them), and cuts a
// closed face open at its seam.

#include <memory>
#include <string>

#include "unfold/geometry/ge_surface.h"

namespace compensation {
class CompensationTable;
}
class GePlaneSurface;

class GeConicalSurface : public GeSurface {
public:
    GeConicalSurface() = default;
    // angle_values: sine and cosine of the half angle, and a carried value.
    GeConicalSurface(const GePoint4& centre, const GeVector3& axis, const GeVector3& major_axis, double radius_ratio,
                     const GeVector3& angle_values);

    const char* GetClassName() const override { return "GeConicalSurface"; }
    std::unique_ptr<GeEntity> Clone() const override;

    GePoint4 GetCentre() const { return centre_; }
    GeVector3 GetAxis() const { return axis_; }
    GeVector3 GetMajorAxis() const { return major_axis_; }
    double GetRadiusRatio() const { return radius_ratio_; }
    GeVector3 GetAngleValues() const { return angle_values_; }
    bool IsCylinder() const;
    bool HasAxisExtent() const { return extent_valid_; }
    GePoint4 GetAxisExtentStart() const { return extent_start_; }
    GePoint4 GetAxisExtentEnd() const { return extent_end_; }

    // The crossing of the axis with the generator through the end of the
    // major axis; false (output untouched) for a cylinder or no crossing.
    bool GetApex(GePoint4& apex) const;
    // The projections on the axis of the boundary points least and farthest
    // along it. Kept until the loops change.
    void ComputeAxisExtent();

    bool IsSameSurface(const GeSurface& other) const override;
    // Parallel cones also share their axis line: the other's centre lies
    // within the Unfolder's centre tolerance of this axis.
    bool IsParallel(const GeSurface& other) const override;
    // That centre test alone, the one a scan over many pairs can make first.
    bool HasCentreOnAxis(const GePoint4& other_centre) const;
    // The largest distance from the axis line HasCentreOnAxis accepts (less
    // than it, strictly), as the Unfolder's options give it now.
    static double CentreTolerance();
    bool DistanceTo(const GeSurface& other, double& distance) const override;
    bool IsOppositeFace(const GeSurface& other, double thickness) const override;
    bool GetRuling(bool side, GePoint4& start, GePoint4& end) const override;
    bool GetRulingThroughPoint(const GePoint4& point, GePoint4& start, GePoint4& end) const override;
    // Removes the doubled seam line of a closed face and bridges the cut.
    bool ResolveSeam() override;

    // Develops the face into a new flat face in the XY plane (defined by the
    // curved developers, library unfold_curved). x runs around the axis on
    // the neutral fibre from the generator through reference_point, y along
    // the axis from the centre. mapped_points gets one entry per point to
    // map: its flat image, or (9.99e-30, 9.99e-30, 9.99e-30) when no
    // developed curve ended there; mapped_pair the images of pair_to_map
    // (only when it holds two points) with the direction pair_direction.
    // measure_side: 1 outer skin, 2 inner skin, 3 (or -1) middle surface.
    // compensation gives the K-factor of the bend; null keeps 1.0.
    // query_only: one coarse pass that only answers full_turn (the face
    // closes around the axis) and sweep (its developed angle); it always
    // returns null. Otherwise null on failure, with the reason in error.
    std::unique_ptr<GePlaneSurface> Unfold(const GePointArray& points_to_map, GePointArray& mapped_points,
                                           const GePointArray& pair_to_map, GePointArray& mapped_pair,
                                           GeVector3& pair_direction,
                                           const compensation::CompensationTable* compensation, double thickness,
                                           int measure_side, const GePoint4& reference_point, bool query_only,
                                           bool& full_turn, double& sweep, std::string* error = nullptr) const;

protected:
    int LoopSurfaceType() const override { return 1; }
    // The extent was measured on the old loops.
    void LoopsChanged() override { extent_valid_ = false; }

private:
    // The extent for a const query: the cached one, or computed on the spot.
    void CurrentExtent(GePoint4& start, GePoint4& end) const;

    GePoint4 centre_;
    GeVector3 axis_;
    GeVector3 major_axis_;
    double radius_ratio_ = 0.0;
    GeVector3 angle_values_;
    bool extent_valid_ = false;
    GePoint4 extent_end_;
    GePoint4 extent_start_;
};
