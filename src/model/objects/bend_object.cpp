#include "model/objects/bend_object.h"

#include "model/framework/model_version.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/plate_maps.h"
#include "model/part/smpart.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <algorithm>
#include <cmath>

KERNEL_ENTITY_DEF(bend_object, "bend_object")

namespace {
constexpr double radians_per_degree = 0.017453292519943295;
constexpr double degrees_per_radian = 57.29577951308232;
// Without a compensation table the neutral layer lies in the middle.
constexpr double middle_k_factor = 0.5;

SPAunit_vector negated(const SPAunit_vector& u) { return SPAunit_vector(-u.x(), -u.y(), -u.z()); }
}  // namespace

bend_object::bend_object(int axis_to_align, double angle_degrees, double inner_radius, ENTITY* sketch_plane)
    : flat_object(axis_to_align, true, sketch_plane), inner_radius_(inner_radius), angle_(angle_degrees),
      angle_radians_(angle_degrees * radians_per_degree)
{}

void bend_object::save_common(ENTITY_LIST& list) const
{
    write_id_level("bend_object", LEVEL);
    flat_object::save_common(list);
    write_position(axis_position_);
    write_unit_vector(axis_direction_);
    write_unit_vector(bend_direction_);
    write_real(inner_radius_);
    write_real(angle_);
    write_int(use_part_data_ ? 1 : 0);
    write_real(wanted_k_factor_);
    write_int(centring_ ? 1 : 0);
}

void bend_object::restore_common()
{
    flat_object::restore_common();
    axis_position_ = read_position();
    axis_direction_ = read_unit_vector();
    bend_direction_ = read_unit_vector();
    inner_radius_ = read_real();
    angle_ = read_real();
    angle_radians_ = angle_ * radians_per_degree;
    const int version = get_file_model_version();
    use_part_data_ = version >= 108 ? read_int() != 0 : true;
    wanted_k_factor_ = version >= 119 ? read_real() : -1.0;
    centring_ = version >= 121 ? read_int() != 0 : false;
}

void bend_object::copy_fields(const bend_object& from)
{
    axis_position_ = from.axis_position_;
    axis_direction_ = from.axis_direction_;
    bend_direction_ = from.bend_direction_;
    inner_radius_ = from.inner_radius_;
    angle_ = from.angle_;
    angle_radians_ = from.angle_radians_;
    use_part_data_ = from.use_part_data_;
    wanted_k_factor_ = from.wanted_k_factor_;
    centring_ = from.centring_;
}

void bend_object::debug_fields(FILE* fp) const
{
    debug_real("Inner Radius", inner_radius_, fp);
    debug_real("Angle", angle_, fp);
}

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

double bend_object::calculate_InnerRadius()
{
    smpart* part = get_Part();
    if (use_part_data_ && part != nullptr) {
        double radius = part->get_InnerRadius();
        (void)part->get_DesignerInnerRadius(angle_radians_, radius);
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

double bend_object::get_KFactor()
{
    if (wanted_k_factor_ > 0.0)
        return wanted_k_factor_;
    const smpart* part = get_Part();
    double k = middle_k_factor;
    if (part != nullptr && !part->get_KFactor(angle_, effective_InnerRadius(), k))
        k = middle_k_factor;
    return k;
}

double bend_object::get_BendAllowance()
{
    if (get_Part() == nullptr)
        return 0.0;
    const double r = effective_InnerRadius();
    return (get_KFactor() * get_Thickness() * 0.5 + r) * angle_radians_;
}

void bend_object::apply_BendAllowance()
{
    if (get_Body1D() == nullptr)
        return;
    const double allowance = get_BendAllowance();
    ENTITY_LIST vertices;
    get_vertices(get_Body1D(), vertices);
    for (ENTITY* v : vertices)
        (void)sketches_neighbour().set_length_constraint_value(static_cast<VERTEX*>(v), allowance);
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

// The strip is swept like a plate (z from 0 down to -t) and bent about the
// neutral layer, which lies K t / 2 from the inner face: the top face when
// the strip bends up, the bottom face when it bends down.
regen_status bend_object::regenerate_solid()
{
    if (replace_Body3D(nullptr).ok() == false)
        return {regen_status::GEOMETRY_FAILED, this};
    if (get_Body2D() == nullptr || get_Part() == nullptr)
        return {regen_status::MISSING_INPUT, this};
    const double t = get_Thickness();
    const double r = effective_InnerRadius();
    const double k = get_KFactor();
    const bool up = bend_direction_.z() > 0.0;
    const double neutral_height = up ? -k * t * 0.5 : -t + k * t * 0.5;
    const SPAposition root(axis_position_.x(), axis_position_.y(), neutral_height);
    BODY* strip = nullptr;
    if (!sweep_Plate(strip).ok())
        return {regen_status::GEOMETRY_FAILED, this};
    if (!api_bend_entity(strip, root, axis_direction_, bend_direction_, r + k * t * 0.5, angle_radians_).ok()) {
        (void)api_delent(strip);
        return {regen_status::GEOMETRY_FAILED, this};
    }
    const double rho = r + k * t * 0.5;
    map_plate_to_outlines(strip, outlines_mapped_in(get_Body2D(), get_Body1D()), this, t,
                          [&](const SPAposition& p) { return bent(p, root, rho); });
    mark_plate_faces(strip, false);
    (void)replace_Body3D(strip);
    return {regen_status::DONE, this};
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
