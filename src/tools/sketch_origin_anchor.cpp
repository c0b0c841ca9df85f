#include "tools/sketch_origin_anchor.h"

#include "model/history/history_manager.h"
#include "model/root/smpart_manager.h"
#include "sketch/construction_entity.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "sketch/snap_point_kinds.h"

namespace sketch_origin {

namespace {

constexpr int every_snap_kind = 0xffff;

// The snap kinds of a line's end, mid and start point, by choice.
constexpr int snap_kind_of[3] = {4, 2, 1};

// The model's snap kinds with the wanted one added: the origin is found
// even where the user switched snapping to that kind off (the model's own
// setting stays as it is).
int snap_mask_with(int kind)
{
    history_manager* history = get_active_history_manager();
    smpart_manager* root = history == nullptr ? nullptr : history->get_SMPartManager();
    const int model_mask = root == nullptr ? every_snap_kind : root->get_SnapTypes();
    return model_mask | kind;
}

// The source's own snap point of that kind among the plane's: another
// line's point may stand at the same place (the new flat's base edge, drawn
// in flat-pattern coordinates, where the picked edge's projection lies
// before the part's regeneration places the plane), and the nearest snap
// point would then tie the sketch to a line that goes elsewhere.
snap_point* snap_point_of(const sketch_plane& plane, const construction_entity& source, int kind)
{
    for (snap_point* point : plane.get_SnapPoints()) {
        const auto* on_line = dynamic_cast<const snap_point_construction_line*>(point);
        if (on_line != nullptr && on_line->get_SnapType() == kind && on_line->get_SourceLine() == &source)
            return point;
    }
    return nullptr;
}

}  // namespace

bool anchor(sketch_plane& plane, sketch_feature& sketch, const construction_entity& source, int choice)
{
    SPAposition at;
    const bool known = choice >= line_end && choice <= line_start;
    if (!known || !source.get_SnapPosition(snap_kind_of[choice], at)) {
        sketch.set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, nullptr, 0);
        return false;
    }
    plane.update_SnapPoints(every_snap_kind, &sketch);
    SPAposition snapped;
    int kind = 0;
    snap_point* found = nullptr;
    plane.snap_Position(at, 1, &sketch, snapped, kind, found, snap_mask_with(snap_kind_of[choice]));
    if (snap_point* own = snap_point_of(plane, source, snap_kind_of[choice]))
        found = own;
    snap_point* origin = found == nullptr ? nullptr : found->copy_to_Feature(nullptr, &sketch);
    sketch.set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
    plane.clear_SnapPoints();
    return origin != nullptr;
}

}  // namespace sketch_origin
