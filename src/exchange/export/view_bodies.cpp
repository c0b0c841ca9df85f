#include "exchange/export/view_bodies.h"

#include "export/dxf/dxf_bend_lines.h"
#include "export/dxf/dxf_radius_lines.h"
#include "model/design/feature.h"
#include "model/design/reference_bend_lines.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/operations/attribute_removal.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "export/contours/flat_body_curves.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_point_array.h"

#include <cmath>
#include <memory>

namespace exchange {
namespace {

// A cylinder of the radius whose axis runs from s to e.
outcome make_line_cylinder(const SPAposition& s, const SPAposition& e, double radius, BODY*& cylinder)
{
    cylinder = nullptr;
    const SPAvector along = e - s;
    const double length = along.len();
    if (length <= SPAresabs)
        return make_failure(KERN_BAD_ARGUMENT, "a line of no length");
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

// The flat sheet as a solid reaching thickness below its plane. The flats
// of a pattern lie in one plane side by side, so a copy of the sheet is
// first merged into one face per connected piece (sewn and its coplanar
// faces joined, linear in its edges); each such face is then swept once in
// a body of its own, and the few pieces united. Sweeping the sheet's faces
// one by one and uniting each would cost a boolean per face on a growing
// solid, and a sweep of the whole unmerged sheet would leave inner walls
// where flats meet. solid is new; the sheet stays.
outcome make_solid_below(BODY* sheet, double thickness, BODY*& solid)
{
    solid = nullptr;
    ENTITY* copied = nullptr;
    outcome result = api_copy_entity(sheet, copied);
    BODY* merged = static_cast<BODY*>(copied);
    if (result.ok())
        result = api_clean_body(merged);
    ENTITY_LIST faces;
    if (result.ok())
        result = api_get_faces(merged, faces);
    for (ENTITY* e : faces) {
        if (!result.ok())
            break;
        FACE* face[] = {static_cast<FACE*>(e)};
        BODY* piece = nullptr;
        result = api_mk_by_faces(merged, 1, face, piece);
        if (!result.ok())
            break;
        ENTITY_LIST piece_faces;
        result = api_get_faces(piece, piece_faces);
        if (result.ok())
            result = api_sw_face_vec(static_cast<FACE*>(piece_faces[0]), 1, SPAvector(0, 0, -thickness), 0.0, 2);
        if (result.ok() && solid != nullptr)
            result = api_unite(piece, solid);
        else if (result.ok())
            solid = piece;
        if (!result.ok())
            api_delent(piece);
    }
    if (merged != nullptr)
        api_delent(merged);
    if (!result.ok() && solid != nullptr) {
        api_delent(solid);
        solid = nullptr;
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

struct LineStretch {
    SPAposition start, end;
};

// The bend lines a part's flat pattern shows, and the radius-line
// candidates beside its reference features' bend lines.
struct PartLines {
    std::vector<LineStretch> bend_lines;
    std::vector<LineStretch> radius_lines;
};

// The two borders of the bend zone of a reference feature's bend line, each
// kept unless it overlaps a radius line found before it.
void add_reference_radius_lines(const bend_line& line, double thickness, double tolerance, PartLines& lines)
{
    SPAposition s, e;
    if (!line.get_EdgeEndPositions(s, e) || (e - s).len() <= SPAresabs)
        return;
    const SPAunit_vector d = normalise(e - s);
    const double width = line.get_Angle() * (line.get_InnerRadius() + line.get_KFactor() * thickness / 2.0);
    const SPAvector half = SPAvector(-d.y(), d.x(), d.z()) * (width / 2.0);
    for (const SPAvector& side : {half, -half}) {
        GePointArray starts, ends;
        for (const LineStretch& found : lines.radius_lines) {
            starts.Add(GePoint4(found.start));
            ends.Add(GePoint4(found.end));
        }
        const GeLine candidate(GePoint4(s + side), GePoint4(e + side));
        if (!candidate.IsOverlappingAny(starts, ends, tolerance))
            lines.radius_lines.push_back({s + side, e + side});
    }
}

// The bend lines of the part (and of its reference features, with their
// radius-line candidates); false with why when a reference feature cannot
// give them.
bool collect_bend_lines(smpart& part, const ViewBodiesSettings& settings, PartLines& lines, std::string& why)
{
    std::vector<bend_line*> reference_lines;
    std::string reason;
    if (!collect_reference_bend_lines(part, reference_lines, reason)) {
        why = part_failure(part, reason, outcome());
        return false;
    }
    double thickness = part.get_Thickness();
    std::vector<export_dxf::BendLineSource> sources;
    if (!export_dxf::collect_bend_line_sources({&part}, thickness, sources, why))
        return false;
    for (const export_dxf::BendLineSource& line : sources)
        lines.bend_lines.push_back({line.p1, line.p2});
    // The reference features' bends were never cut as zones: their borders
    // are drawn beside them.
    for (const bend_line* line : reference_lines)
        add_reference_radius_lines(*line, part.get_Thickness(), settings.connection_tolerance, lines);
    return true;
}

// Where straight edges of the part's flats lie on each other: the borders
// of its bend zones, unless a drawn bend line lies there.
void collect_flat_radius_lines(smpart& part, const ViewBodiesSettings& settings, PartLines& lines)
{
    export_dxf::BendLineTable drawn;
    for (const LineStretch& line : lines.bend_lines) {
        export_dxf::BendLineEntry entry;
        entry.start = line.start;
        entry.end = line.end;
        drawn.lines.push_back(entry);
    }
    const std::vector<export_dxf::StraightEdge> edges =
        export_dxf::collect_radius_line_candidates({&part}, settings.straight_tolerance);
    for (const export_dxf::RadiusLine& line :
         export_dxf::CollectRadiusLines(edges, drawn, settings.connection_tolerance))
        lines.radius_lines.push_back({line.start, line.end});
}

// Adds a thin cylinder along every line to tool (made on the first); a line
// that cannot carry a cylinder (no length) is only left out.
outcome add_line_cylinders(const std::vector<LineStretch>& lines, double radius, BODY*& tool)
{
    for (const LineStretch& line : lines) {
        BODY* cylinder = nullptr;
        if (!make_line_cylinder(line.start, line.end, radius, cylinder).ok())
            continue;
        if (tool == nullptr) {
            tool = cylinder;
            continue;
        }
        const outcome united = api_unite(cylinder, tool);
        if (!united.ok()) {
            api_delent(cylinder);
            return united;
        }
    }
    return outcome();
}

// Unites the bend and radius lines' cylinders with body in one union: the
// cylinders are small, the pattern may be large, and each union with it
// costs about the same whatever the tool.
bool unite_line_cylinders(smpart& part, const PartLines& lines, const ViewBodiesSettings& settings, BODY* body,
                          std::string& why)
{
    BODY* tool = nullptr;
    outcome made = add_line_cylinders(lines.bend_lines, settings.bend_line_cylinder_radius, tool);
    if (made.ok())
        made = add_line_cylinders(lines.radius_lines, settings.radius_line_cylinder_radius, tool);
    if (made.ok() && tool != nullptr)
        made = api_unite(tool, body);  // consumes the tool when it succeeds
    if (!made.ok() && tool != nullptr)
        api_delent(tool);
    if (!made.ok()) {
        why = part_failure(part, "its bend and radius lines could not be united with it", made);
        return false;
    }
    return true;
}

// The flat body rebuilt from lines and arcs, united into one body that takes
// its place; body becomes null, and the part's place is emptied, when none
// of its faces lies flat. False with why when the curves cannot be converted
// or the rebuilt sheets not united.
bool convert_curves(smpart& part, const ViewBodiesSettings& settings, ViewBodies& bodies, BODY*& body, std::string& why)
{
    ENTITY_LIST converted;
    const outcome made =
        convert_flat_body_curves(converted, body, settings.ellipse_arcs, settings.spline_mode, settings.spline_points,
                                 settings.spline_tolerance, settings.max_arc_radius);
    if (!made.ok()) {
        why = part_failure(part, "the conversion of its curves is not available", made);
        return false;
    }
    if (converted.iteration_count() == 0) {
        bodies.remove_temporary(body);
        body = nullptr;
        return true;
    }
    auto* first = static_cast<BODY*>(converted[0]);
    outcome united;
    for (int i = 1; i < converted.iteration_count(); ++i) {
        if (united.ok())
            united = api_unite(static_cast<BODY*>(converted[i]), first);  // consumes the tool when it succeeds
        if (!united.ok())
            api_delent(converted[i]);
    }
    if (!united.ok()) {
        api_delent(first);
        why = part_failure(part, "its converted flat pattern could not be united", united);
        return false;
    }
    bodies.replace_temporary(body, first);
    body = first;
    return true;
}

// One part's flat-pattern body, held by bodies; false with why on failure.
bool add_flat_pattern_body(smpart& part, const ViewBodiesSettings& settings, ViewBodies& bodies, std::string& why)
{
    PartLines lines;
    if (settings.draw_bend_lines && !collect_bend_lines(part, settings, lines, why))
        return false;
    const bool radius_lines = settings.draw_radius_lines && !settings.has_enabled_bendinfo;
    if (radius_lines)
        collect_flat_radius_lines(part, settings, lines);
    else
        lines.radius_lines.clear();

    BODY* body = part.unite_Bodies(false, 0.0);
    if (body == nullptr) {
        why = part_failure(part, "its flat pattern could not be united", outcome());
        return false;
    }
    bodies.add_temporary(body);
    if (settings.curve_conversion) {
        if (!convert_curves(part, settings, bodies, body, why))
            return false;
        if (body == nullptr)
            return true;  // nothing flat: the part contributes nothing
    }
    if (settings.flat_pattern_mode == 1) {
        BODY* solid = nullptr;
        const outcome swept = make_solid_below(body, part.get_Thickness(), solid);
        if (!swept.ok() || solid == nullptr) {
            why = part_failure(part, "its flat pattern could not be made solid", swept);
            return false;
        }
        bodies.replace_temporary(body, solid);
        body = solid;
    }
    return unite_line_cylinders(part, lines, settings, body, why);
}

// Copies of the pipe bodies, without the system's attributes.
bool add_pipe_copies(const std::vector<BODY*>& pipes, ViewBodies& bodies, std::string& why)
{
    for (BODY* pipe : pipes) {
        if (pipe == nullptr)
            continue;
        ENTITY* copy = nullptr;
        const outcome copied = api_copy_entity(pipe, copy);
        if (!copied.ok() || copy == nullptr) {
            why = "A pipe body could not be copied for the export (" + copied.message() + ").";
            return false;
        }
        bodies.add_temporary(copy);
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

void ViewBodies::remove_temporary(ENTITY* body)
{
    // Rebuilt rather than holed: writers index the export list.
    ENTITY_LIST exported;
    for (ENTITY* e : export_list_) {
        if (e != body)
            exported.add(e);
    }
    export_list_ = exported;
    delete_list_.remove(body);
    api_delent(body);
}

void ViewBodies::add_kept(ENTITY* entity) { export_list_.add(entity); }

void ViewBodies::replace_temporary(ENTITY* old_body, ENTITY* new_body)
{
    ENTITY_LIST exported;
    for (ENTITY* e : export_list_)
        exported.add(e == old_body ? new_body : e);
    export_list_ = exported;
    delete_list_.remove(old_body);
    delete_list_.add(new_body);
    api_delent(old_body);
}

void ViewBodies::clear()
{
    for (ENTITY* body : delete_list_)
        api_delent(body);
    delete_list_.clear();
    export_list_.clear();
}

bool gather_view_bodies(const std::vector<smpart*>& parts, const ViewBodiesSettings& settings, ViewBodies& bodies,
                        std::string& why, const ViewModels& models)
{
    if (settings.three_d_view) {
        for (ENTITY* imported : models.imported)
            if (imported != nullptr)
                bodies.add_kept(imported);
        if (!add_pipe_copies(models.pipe_bodies, bodies, why)) {
            bodies.clear();
            return false;
        }
    }
    for (smpart* part : parts) {
        if (part == nullptr)
            continue;
        bool ok = true;
        if (settings.three_d_view) {
            // A part with solids whose union fails would be missing from a
            // file that reports success.
            if (BODY* body = part->unite_Bodies3D()) {
                bodies.add_temporary(body);
            } else if (part->get_Bodies3D().count() > 0) {
                why = part_failure(*part, "its 3D bodies could not be united", outcome());
                ok = false;
            }
        } else {
            ok = add_flat_pattern_body(*part, settings, bodies, why);
        }
        if (!ok) {
            bodies.clear();
            return false;
        }
    }
    // The system's own attributes mean nothing to other programs, and
    // copies and unions carry some of them over from the model's bodies.
    for (ENTITY* body : bodies.temporaries())
        strip_attrib_qvl(body);
    return true;
}

bool has_enabled_bendinfo(const std::vector<smpart*>& parts)
{
    for (smpart* part : parts) {
        if (part == nullptr)
            continue;
        for (ENTITY* object : part->get_FlatObjects()) {
            if (!is_flat_object(object))
                continue;
            for (ENTITY* e : static_cast<flat_object*>(object)->get_BendLines()) {
                if (!is_bend_line(e))
                    continue;
                ENTITY* info = static_cast<bend_line*>(e)->get_AttBendInfo();
                if (info != nullptr && is_bendinfo(info) && static_cast<bendinfo*>(info)->get_Enable() == 1)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace exchange
