/*
 * Reads circles from kernel edges, moves and tessellates them, and intersects them with rays,
 * lines and other circles. Ray hits are sought on the chords of the tessellated polygon, with a
 * shortcut that passes over chords the ray cannot reach. IntersectWithLine and IntersectWithCircle
 * work on the true circle instead. Both polygon routes depend on the frame from GetPlaneAxes, so a
 * change to the axes or to the angle loop must keep them in step.
 */
#include "unfold/geometry/ge_circle.h"

#include <cmath>

#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/c_locale.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_dxf.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"

namespace {

// The coarsest step that still gives a polygon three distinct vertices.
constexpr double max_circle_step = 2.0943951023931953;  // 2 pi / 3

}  // namespace

// The outputs are written only once the edge has proved to be circular, so they stay untouched on
// false.
bool GeCircularCurve::ReadCircularEdge(EDGE* edge, GePoint4& centre, double& radius, GeVector3& normal, bool& closed)
{
    if (edge == nullptr || edge->geometry() == nullptr || !is_ELLIPSE(edge->geometry()))
        return false;
    const auto* ell = static_cast<const ELLIPSE*>(edge->geometry());
    // The kernel stores circles as ellipses, so a radius ratio of 1 is what tells a circle.
    if (std::fabs(ell->radius_ratio() - 1.0) >= 1e-8)
        return false;
    const SPAtransf t = ge_kernel::get_owner_transform(edge);
    SPAunit_vector n = ell->normal();
    // A reversed edge runs against its curve; flipping the normal keeps the edge counter-clockwise
    // about it.
    if (edge->sense() == REVERSED)
        n = SPAunit_vector(-n.x(), -n.y(), -n.z());
    centre = GePoint4(ell->centre() * t);
    // Measuring the axis after the transform takes scaling along: a radius of 5 under a scale of 2
    // reads as 10.
    radius = (ell->major_axis() * t).len();
    normal = GeVector3(SPAvector(n * t));
    closed = is_equal(edge->start_pos(), edge->end_pos());
    return true;
}

bool GeCircularCurve::IsDegenerate() const
{
    // Written as a negated >= so that a NaN radius, which fails every comparison, counts as
    // degenerate. One infinite or NaN term spoils the whole sum, so a single isfinite covers all
    // four values.
    return !(std::fabs(radius_) >= ge::zero_length) || normal_.Length() < ge::zero_length ||
           !std::isfinite(centre_.x + centre_.y + centre_.z + radius_);
}

