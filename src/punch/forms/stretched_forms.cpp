#include "punch/forms/stretched_forms.h"

#include "punch/forms/form_boolean_options.h"
#include "punch/forms/form_tolerances.h"
#include "punch/forms/section_faces.h"

#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace punch::forms {

namespace {

// Positions and sweep vectors of the form frame, mirrored in the sheet's
// mid-plane for the popped-up form. A mirror in a horizontal plane leaves a
// turn about a vertical axis as it is, so axes are not mirrored.
struct FormFrame {
    double thickness;
    bool pop_down;
    SPAposition at(double x, double y, double z) const { return SPAposition(x, y, pop_down ? z : -thickness - z); }
    SPAvector along(double x, double y, double z) const { return SPAvector(x, y, pop_down ? z : -z); }
};

// The section swept along the vector into a solid, or null with nothing left.
BODY* swept_section(const std::vector<SectionEdge>& edges, const SPAvector& path)
{
    FACE* face = nullptr;
    BODY* body = make_section_sheet(edges, face);
    if (body == nullptr)
        return nullptr;
    if (!api_sw_face_vec(face, 1, path, 0.0, 2).ok()) {
        drop_body(body);
        return nullptr;
    }
    return body;
}

// A section of rim fillets of radius t about the lower face's rim points,
// an upper face concentric with the lower one (radius rho) and a straight
// inner edge is a simple loop while the upper face keeps a radius of its
// own; the fillets then stay apart and off the lower face. Nearer that
// limit the kernel's own search decides.
bool section_is_simple(double rho, double thickness) { return rho - thickness > 1e-3 * thickness; }

}  // namespace

void build_dimple_obround_form(double length, double width, double depth, double thickness, bool ends, bool pop_down,
                               BODY*& out)
{
    if (not_positive(length) || not_positive(width) || not_positive(depth) || not_positive(thickness))
        return;
    const double hw = width / 2.0;
    double h = depth;
    if (h > hw || is_equal(h, hw))
        h = hw - 0.0001;

    const FormFrame f{thickness, pop_down};
    const double t = thickness;
    // The lower face: the arc lowest on the centre line through the rims.
    const double rho = (hw * hw + h * h) / (2.0 * h);
    const double oz = rho - h - t;
    // Where each rim fillet (radius t about the lower rim point) touches the
    // upper face.
    const double to_centre = std::hypot(hw, oz + t);
    const double ty = hw - t * hw / to_centre;
    const double tz = -t + t * (oz + t) / to_centre;

    const auto section_at = [&](double x) {
        return std::vector<SectionEdge>{
            section_arc(f.at(x, hw, -t), f.at(x, hw, 0.0), f.at(x, ty, tz)),
            section_arc(f.at(x, 0.0, oz), f.at(x, ty, tz), f.at(x, -ty, tz)),
            section_arc(f.at(x, -hw, -t), f.at(x, -ty, tz), f.at(x, -hw, 0.0)),
            section_line(f.at(x, -hw, 0.0), f.at(x, -hw, -t)),
            section_arc(f.at(x, 0.0, oz), f.at(x, -hw, -t), f.at(x, hw, -t)),
            section_line(f.at(x, hw, -t), f.at(x, hw, 0.0)),
        };
    };
    BODY* channel = swept_section(section_at(-length / 2.0), f.along(length, 0.0, 0.0));
    if (channel == nullptr) {
        out = nullptr;
        return;
    }
    if (ends) {
        // Both ends go into the channel in one boolean: the engine then
        // takes the channel once rather than again after the first end.
        std::vector<BODY*> end_bodies;
        bool made = true;
        for (const double x : {-length / 2.0, length / 2.0}) {
            const std::vector<SectionEdge> half = {
                section_arc_facing(f.at(x, hw, -t), f.at(x, hw, 0.0), f.at(x, ty, tz), SPAvector(0.0, 1.0, 0.0)),
                section_arc(f.at(x, 0.0, oz), f.at(x, ty, tz), f.at(x, 0.0, -h)),
                section_line(f.at(x, 0.0, -h), f.at(x, 0.0, -h - t)),
                section_arc(f.at(x, 0.0, oz), f.at(x, 0.0, -h - t), f.at(x, hw, -t)),
                section_line(f.at(x, hw, -t), f.at(x, hw, 0.0)),
            };
            FACE* face = nullptr;
            BODY* end = make_section_sheet(half, face);
            if (end == nullptr) {
                made = false;
                break;
            }
            end_bodies.push_back(end);
            // Each end turns half a circle outwards about its vertical axis.
            const double turn = x < 0.0 ? std::numbers::pi : -std::numbers::pi;
            if (!api_sw_face_axis(face, 1, f.at(x, 0.0, -h), SPAvector(0.0, 0.0, 1.0), turn, 0, 0.0, 2).ok()) {
                made = false;
                break;
            }
        }
        // The ends meet the channel along its end sections only.
        const form_operands pieces{true, section_is_simple(rho, t)};
        if (!made || !unite_form_pieces(end_bodies, channel, pieces)) {
            for (BODY* end : end_bodies)
                drop_body(end);
            drop_body(channel);
            out = nullptr;
            return;
        }
    }
    out = channel;
}

