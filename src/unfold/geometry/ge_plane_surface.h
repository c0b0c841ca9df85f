#pragma once
// A planar face, and the kind of every flat face of a flat pattern. Here:
// its normal, area and the bending information of the bend it stands for.

#include <memory>

#include "unfold/geometry/ge_surface.h"

// The data of one developed bend, owned by the plane that stands for it.
class GeBendingInformation : public GeEntity {
public:
    const char* GetClassName() const override { return "GeBendingInformation"; }
    std::unique_ptr<GeEntity> Clone() const override;

    int bend_number = 0;  // 1, 2, 3 ... in database order (GeDatabase::NumberBends)
};

class GePlaneSurface : public GeSurface {
public:
    const char* GetClassName() const override { return "GePlaneSurface"; }

    GeVector3 GetNormal() const { return normal_; }
    void SetNormal(const GeVector3& n) { normal_ = n; }
    double GetFaceArea() const { return face_area_; }
    void SetFaceArea(double area) { face_area_ = area; }
    bool HasBendingInformation() const { return bending_ != nullptr; }
    GeBendingInformation* GetBendingInformation() const { return bending_.get(); }
    void SetBendingInformation(std::unique_ptr<GeBendingInformation> info) { bending_ = std::move(info); }

protected:
    int LoopSurfaceType() const override { return 0; }

private:
    GeVector3 normal_;
    double face_area_ = 0.0;
    std::unique_ptr<GeBendingInformation> bending_;
};
