// The bend data of a developed circular cylinder: its K-factor and developed
// length (end of pass 1), its bending information with the bend lines, and
// the flat images of the caller's pair of points (pass 2).

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "compensation/compensation_table.h"
#include "options/neighbour_services.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/services/messages.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/conical/conical_tolerance.h"
#include "unfold/conical/cylinder_completion.h"
#include "unfold/conical/cylinder_stages.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/bend_line_trim.h"
#include "unfold/construction/measure_side.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_surface.h"

namespace {

// 2 pi less 0.1 degree: a face swept further is taken for a tube.
constexpr double largest_bend_sweep = 6.281439977927592;

std::string current_material_name()
{
    const auto material = options::current_material();
    return material ? material->name : std::string();
}

// Each x is stretched from pass1_length to new_length, so a point on the far edge stays on it.
void rescale_pass1_lists(ConicalDevelopState& s, double new_length)
{
    s.shifted_end_points = rescale_x_to_circumference(s.shifted_end_points, s.pass1_length, new_length);
    s.start_seam_points = rescale_x_to_circumference(s.start_seam_points, s.pass1_length, new_length);
    s.end_seam_points = rescale_x_to_circumference(s.end_seam_points, s.pass1_length, new_length);
}

// The developed position of a point of a bend line (or of the caller's
// pair): angle from the cut and height along the axis. False for a point at
// the centre.
bool bend_point_angle(const GePoint4& p, const ConicalDevelopState& s, double& angle, double& height)
{
    const GeVector3 v = p.Subtract(s.centre);
    if (v.Length() < conical_tolerance)
        return false;
    // For v = (3, 0, 4) and the axis along z, v is 5 long, cos g is 0.8 and the height is 4, which
    // leaves (3, 0, 0) across the axis for the angle. The foot is right only if s.axis has unit
    // length.
    const double g = get_angle_between_vectors(v, s.axis, conical_tolerance);
    height = std::cos(g) * v.Length();
    if (std::fabs(height) < conical_tolerance || within_conical_tolerance(g, ge::half_pi))
        height = 0.0;
    const GePoint4 foot = s.centre.AddVector(s.axis.Scaled(height));
    const GeVector3 major = make_unit_vector(s.major_axis);
    const double a = get_angle_in_plane(major, make_unit_vector(s.axis.Cross(major)),
                                        make_unit_vector(p.Subtract(foot)), conical_tolerance);
    angle = get_angle_difference(a, s.start_angle, conical_tolerance);
    return true;
}

// A bend line of the face (a generator when along_generator is set).
bool develop_bend_line(const GePoint4& p1, const GePoint4& p2, bool along_generator, const ConicalDevelopState& s,
                       GePoint4& q1, GePoint4& q2)
{
    double d1 = 0.0;
    double d2 = 0.0;
    double h1 = 0.0;
    double h2 = 0.0;
    if (!bend_point_angle(p1, s, d1, h1) || !bend_point_angle(p2, s, d2, h2))
        return false;
    if (along_generator) {
        // Rounding may put a generator on the cut at 0 or at 2 pi, so the edge the face touches
        // decides. On a full turn both edges are the same generator and the line is dropped.
        if (within_conical_tolerance(d1, 0.0) || within_conical_tolerance(d1, ge::two_pi)) {
            if (s.full_turn)
                return false;
            if (s.touches_start)
                d1 = 0.0;
            if (s.touches_end)
                d1 = ge::two_pi;
        }
        d2 = d1;
    } else {
        // A line ending on the cut stays on the side of its other end: with d1 = 5.5 and d2 = 0,
        // d2 becomes 2 pi, and the line covers 0.78 instead of running back across the face.
        if (std::fabs(d2) < conical_tolerance && d1 > ge::pi)
            d2 = ge::two_pi;
        if (within_conical_tolerance(d1, ge::two_pi) && d2 < ge::pi)
            d1 = 0.0;
    }
    q1 = cylinder_flat_point(d1, h1, s);
    q2 = cylinder_flat_point(d2, h2, s);
    return true;
}

double draw_bend_lines_factor()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().GetDrawBendLinesIf() : 50.0;
}

}  // namespace

