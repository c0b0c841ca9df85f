// Several points of a sketch profile moved at once: vertices shifted
// together with the arcs between them, the whole profile translated, and
// each point such an edit moved recorded by itself, so that undo and redo
// give the profile back point for point.

#include "sketch/sketch_feature.h"

#include "model/history/event_recorders.h"
#include "model/objects/flat_object.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_profile_points.h"

#include <numeric>
#include <utility>

namespace {

using sketch_profile_points::same_point;
using sketch_profile_points::settle_straight_side;

// Which point of the profile a stored-point parameter names.
enum class StoredPoint { vertex, centre, middle };

struct StoredPointId {
    StoredPoint kind;
    int index;
};

StoredPointId stored_point_of(ParameterId id)
{
    if (id >= sketch_feature::stored_middle_base)
        return {StoredPoint::middle, id - sketch_feature::stored_middle_base};
    if (id >= sketch_feature::stored_centre_base)
        return {StoredPoint::centre, id - sketch_feature::stored_centre_base};
    return {StoredPoint::vertex, id - sketch_feature::stored_vertex_base};
}

}  // namespace

bool sketch_feature::shift_Vertices(const std::vector<int>& vertices, const SPAvector& shift)
{
    const int n = count_;
    std::vector<bool> moves(static_cast<std::size_t>(n), false);
    for (const int v : vertices) {
        if (!valid_vertex(v))
            return false;
        moves[static_cast<std::size_t>(v)] = true;
    }
    const auto moved = [&](int v) { return moves[static_cast<std::size_t>(v)]; };
    // The arcs' new places first, from the profile as it stands, so that a
    // refusal leaves everything as it was.
    std::vector<std::pair<int, RefittedArc>> arcs;
    for (int s = 0; s < n; ++s) {
        const int e = (s + 1) % n;
        if (get_Radius(s) == 0.0 || (!moved(s) && !moved(e)))
            continue;
        const SPAposition start = get_VertexPosition(s), end = get_VertexPosition(e);
        if (moved(s) && moved(e)) {
            arcs.emplace_back(s, RefittedArc{end + shift, get_ArcCenter(s) + shift, get_MidPoint(s) + shift});
            continue;
        }
        const std::optional<RefittedArc> followed = follow_arc_ends(
            start, get_MidPoint(s), end, get_Radius(s), moved(s) ? start + shift : start, moved(e) ? end + shift : end);
        if (!followed)
            return false;
        arcs.emplace_back(s, *followed);
    }
    const ProfileSnapshot was = snapshot_Profile();
    const SketchProfile before = build_sketch_profile(this, ProfilePositions::stored);
    backup();
    for (int v = 0; v < n; ++v)
        if (moved(v))
            positions_[static_cast<std::size_t>(v)] = positions_[static_cast<std::size_t>(v)] + shift;
    for (const auto& [segment, arc] : arcs) {
        store_ArcCenter(segment, arc.centre);
        store_MidPoint(segment, arc.middle);
    }
    for (int s = 0; s < n; ++s)
        if (moved(s) || moved((s + 1) % n))
            settle_straight_side(*this, s);
    // Corners carried past the others would turn the plate inside out or
    // make its outline cross itself.
    if (!keeps_OnePlate(before)) {
        put_back_Profile(was);
        return false;
    }
    return true;
}

bool sketch_feature::set_StoredPoint(ParameterId id, const SPAposition& p, SPAposition& taken)
{
    const StoredPointId stored = stored_point_of(id);
    if (!valid_vertex(stored.index))
        return false;
    const int n = count_;
    switch (stored.kind) {
    case StoredPoint::vertex: {
        const int v = stored.index;
        backup();
        positions_[static_cast<std::size_t>(v)] = p;
        for (const int s : {(v + n - 1) % n, v})
            settle_straight_side(*this, s);
        update_VertexDimension(v);
        break;
    }
    case StoredPoint::centre:
        store_ArcCenter(stored.index, p);
        break;
    case StoredPoint::middle:
        store_MidPoint(stored.index, p);
        break;
    }
    taken = get_StoredPoint(id);
    return apply_to_Body();
}

SPAposition sketch_feature::get_StoredPoint(ParameterId id) const
{
    const StoredPointId stored = stored_point_of(id);
    switch (stored.kind) {
    case StoredPoint::centre:
        return get_ArcCenter(stored.index);
    case StoredPoint::middle:
        return get_MidPoint(stored.index);
    case StoredPoint::vertex:
        break;
    }
    return get_VertexPosition(stored.index);
}

bool sketch_feature::translate_Vertices(const SPAvector& shift, bool keep_second_vertex, const SPAtransf& to_recorded)
{
    auto* plane = flat_ != nullptr ? dynamic_cast<sketch_plane*>(flat_->get_SketchPlane()) : nullptr;
    // The points a vertex may land on: those of what comes before the
    // sketch, so that a vertex moved onto one is bound to it.
    if (plane != nullptr)
        plane->update_SnapPoints(0xffff, this);
    const SketchOutline before = get_Outline();
    std::vector<int> every_vertex(static_cast<std::size_t>(count_));
    std::iota(every_vertex.begin(), every_vertex.end(), 0);
    // Every end of every arc moves by as much: nothing can refuse.
    (void)shift_Vertices(every_vertex, shift);
    for (int i = 0; i < count_; ++i) {
        const SPAposition at = get_VertexPosition(i);
        snap_point* used = nullptr;
        const SPAposition snapped = snap_VertexPosition(i, at, 0xffff, used);
        bool lands = true;
        if (!same_point(snapped, at)) {
            for (int k = 0; k < count_ && lands; ++k)
                lands = k == i || !same_point(get_VertexPosition(k), snapped);
            // Where the snap would put it onto another vertex, an arc beside
            // it cannot reach, or the profile would cross itself or turn the
            // other way round, it stays where the shift took it.
            const ProfileSnapshot shifted = snapshot_Profile();
            const SketchProfile unsnapped = build_sketch_profile(this, ProfilePositions::stored);
            lands = lands && place_Vertex(i, snapped);
            if (lands && !keeps_OnePlate(unsnapped)) {
                put_back_Profile(shifted);
                lands = false;
            }
        }
        // A vertex left short of its snap point lets go of any it had.
        if (i == 0 || (i == 1 && !keep_second_vertex))
            bind_VertexSnapPoint(i, lands ? used : nullptr);
    }
    if (plane != nullptr)
        plane->clear_SnapPoints();
    (void)apply_to_Body();
    update_VertexDimensions();
    // Recorded whole, the outline before and after (sketch_outline_gate.h).
    record_outline_change(*this, before, nullptr, to_recorded);
    return commit_Edit();
}