// False means the shortcut does not apply and the caller must test the chords itself; true means
// hits is complete, even when empty. The angles must ascend, and point_at(i) must give the vertex
// for angles[i].
bool GeCircularCurve::ChordCrossingsNearRay(const GePoint4& origin, const GeVector3& direction, const GeMatrix4& frame,
                                            const std::vector<double>& angles,
                                            const std::function<GePoint4(int)>& point_at, GePointArray& hits) const
{
    const GeVector3 d = direction.Normalized();
    const GeVector3 n = normal_.Normalized();
    // The formula below holds only for a ray lying in the circle's plane, so a tilted or offset
    // ray is turned away, as is a direction or normal that has no unit form.
    if (d.Length() < 0.5 || n.Length() < 0.5 || std::fabs(d.Dot(n)) >= 1e-12 ||
        std::fabs(origin.Subtract(centre_).Dot(n)) >= 1e-9)
        return false;
    // Signed distance from the ray's line of the circle point at angle a:
    // s(a) = sc + amplitude cos(a - phase).
    const GeVector3 across = d.Cross(n);
    const double sc = centre_.Subtract(origin).Dot(across);
    const double p = radius_ * GeVector3(frame.m[0][0], frame.m[0][1], frame.m[0][2]).Dot(across);
    const double q = radius_ * GeVector3(frame.m[1][0], frame.m[1][1], frame.m[1][2]).Dot(across);
    const double amplitude = std::hypot(p, q);
    // A chord can be hit only if its ends lie on opposite sides of the line or one end is within
    // reach of it. Either way its arc holds a point within reach, so testing arcs by angle misses
    // no chord.
    const double reach = ge::segment_tol + ge::point_tol;
    const double margin = 1e-9;
    // The first band starts out covering all angles, for a circle so small that the whole of it
    // stays within reach.
    double bands[2][2] = {{-ge::two_pi, 2 * ge::two_pi}, {0.0, 0.0}};
    int band_count = 1;
    if (amplitude > 1e-12) {
        const double c_low = (-sc - reach) / amplitude - margin;
        const double c_high = (-sc + reach) / amplitude + margin;
        if (c_low > 1.0 || c_high < -1.0)
            return true;  // the line passes outside the disc
        // A line near the rim pushes a bound past 1 or -1, where acos would give NaN.
        const double near = std::acos(std::min(c_high, 1.0));
        const double far = std::acos(std::max(c_low, -1.0));
        const double phase = std::atan2(q, p);
        // The cosine is symmetric about phase, so the line's two crossing places give two mirrored
        // bands.
        bands[0][0] = phase + near - margin;
        bands[0][1] = phase + far + margin;
        bands[1][0] = phase - far - margin;
        bands[1][1] = phase - near + margin;
        band_count = 2;
    } else if (std::fabs(sc) > reach) {
        return true;
    }
    // The bands, shifted by whole turns around the polygon's angles once,
    // so each chord needs only comparisons.
    double shifted[6][2];
    int shifted_count = 0;
    const double first_angle = angles.empty() ? 0.0 : angles.front();
    for (int b = 0; b < band_count; ++b) {
        // Picks the whole turns that bring a band near the polygon's first angle. With first angle
        // 0 and a band from -3.785, k is 1, and the copies start at -3.785, 2.498 and 8.781; the
        // middle one falls within the polygon.
        const double k = std::round((first_angle - bands[b][0]) / ge::two_pi);
        for (double turn : {k - 1, k, k + 1}) {
            shifted[shifted_count][0] = bands[b][0] + turn * ge::two_pi;
            shifted[shifted_count][1] = bands[b][1] + turn * ge::two_pi;
            ++shifted_count;
        }
    }
    const auto reaches_band = [&](double u, double v) {
        for (int b = 0; b < shifted_count; ++b)
            if (shifted[b][0] <= v && shifted[b][1] >= u)
                return true;
        return false;
    };
    int cached = -1;
    GePoint4 cached_point;
    // Neighbouring chords share a vertex, so remembering the last point saves computing it twice.
    const auto vertex = [&](int i) {
        if (i != cached) {
            cached_point = point_at(i);
            cached = i;
        }
        return cached_point;
    };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        if (!reaches_band(angles[i], angles[i + 1]))
            continue;
        const GePoint4 a = vertex(static_cast<int>(i));
        const GePoint4 b = vertex(static_cast<int>(i + 1));
        // A hit on a shared vertex can come from both chords; the caller removes the duplicates.
        GeLine(a, b).IntersectLine(origin, direction, hits);
    }
    return true;
}

void GeCircularCurve::TransformCentreAndNormal(const GeMatrix4& m, bool flatten_z)
{
    // radius_ is not touched, so the size of the circle does not follow a matrix that scales.
    centre_ = centre_.Transform(m);
    normal_ = normal_.TransformDirection(m);
    if (flatten_z) {
        centre_.z = 0.0;
        // A normal without a z part becomes zero here, and IsDegenerate and GetPlaneAxes then
        // reject the circle.
        normal_.x = 0.0;
        normal_.y = 0.0;
    }
}

GeCircle::GeCircle(EDGE* edge)
{
    GePoint4 c;
    double r = 0.0;
    GeVector3 n;
    bool closed = false;
    // An edge that is no full circle leaves the members at their defaults.
    if (ReadCircularEdge(edge, c, r, n, closed) && closed) {
        centre_ = c;
        radius_ = r;
        normal_ = n;
    }
}

std::unique_ptr<GeCurve> GeCircle::CloneCurve() const
{
    auto copy = std::make_unique<GeCircle>(centre_, radius_, normal_);
    // Both circles point to the same kernel edge afterwards.
    copy->edge_ = edge_;
    return copy;
}

int GeCircle::WriteDxf(std::string& file, int, int& handle) const
{
    ge_dxf::AppendEntityHeader(file, "CIRCLE", handle);
    ge_dxf::AppendPoint(file, 10, centre_);
    // The closing 0 is the DXF group code that introduces the next entity.
    file += services::c_format(" 40\n%.16f\n  0\n", radius_);
    return 1;
}

bool GeCircle::Transform(const GeMatrix4& m, bool flatten_z)
{
    TransformCentreAndNormal(m, flatten_z);
    return true;
}

