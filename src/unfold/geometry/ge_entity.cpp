#include "unfold/geometry/ge_entity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

std::unique_ptr<GeEntity> GeEntity::Clone() const { return std::make_unique<GeEntity>(); }

void GeEntity::CopyAppearance(const GeEntity& from)
{
    color_ = from.color_;
    active_ = from.active_;
    mark_ = from.mark_;
    tag_ = from.tag_;
}

GePointArray GeCurve::BoundingPoints() const { return Tessellate(ge::box_step); }

void GeCurve::GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const
{
    const GePointArray points = BoundingPoints();
    if (points.IsEmpty())
        return;
    GePoint4 lo = points[0];
    GePoint4 hi = points[0];
    for (const GePoint4& p : points.Points()) {
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
        hi.z = std::max(hi.z, p.z);
    }
    minimum = lo;
    maximum = hi;
}

int GeCurve::IntersectChords(const GePointArray& points, const GePoint4& origin, const GeVector3& direction,
                             GePointArray& out, const GeVector3* plane_normal)
{
    const int n = points.GetSize();
    // Signed distances from the ray's line, when ray and points share the
    // plane; a chord is only crossed where they change sign or come close.
    std::vector<double> side;
    const GeVector3 d = direction.Normalized();
    if (plane_normal != nullptr && n > 1 && d.Length() > 0.5) {
        const GeVector3 nrm = plane_normal->Normalized();
        const bool in_plane = nrm.Length() > 0.5 && std::fabs(d.Dot(nrm)) < 1e-12 &&
                              std::fabs(points[0].Subtract(origin).Dot(nrm)) < 1e-9;
        if (in_plane) {
            const GeVector3 across = d.Cross(nrm);
            side.reserve(static_cast<std::size_t>(n));
            for (const GePoint4& p : points.Points())
                side.push_back(p.Subtract(origin).Dot(across));
        }
    }
    const double reach = ge::segment_tol + ge::point_tol;
    GePointArray hits;
    for (int i = 0; i + 1 < n; ++i) {
        if (!side.empty()) {
            const double a = side[static_cast<std::size_t>(i)];
            const double b = side[static_cast<std::size_t>(i + 1)];
            if ((a > reach && b > reach) || (a < -reach && b < -reach))
                continue;
        }
        GeLine(points[i], points[i + 1]).IntersectLine(origin, direction, hits);
    }
    const GePointArray unique = hits.RemoveDuplicates(ge::point_tol);
    out.Append(unique);
    return unique.GetSize();
}
