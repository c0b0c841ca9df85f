#include "unfold/geometry/ge_surface.h"

#include "platform/services/messages.h"

void GeSurfacePoint::Transform(const GeMatrix4& m, bool flatten_z)
{
    point = point.Transform(m);
    if (flatten_z)
        point.z = 0.0;
}

GeSurface::GeSurface() = default;

GeSurface::~GeSurface() = default;

std::unique_ptr<GeEntity> GeSurface::Clone() const { return std::make_unique<GeSurface>(); }

int GeSurface::WriteDxf(std::string& file, int reserved, int& handle) const
{
    for (const auto& loop : loops_)
        loop->WriteDxf(file, reserved, handle);
    return 1;
}

void GeSurface::GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const { GetLoopsBoundingBox(minimum, maximum); }

int GeSurface::GetLoopsBoundingBox(GePoint4& minimum, GePoint4& maximum) const
{
    GeBoxUnion box;
    for (const auto& loop : loops_) {
        GePoint4 lo, hi;
        loop->GetBoundingBox(lo, hi);
        box.Add(lo, hi);
    }
    box.CopyTo(minimum, maximum);
    return GetLoopCount();
}

void GeSurface::AddLoop(std::unique_ptr<GeBoundedCurve> loop)
{
    if (loop == nullptr)
        return;
    const int type = LoopSurfaceType();
    if (type < 0)
        services::message_box("Wrong Surface Type!");
    else
        loop->SetSurfaceType(type);
    loops_.push_back(std::move(loop));
}

GeBoundedCurve* GeSurface::GetLoop(int index) const
{
    if (index < 0 || index >= GetLoopCount())
        return nullptr;
    return loops_[static_cast<std::size_t>(index)].get();
}

void GeSurface::AddSurfacePoint(std::unique_ptr<GeSurfacePoint> point)
{
    if (point != nullptr)
        surface_points_.insert(surface_points_.begin(), std::move(point));
}

GeSurfacePoint* GeSurface::GetSurfacePoint(int index) const
{
    if (index < 0 || index >= GetSurfacePointCount())
        return nullptr;
    return surface_points_[static_cast<std::size_t>(index)].get();
}
