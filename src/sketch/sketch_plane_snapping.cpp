/*
 * Collects the points a position can snap to on a sketch plane, hooks them to the plane as
 * attributes and picks the nearest one. update_SnapPoints clears the old points, gathers new ones
 * from the features after the plane and from its construction entities, and last copies their
 * kinds and positions into a cache. find_nearest_SnapPoint reads the cache while it is marked as
 * kept and the attributes otherwise; adopting or clearing points drops it. snap_Position tries the
 * points first, then the grid, and reports the outcome.
 */
#include "sketch/sketch_plane.h"

#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/neighbours/tool_manager_interface.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/edge.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/ops/listing.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "sketch/construction_line.h"
#include "sketch/grid_snap.h"
#include "sketch/punch_centres.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch/sketch_snap_points.h"

namespace {

// The designer's snap switch; on when no options are loaded.
bool designer_snap_on() { return COptionsHolder::GetSheet() == nullptr || COptionsHolder::GetDesigner().m_blnSnap; }

// The model's snap mask (the Snap Points Filter), every kind without a model.
int model_snap_mask(const sketch_plane& plane)
{
    const smpart* part = plane.get_SMPart();
    const smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    return root != nullptr ? root->get_SnapTypes() : snap_every_kind;
}

// Tells the user what a position snapped to: a point's kind at the cursor
// and in the status bar; the grid and a projection only in the status bar
// (the cursor tip goes, it would name a point that is not there); nothing
// found clears the status bar. Join corners and stored positions say nothing.
void report_snapped_kind(int kind)
{
    if (kind == 0) {
        services::set_status_text("");
        return;
    }
    if (kind == snap_join_corner || kind == snap_stored_position)
        return;
    const std::string text = snap_type_text(kind);
    if (text.empty())
        return;
    if (IQVLToolManager* tools = services::get_active_tool_manager()) {
        const bool at_cursor = kind != snap_projection && kind != snap_grid;
        tools->SetText(at_cursor, at_cursor ? text : std::string());
    }
    services::set_status_text(text);
}

}  // namespace

std::vector<snap_point*> sketch_plane::get_SnapPoints() const
{
    std::vector<snap_point*> points;
    for (ATTRIB* a = attrib(); a != nullptr; a = a->next())
        if (snap_point* s = as_snap_point(a))
            points.push_back(s);
    return points;
}

void sketch_plane::clear_SnapPoints()
{
    // The cursor must not go on naming a point that is no longer offered.
    if (IQVLToolManager* tools = services::get_active_tool_manager())
        tools->SetText(false, std::string());
    snap_points_active_ = false;
    forget_SnapPositions();
    // The tail is about to be erased with the rest, and adopt_SnapPoint would otherwise hook the
    // next point after it. The loop below runs over a copied list, so erasing does not disturb the
    // walk along the attribute chain.
    snap_tail_ = nullptr;
    for (snap_point* s : get_SnapPoints())
        s->erase();
}

void sketch_plane::adopt_SnapPoint(snap_point* s)
{
    if (s == nullptr)
        return;
    // The first point after a clear is hooked with a null tail, later ones behind the point
    // adopted before them. The cache lacks the new point, so it is dropped as well.
    s->hook_after(snap_tail_, this);
    snap_tail_ = s;
    forget_SnapPositions();
}

void sketch_plane::forget_SnapPositions()
{
    // The flag, not the size of the list, says whether the cache counts: an empty list with the
    // flag set means that the plane has no points.
    snap_positions_kept_ = false;
    snap_positions_.clear();
}

void sketch_plane::remember_SnapPositions()
{
    snap_positions_.clear();
    for (snap_point* s : get_SnapPoints()) {
        // A point that yields no position is kept with has_position false, and the search passes
        // over it.
        kept_snap_position kept{s, s->get_SnapType(), false, {}};
        kept.has_position = s->get_LocalPosition(kept.position);
        snap_positions_.push_back(kept);
    }
    snap_positions_kept_ = true;
}

// Finds the point nearest p among the kinds in mask, and accepts it when it lies closer than twice
// the x snap spacing: with a spacing of 5, a point at 9.9 is taken and one at 10 is not. found may
// be set even when the result is false, so callers go by the result.
bool sketch_plane::find_nearest_SnapPoint(const SPAposition& p, snap_point*& found, int mask) const
{
    found = nullptr;
    double best = 1e300;
    if (snap_positions_kept_) {
        for (const kept_snap_position& kept : snap_positions_) {
            if ((kept.kind & mask) == 0 || !kept.has_position)
                continue;
            const double d = distance_to_point(p, kept.position);
            // An intersection wins a tie: where a vertex and an intersection both lie 3 away, the
            // intersection is taken whichever comes first.
            if (d < best || (kept.kind == snap_intersection && d <= best)) {
                best = d;
                found = kept.point;
            }
        }
        return found != nullptr && 2.0 * snap_x_ > best;
    }
    // Without a cache the positions are asked of the points themselves. The choice has to stay the
    // same as in the loop above, so a change to one belongs in both.
    for (ATTRIB* a = attrib(); a != nullptr; a = a->next()) {
        snap_point* s = as_snap_point(a);
        if (s == nullptr)
            continue;
        const int kind = s->get_SnapType();
        SPAposition q;
        if ((kind & mask) == 0 || !s->get_LocalPosition(q))
            continue;
        const double d = distance_to_point(p, q);
        if (d < best || (kind == snap_intersection && d <= best)) {
            best = d;
            found = s;
        }
    }
    return found != nullptr && 2.0 * snap_x_ > best;
}