void build_louver_1_form(double length, double width, double depth, double thickness, bool pop_down, BODY*& out)
{
    if (below_tolerance(thickness) || below_tolerance(length) || below_tolerance(width))
        return;
    const double x2 = length / 2.0;
    if (width > x2 || std::abs(width - x2) < input_tolerance)
        return;
    const double t = thickness;
    double h = depth;
    if (h < t || std::abs(h - t) < input_tolerance)
        h = t;
    if (h > width || std::abs(h - width) < input_tolerance)
        h = width;
    const double e = x2 - width;
    const double cut = -width / 2.0;
    const FormFrame f{t, pop_down};

    // The section in the plane of the cut, from the ends' centre out to the
    // rim: the lower face is the arc through its lowest point at the cut
    // and through the rim's lower edge; the upper face is concentric.
    const double rho = (width * width + h * h) / (2.0 * h);
    const double oz = rho - h - t;
    const double to_rim_x = x2 - e, to_rim_z = -t - oz;
    const double to_rim = std::hypot(to_rim_x, to_rim_z);
    const double rx = e + (rho - t) * to_rim_x / to_rim, rz = oz + (rho - t) * to_rim_z / to_rim;
    // The section's points as offsets outwards from the ends' centre line
    // (dx) and heights, placed by where each piece of the rim starts.
    const auto section = [&](const std::function<SPAposition(double, double)>& at) {
        return std::vector<SectionEdge>{
            section_arc_facing(at(width, -t), at(width, 0.0), at(rx - e, rz), at(1.0, 0.0) - at(0.0, 0.0)),
            section_arc(at(0.0, oz), at(rx - e, rz), at(0.0, -h)),
            section_line(at(0.0, -h), at(0.0, -h - t)),
            section_arc(at(0.0, oz), at(0.0, -h - t), at(width, -t)),
            section_line(at(width, -t), at(width, 0.0)),
        };
    };
    // The D-shaped rim: a quarter turn round each end's centre joined by the
    // straight back, the section kept square to the rim throughout. Each
    // piece is its own sweep so that the section never turns about a centre
    // it touches along a curved path.
    const SPAvector vertical(0.0, 0.0, 1.0);
    const auto quarter_turn = [&](double centre_x, const std::function<SPAposition(double, double)>& at) -> BODY* {
        FACE* face = nullptr;
        BODY* piece = make_section_sheet(section(at), face);
        if (piece != nullptr &&
            !api_sw_face_axis(face, 1, f.at(centre_x, cut, 0.0), vertical, std::numbers::pi / 2.0, 0, 0.0, 2).ok()) {
            drop_body(piece);
            return nullptr;
        }
        return piece;
    };
    BODY* louvre =
        swept_section(section([&](double dx, double z) { return f.at(e, cut + dx, z); }), f.along(-2.0 * e, 0.0, 0.0));
    BODY* first_end = quarter_turn(e, [&](double dx, double z) { return f.at(e + dx, cut, z); });
    BODY* second_end = quarter_turn(-e, [&](double dx, double z) { return f.at(-e, cut + dx, z); });
    // The quarter turns meet the straight piece along its end sections only.
    const bool simple = section_is_simple(rho, t);
    const bool joined = louvre != nullptr && first_end != nullptr && second_end != nullptr &&
                        unite_form_pieces({first_end, second_end}, louvre, form_operands{true, simple});
    if (!joined) {
        drop_body(second_end);
        drop_body(first_end);
        drop_body(louvre);
        out = nullptr;
        return;
    }

    // The tongue's end face along the cut leans back by the wedge the
    // lower face's extra length (its arc against the width) would need.
    const double theta = std::acos(std::clamp(-to_rim_z / to_rim, -1.0, 1.0));
    const double relief = h * std::tan((rho * theta - width) / rho);
    // The wedge is the triangle (cut, -t), (cut, -t - h), (cut + w, -t - h)
    // along the cut. Only its slanted side meets material: the louvre lies
    // at y >= cut, z >= -t - h and within the length. So the triangle is
    // grown past those bounds along that side, and the prism past the ends:
    // it takes the same material, but none of its faces lies on a face of
    // the louvre or touches the lower face where that runs flat along the
    // cut, which the engine would otherwise have to sort out at great cost.
    constexpr double beyond = 0.25;
    const double wedge_x = x2 + t;
    const SPAposition upper = f.at(wedge_x, cut - beyond * relief, -t + beyond * h);
    const SPAposition lower = f.at(wedge_x, cut + (1.0 + beyond) * relief, -t - (1.0 + beyond) * h);
    const SPAposition corner = f.at(wedge_x, cut - beyond * relief, -t - (1.0 + beyond) * h);
    BODY* wedge =
        swept_section({section_line(upper, corner), section_line(corner, lower), section_line(lower, upper)},
                      f.along(-2.0 * wedge_x, 0.0, 0.0));
    // The wedge crosses the louvre; a prism of a triangle is simple.
    if (wedge == nullptr || !subtract_form_piece(wedge, louvre, form_operands{false, simple})) {
        drop_body(wedge);
        drop_body(louvre);
        out = nullptr;
        return;
    }
    out = louvre;
}

