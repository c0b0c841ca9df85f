#include "unfold/geometry/ge_entity.h"

#include <algorithm>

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
                             GePointArray& out)
{
    GePointArray hits;
    for (int i = 0; i + 1 < points.GetSize(); ++i)
        GeLine(points[i], points[i + 1]).IntersectLine(origin, direction, hits);
    const GePointArray unique = hits.RemoveDuplicates(ge::point_tol);
    out.Append(unique);
    return unique.GetSize();
}
