#include "model/objects/bend_object.h"

#include "model/framework/model_version.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/plate_maps.h"
#include "model/objects/regeneration_report.h"
#include "model/part/smpart.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

KERNEL_ENTITY_DEF_RECORD(bend_object, "bend_object")

namespace {
constexpr double radians_per_degree = 0.017453292519943295;
constexpr double degrees_per_radian = 57.29577951308232;

// 0 - x rather than -x: a zero stays +0, so a bend turned round twice is
// written exactly as before.
SPAunit_vector negated(const SPAunit_vector& u) { return SPAunit_vector(0.0 - u.x(), 0.0 - u.y(), 0.0 - u.z()); }

std::string no_k_factor_text(const std::string& why_not)
{
    return "A bend cannot be built without a K-factor: " + (why_not.empty() ? std::string("none is given") : why_not) +
           ". Choose a compensation method that gives one in the Compensation options.";
}
}  // namespace

bend_object::bend_object(int axis_to_align, double angle_degrees, double inner_radius, ENTITY* sketch_plane)
    : flat_object(axis_to_align, true, sketch_plane), inner_radius_(inner_radius), angle_(angle_degrees),
      angle_radians_(angle_degrees * radians_per_degree)
{}

void bend_object::derive_AngleRadians(int /*version*/) { angle_radians_ = angle_ * radians_per_degree; }

void bend_object::copy_fields(const bend_object& from) { angle_radians_ = from.angle_radians_; }

void bend_object::set_BendAxis(const SPAposition& position, const SPAunit_vector& axis,
                               const SPAunit_vector& bend_direction)
{
    set_field(axis_position_, position);
    set_field(axis_direction_, axis);
    set_field(bend_direction_, bend_direction);
}

void bend_object::set_InnerRadius(double radius)
{
    set_field(inner_radius_, radius);
    if (get_whole_model_io())
        return;
    if (bend_line* line = get_FirstBendLine())
        line->set_InnerRadius(radius);
    apply_BendAllowance();
}

void bend_object::set_Angle(double degrees)
{
    set_field(angle_, degrees);
    set_field(angle_radians_, degrees * radians_per_degree);
    mirror_Angle();
}

void bend_object::set_AngleRadians(double radians)
{
    set_field(angle_radians_, radians);
    set_field(angle_, radians * degrees_per_radian);
    mirror_Angle();
}

void bend_object::mirror_Angle()
{
    if (get_whole_model_io())
        return;
    calculate_InnerRadius();
    if (bend_line* line = get_FirstBendLine()) {
        line->set_InnerRadius(inner_radius_);
        line->set_Angle(angle_radians_);
    }
}

void bend_object::reverse_direction()
{
    set_field(axis_direction_, negated(axis_direction_));
    set_field(bend_direction_, negated(bend_direction_));
    if (bend_line* line = get_FirstBendLine())
        line->set_Direction(!line->get_Direction());
}

void bend_object::refresh_from_Part()
{
    if (get_whole_model_io())
        return;
    mirror_Angle();
    apply_BendAllowance();
}

double bend_object::calculate_InnerRadius()
{
    smpart* part = get_Part();
    if (use_part_data_ && part != nullptr) {
        double radius = part->get_InnerRadius();
        std::string why_not;
        if (!part->get_DesignerInnerRadius(angle_radians_, radius, &why_not) && part->has_BendinfoDesigner())
            report_regeneration_problem("The press-brake tooling gives a bend no radius: " + why_not +
                                        ". The bend takes the part's inner radius.");
        if (radius != inner_radius_)
            set_field(inner_radius_, radius);
    }
    return inner_radius_;
}

double bend_object::effective_InnerRadius()
{
    double r = calculate_InnerRadius();
    const smpart* part = get_Part();
    if ((r <= 0.0 || std::fabs(r) < SPAresabs) && part != nullptr)
        r = part->get_InnerRadius();
    return r;
}

std::optional<double> bend_object::get_KFactor(std::string* why_not)
{
    if (wanted_k_factor_ > 0.0)
        return wanted_k_factor_;
    const smpart* part = get_Part();
    if (part == nullptr) {
        if (why_not != nullptr)
            *why_not = "the bend belongs to no part";
        return std::nullopt;
    }
    double k = 0.0;
    if (!part->get_KFactor(angle_, effective_InnerRadius(), k, why_not))
        return std::nullopt;
    return k;
}

std::optional<double> bend_object::get_BendAllowance(std::string* why_not)
{
    if (get_Part() == nullptr)
        return 0.0;
    const double r = effective_InnerRadius();
    const std::optional<double> k = get_KFactor(why_not);
    if (!k)
        return std::nullopt;
    return (*k * get_Thickness() * 0.5 + r) * angle_radians_;
}