SPAposition sketch_plane::snap_to_Grid(double x, double y, double z) const
{
    // Both switches have to be on, the designer's and the plane's own. z passes through unchanged
    // either way.
    if (!designer_snap_on() || !snap_on_)
        return {x, y, z};
    return {round_to_grid(x, snap_x_), round_to_grid(y, snap_y_), z};
}

// Returns true in each case; kind and found tell what happened. With no point near and the plane's
// snap off, q stays p and kind stays 0. Holding Ctrl skips the snap points but not the grid.
bool sketch_plane::snap_Position(const SPAposition& p, int /*flag*/, feature* /*editing*/, SPAposition& q, int& kind,
                                 snap_point*& found, int mask, bool held_ctrl)
{
    kind = 0;
    q = p;
    found = nullptr;
    snap_point* nearest = nullptr;
    if (!held_ctrl && find_nearest_SnapPoint(p, nearest, mask & model_snap_mask(*this)) &&
        nearest->get_LocalPosition(q)) {
        found = nearest;
        kind = nearest->get_SnapType();
    } else if (snap_on_) {
        // The grid is laid out in the plane's own frame, so the position is taken into that frame,
        // rounded there and brought back.
        const SPAposition in_frame = p * inverse_coordinate_;
        q = snap_to_Grid(in_frame.x(), in_frame.y(), in_frame.z()) * coordinate_;
        kind = snap_grid;
    }
    report_snapped_kind(kind);
    grow_Extent(q * inverse_coordinate_);
    return true;
}

void sketch_plane::update_SnapPoints(int mask, feature* stop)
{
    clear_SnapPoints();
    // This has to follow clear_SnapPoints, which switches the flag off.
    snap_points_active_ = true;
    // The walk starts behind the plane itself and ends before stop, so that a feature being edited
    // is not offered its own points or those of later features.
    for (feature* f = get_NextFeature(); f != nullptr && f != stop; f = f->get_NextFeature()) {
        if (f->get_Suppressed() != 0 || f->get_Invalid() != 0)
            continue;
        if ((mask & snap_centre) != 0 && f->get_SketchPlane() == this && punch_centres().is_punch(f))
            adopt_SnapPoint(new snap_point_punch_center(nullptr, nullptr, front_side_, f, snap_centre));
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects)
            if (is_flat_object(o) && static_cast<flat_object*>(o)->get_SketchPlane() == this)
                create_flat_snap_points(static_cast<flat_object*>(o), this, mask);
        if (is_fillet_feature(f))
            for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(f); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
                add_ArcSnapPoint(c, this, mask);
    }
    if ((mask & snap_vertex) != 0) {
        if (get_OriginReference().is_set())
            adopt_SnapPoint(new snap_point_vertex(nullptr, nullptr, front_side_, get_OriginReference()));
        if (get_AxisDirectionReference().is_set())
            adopt_SnapPoint(new snap_point_vertex(nullptr, nullptr, front_side_, get_AxisDirectionReference()));
    }
    // The stop feature and what follows from it: the part's features hand
    // the collection on to each other (and to their snap points) twice, so
    // that what an earlier entry depends on through a later one is found.
    ENTITY_LIST dependents;
    if (stop != nullptr) {
        dependents.add(stop);
        if (feature* first = get_SMPart() != nullptr ? get_SMPart()->get_FirstFeature() : nullptr)
            for (int pass = 0; pass < 2; ++pass)
                first->collect_following_dependents(dependents);
    }
    const std::vector<construction_entity*> entities = get_ConstructionEntities();
    auto usable = [&](const construction_entity* e) { return stop == nullptr || !e->references(dependents, 0); };
    for (std::size_t i = 0; i < entities.size(); ++i) {
        construction_entity* e = entities[i];
        if (!usable(e))
            continue;
        e->create_SnapPoints(this, mask);
        if ((mask & snap_intersection) == 0 || !is_construction_line(e))
            continue;
        // Starting at i + 1 takes each pair once: four lines give six pairs to test.
        for (std::size_t j = i + 1; j < entities.size(); ++j) {
            construction_entity* later = entities[j];
            SPAposition crossing;
            if (!is_construction_line(later) || !usable(later) || !e->get_Intersection(later, crossing))
                continue;
            // The crossing found above merely proves that the lines meet. The snap point is built
            // on the two lines, not on that position.
            adopt_SnapPoint(new snap_point_intersection(nullptr, nullptr, front_side_,
                                                        static_cast<construction_line*>(e),
                                                        static_cast<construction_line*>(later)));
        }
    }
    // This comes last because each adopt_SnapPoint drops the cache.
    remember_SnapPositions();
}
