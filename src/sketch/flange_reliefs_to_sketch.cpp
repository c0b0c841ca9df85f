#include "sketch/flange_reliefs_to_sketch.h"

#include "features/flange_bend_feature.h"
#include "features/flange_bend_placement.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/sketch_feature.h"

#include <cmath>

namespace flange_reliefs {

namespace {

constexpr double same_point = 1e-9;
// How far a first-side vertex may lie off the far edge's line.
constexpr double on_line = 1e-6;

// The first sketch after the bend that stands on the bend zone: its
// outline's origin is a corner of the zone (a sketch hangs from the zone's
// vertices, not from the feature, so the history's dependents miss it).
sketch_feature* first_dependent_sketch(flange_bend_feature* bend)
{
    const bend_object* zone = bend->get_BendObject();
    if (zone == nullptr)
        return nullptr;
    for (feature* f = bend->get_NextFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_sketch_feature(f))
            continue;
        auto* sketch = static_cast<sketch_feature*>(f);
        const flat_object* flat = sketch->get_FlatObject();
        if (flat != nullptr && flat->get_OriginReference().get_FlatObject() == zone)
            return sketch;
    }
    return nullptr;
}

// The bend's far corners, at relief 1 (p1) and relief 2 (p2), in the
// sketch's reference frame. A sketch that hangs from the bend has its
// origin on one of them and its x axis towards the other, so both lie on
// that axis whether the bend is shown bent or developed. False for a
// sketch that stands on anything else.
bool far_corners_in_sketch(flange_bend_feature* bend, const flat_object* sketch_flat, SPAposition& p1,
                           SPAposition& p2)
{
    bend_object* zone = bend->get_BendObject();
    if (zone == nullptr)
        return false;
    const SPAposition c1 = bend->get_PositionParameter(flange_placement::relief1_id);
    const SPAposition c2 = bend->get_PositionParameter(flange_placement::relief2_id);
    VERTEX_REFERENCE r1, r2;
    if (!find_vertex_reference_at(zone, c1, r1) || !find_vertex_reference_at(zone, c2, r2))
        return false;
    const SPAposition at_origin(0.0, 0.0, 0.0);
    const SPAposition along_axis((c1 - c2).len(), 0.0, 0.0);
    const VERTEX_REFERENCE origin = sketch_flat->get_OriginReference();
    const VERTEX_REFERENCE axis = sketch_flat->get_AxisDirectionReference();
    if (origin.is_equal(r2) && axis.is_equal(r1)) {
        p1 = along_axis;
        p2 = at_origin;
        return true;
    }
    if (origin.is_equal(r1) && axis.is_equal(r2)) {
        p1 = at_origin;
        p2 = along_axis;
        return true;
    }
    return false;
}

bool on_the_axis(const SPAposition& p) { return std::fabs(p.y()) <= on_line && std::fabs(p.z()) <= on_line; }

}  // namespace

Adjusted adjust_to_sketch(flange_bend_feature* bend)
{
    Adjusted result;
    sketch_feature* sketch = bend != nullptr ? first_dependent_sketch(bend) : nullptr;
    flat_object* sketch_flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    if (sketch == nullptr || sketch->get_VertexCount() < 2 || sketch_flat == nullptr) {
        result.why = no_sketch;
        return result;
    }
    SPAposition p1, p2;
    if (!far_corners_in_sketch(bend, sketch_flat, p1, p2) || (p2 - p1).len() < same_point) {
        result.why = not_on_far_edge;
        return result;
    }
    const SPAtransf to_reference = sketch_flat->get_ReferenceTransf().inverse();
    const SPAposition k0 = sketch->get_VertexPosition(0) * to_reference;
    const SPAposition k1 = sketch->get_VertexPosition(1) * to_reference;
    // A first side off the far edge's line has no relief widths that would
    // put the bend under it.
    if (!on_the_axis(k0) || !on_the_axis(k1)) {
        result.why = not_on_far_edge;
        return result;
    }
    const SPAvector edge = p2 - p1;
    const SPAvector from_p1 = k1 - p1, from_p2 = k0 - p2;
    // Relief 1 grows while the sketch's end stops short of its corner
    // (inwards, towards p2); relief 2 while its start lies inwards of p2.
    result.at_start = (from_p1 % edge) > 0.0 ? from_p1.len() : -from_p1.len();
    result.at_end = (from_p2 % edge) > 0.0 ? -from_p2.len() : from_p2.len();
    const SPAvector shift_back = p2 - k0;

    // The user reads the step's own words, without the kernel's error name.
    std::string failed_step;
    const auto fail = [&failed_step](const char* why) {
        failed_step = why;
        sys_error(KERN_BAD_ARGUMENT, why);
    };
    // The frame the sketch stands in before the edit: a redo sets the moved
    // points before its regeneration moves that frame.
    const SPAtransf noted_frame = sketch_flat->get_ReferenceTransf();
    const outcome done = api_run([&] {
        record_delta_state_event();
        const double old1 = bend->get_DoubleParameter(flange_placement::relief1_id);
        const double old2 = bend->get_DoubleParameter(flange_placement::relief2_id);
        const double wanted1 = old1 + result.at_start, wanted2 = old2 + result.at_end;
        double taken1 = 0.0, taken2 = 0.0;
        if (!bend->set_DoubleParameter(flange_placement::relief1_id, wanted1, taken1, 1) ||
            !bend->set_DoubleParameter(flange_placement::relief2_id, wanted2, taken2, 1))
            fail("The bend does not take these relief widths.");
        // The bend repairs widths that would make its reliefs overlap; the
        // sketch could then no longer stand on its corners.
        if (std::fabs(taken1 - wanted1) > same_point || std::fabs(taken2 - wanted2) > same_point)
            fail(too_narrow);
        record_change_double_event(bend, flange_placement::relief1_id, old1, taken1);
        record_change_double_event(bend, flange_placement::relief2_id, old2, taken2);
        if (regenerate_part(bend->get_SMPart(), bend).status.is_error())
            fail("The part cannot be regenerated with the bend fitted to the sketch.");
        // The sketch stands on the bend's corner, which moved with relief
        // 2: its vertices move back by as much, so the outline stays where
        // it was drawn, and vertex 0 (and vertex 1) is bound again to the
        // bend's corner it lands on. A fit that grows relief 1 by just its
        // old width leaves vertex 1 bound as it was. The moves are recorded
        // in the frame noted, as a redo sets them.
        const SPAtransf to_sketch = sketch_flat->get_ReferenceTransf();
        const SPAvector shift = shift_back * to_sketch;
        const SPAtransf back_to_noted_frame = (noted_frame.inverse() * to_sketch).inverse();
        if (!sketch->translate_Vertices(shift, std::fabs(result.at_start - old1) <= same_point, back_to_noted_frame))
            fail("The part cannot be regenerated with the sketch moved.");
    });
    if (!done.ok()) {
        result.why = failed_step.empty() ? done.message() : failed_step;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace flange_reliefs
