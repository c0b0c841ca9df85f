#include "exchange/export/view_bodies.h"

#include "export/dxf/dxf_bend_lines.h"
#include "model/operations/attribute_removal.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <cmath>

namespace exchange {
namespace {

// A cylinder of the radius whose axis runs from s to e.
outcome make_line_cylinder(const SPAposition& s, const SPAposition& e, double radius, BODY*& cylinder)
{
    cylinder = nullptr;
    const SPAvector along = e - s;
    const double length = along.len();
    if (length <= SPAresabs)
        return make_failure(KERN_BAD_ARGUMENT, "a bend line of no length");
    const SPAunit_vector d = normalise(along);
    const SPAvector x_axis(1, 0, 0);
    SPAvector side = d * x_axis;
    if (side.len() <= SPAresnor)
        side = d * SPAvector(0, 1, 0);
    const SPAunit_vector m = normalise(side);
    outcome made = api_make_frustum(length, radius, radius, radius, cylinder);
    if (!made.ok())
        return made;
    const SPAtransf placing = coordinate_transf(s + along / 2.0, normalise(m * d), m);
    made = api_apply_transf(cylinder, placing);
    if (!made.ok()) {
        api_delent(cylinder);
        cylinder = nullptr;
    }
    return made;
}

// Turns the flat sheet into a solid reaching thickness below its plane.
outcome sweep_down(BODY* body, double thickness)
{
    ENTITY_LIST faces;
    outcome result = api_get_faces(body, faces);
    for (ENTITY* face : faces) {
        if (!result.ok())
            break;
        result = api_sw_face_vec(static_cast<FACE*>(face), 1, SPAvector(0, 0, -thickness), 0.0, 2);
    }
    return result;
}

std::string part_failure(const smpart& part, const std::string& what, const outcome& result)
{
    std::string why = "The part \"" + part.get_SMPartName() + "\" can not be exported: " + what;
    const std::string detail = result.message();
    if (!detail.empty())
        why += " (" + detail + ")";
    return why + ".";
}

// One part's flat-pattern body, held by bodies; false with why on failure.
bool add_flat_pattern_body(smpart& part, const ViewBodiesSettings& settings, ViewBodies& bodies, std::string& why)
{
    BODY* body = part.unite_Bodies(false, 0.0);
    if (body == nullptr) {
        why = part_failure(part, "its flat pattern could not be united", outcome());
        return false;
    }
    bodies.add_temporary(body);
    if (settings.curve_conversion) {
        // The curve conversion of flat bodies is not built yet.
        why = part_failure(part, "the conversion of its curves is not available",
                           make_failure(KERN_NOT_AVAILABLE, "not available"));
        return false;
    }
    if (settings.flat_pattern_mode == 1) {
        const outcome swept = sweep_down(body, part.get_Thickness());
        if (!swept.ok()) {
            why = part_failure(part, "its flat pattern could not be made solid", swept);
            return false;
        }
    }
    if (!settings.draw_bend_lines)
        return true;
    double thickness = 0.0;
    for (const export_dxf::BendLineSource& line : export_dxf::collect_bend_line_sources({&part}, thickness)) {
        BODY* cylinder = nullptr;
        if (!make_line_cylinder(line.p1, line.p2, settings.bend_line_cylinder_radius, cylinder).ok())
            continue;  // a line that cannot carry a cylinder is only left out
        const outcome united = api_unite(cylinder, body);
        if (!united.ok()) {
            api_delent(cylinder);
            why = part_failure(part, "a bend line could not be united with it", united);
            return false;
        }
    }
    return true;
}

}  // namespace

ViewBodies::~ViewBodies() { clear(); }

void ViewBodies::add_temporary(ENTITY* body)
{
    export_list_.add(body);
    delete_list_.add(body);
}

void ViewBodies::clear()
{
    for (ENTITY* body : delete_list_)
        api_delent(body);
    delete_list_.clear();
    export_list_.clear();
}

bool gather_view_bodies(const std::vector<smpart*>& parts, const ViewBodiesSettings& settings, ViewBodies& bodies,
                        std::string& why)
{
    for (smpart* part : parts) {
        if (part == nullptr)
            continue;
        bool ok = true;
        if (settings.three_d_view) {
            if (BODY* body = part->unite_Bodies3D())
                bodies.add_temporary(body);
        } else {
            ok = add_flat_pattern_body(*part, settings, bodies, why);
        }
        if (!ok) {
            bodies.clear();
            return false;
        }
    }
    // The system's own attributes mean nothing to other programs, and
    // unions carry some of them over from the model's bodies.
    for (ENTITY* body : bodies.export_list())
        strip_attrib_qvl(body);
    return true;
}

}  // namespace exchange
