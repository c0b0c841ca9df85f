#include "punch/forms/stretched_forms.h"

#include "punch/forms/form_tolerances.h"
#include "punch/forms/section_faces.h"

#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/topology/body.h"

#include <cmath>
#include <numbers>

namespace punch::forms {

namespace {

// Positions and sweep vectors of the form frame, mirrored in the sheet's
// mid-plane for the popped-up form. A mirror in a horizontal plane leaves a
// turn about a vertical axis as it is, so axes are not mirrored.
struct FormFrame {
    double thickness;
    bool pop_down;
    SPAposition at(double x, double y, double z) const
    {
        return SPAposition(x, y, pop_down ? z : -thickness - z);
    }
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

}  // namespace

void build_dimple_obround_form(double length, double width, double depth, double thickness, bool ends,
                               bool pop_down, BODY*& out)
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
        for (const double x : {-length / 2.0, length / 2.0}) {
            const std::vector<SectionEdge> half = {
                section_arc(f.at(x, hw, -t), f.at(x, hw, 0.0), f.at(x, ty, tz)),
                section_arc(f.at(x, 0.0, oz), f.at(x, ty, tz), f.at(x, 0.0, -h)),
                section_line(f.at(x, 0.0, -h), f.at(x, 0.0, -h - t)),
                section_arc(f.at(x, 0.0, oz), f.at(x, 0.0, -h - t), f.at(x, hw, -t)),
                section_line(f.at(x, hw, -t), f.at(x, hw, 0.0)),
            };
            FACE* face = nullptr;
            BODY* end = make_section_sheet(half, face);
            // Each end turns half a circle outwards about its vertical axis.
            const double turn = x < 0.0 ? std::numbers::pi : -std::numbers::pi;
            const bool made = end != nullptr &&
                              api_sw_face_axis(face, 1, f.at(x, 0.0, -h), SPAvector(0.0, 0.0, 1.0), turn, 0, 0.0, 2)
                                  .ok() &&
                              api_unite(end, channel).ok();
            if (!made) {
                drop_body(end);
                drop_body(channel);
                out = nullptr;
                return;
            }
        }
    }
    out = channel;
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
    BODY* tongue = swept_section({section_line(k0, k1), section_line(k1, f1), section_line(f1, f0),
                                  section_line(f0, k0)},
                                 t * up);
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