void bend_object::apply_BendAllowance()
{
    if (get_Body1D() == nullptr)
        return;
    std::string why_not;
    const std::optional<double> allowance = get_BendAllowance(&why_not);
    if (!allowance) {
        report_regeneration_problem(no_k_factor_text(why_not));
        return;
    }
    ENTITY_LIST vertices;
    get_vertices(get_Body1D(), vertices);
    for (ENTITY* v : vertices)
        (void)sketches_neighbour().set_length_constraint_value(static_cast<VERTEX*>(v), *allowance);
}

regen_status bend_object::regenerate_placement()
{
    const SPAtransf into_reference = get_StoredReferenceTransf().inverse();
    const SPAposition position = axis_position_ * into_reference;
    const SPAunit_vector axis = axis_direction_ * into_reference;
    const SPAunit_vector bend_direction = bend_direction_ * into_reference;
    const regen_status placed = flat_object::regenerate_placement();
    const SPAtransf back = get_StoredReferenceTransf();
    set_BendAxis(position * back, axis * back, bend_direction * back);
    return placed.is_error() ? placed : regen_status(regen_status::DONE, this);
}

namespace {

constexpr double corner_tolerance = 1e-6;

std::vector<SPAposition> vertex_positions(BODY* body)
{
    std::vector<SPAposition> positions;
    ENTITY_LIST vertices;
    if (body != nullptr)
        get_vertices(body, vertices);
    for (ENTITY* v : vertices)
        positions.push_back(static_cast<VERTEX*>(v)->position());
    return positions;
}

bool same_length(double a, double b) { return std::fabs(a - b) <= corner_tolerance; }

void raise_if_failed(const outcome& o)
{
    if (!o.ok())
        sys_error(o.error_number(), o.error_info_ref());
}

}  // namespace

// How far each corner lies across the axis line, towards the bent side.
std::vector<double> bend_object::corner_offsets(const std::vector<SPAposition>& corners) const
{
    const SPAvector across = normalise(SPAvector(axis_direction_) * SPAvector(bend_direction_));
    std::vector<double> offsets;
    for (const SPAposition& p : corners)
        offsets.push_back((p - axis_position_) % across);
    return offsets;
}

// The profile gives the solid the kernel's bend would: the strip must be a
// rectangle equal to its outline, with one side on the axis line and the
// other one zone length (rho times the angle) across it, so that no part of
// it stays flat or is turned beyond the zone. Its direction in the plane
// does not matter.
bool bend_object::test_SimpleBend(double rho) const
{
    if (get_Centring())
        return false;
    const std::vector<SPAposition> v = vertex_positions(get_Body2D());
    const std::vector<SPAposition> e = vertex_positions(get_Body1D());
    if (v.size() != 4 || e.size() != 4)
        return false;
    const auto d = [](const SPAposition& a, const SPAposition& b) { return (a - b).len(); };
    if (!same_length(d(v[0], v[1]), d(v[2], v[3])) || !same_length(d(v[0], v[3]), d(v[2], v[1])) ||
        !same_length(d(v[0], v[2]), d(v[1], v[3])))
        return false;
    // A cut that changed the strip leaves a rectangle of another size.
    if (!same_length(d(v[0], v[3]), d(e[0], e[3])) || !same_length(d(v[0], v[1]), d(e[0], e[1])))
        return false;
    const double zone = rho * angle_radians_;
    int on_axis = 0, at_zone_end = 0;
    for (const double s : corner_offsets(e)) {
        if (same_length(s, 0.0))
            ++on_axis;
        else if (same_length(s, zone))
            ++at_zone_end;
    }
    return on_axis == 2 && at_zone_end == 2;
}

// The profile across the strip at its near corner A: the inner and outer
// arcs about the bend centre joined by the two ends across the thickness,
// swept along the near edge to its other corner B.
outcome bend_object::build_SimpleBend(double r, double t, BODY*& made) const
{
    made = nullptr;
    const std::vector<SPAposition> corners = vertex_positions(get_Body1D());
    const std::vector<double> x = corner_offsets(corners);
    // R and S are the corners on the axis line: R-S runs along the axis.
    int R = 0;
    int S = 3;
    if (x[0] - x[1] > corner_tolerance) {
        R = 2;
        S = 1;
    }
    if (x[0] - x[3] > corner_tolerance) {
        R = 3;
        S = 2;
    } else if (x[0] - x[3] < -corner_tolerance) {
        R = 1;
        S = 0;
    }
    const SPAposition A = corners[static_cast<std::size_t>(R)];
    const SPAposition B = corners[static_cast<std::size_t>(S)];
    const bool up = bend_direction_.z() > 0.0;
    const SPAposition centre(A.x(), A.y(), up ? r : -r - t);
    const SPAposition top(A.x(), A.y(), 0.0);
    const SPAposition bottom(A.x(), A.y(), -t);
    const SPAunit_vector turn_axis = negated(axis_direction_);
    const SPAtransf turn = rotate_transf(angle_radians_, turn_axis);
    const SPAposition top_bent = centre + (top - centre) * turn;
    const SPAposition bottom_bent = centre + (bottom - centre) * turn;
    const SPAunit_vector back_axis = axis_direction_;

    BODY* body = nullptr;
    const outcome result = api_run([&] {
        EDGE* edges[4] = {};
        raise_if_failed(api_curve_line(top, bottom, edges[0]));
        raise_if_failed(api_curve_arc_center_edge(centre, bottom, bottom_bent, &turn_axis, edges[1]));
        raise_if_failed(api_curve_line(bottom_bent, top_bent, edges[2]));
        raise_if_failed(api_curve_arc_center_edge(centre, top_bent, top, &back_axis, edges[3]));
        raise_if_failed(api_make_ewire(4, edges, body));
        ENTITY_LIST faces;
        raise_if_failed(api_cover_wires(body, nullptr, faces));
        raise_if_failed(api_body_to_2d(body));
        if (faces.count() != 1)
            sys_error(KERN_BAD_ARGUMENT, "the bend profile is not one face");
        raise_if_failed(api_sw_face_vec(static_cast<FACE*>(faces[0]), 1, B - A, 0.0, 2));
    });
    if (result.ok())
        made = body;
    return result;
}

