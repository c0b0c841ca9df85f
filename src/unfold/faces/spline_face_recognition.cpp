/*
 * Tests by sampling whether a face's surface is planar, straight in one parameter direction or a
 * circular cylinder, and gives the plane or cone data it finds. Spline samples spread over the
 * surface's whole parameter box, not just the part inside the face's boundary. The
 * single-curvature test and the two opening rows of the cylinder test can share evaluated points
 * through the caller's SplineFacePoints; the plane test and the rulings evaluate directly.
 * Tolerances are read from the unfolder options on each call, and planes and cones are answered
 * without sampling.
 */
#include "unfold/faces/spline_face_recognition.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/vector/vector_geometry.h"
#include "options/options_unfolder.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/settings_profile.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_point_array.h"

// Works on the bit patterns, to agree with SameParameters. Multiplying v's bits first makes the
// order of u and v count and stops pairs with u equal to v from all cancelling to 0 in the
// exclusive or.
std::size_t SplineFacePoints::ParameterHash::operator()(const SPApar_pos& uv) const
{
    std::uint64_t bits[2];
    const double values[2] = {uv.u, uv.v};
    std::memcpy(bits, values, sizeof bits);
    return std::hash<std::uint64_t>()(bits[0] ^ (bits[1] * 0x9e3779b97f4a7c15ULL));
}

// Compares bits rather than values, so 0.0 and -0.0 are separate keys and merely cost a second
// evaluation.
bool SplineFacePoints::SameParameters::operator()(const SPApar_pos& a, const SPApar_pos& b) const
{
    const double x[2] = {a.u, a.v}, y[2] = {b.u, b.v};
    return std::memcmp(x, y, sizeof x) == 0;
}

SPAposition SplineFacePoints::position(const spline& s, const SPApar_pos& uv)
{
    // The spline is known by its address alone, so the cache must not be carried past the life of
    // the spline that filled it.
    if (spline_ != &s) {
        spline_ = &s;
        points_.clear();
    }
    if (const auto known = points_.find(uv); known != points_.end())
        return known->second;
    const SPAposition p = s.eval_position(uv);
    points_.emplace(uv, p);
    return p;
}

namespace {

const spline* spline_of(const FACE* face)
{
    if (face == nullptr || face->geometry() == nullptr || !is_SPLINE(face->geometry()))
        return nullptr;
    return &static_cast<const spline&>(face->geometry()->equation());
}

// a0, a0 + L/n, ... while below a1 or within 1e-8 of it; with snap_end the
// last value is moved onto a1 when it lies within 1e-8 of it.
std::vector<double> walk(double a0, double a1, int n, bool snap_end = false)
{
    std::vector<double> values;
    if (n < 1)
        return values;
    const double step = (a1 - a0) / n;
    // For 0 to 1 with n = 4 the values are 0, 0.25, 0.5, 0.75 and 1, and k = 5 stops at 1.25. When
    // a0 equals a1 the step is 0 and no value passes a1, so the bound on k ends the loop.
    for (int k = 0; k <= n + 1; ++k) {
        const double a = a0 + k * step;
        if (!(a < a1 || std::fabs(a - a1) < ge::zero_length))
            break;
        values.push_back(a);
    }
    // Rounding in a0 + k * step can put the last sample just outside the parameter box; the exact
    // end avoids that.
    if (snap_end && !values.empty() && std::fabs(values.back() - a1) < ge::zero_length)
        values.back() = a1;
    return values;
}

// The spline's full parameter box, with the step counts that walk takes in u and in v.
struct Box {
    double u0, u1, v0, v1;
    int ncu, ncv;
};

Box box_of(const spline& s)
{
    const SPAinterval ru = s.param_range_u(), rv = s.param_range_v();
    return {ru.start_pt(), ru.end_pt(), rv.start_pt(), rv.end_pt(), bs3_surface_ncu(s.sur()), bs3_surface_ncv(s.sur())};
}

GePointArray row(const spline& s, const std::vector<double>& along, double across, bool along_u,
                 SplineFacePoints* kept)
{
    GePointArray points;
    for (double a : along) {
        const SPApar_pos uv = along_u ? SPApar_pos(a, across) : SPApar_pos(across, a);
        points.Add(GePoint4(kept != nullptr ? kept->position(s, uv) : s.eval_position(uv)));
    }
    return points;
}

// A row shrunk to a pole would pass any line test and prove nothing, so callers skip it. A row of
// one point counts as collapsed too.
bool collapsed(const GePointArray& points)
{
    for (int i = 1; i < points.GetSize(); ++i)
        if (!points[i].AsVector().IsEqual(points[0], 1e-7))
            return false;
    return true;
}

// The first row (along u or v) that is not collapsed to a point lies on a
// line within the tolerance, widened step by step up to ten times.
bool first_row_straight(const spline& s, const Box& b, bool along_u, double tol, SplineFacePoints* kept)
{
    const std::vector<double> along = along_u ? walk(b.u0, b.u1, b.ncu) : walk(b.v0, b.v1, b.ncv);
    const std::vector<double> across = along_u ? walk(b.v0, b.v1, b.ncv) : walk(b.u0, b.u1, b.ncu);
    // The first row with real extent decides alone and later rows are not looked at; a surface
    // whose rows are all collapsed fails.
    for (double c : across) {
        const GePointArray points = row(s, along, c, along_u, kept);
        if (points.GetSize() < 2)
            return false;
        if (collapsed(points))
            continue;
        // The tries run tol, 1.9 tol, 2.8 tol and so on to 10 tol, so 0.01 widens through 0.019 up
        // to 0.1. The factor 1 + 1e-12 keeps rounding in the sum from dropping the last try.
        for (double t = tol; t <= 10 * tol * (1 + 1e-12); t += 0.9 * tol)
            if (points.IsCollinear(t))
                return true;
        return false;
    }
    return false;
}

double angle_between(const SPAvector& a, const SPAvector& b)
{
    return compute_unit_vector_angle(normalise(a), normalise(b));
}

}  // namespace