bool GeCircle::GetPlaneAxes(GePoint4& centre, GeVector3& first, GeVector3& second) const
{
    if (normal_.Length() < ge::zero_length)
        return false;
    GeVector3 reference(1, 0, 0);
    // X crossed with a normal along X would vanish, so Y steps in. For normal (0,0,1) the axes
    // come out as first = X and second = Y.
    if (normal_.IsEqual(GeVector3(1, 0, 0), ge::point_tol) || normal_.IsEqual(GeVector3(-1, 0, 0), ge::point_tol))
        reference = {0, 1, 0};
    second = normal_.Cross(reference).Normalized();
    first = second.Cross(normal_).Normalized();
    centre = centre_;
    return true;
}

GePointArray GeCircle::Tessellate(double step) const
{
    GePointArray points;
    if (!(step > 0.0) || IsDegenerate())
        return points;
    if (step > max_circle_step)
        step = max_circle_step;
    GePoint4 c;
    GeVector3 first, second;
    GeMatrix4 frame;
    if (!GetPlaneAxes(c, first, second) || frame.SetCoordinateSystem(c, first, second) == 0)
        return points;
    points.Reserve(static_cast<int>(ge::two_pi / step) + 2);
    // Stopping half a step early keeps rounding from adding a vertex next to the first. A step of
    // pi/2 gives 4 vertices, and the closing copy makes 5 points; the last chord may differ in
    // length when the step does not divide the turn.
    for (double a = 0.0; a < ge::two_pi - step / 2; a += step)
        points.Add(GePoint4(radius_ * std::cos(a), radius_ * std::sin(a), 0.0).Transform(frame));
    points.Add(points[0]);
    return points;
}

int GeCircle::IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const
{
    GePointArray hits;
    GePoint4 c;
    GeVector3 first, second;
    GeMatrix4 frame;
    bool near_ray = false;
    if (!IsDegenerate() && GetPlaneAxes(c, first, second) && frame.SetCoordinateSystem(c, first, second) != 0) {
        // The vertices of Tessellate(chord_step), closed by the first again.
        std::vector<double> angles;
        for (double a = 0.0; a < ge::two_pi - ge::chord_step / 2; a += ge::chord_step)
            angles.push_back(a);
        const std::size_t count = angles.size();
        // The last angle is a full turn to keep the list ascending, while point_at maps it back to
        // angle 0 so that the polygon closes exactly.
        angles.push_back(ge::two_pi);
        const auto point_at = [&](int i) {
            const double a = angles[static_cast<std::size_t>(i) == count ? 0 : static_cast<std::size_t>(i)];
            return GePoint4(radius_ * std::cos(a), radius_ * std::sin(a), 0.0).Transform(frame);
        };
        near_ray = ChordCrossingsNearRay(origin, direction, frame, angles, point_at, hits);
    }
    int n = 0;
    if (near_ray) {
        const GePointArray unique = hits.RemoveDuplicates(ge::point_tol);
        hits = unique;
        n = hits.GetSize();
    } else {
        // Rays outside the circle's plane come here and are tested against all chords.
        n = IntersectChords(Tessellate(ge::chord_step), origin, direction, hits, &normal_);
    }
    // One crossing from outside is a chord artefact of a ray that only
    // grazes the polygon.
    if (n == 1 && origin.DistanceTo(centre_) > radius_)
        return 0;
    // Hits are added to what out already holds, unlike the two methods below, which clear it
    // first.
    out.Append(hits);
    return n;
}

bool GeCircle::MakeAcisEdge(bool only_active, double)
{
    if (only_active && !IsActive())
        return false;
    // The points at 0, 90 and 180 degrees fix the circle, and the true flag asks the kernel for a
    // full one. A degenerate circle gives no points and ends with edge_ null, replacing any
    // earlier edge.
    const GePointArray quarter = Tessellate(ge::half_pi);
    EDGE* made = nullptr;
    if (quarter.GetSize() < 3 ||
        !api_curve_arc_3pt(quarter[0].ToPosition(), quarter[1].ToPosition(), quarter[2].ToPosition(), true, made).ok())
        made = nullptr;
    edge_ = made;
    return edge_ != nullptr;
}

double GeCircle::GetArea() const { return ge::pi * radius_ * radius_; }

