#pragma once
// The base of the surfaces of an unfold run (plane, cone, spline): a face
// with its boundary loops, which it owns, and the surface virtual interface
// with the base behaviour of each operation. The kinds themselves add their
// own data and overrides.

#include <memory>
#include <vector>

#include "unfold/geometry/ge_bounded_curve.h"

// A point the flat-pattern producer attaches to a surface, with five values
// that the geometry model carries unchanged.
class GeSurfacePoint {
public:
    int values[5] = {0, 0, 0, 0, 0};
    GePoint4 point;

    std::unique_ptr<GeSurfacePoint> Clone() const { return std::make_unique<GeSurfacePoint>(*this); }
    // The point times the matrix (weight 0), z set to 0 with flatten_z.
    void Transform(const GeMatrix4& m, bool flatten_z);
};

class GeSurface : public GeEntity {
public:
    GeSurface();
    ~GeSurface() override;

    const char* GetClassName() const override { return "GeSurface"; }
    // A new, empty surface; the kinds copy what they need.
    std::unique_ptr<GeEntity> Clone() const override;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    void GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const override;
    // The number of loops boxed; outputs untouched without loops.
    int GetLoopsBoundingBox(GePoint4& minimum, GePoint4& maximum) const;

    virtual bool IsSameSurface(const GeSurface&) const { return false; }
    virtual bool IsParallel(const GeSurface&) const { return false; }
    virtual bool DistanceTo(const GeSurface&, double&) const { return false; }
    virtual bool IsOppositeFace(const GeSurface&, double /*thickness*/) const { return false; }
    virtual bool GetRuling(bool /*side*/, GePoint4&, GePoint4&) const { return false; }
    virtual bool GetRulingThroughPoint(const GePoint4&, GePoint4&, GePoint4&) const { return false; }
    virtual bool ResolveSeam() { return true; }

    // Takes the loop, marking it with this surface's kind; a surface of no
    // known kind says "Wrong Surface Type!" and keeps the loop all the same.
    void AddLoop(std::unique_ptr<GeBoundedCurve> loop);
    int GetLoopCount() const { return static_cast<int>(loops_.size()); }
    GeBoundedCurve* GetLoop(int index) const;

    // The surface points, the latest added first.
    void AddSurfacePoint(std::unique_ptr<GeSurfacePoint> point);
    int GetSurfacePointCount() const { return static_cast<int>(surface_points_.size()); }
    GeSurfacePoint* GetSurfacePoint(int index) const;

    int m_state = 0;  // which producer made the surface (2 converted, 8 plane unfold ...)

protected:
    // The loops' surface type: 0 plane, 1 conical, 2 spline; -1 for none.
    virtual int LoopSurfaceType() const { return -1; }

private:
    std::vector<std::unique_ptr<GeBoundedCurve>> loops_;
    std::vector<std::unique_ptr<GeSurfacePoint>> surface_points_;
};
