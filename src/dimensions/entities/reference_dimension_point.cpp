/*
 * Evaluates one end of a reference dimension and passes on what the dimension's plane needs from
 * it. regenerate_end refreshes the positions from the snap points first; then, by the owner's
 * type, it re-reads the measured circle or combines the face planes of both ends, and sets the
 * owner's plane from the result. update_display draws widgets from those positions and that plane,
 * so it shows what the last evaluation left. A finished widget drag enters through drop_widget,
 * which swaps the snap point and has the owner evaluate again. The end owns its snap points,
 * replaced ones included, and erases them in lose.
 */
#include "dimensions/entities/reference_dimension_point.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/geometry/arc_edge_geometry.h"
#include "dimensions/geometry/dimension_tolerances.h"
#include "dimensions/geometry/face_planes.h"
#include "dimensions/geometry/snap_point_view_position.h"
#include "dimensions/systems/parametric_dimension_update.h"
#include "geometry/vector/vector_geometry.h"
#include "model/history/event_recorders.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_references.h"

#include <cmath>
#include <string>

namespace dimensions {

// The return types of this function and own_fields are deduced, so both bodies have to stand
// before any code that calls them.
auto reference_dimension_point::own_links()
{
    using P = reference_dimension_point;
    return link_table<P>(model_link(&P::owner_, "get_OwnerEntity"), model_link(&P::snap1_, "get_Point1"),
                         model_link(&P::snap2_, "get_Point2"), model_link(&P::snap3_, "get_Point3"));
}

// The order of the entries is the order of the values in the saved record, so moving one would
// misread existing models. Flip has a default of false for models before version 147; a further
// field needs its own since() version in the same way.
auto reference_dimension_point::own_fields()
{
    using P = reference_dimension_point;
    return model_record<P>(record_link(&P::owner_), record_link(&P::snap1_), record_link(&P::snap2_),
                           record_link(&P::snap3_), record_flag(&P::flip_, "Flip").since(147, false),
                           record_position(&P::centre_).since(148), record_real(&P::radius_, "Radius").since(148),
                           record_real(&P::ratio_, "Ratio").since(148), record_unit_vector(&P::major_axis_).since(148),
                           record_unit_vector(&P::minor_axis_).since(148), record_unit_vector(&P::normal_).since(148),
                           record_real(&P::start_angle_, "Start angle").since(148),
                           record_real(&P::end_angle_, "End angle").since(148));
}

KERNEL_ENTITY_DEF_RECORD(reference_dimension_point, "reference_dimension_point")

bool is_reference_dimension_point(const ENTITY* e) { return is_type<reference_dimension_point>(e); }

reference_dimension_point::reference_dimension_point(reference_dimension* owner) : owner_(owner) {}

// Copies the computed values, which the saved record does not carry. replaced_ is left out because
// lose() erases the snap points in it, and a copied list would give two ends the same snap points
// to erase.
void reference_dimension_point::copy_fields(const reference_dimension_point& from)
{
    face_direction_ = from.face_direction_;
    for (int i = 0; i < 3; ++i)
        positions_[i] = from.positions_[i];
}

// Out-of-range indexes fall to the nearest end: 0 gives snap1_ and 7 gives snap3_. The result is
// null when that slot is empty.
snap_point* reference_dimension_point::get_Point(int index) const
{
    return index <= 1 ? snap1_ : index == 2 ? snap2_ : snap3_;
}

SPAposition reference_dimension_point::get_Position(int index) const
{
    const int i = index < 1 ? 1 : index > 3 ? 3 : index;
    return positions_[i - 1];
}

// Writes a computed value, so there is no backup() here. The next regenerate_end evaluates the
// same array again from the snap points, so a position set here is not a lasting move of the end.
void reference_dimension_point::set_Position(int index, const SPAposition& p)
{
    const int i = index < 1 ? 1 : index > 3 ? 3 : index;
    positions_[i - 1] = p;
}

void reference_dimension_point::set_Circle(const SPAposition& centre, double radius, double ratio,
                                           const SPAunit_vector& major, const SPAunit_vector& normal,
                                           double start_angle, double end_angle)
{
    // Has to come before the first assignment, so that undo gets the old circle and not a
    // half-changed one.
    backup();
    centre_ = centre;
    radius_ = radius;
    ratio_ = ratio;
    major_axis_ = major;
    normal_ = normal;
    // The product of two vectors is the cross product, so the order matters: normal Z and major X
    // give minor Y, while major * normal would give -Y and reverse the sense in which the angles
    // run.
    minor_axis_ = normalise(normal * major);
    start_angle_ = start_angle;
    end_angle_ = end_angle;
}

SPAunit_vector reference_dimension_point::face_normal() const
{
    return three_point_normal(positions_[0], positions_[1], positions_[2]);
}

bool reference_dimension_point::face_planes_line(const reference_dimension_point& start,
                                                 const reference_dimension_point& end, SPAposition& point,
                                                 SPAunit_vector& direction)
{
    return intersect_planes(start.positions_[0], start.face_normal(), end.positions_[0], end.face_normal(), point,
                            direction);
}

// Gives the owner's plane the circle's centre and axes. If an axis is zero, or the two are
// parallel and have no normal, the plane keeps its previous frame instead of receiving a
// degenerate one.
void reference_dimension_point::set_plane_from_circle()
{
    reference_dimension_coordinat_system* plane = owner_->get_Plane();
    if (plane == nullptr || plane->get_Kind() != plane_of_circle)
        return;
    const SPAunit_vector normal = normalise(major_axis_ * minor_axis_);
    if (is_zero(major_axis_) || is_zero(minor_axis_) || is_zero(normal))
        return;
    plane->set_Frame(centre_, major_axis_, minor_axis_, normal);
}

// Either end may run this, and it reads the positions of both and writes the face direction of
// both. When the two ends are regenerated in turn, the first run still sees the other end's
// earlier positions; the second run works with both up to date.
void reference_dimension_point::set_plane_across_faces()
{
    reference_dimension_point* start = owner_->get_StartPoint();
    reference_dimension_point* end = owner_->get_EndPoint();
    reference_dimension_coordinat_system* plane = owner_->get_Plane();
    if (start == nullptr || end == nullptr || plane == nullptr || plane->get_Kind() != plane_across_intersection)
        return;
    SPAposition on_line;
    SPAunit_vector along;
    // Parallel faces keep the directions and plane they had.
    if (!face_planes_line(*start, *end, on_line, along))
        return;
    const SPAunit_vector start_normal = start->face_normal();
    const SPAunit_vector end_normal = end->face_normal();
    if (owner_->get_Type() == intersection_line_dimension) {
        // The normal runs along the intersection line and Y is the start face's normal. With the
        // line along Z and the face normal Y, X becomes Y x Z = X, so the frame is right-handed.
        plane->set_Frame(on_line, normalise(start_normal * along), start_normal, along);
        return;
    }
    // The direction into each face: from the line to the face's point
    // farthest from it.
    const auto into_face = [&](reference_dimension_point& p) {
        // Starting below zero lets the first point be taken even when it lies on the line itself.
        double farthest = -1.0;
        SPAunit_vector d;
        for (int i = 0; i < 3; ++i) {
            const SPAposition foot = project_point_to_line(p.positions_[i], on_line, along);
            const double dist = distance_to_point(p.positions_[i], foot);
            // The tolerance makes a tie go to the earlier point: with distances 5, 5 and 3 the
            // first one decides, and rounding noise between the equal two cannot make the
            // direction jump from one regeneration to the next.
            if (dist > farthest + SPAresabs) {
                farthest = dist;
                d = normalise(p.positions_[i] - foot);
            }
        }
        return d;
    };
    SPAunit_vector start_dir = into_face(*start);
    SPAunit_vector end_dir = into_face(*end);
    if (is_zero(start_dir))
        start_dir = normalise(along * start_normal);
    if (is_zero(end_dir))
        end_dir = normalise(-(along * end_normal));
    start->face_direction_ = start_dir;
    end->face_direction_ = end_dir;
    // The flips enter only the signed directions used for the angle test below. The stored face
    // directions and the plane's X axis stay unflipped.
    const SPAunit_vector signed_start = start->flip_ ? normalise(-start_dir) : start_dir;
    const SPAunit_vector signed_end = end->flip_ ? normalise(-end_dir) : end_dir;
    // The start direction lies in the face and across the line, so its cross product with the face
    // normal runs along the line, in one sense or the other.
    SPAunit_vector normal = normalise(start_dir * start_normal);
    if (is_zero(normal))
        return;
    // Turns the normal over when the angle from start to end about it exceeds half a turn, so that
    // it is measured the short way. With start X, end -Y and normal Z the angle is 270 degrees;
    // about -Z it is 90. Directions on one line are left out, since their angle is 0 or 180
    // degrees and rounding alone could tip the test.
    if (!biparallel(signed_start, signed_end) &&
        compute_unit_vector_angle(signed_start, signed_end, &normal) > 3.141592653589793)
        normal = normalise(-normal);
    plane->set_Frame(on_line, start_dir, normalise(normal * start_dir), normal);
}

// Positions are refreshed before anything else because the circle's centre and the face planes are
// computed from them. An end without a valid reference dimension as owner returns early with its
// data untouched.
regen_status reference_dimension_point::regenerate_end()
{
    if (owner_ == nullptr || !is_reference_dimension(owner_))
        return regen_status(9, this);
    const int space = owner_->get_Space();
    snap_point* const snaps[3] = {snap1_, snap2_, snap3_};
    for (int i = 0; i < 3; ++i)
        (void)get_snap_point_view_position(snaps[i], space, positions_[i]);
    const int type = owner_->get_Type();
    const reference_dimension_coordinat_system* plane = owner_->get_Plane();
    const int kind = plane != nullptr ? plane->get_Kind() : -1;
    if ((type == radius_dimension || type == diameter_dimension) && kind == plane_of_circle) {
        backup();
        // Stands when the centre snap point is not on an edge of snap type 256, or the edge or its
        // arc cannot be found. The radius, axes and angles then keep their stored values around
        // the new centre.
        centre_ = positions_[0];
        // A centre snap point on an edge re-reads the circle of the edge
        // as it is now: the flat pattern's edge, or the solid's.
        if (auto* on_edge = dynamic_cast<snap_point_edge*>(snap1_); on_edge != nullptr && on_edge->get_SnapType() == 256) {
            const EDGE_REFERENCE reference = on_edge->get_EdgeReference();
            EDGE* edge = space == model_space ? reference.find_current_edge() : reference.find_edge();
            ArcEdgeGeometry g;
            if (edge != nullptr && get_arc_edge_geometry(edge, g)) {
                centre_ = g.centre;
                major_axis_ = g.major_direction;
                minor_axis_ = g.minor_direction;
                // The circle goes where its centre point went: a point the
                // part's transform carried takes its circle along, or the
                // circle would stay behind when the part moves.
                if (space != model_space) {
                    const FlatPatternPosition at = locate_in_flat_pattern(snap1_);
                    if (at.by_part_transform) {
                        centre_ = centre_ * at.part_transform;
                        // Normalising removes any scale in the transform, so the axes stay unit
                        // vectors.
                        major_axis_ = normalise(major_axis_ * at.part_transform);
                        minor_axis_ = normalise(minor_axis_ * at.part_transform);
                    }
                }
                radius_ = g.major_radius;
                ratio_ = g.radius_ratio;
                start_angle_ = g.start_angle;
                end_angle_ = g.end_angle;
                // Derived after the transform, so the normal turns with the carried axes.
                normal_ = normalise(major_axis_ * minor_axis_);
            }
        }
        set_plane_from_circle();
    } else if ((type == face_angle_dimension && space == model_space) || type == intersection_line_dimension) {
        if (kind == plane_across_intersection)
            set_plane_across_faces();
    }
    return regen_status(16, this);
}

// Hidden widgets are passed on as well, with shown false, so that the drawing learns of the
// change. Only empty snap point slots are skipped. Without a plane the widgets face along Z.
void reference_dimension_point::update_display()
{
    bool shown = owner_ != nullptr && owner_->get_ShowDisplayObjects() && !owner_->get_Hidden() &&
                 owner_->get_Type() != face_angle_dimension && owner_->get_Type() != intersection_line_dimension;
    if (shown) {
        const int bit =
            owner_->get_StartPoint() == this ? display_bits::start_point_widgets : display_bits::end_point_widgets;
        shown = (owner_->get_DisplayConfiguration() & bit) != 0;
    }
    const reference_dimension_coordinat_system* plane = owner_ != nullptr ? owner_->get_Plane() : nullptr;
    snap_point* const snaps[3] = {snap1_, snap2_, snap3_};
    for (int i = 0; i < 3; ++i) {
        if (snaps[i] == nullptr)
            continue;
        ReferenceDimensionWidget w;
        w.id = parameter::snap_point_1 + i;
        w.shown = shown;
        w.highlighted = get_Highlighted();
        w.position = positions_[i];
        w.normal = plane != nullptr ? plane->get_Axis(2) : SPAunit_vector(0, 0, 1);
        w.space = owner_ != nullptr ? owner_->get_Space() : model_space;
        reference_dimension_drawing().show_widget(this, w);
    }
}

bool reference_dimension_point::set_Highlighted(bool on)
{
    // The state has to be stored first, because update_display reads it back through
    // get_Highlighted.
    entity_qvl::set_Highlighted(on);
    update_display();
    return true;
}

bool reference_dimension_point::set_ShowDisplayObjects(bool on)
{
    // update_display tests the owner's flag, not this one, so the owner's must already be set for
    // the widgets to change.
    entity_qvl::set_ShowDisplayObjects(on);
    update_display();
    return true;
}

// Drops the drawing first, then erases the snap points that are not already lost, since undo or
// another erase may have taken them. The base class comes last.
void reference_dimension_point::lose()
{
    reference_dimension_drawing().forget(this);
    for (snap_point** s : {&snap1_, &snap2_, &snap3_}) {
        if (*s != nullptr && !(*s)->is_lost())
            (*s)->erase();
        *s = nullptr;
    }
    for (snap_point* s : replaced_)
        if (s != nullptr && !s->is_lost())
            s->erase();
    replaced_.clear();
    entity_qvl::lose();
}

bool reference_dimension_point::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    if (id != parameter::flip)
        return false;
    // Any non-zero value turns the flip on, and taken returns the value as passed: 5 is reported
    // as 5 but reads back as 1.
    set_Flip(value != 0);
    taken = value;
    return true;
}

