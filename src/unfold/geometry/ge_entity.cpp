/*
 * Supplies the shared behaviour of entities and curves: copying appearance, joining boxes and
 * working on a curve through its chords. A curve class that overrides Tessellate gets its bounding
 * box from here, and can pass its chords to IntersectChords for ray crossings.
 */
#include "unfold/geometry/ge_entity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

void GeBoxUnion::Add(const GePoint4& lo, const GePoint4& hi)
{
    if (empty) {
        minimum = lo;
        maximum = hi;
        empty = false;
        return;
    }
    // The weights stay those of the first box; only x, y and z are widened.
    minimum = {std::min(minimum.x, lo.x), std::min(minimum.y, lo.y), std::min(minimum.z, lo.z), minimum.w};
    maximum = {std::max(maximum.x, hi.x), std::max(maximum.y, hi.y), std::max(maximum.z, hi.z), maximum.w};
}

bool GeBoxUnion::CopyTo(GePoint4& lo, GePoint4& hi) const
{
    if (empty)
        return false;
    lo = minimum;
    hi = maximum;
    return true;
}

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
    GeBoxUnion box;
    for (const GePoint4& p : points.Points())
        box.Add(p, p);
    // A curve without points leaves both corners as the caller had them.
    box.CopyTo(minimum, maximum);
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
        // Only the first point is tested against the ray's plane; that the others share it is the
        // caller's promise.
        const bool in_plane = nrm.Length() > 0.5 && std::fabs(d.Dot(nrm)) < 1e-12 &&
                              std::fabs(points[0].Subtract(origin).Dot(nrm)) < 1e-9;
        if (in_plane) {
            const GeVector3 across = d.Cross(nrm);
            side.reserve(static_cast<std::size_t>(n));
            for (const GePoint4& p : points.Points())
                side.push_back(p.Subtract(origin).Dot(across));
        }
    }
    // Chords ending within the end tolerance of the line must still be examined: distances 0.5 and
    // 0.2 are skipped, 0.5 and 0.004 are not.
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
    // A ray through a shared vertex hits both neighbouring chords. Duplicates are removed among
    // this curve's hits only, not against points already in out.
    const GePointArray unique = hits.RemoveDuplicates(ge::point_tol);
    out.Append(unique);
    return unique.GetSize();
}