// The strip is swept like a plate (z from 0 down to -t) and bent about the
// neutral layer, which lies K t / 2 from the inner face: the top face when
// the strip bends up, the bottom face when it bends down. Both ways the maps
// come from where the bend takes each point of the straight strip.
regen_status bend_object::regenerate_solid()
{
    simple_bend_ = false;
    solid_neutral_radius_ = 0.0;
    if (replace_Body3D(nullptr).ok() == false)
        return {regen_status::GEOMETRY_FAILED, this};
    if (get_Body2D() == nullptr || get_Part() == nullptr)
        return {regen_status::MISSING_INPUT, this};
    std::string why_not;
    const std::optional<double> wanted_or_options_k = get_KFactor(&why_not);
    if (!wanted_or_options_k) {
        report_regeneration_problem(no_k_factor_text(why_not));
        return {regen_status::MISSING_INPUT, this};
    }
    const double k = *wanted_or_options_k;
    const double t = get_Thickness();
    const double r = effective_InnerRadius();
    const bool up = bend_direction_.z() > 0.0;
    const double neutral_height = up ? -k * t * 0.5 : -t + k * t * 0.5;
    const SPAposition root(axis_position_.x(), axis_position_.y(), neutral_height);
    const double rho = r + k * t * 0.5;
    BODY* strip = nullptr;
    if (test_SimpleBend(rho)) {
        if (!build_SimpleBend(r, t, strip).ok())
            return {regen_status::GEOMETRY_FAILED, this};
        simple_bend_ = true;
    } else {
        if (!sweep_Plate(strip).ok())
            return {regen_status::GEOMETRY_FAILED, this};
        if (!api_bend_entity(strip, root, axis_direction_, bend_direction_, rho, angle_radians_).ok()) {
            (void)api_delent(strip);
            return {regen_status::GEOMETRY_FAILED, this};
        }
    }
    std::vector<VERTEX*> mapped =
        map_plate_to_outlines(strip, outlines_mapped_in(get_Body2D(), get_Body1D()), this, t,
                              [&](const SPAposition& p) { return bent(p, root, rho); });
    mark_plate_faces(strip, false);
    if (replace_Body3D(strip).ok())
        remember_SolidMaps(strip, std::move(mapped));
    solid_neutral_radius_ = rho;
    return {regen_status::DONE, this};
}

// The inverse of the turn bent() gives a point s across the axis: about
// -axis by min(s, zone) / rho, which takes d towards the bend direction.
SPAvector bend_object::developed_Direction(const SPAposition& outline_point, const SPAvector& direction) const
{
    const double rho = solid_neutral_radius_;
    if (rho <= 0.0)
        return direction;
    const SPAvector a = axis_direction_;
    const SPAvector d = a * SPAvector(bend_direction_);
    const double s = (outline_point - axis_position_) % d;
    const double phi = std::clamp(s, 0.0, rho * angle_radians_) / rho;
    return direction * rotate_transf(phi, axis_direction_);
}

// Where the kernel's bend takes a point of the straight strip: behind the
// root line it stays; across the bend zone it wraps onto a cylinder about
// the axis at root + rho * bend direction; beyond it turns rigidly.
SPAposition bend_object::bent(const SPAposition& p, const SPAposition& root, double rho) const
{
    const SPAvector a = axis_direction_;
    const SPAvector b = bend_direction_;
    const SPAvector d = a * b;
    const SPAvector from_root = p - root;
    const double s = from_root % d;
    if (s < 0.0)
        return p;
    const double h = from_root % b;
    const double zone = rho * angle_radians_;
    const double phi = std::min(s, zone) / rho;
    const SPAposition centre = root + rho * b + (from_root % a) * a;
    SPAposition on_arc = centre + (rho - h) * (std::sin(phi) * d - std::cos(phi) * b);
    if (s > zone)
        on_arc = on_arc + (s - zone) * (std::cos(angle_radians_) * d + std::sin(angle_radians_) * b);
    return on_arc;
}

bool is_bend_object(const ENTITY* e) { return is_type<bend_object>(e); }