bool is_face_single_curved(FACE* face, SplineFacePoints* points)
{
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    if (is_PLANE(face->geometry()) || is_CONE(face->geometry()))
        return true;
    const spline* s = spline_of(face);
    if (s == nullptr)
        return false;
    const Box b = box_of(*s);
    if (b.ncu < 2 || b.ncv < 2)
        return false;
    const double tol = unfolder_settings().GetToleranceToSingelCurvedSurface();
    // One straight direction is enough, so the v row is evaluated only when the u row fails.
    return first_row_straight(*s, b, true, tol, points) || first_row_straight(*s, b, false, tol, points);
}

bool is_face_planar(FACE* face, SPAunit_vector& normal, SPAposition& point)
{
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    if (is_PLANE(face->geometry())) {
        const PLANE* plane = static_cast<const PLANE*>(face->geometry());
        normal = face->sense() == REVERSED ? SPAunit_vector(-plane->normal()) : plane->normal();
        point = plane->root_point();
        return true;
    }
    const spline* s = spline_of(face);
    if (s == nullptr)
        return false;
    const Box b = box_of(*s);
    const SPApar_pos origin(b.u0, b.v0);
    const SPAposition p0 = s->eval_position(origin);
    const SPAunit_vector n0 = s->eval_normal(origin);
    const double distance_tol = unfolder_settings().GetPlanePointsTolerance();
    const double angle_tol = unfolder_settings().GetToleranceToPlane();
    for (double u : walk(b.u0, b.u1, b.ncu))
        for (double v : walk(b.v0, b.v1, b.ncv)) {
            const SPApar_pos uv(u, v);
            // The operator % is the dot product, which gives the sample's distance from the plane
            // through p0. Distance alone would accept shallow ripples, so the normals must agree
            // as well.
            if (std::fabs((s->eval_position(uv) - p0) % n0) > distance_tol ||
                angle_between(s->eval_normal(uv), n0) > angle_tol)
                return false;
        }
    // Written only after the samples have passed, so a refused spline leaves the caller's values
    // alone.
    normal = n0;
    point = p0;
    return true;
}

