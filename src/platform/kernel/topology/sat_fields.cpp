/*
 * Writes and reads the record fields that the geometry and topology classes have in common: box
 * placeholders, sense words and the analytic equations. Writers and readers come in pairs that
 * must keep the same field order. Readers take their version gates from the file being restored,
 * writers from the version being saved. Directions are checked for zero before they are made into
 * unit vectors, and bad values go to sat_bad_data_here.
 */
#include "platform/kernel/topology/sat_fields.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/sphere.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/geometry/torus.h"
#include "platform/kernel/math/stored_unit_vector.h"
#include "platform/kernel/sat/sat_context.h"
#include "platform/kernel/sat/sat_io.h"

#include <climits>

// ---- Boxes and words ------------------------------------------------------

void write_no_box()
{
    // Older layouts have no box field, so nothing may be written for them.
    if (get_save_version_number() >= 800)
        write_logical(false);
}

void read_skip_box()
{
    // The version test must come first: before 800 there is no logical to read, and reading one
    // would eat the next field. A stored box is six reals.
    if (restore_version_number() >= 800 && read_logical())
        for (int i = 0; i < 6; ++i)
            (void)read_real();
}

void write_no_uv_box()
{
    if (get_save_version_number() >= 1000)
        write_logical(false);
}

void read_skip_uv_box()
{
    // Same scheme as read_skip_box, with four reals for the two parameter ranges.
    if (restore_version_number() >= 1000 && read_logical())
        for (int i = 0; i < 4; ++i)
            (void)read_real();
}

// The true word is "reversed"; read_revbit relies on the same pairing.
void write_revbit(REVBIT sense) { write_logical(sense == REVERSED, "forward", "reversed"); }

REVBIT read_revbit() { return read_logical("forward", "reversed") ? REVERSED : FORWARD; }

void write_reverse_v(bool reverse_v) { write_logical(reverse_v, "forward_v", "reverse_v"); }

bool read_reverse_v() { return read_logical("forward_v", "reverse_v"); }

// ---- Analytic equations ---------------------------------------------------

void write_straight_fields(const straight& s)
{
    write_position(s.root_point);
    write_unit_vector(s.direction);
}

straight read_straight_fields()
{
    const SPAposition root = read_position();
    const SPAvector dir = read_vector();
    if (is_zero(dir))
        sat_bad_data_here("straight with a zero direction");
    return straight(root, stored_unit_vector(dir));
}

void write_ellipse_fields(const ellipse& e)
{
    write_position(e.centre);
    write_unit_vector(e.normal);
    write_vector(e.major_axis);
    write_real(e.radius_ratio);
}

ellipse read_ellipse_fields()
{
    const SPAposition centre = read_position();
    const SPAvector normal = read_vector();
    const SPAvector major = read_vector();
    const double ratio = read_real();
    // Written as !(ratio > 0.0) so that a NaN is rejected along with zero and negative ratios.
    if (is_zero(normal) || is_zero(major) || !(ratio > 0.0))
        sat_bad_data_here("degenerate ellipse");
    ellipse e;
    e.centre = centre;
    e.normal = stored_unit_vector(normal);
    // Kept at its stored length, unlike the normal, because it also gives the major radius.
    e.major_axis = major;
    e.radius_ratio = ratio;
    return e;
}

void write_plane_fields(const plane& p)
{
    write_position(p.root_point);
    write_unit_vector(p.normal);
    write_vector(p.u_deriv);
    write_reverse_v(p.reverse_v);
}

plane read_plane_fields()
{
    const SPAposition root = read_position();
    const SPAvector normal = read_vector();
    if (is_zero(normal))
        sat_bad_data_here("plane with a zero normal");
    // Records before 103 end here; the plane then gets its default parametrisation.
    if (restore_version_number() < 103)
        return plane(root, stored_unit_vector(normal));
    const SPAvector u = read_vector();
    const bool reverse_v = read_reverse_v();
    // A zero u direction also means the default parametrisation. reverse_v has been read by now,
    // so the stream stays in step, but its value is dropped.
    if (is_zero(u))
        return plane(root, stored_unit_vector(normal));
    return plane(root, stored_unit_vector(normal), u, reverse_v);
}

void write_cone_fields(const cone& c)
{
    write_ellipse_fields(c.base);
    // An unbounded range stands between the base ellipse and the angle; read_cone_fields reads
    // this interval and drops it.
    write_interval(SPAinterval(interval_infinite));
    write_real(c.sine_angle);
    write_real(c.cosine_angle);
    if (get_save_version_number() >= 400)
        write_real(c.u_param_scale);
    if (get_save_version_number() >= 103)
        write_revbit(c.reverse_u ? REVERSED : FORWARD);
}

cone read_cone_fields()
{
    const ellipse base = read_ellipse_fields();
    (void)read_interval();
    const double sine = read_real();
    const double cosine = read_real();
    // Handed to the cone as it is when the file is older than 400 and has no scale.
    double scale = 0.0;
    if (restore_version_number() >= 400)
        scale = read_real();
    bool reverse_u = false;
    if (restore_version_number() >= 103)
        reverse_u = read_revbit() == REVERSED;
    // A true sine and cosine have squares summing to 1. The test is loose: 0.6 and 0.8 give 1 and
    // pass, 0.3 and 0.3 give 0.18 and are rejected.
    if (sine * sine + cosine * cosine < 0.25)
        sat_bad_data_here("cone with a bad half angle");
    cone c(base, sine, cosine, scale, reverse_u);
    return c;
}

void write_sphere_fields(const sphere& s)
{
    write_position(s.centre);
    write_real(s.radius);
    write_unit_vector(s.uv_oridir);
    write_unit_vector(s.pole_dir);
    write_reverse_v(s.reverse_v);
}

sphere read_sphere_fields()
{
    const SPAposition centre = read_position();
    const double radius = read_real();
    // Only zero is refused; a negative radius is passed on with its sign.
    if (radius == 0.0)
        sat_bad_data_here("sphere of radius 0");
    if (restore_version_number() < 103)
        return sphere(centre, radius);
    const SPAvector origin = read_vector();
    const SPAvector pole = read_vector();
    const bool reverse_v = read_reverse_v();
    if (is_zero(origin) || is_zero(pole))
        sat_bad_data_here("sphere with a zero axis");
    return sphere(centre, radius, stored_unit_vector(origin), stored_unit_vector(pole), reverse_v);
}

void write_torus_fields(const torus& t)
{
    write_position(t.centre);
    write_unit_vector(t.normal);
    write_real(t.major_radius);
    write_real(t.minor_radius);
    write_unit_vector(t.uv_oridir);
    write_reverse_v(t.reverse_v);
}

torus read_torus_fields()
{
    const SPAposition centre = read_position();
    const SPAvector normal = read_vector();
    const double major = read_real();
    const double minor = read_real();
    // The major radius is not tested, so zero and negative values reach the torus as stored.
    if (is_zero(normal) || minor == 0.0)
        sat_bad_data_here("degenerate torus");
    if (restore_version_number() < 103)
        return torus(centre, stored_unit_vector(normal), major, minor);
    const SPAvector origin = read_vector();
    const bool reverse_v = read_reverse_v();
    if (is_zero(origin))
        sat_bad_data_here("torus with a zero origin direction");
    return torus(centre, stored_unit_vector(normal), major, minor, stored_unit_vector(origin), reverse_v);
}
