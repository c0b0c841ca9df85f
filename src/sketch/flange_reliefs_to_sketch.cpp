#include "sketch/flange_reliefs_to_sketch.h"

#include "features/flange_bend_feature.h"
#include "features/flange_bend_placement.h"
#include "features/reference_frame.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/sketch_feature.h"

namespace flange_reliefs {

namespace {

constexpr double same_point = 1e-9;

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

// The bend's far edge in the model: the ends at relief 1 and relief 2.
bool far_edge(flange_bend_feature* bend, SPAposition& at_start, SPAposition& at_end)
{
    bend_object* zone = bend->get_BendObject();
    if (zone == nullptr)
        return false;
    const SPAposition start = bend->get_PositionParameter(flange_placement::relief1_id);
    const SPAposition end = bend->get_PositionParameter(flange_placement::relief2_id);
    VERTEX_REFERENCE r_start, r_end;
    SPAtransf frame;
    // The frame the zone's far corners give stands at the end corner with x
    // towards the start.
    if (!find_vertex_reference_at(zone, start, r_start) || !find_vertex_reference_at(zone, end, r_end) ||
        !reference_frame(r_end, r_start, 0, frame))
        return false;
    at_end = SPAposition(0.0, 0.0, 0.0) * frame;
    at_start = SPAposition((start - end).len(), 0.0, 0.0) * frame;
    return true;
}

// How far to lies from from along the unit direction. Only the part along
// the edge counts: the zone's corners are found on its developed strip, the
// sketch's on the bent flange, and the two agree only along the bend axis.
double along_edge(const SPAposition& from, const SPAposition& to, const SPAvector& direction)
{
    return (to - from) % direction;
}

}  // namespace

Adjusted adjust_to_sketch(flange_bend_feature* bend)
{
    Adjusted result;
    sketch_feature* sketch = bend != nullptr ? first_dependent_sketch(bend) : nullptr;
    if (sketch == nullptr || sketch->get_VertexCount() < 2 || sketch->get_FlatObject() == nullptr) {
        result.why = no_sketch;
        return result;
    }
    SPAposition p1, p2;
    if (!far_edge(bend, p1, p2) || (p2 - p1).len() < same_point) {
        result.why = "The bend's far edge cannot be found.";
        return result;
    }
    const SPAposition k0 = sketch->get_Vertex3DPosition(0), k1 = sketch->get_Vertex3DPosition(1);
    const SPAvector along = normalise(p2 - p1);
    // Inwards from each end counts as a wider relief.
    result.at_start = along_edge(p1, k1, along);
    result.at_end = along_edge(p2, k0, -along);
    const SPAvector back_in_model = result.at_end * along;

    const outcome done = api_run([&] {
        record_delta_state_event();
        const double old1 = bend->get_DoubleParameter(flange_placement::relief1_id);
        const double old2 = bend->get_DoubleParameter(flange_placement::relief2_id);
        double taken1 = 0.0, taken2 = 0.0;
        if (!bend->set_DoubleParameter(flange_placement::relief1_id, old1 + result.at_start, taken1, 1) ||
            !bend->set_DoubleParameter(flange_placement::relief2_id, old2 + result.at_end, taken2, 1))
            sys_error(KERN_BAD_ARGUMENT, "The bend does not take these relief widths.");
        record_change_double_event(bend, flange_placement::relief1_id, old1, taken1);
        record_change_double_event(bend, flange_placement::relief2_id, old2, taken2);
        if (regenerate_part(bend->get_SMPart(), bend).status.is_error())
            sys_error(KERN_BAD_ARGUMENT, "The part cannot be regenerated with the bend fitted to the sketch.");
        // The sketch stands on the bend's far edge, which moved: its
        // vertices move back by as much, so the outline stays where drawn.
        const SPAvector shift = back_in_model * sketch->get_FlatObject()->get_ReferenceToModelTransf().inverse();
        for (int i = 0; i < sketch->get_VertexCount(); ++i) {
            const SPAposition old = sketch->get_VertexPosition(i);
            const SPAposition moved = old + shift;
            (void)sketch->set_VertexPosition(i, moved, false, false, true);
            record_change_position_event(sketch, i, old, moved);
        }
        sketch->update_VertexDimensions();
        if (regenerate_part(bend->get_SMPart()).status.is_error())
            sys_error(KERN_BAD_ARGUMENT, "The part cannot be regenerated with the sketch moved.");
    });
    if (!done.ok()) {
        result.why = done.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace flange_reliefs