bool reference_dimension_point::set_SnapPointParameter(ParameterId id, ATTRIB* snap, int /*flag*/)
{
    // A null snap clears the slot, while an attribute that is not a snap point is refused before
    // any slot changes.
    snap_point* point = snap != nullptr ? as_snap_point(snap) : nullptr;
    if (snap != nullptr && point == nullptr)
        return false;
    switch (id) {
    case parameter::snap_point_1:
        set_field(snap1_, point);
        return true;
    case parameter::snap_point_2:
        set_field(snap2_, point);
        return true;
    case parameter::snap_point_3:
        set_field(snap3_, point);
        return true;
    default:
        return false;
    }
}

int reference_dimension_point::get_IntegerParameter(ParameterId id) const
{
    return id == parameter::flip ? (flip_ ? 1 : 0) : 0;
}

// Null means either an empty slot or an id this end does not have.
ATTRIB* reference_dimension_point::get_SnapPointParameter(ParameterId id) const
{
    switch (id) {
    case parameter::snap_point_1:
        return snap1_;
    case parameter::snap_point_2:
        return snap2_;
    case parameter::snap_point_3:
        return snap3_;
    default:
        return nullptr;
    }
}

void reference_dimension_point::collect_if_depends(ENTITY_LIST& list)
{
    for (const snap_point* s : {snap1_, snap2_, snap3_})
        if (s != nullptr)
            s->add_Source_to_list(list);
}