bool apply_cylinder_compensation(ConicalDevelopState& s)
{
    const double ri = get_inner_radius(s.major_axis, s.thickness, s.measure_side);
    s.inner_radius = ri;
    double k = 1.0;
    // Without a table, or with an inner radius near zero, K stays 1. A looked-up value below the
    // tolerance is refused, because k is a divisor further down.
    if (s.compensation != nullptr && std::fabs(ri) >= conical_tolerance) {
        const double found = s.compensation->GetKFactor(s.thickness, ri, s.sweep, current_material_name());
        if (!std::isfinite(found) || found < conical_tolerance) {
            services::message_box(conical_messages::bad_k_factor);
            s.error = conical_messages::bad_k_factor;
            return false;
        }
        k = found;
    }
    s.k_factor = k;

    // The sweep must stay below pi, where tan(sweep / 2) has no finite value, and above 0 because
    // it is a divisor.
    if (s.has_wanted_bend && s.sweep > 0.0 && s.sweep < ge::pi) {
        const double t = s.thickness;
        const double kw = s.wanted.k_factor;
        const double rw = s.wanted.radius;
        // a is the change in tangent length on one side of the bend when the radius goes from ri
        // to rw. rn is the radius whose arc equals the wanted arc plus both changes: for a sweep
        // of pi/2, ri = 5 and rw = 3, a is 2 and rn is 4 / 1.571 + 3 = 5.546, whose arc of 8.71 is
        // 4 + 4.71.
        const double a = std::tan(s.sweep / 2.0) * (ri - rw);
        const double rn = a * 2.0 / s.sweep + rw;
        // x is the thickness that reaches the same neutral radius with ri and k kept: it solves ri
        // + k * x / 2 = rn + kw * t / 2. It serves when rn is not positive: a sweep of pi/2, ri =
        // 1 and rw = 5 give rn = -0.093, and with t = 4 and both factors 1, x is 1.81.
        const double x = 4.0 * a / (s.sweep * k) - 2.0 * ri / k + kw * t / k + 2.0 * rw / k;
        const GeVector3 major = make_unit_vector(s.major_axis);
        double measured = s.major_axis.Length();
        double thickness = t;
        if (rn > 0.0 && !within_conical_tolerance(rn, 0.0)) {
            s.k_factor = kw;
            s.inner_radius = rw;
            // The radius is that of the measured skin: side 1 adds the full thickness to the inner
            // radius, side 2 adds nothing and other values add half.
            measured = s.measure_side == 1 ? rn + t : s.measure_side == 2 ? rn : rn + t / 2.0;
        } else if (x > 0.0 && !within_conical_tolerance(x, 0.0)) {
            s.inner_radius = rw;
            const double m = s.major_axis.Length();
            measured = s.measure_side == 1 ? m - t + x : s.measure_side == 2 ? m : m - t / 2.0 + x / 2.0;
            thickness = x;
        }
        s.thickness = thickness;
        s.developed_length =
            get_cylinder_developed_length(major.Scaled(measured), thickness, s.k_factor, s.measure_side);
        rescale_pass1_lists(s, s.developed_length);
    } else if (std::fabs(s.k_factor - 1.0) >= conical_tolerance) {
        s.developed_length = get_cylinder_developed_length(s.major_axis, s.thickness, s.k_factor, s.measure_side);
        const double t = s.thickness;
        s.shifted_end_points =
            scale_x_to_neutral_radius(s.shifted_end_points, s.major_axis, s.k_factor, t, s.measure_side);
        s.start_seam_points =
            scale_x_to_neutral_radius(s.start_seam_points, s.major_axis, s.k_factor, t, s.measure_side);
        s.end_seam_points = scale_x_to_neutral_radius(s.end_seam_points, s.major_axis, s.k_factor, t, s.measure_side);
    }
    return true;
}