bool GeCircle::IsPointInPlane(const GePoint4& p) const
{
    if (normal_.Length() < ge::zero_length)
        return false;
    // The centre has no direction from itself and would divide by zero below.
    if (p.DistanceTo(centre_) < ge::zero_length)
        return true;
    // The snapped angle is pi/2 exactly when the cosine is below 1e-8.
    const GeVector3 v = p.Subtract(centre_);
    // The test is on the angle, so the height allowed grows with the distance: at 100 from the
    // centre it is 100 times zero_length.
    return std::fabs(v.Dot(normal_) / (v.Length() * normal_.Length())) < ge::zero_length;
}

int GeCircle::IntersectWithLine(const GeLine* line, GePointArray& out, bool segment_only) const
{
    out.RemoveAll();
    if (normal_.Length() < ge::zero_length || line == nullptr || line->GetLength() < ge::zero_length ||
        !IsPointInPlane(line->GetStart()) || !IsPointInPlane(line->GetEnd()))
        return 0;
    GePoint4 foot;
    const double d = line->ProjectPoint(centre_, foot);
    // A line that misses by less than zero_length still counts as touching; h2 may then be
    // slightly negative and is held at 0.
    if (d > radius_ && d - radius_ >= ge::zero_length)
        return 0;
    const double h2 = radius_ * radius_ - d * d;
    // Half the chord cut from the line: radius 5 at distance 3 gives 4 to either side of the foot.
    const double h = h2 < 0.0 ? 0.0 : std::sqrt(h2);
    const GeVector3 u = line->GetDirection();
    const GePoint4 p1 = foot.SubtractVector(u.Scaled(h));
    const GePoint4 p2 = foot.AddVector(u.Scaled(h));
    if (!segment_only) {
        out.Add(p1);
        out.Add(p2);
        // The result is a yes or no, not a count; a touching line gives the same point twice.
        return 1;
    }
    const GePoint4 s = line->GetStart();
    const double length = line->GetLength();
    for (const GePoint4& p : {p1, p2}) {
        const double from_start = p.DistanceTo(s);
        // Less than a right angle from u: a cosine of at least 1e-8.
        const bool ahead = p.Subtract(s).Dot(u) >= ge::zero_length * from_start;
        // Keeps a point at the start, or ahead of it and no farther than the end within tolerance.
        if (from_start < ge::zero_length ||
            (ahead && (from_start < length || std::fabs(from_start - length) < ge::zero_length)))
            out.Add(p);
    }
    return out.IsEmpty() ? 0 : 1;
}

int GeCircle::IntersectWithCircle(const GeCircularCurve* other, GePointArray& out) const
{
    out.RemoveAll();
    if (other == nullptr)
        return 0;
    const GePoint4 c2 = other->GetCentre();
    GeVector3 n2;
    other->GetNormal(n2);
    const double r2 = other->GetRadius();
    // Both circles must share a plane: the other centre lies in this one, and the normals are
    // parallel or opposite.
    if (!IsPointInPlane(c2))
        return 0;
    const double tilt = n2.GetAngle(normal_, ge::zero_length);
    if (std::fabs(tilt) >= ge::zero_length && std::fabs(tilt - ge::pi) >= ge::zero_length)
        return 0;
    const double dist = centre_.DistanceTo(c2);
    // Circles with a common centre report no crossing, equal ones included.
    if (dist < ge::zero_length)
        return 0;
    const GeVector3 u = centre_.Subtract(c2).Normalized();
    if (std::fabs(dist - (radius_ + r2)) < ge::zero_length) {
        // The touching point is added twice, so a successful call yields two points here too.
        const GePoint4 touch = c2.AddVector(u.Scaled(r2));
        out.Add(touch);
        out.Add(touch);
        return 1;
    }
    if (dist >= radius_ + r2)
        return 0;
    // Signed distance from c2 towards centre_ at which the common chord crosses. Two radii of 5
    // with centres 6 apart give g = 3 and k = 4.
    const double g = (r2 * r2 - radius_ * radius_ + dist * dist) / (2.0 * dist);
    // One circle lies inside the other: radii 1 and 5 at distance 2 give g = 7, beyond r2. This
    // also keeps the root for k from going negative.
    if (g > r2 || g < -r2)
        return 0;
    const GePoint4 f = c2.AddVector(u.Scaled(g));
    GeVector3 v = u;
    v.Rotate(ge::half_pi, n2);
    const double k = std::sqrt(r2 * r2 - g * g);
    out.Add(f.AddVector(v.Scaled(k)));
    out.Add(f.SubtractVector(v.Scaled(k)));
    return 1;
}