bool reference_dimension_point::depends_on(const ENTITY_LIST& list) const
{
    for (const snap_point* s : {snap1_, snap2_, snap3_})
        if (s != nullptr && s->depends_on(list))
            return true;
    return entity_qvl::depends_on(list);
}

bool reference_dimension_point::references(const ENTITY_LIST& list, int flag) const
{
    for (const snap_point* s : {snap1_, snap2_, snap3_})
        if (s != nullptr && s->references(list, flag))
            return true;
    return entity_qvl::references(list, flag);
}

bool reference_dimension_point::get_DisplayText(IVMDisplayObject* object, std::string& text, int /*flag*/)
{
    if (object == nullptr || owner_ == nullptr)
        return false;
    const int index = reference_dimension_drawing().widget_id(object) - parameter::snap_point_1;
    const int type = owner_->get_Type();
    std::string prompt;
    // The comparisons rely on the order of the type values: linear types up to aligned_dimension,
    // then radius and diameter, then the angle and face types. A new type has to be placed with
    // this in mind. The first two groups prompt only for the first point.
    if (type <= aligned_dimension)
        prompt = index == 0 ? "Click and drag point" : "";
    else if (type <= diameter_dimension)
        prompt = index == 0 ? "Click and drag center" : "";
    else if (index >= 0 && index < (type == line_angle_dimension ? 2 : 3))
        prompt = "Click and drag point " + std::to_string(index + 1);
    if (prompt.empty())
        return false;
    text = prompt;
    return true;
}