void build_louver_2_form(double length, double width, double angle_degrees, double depth, double thickness,
                         bool pop_down, BODY*& out)
{
    if (std::abs(angle_degrees) > 90.0 || std::abs(std::abs(angle_degrees) - 90.0) < input_tolerance)
        return;
    if (below_tolerance(length) || below_tolerance(width) || below_tolerance(depth) || below_tolerance(thickness))
        return;
    const double t = thickness;
    const double x2 = length / 2.0;
    const double y2 = width / 2.0;
    double h = depth;
    if (h - (width + t) >= input_tolerance)
        h = width + t;
    const double taper = width * std::tan(angle_degrees * std::numbers::pi / 180.0);
    if (taper > x2 || std::abs(taper - x2) < input_tolerance)
        return;

    // The bend at which the upper face, Y long down the slope from the
    // hinge, reaches the depth h at the free edge.
    const double diagonal = std::hypot(width, t);
    const double phi = std::asin((h - t) / diagonal) + std::asin(t / diagonal);
    const double drop_y = y2 - width * std::cos(phi);
    const double drop_z = -t - width * std::sin(phi);

    const FormFrame f{t, pop_down};
    const SPAposition k0 = f.at(-x2, y2, -t), k1 = f.at(x2, y2, -t);
    const SPAposition f1 = f.at(x2 - taper, drop_y, drop_z), f0 = f.at(-(x2 - taper), drop_y, drop_z);
    const SPAvector up = f.along(0.0, -std::sin(phi), std::cos(phi));
    BODY* tongue =
        swept_section({section_line(k0, k1), section_line(k1, f1), section_line(f1, f0), section_line(f0, k0)}, t * up);
    if (tongue == nullptr) {
        out = nullptr;
        return;
    }
    const SPAposition top = f.at(-x2, y2, 0.0);
    const SPAposition turned = k0 + t * up;
    BODY* hinge = swept_section({section_line(k0, top), section_arc(k0, top, turned), section_line(turned, k0)},
                                f.along(length, 0.0, 0.0));
    if (hinge == nullptr || !api_unite(hinge, tongue).ok()) {
        drop_body(hinge);
        drop_body(tongue);
        out = nullptr;
        return;
    }
    out = tongue;
}

}  // namespace punch::forms