// develop supplies the flat ends of line i or returns false to drop it. The mark, value and flag
// arrays may be shorter than starts: a line without a mark is kept, and a missing value or flag
// counts as 0.
void add_surface_bend_lines(ConicalDevelopState& s, GeBendingInformation& bending, double radius,
                            const std::function<bool(int, GePoint4&, GePoint4&)>& develop)
{
    const SurfaceBendLines& given = s.bend_lines;
    for (int i = 0; i < given.starts.GetSize(); ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (at < given.marks.size() && given.marks[at] == 0)
            continue;
        GePoint4 q1;
        GePoint4 q2;
        if (!develop(i, q1, q2))
            continue;
        // The loop is already mirrored for side 2 when this runs, so the line has to be mirrored
        // before it is trimmed against it.
        if (s.measure_side == 2) {
            q1 = mirrored_in_x(q1);
            q2 = mirrored_in_x(q2);
        }
        if (!TrimBendLine(q1, q2, s.developed_loop.get()))
            continue;
        const double value = at < given.values.size() ? given.values[at] : 0.0;
        const unsigned char flag = at < given.first_flags.size() ? given.first_flags[at] : 0;
        bending.AddExtraLine(std::make_unique<GeLine>(q1, q2), value, radius, 1.0, flag);
    }
}

// Runs in pass 2 on the finished loop. Bend lines given with the surface take precedence;
// otherwise one bend line is made up the middle of the face.
void make_cylinder_bend_data(ConicalDevelopState& s)
{
    const SurfaceBendLines& given = s.bend_lines;
    if (given.present) {
        auto bending = std::make_unique<GeBendingInformation>();
        add_surface_bend_lines(s, *bending, s.inner_radius, [&](int i, GePoint4& q1, GePoint4& q2) {
            const std::size_t at = static_cast<std::size_t>(i);
            const bool along_generator = at >= given.second_flags.size() || given.second_flags[at] != 0;
            return develop_bend_line(given.starts[i], given.ends[i], along_generator, s, q1, q2);
        });
        s.bending = std::move(bending);
        return;
    }
    // With a factor of 50 and a thickness of 2, a face with an inner radius above 100 gets no
    // bending information.
    if (!(s.sweep > 0.0 && s.sweep <= largest_bend_sweep) || draw_bend_lines_factor() * s.thickness < s.inner_radius)
        return;
    GePoint4 low;
    GePoint4 high;
    s.developed_loop->GetBoundingBox(low, high);
    const double mid_x = (low.x + high.x) / 2.0;
    // The line first spans the height of the bounding box and is then trimmed to the outline; the
    // reference point is computed afterwards, from the trimmed ends.
    GePoint4 p1(mid_x, low.y, 0.0);
    GePoint4 p2(mid_x, high.y, 0.0);
    TrimBendLine(p1, p2, s.developed_loop.get());
    auto bending = std::make_unique<GeBendingInformation>();
    bending->SetBendData(s.sweep, s.inner_radius, s.thickness);
    bending->reference_point = GePoint4((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0, (p1.z + p2.z) / 2.0);
    bending->SetBendLine(p1, p2);
    bending->SetAxis(s.centre, s.axis);
    bending->SetKFactor(s.k_factor);
    bending->bend_face = s.surface != nullptr ? s.surface->GetFace() : nullptr;
    s.bending = std::move(bending);
}

// The results stay as they were unless there are exactly two points and neither is at the centre.
void map_cylinder_pair(ConicalDevelopState& s)
{
    if (s.pair_to_map.GetSize() != 2)
        return;
    double d1 = 0.0;
    double d2 = 0.0;
    double h1 = 0.0;
    double h2 = 0.0;
    if (!bend_point_angle(s.pair_to_map[0], s, d1, h1) || !bend_point_angle(s.pair_to_map[1], s, d2, h2))
        return;
    // Nearly equal angles are made equal, so that a pair on one generator develops at one and the
    // same angle.
    if (within_conical_tolerance(d1, d2))
        d2 = d1;
    GePoint4 q1 = cylinder_flat_point(d1, h1, s);
    GePoint4 q2 = cylinder_flat_point(d2, h2, s);
    s.pair_direction = GeVector3(1.0, 0.0, 0.0);
    if (s.measure_side == 2) {
        q1 = mirrored_in_x(q1);
        q2 = mirrored_in_x(q2);
        s.pair_direction = GeVector3(-1.0, 0.0, 0.0);
    }
    s.mapped_pair.RemoveAll();
    s.mapped_pair.Add(q1);
    s.mapped_pair.Add(q2);
}