bool reference_dimension_point::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    return owner_ != nullptr && owner_->append_context_menu(object, menu, flag);
}

bool reference_dimension_point::edit(int flag) { return owner_ != nullptr && owner_->edit(flag); }

bool reference_dimension_point::take_circle_of(ENTITY* edge, SPAposition& centre)
{
    if (owner_ == nullptr || edge == nullptr)
        return false;
    ArcEdgeGeometry g;
    // Both the edge's ratio and the one already held must be 1 within SPAresabs, so an end that
    // holds an ellipse does not take a circle.
    const bool arc = get_arc_edge_geometry(edge, g) && std::fabs(g.radius_ratio - 1.0) <= SPAresabs &&
                     std::fabs(ratio_ - 1.0) <= SPAresabs;
    // A half circle from 0 to pi serves a radius but not a diameter, which needs a span of two pi.
    const bool full = std::fabs(g.end_angle - g.start_angle - two_pi) <= SPAresabs;
    if (!arc || (owner_->get_Type() == diameter_dimension && !full))
        return false;
    set_Circle(g.centre, g.major_radius, g.radius_ratio, g.major_direction,
               normalise(g.major_direction * g.minor_direction), g.start_angle, g.end_angle);
    centre = g.centre;
    return true;
}

bool reference_dimension_point::drop_widget(int widget_id, ENTITY* picked, const SPAposition& candidate)
{
    if (owner_ == nullptr || widget_id < parameter::snap_point_1 || widget_id > parameter::snap_point_3)
        return false;
    const int index = widget_id - parameter::snap_point_1 + 1;
    const SPAposition drag_start = get_Position(index);
    bool replaced = false;
    SPAposition at = candidate;
    const int type = owner_->get_Type();
    // Runs before the position test because it moves the target from the picked point to the
    // circle's centre. A refused edge is then treated like empty space.
    if (picked != nullptr && (type == radius_dimension || type == diameter_dimension) && !take_circle_of(picked, at))
        picked = nullptr;
    if (picked != nullptr && !is_equal(at, drag_start))
        replaced = replace_dragged_snap_point(*this, widget_id, picked, at, replaced_);
    if (!replaced)
        positions_[index - 1] = drag_start;
    // Needed after a refused drop too, so that the dimension is evaluated from the restored
    // position.
    owner_->regenerate_end();
    // What the dimension drives follows its new end.
    if (replaced)
        (void)bring_parametric_dimension_up_to_date(owner_->get_ParametricDimension());
    return replaced;
}

}  // namespace dimensions