bool get_planar_face_normal_and_area(FACE* face, SPAunit_vector& normal, SPAposition& point, double& area)
{
    if (!is_face_planar(face, normal, point))
        return false;
    if (services::SettingsProfile::current().get_int(COptionsUnfolder::section, "m_blnUnfoldCalculateAreaToFace", 1) !=
        0) {
        double measured = 0.0, accuracy = 0.0;
        // area keeps the caller's value when the profile turns areas off or the measurement fails,
        // so it must be set beforehand. Neither case makes the face count as not planar.
        if (api_ent_area(face, 0.001, measured, accuracy).ok())
            area = measured;
    }
    return true;
}

namespace {

// One straight line of samples across the surface, reduced to its two ends and the surface normals
// there.
struct Ruling {
    SPAposition first, last;
    SPAunit_vector first_normal, last_normal;
};

// The rulings of a spline face straight in one direction, sampled across;
// false when one is not straight, not of one normal, or not parallel to
// the one before.
bool collect_rulings(const spline& s, const Box& b, bool rulings_along_u, std::vector<Ruling>& rulings)
{
    const COptionsUnfolder& o = unfolder_settings();
    const std::vector<double> along = rulings_along_u ? walk(b.u0, b.u1, b.ncu, true) : walk(b.v0, b.v1, b.ncv, true);
    const std::vector<double> across = rulings_along_u ? walk(b.v0, b.v1, b.ncv, true) : walk(b.u0, b.u1, b.ncu, true);
    if (along.size() < 2)
        return false;
    for (double c : across) {
        GePointArray points;
        std::vector<SPAunit_vector> normals;
        for (double a : along) {
            const SPApar_pos uv = rulings_along_u ? SPApar_pos(a, c) : SPApar_pos(c, a);
            points.Add(GePoint4(s.eval_position(uv)));
            normals.push_back(s.eval_normal(uv));
        }
        // A twisted ruled surface also has straight lines, but its normal turns along them. Only a
        // constant normal along the ruling lets the surface be laid flat.
        for (const SPAunit_vector& n : normals)
            if (angle_between(n, normals.front()) > o.GetCylNormalTolerance())
                return false;
        if (!points.IsCollinear(o.GetCylLineTolerance()))
            return false;
        Ruling r{points[0].ToPosition(), points[points.GetSize() - 1].ToPosition(), normals.front(), normals.back()};
        if (!rulings.empty()) {
            const Ruling& previous = rulings.back();
            // Opposite directions count as parallel, so angles near 0 and near pi both pass. Each
            // ruling is held against its neighbour, not against the first one.
            const double angle = angle_between(r.last - r.first, previous.last - previous.first);
            if (!(angle < o.GetCylParallelTolerance() || std::fabs(angle - M_PI) < o.GetCylParallelTolerance()))
                return false;
        }
        rulings.push_back(r);
    }
    return true;
}

// Where the normal line through p0 comes closest to the one through p,
// projected into the fitting plane.
bool axis_point(const SPAposition& p0, const SPAvector& n0, const SPAposition& p, const SPAvector& n,
                const SPAposition& plane_point, const SPAunit_vector& plane_normal, SPAposition& centre)
{
    double t = 0.0, s = 0.0;
    if (solve_line_line_parameters(p0, n0, p, n, t, s) == 0)
        return false;
    // Rulings may start at different heights along the axis; projecting into one plane makes their
    // centres comparable.
    centre = project_point_to_plane(p0 + t * n0, plane_point, plane_normal);
    return true;
}

// Fits a circle to the first three rulings and then holds the others against it. The fit rests on
// the fact that the surface normals of a circular cylinder all pass through its axis, so two
// normals that are not parallel cross at the centre.
bool spline_cylinder(const spline& s, ConeParameters& cone, SplineFacePoints* kept)
{
    if (s.closed_u() && s.closed_v())
        return false;
    const bool closed_one_way = s.closed_u() != s.closed_v();
    const Box b = box_of(s);
    const COptionsUnfolder& o = unfolder_settings();
    const double line_tol = o.GetCylLineTolerance();
    const bool u_straight = row(s, walk(b.u0, b.u1, b.ncu, true), b.v0, true, kept).IsCollinear(line_tol);
    const bool v_straight = row(s, walk(b.v0, b.v1, b.ncv, true), b.u0, false, kept).IsCollinear(line_tol);
    // A cylinder is straight in exactly one direction. Both straight suggests a flat or doubly
    // ruled surface, and neither leaves no rulings to collect.
    if (u_straight == v_straight)
        return false;
    std::vector<Ruling> rulings;
    if (!collect_rulings(s, b, u_straight, rulings) || rulings.size() < 3)
        return false;
    const SPAposition p0 = rulings[0].first, p1 = rulings[1].first, p2 = rulings[2].first;
    if ((rulings[0].last - p0).len() < ge::zero_length)
        return false;
    SPAunit_vector d = normalise(rulings[0].last - p0);
    // Moves the starts of the second and third rulings into the plane across the first one, so a
    // slanted end of the cylinder does not distort the section. Three section points on a line
    // mean there is no circle to fit.
    const SPAposition q1 = project_point_to_plane(p1, p0, d), q2 = project_point_to_plane(p2, p0, d);
    GePointArray section;
    section.Add(GePoint4(p0));
    section.Add(GePoint4(q1));
    section.Add(GePoint4(q2));
    if (section.IsCollinear(line_tol))
        return false;
    // The operator * is the cross product. Both chords lie across the first ruling, so the result
    // runs along it again, with its sign now set by the order of the three section points.
    d = normalise(SPAvector(normalise(q1 - p0)) * SPAvector(normalise(q2 - p0)));
    const SPAvector n0 = rulings[0].first_normal;
    double t = 0.0, unused = 0.0;
    if (solve_line_line_parameters(p0, n0, p1, rulings[1].first_normal, t, unused) == 0)
        return false;
    // With rulings along z from (10, 0, 0), (0, 10, 5) and (-6, 8, 0), the first two normals give
    // t = -10 and c1 = (0, 0, 0). The third gives the same point for c2, so the centre is the
    // origin and the major axis (10, 0, 0).
    const SPAposition c1 = p0 + t * n0;
    SPAposition c2;
    if (!axis_point(p0, n0, p2, rulings[2].first_normal, c1, d, c2))
        return false;
    const double centre_tol = o.GetCylCenterTolerance();
    if ((c2 - c1).len() > centre_tol)
        return false;
    const SPAposition centre = c1 + 0.5 * (c2 - c1);
    // On a spline closed one way the last ruling repeats the first, and two normals on the same
    // line have no single crossing, so it is left out.
    const std::size_t last = closed_one_way ? rulings.size() - 1 : rulings.size();
    for (std::size_t i = 3; i < last; ++i) {
        if ((rulings[i].last - rulings[i].first).len() < ge::zero_length)
            return false;
        SPAposition ci;
        // A ruling for which no crossing is found is passed over, not refused: normals half a turn
        // apart are parallel although both rulings fit the cylinder.
        if (axis_point(p0, n0, rulings[i].first, rulings[i].first_normal, c1, d, ci) &&
            (ci - centre).len() > centre_tol)
            return false;
    }
    cone.centre = centre;
    cone.axis = d;
    cone.major_axis = p0 - centre;
    cone.radius_ratio = 1.0;
    // Sine 0 and cosine 1 of the half angle describe a cone that does not narrow, in the same
    // order as for a true cone face.
    cone.angle_values = SPAvector(0, 1, 0);
    return true;
}

}  // namespace

bool get_cone_parameters(FACE* face, ConeParameters& cone, SplineFacePoints* points)
{
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    if (is_CONE(face->geometry())) {
        // The keyword class is needed because the parameter named cone hides the type.
        const class cone& c = static_cast<const CONE*>(face->geometry())->def();
        cone.centre = c.base.centre;
        cone.axis = c.base.normal;
        cone.major_axis = c.base.major_axis;
        cone.radius_ratio = c.base.radius_ratio;
        cone.angle_values = SPAvector(c.sine_angle, c.cosine_angle, 0);
        return true;
    }
    const spline* s = spline_of(face);
    return s != nullptr && spline_cylinder(*s, cone, points);
}
