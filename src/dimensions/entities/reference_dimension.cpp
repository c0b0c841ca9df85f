/*
 * Implements a dimension that owns two end points and a plane and, for the intersection line type,
 * an edge along the line where its ends' face planes meet. Display switches and regeneration pass
 * down to the ends and the plane before the dimension updates its own display. Parameters are
 * chosen by id, and the plane's own are handed on to it. A text drag runs from press through moves
 * to its end, and only the end stores a new location and text parameter.
 */
#include "dimensions/entities/reference_dimension.h"

#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/geometry/face_planes.h"
#include "model/history/event_recorders.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_io.h"
#include "platform/kernel/topology/edge.h"

namespace dimensions {

// The return type is deduced, so this definition must stand before the first code that calls it.
auto reference_dimension::own_links()
{
    using D = reference_dimension;
    return link_table<D>(model_link(&D::manager_, "get_Manager"), model_link(&D::previous_, "get_Previous"),
                         model_link(&D::next_, "get_Next"), model_link(&D::start_point_, "get_StartPoint"),
                         model_link(&D::end_point_, "get_EndPoint"), model_link(&D::plane_, "get_Plane"),
                         model_link(&D::parametric_dimension_, "get_ParametricDimension"),
                         model_link(&D::intersection_edge_, "get_IntersectionEdge"));
}

// The entries follow the order of the saved record. read_version_146_extra must therefore stay
// between the text parameter and the parametric dimension, where the extra integer lies.
auto reference_dimension::own_fields()
{
    using D = reference_dimension;
    return model_record<D>(
        record_link(&D::manager_), record_link(&D::previous_), record_link(&D::next_), record_int(&D::space_, "Space"),
        record_int(&D::type_, "Type"), record_int(&D::display_configuration_, "Display configuration"),
        record_string(&D::text_, "Text"), record_link(&D::start_point_), record_link(&D::end_point_),
        record_link(&D::plane_), record_position(&D::location_), record_real(&D::text_parameter_, "Text parameter"),
        record_hook(nullptr, &D::read_version_146_extra), record_link(&D::parametric_dimension_).since(148),
        record_link(&D::intersection_edge_).since(150), record_position(&D::line_start_).since(150),
        record_position(&D::line_end_).since(150));
}

KERNEL_ENTITY_DEF_RECORD(reference_dimension, "reference_dimension")

bool is_reference_dimension(const ENTITY* e) { return is_type<reference_dimension>(e); }

reference_dimension::reference_dimension(reference_dimension_manager* manager) : manager_(manager)
{
    if (manager != nullptr)
        manager->append_item(this);
}

void reference_dimension::read_version_146_extra(int version)
{
    // Files of this one model version carry an integer nothing reads.
    if (version == 146)
        (void)read_int();
}

// Takes over members that the record in own_fields leaves out. The drag state and display_made_
// are not copied.
void reference_dimension::copy_fields(const reference_dimension& from)
{
    measure_direction_ = from.measure_direction_;
    offset_direction_ = from.offset_direction_;
    display_string_ = from.display_string_;
    overlay_string_ = from.overlay_string_;
    placement_offset_ = from.placement_offset_;
}

SPAposition reference_dimension::get_PlanePoint() const
{
    if (plane_ == nullptr)
        return SPAposition(0, 0, 0);
    // With origin (1, 0, 0), axis 2 equal to (0, 0, 1) and offset 5 the point is (1, 0, 5).
    return plane_->get_Origin() + plane_->get_Offset() * SPAvector(plane_->get_Axis(2));
}

// ---- list membership and life ----------------------------------------------

void reference_dimension::delete_intersection_edge()
{
    if (intersection_edge_ == nullptr)
        return;
    EDGE* edge = intersection_edge_;
    // The member is cleared before the edge is deleted, so it does not point at a deleted entity.
    // An edge that is already lost is only let go.
    set_field(intersection_edge_, static_cast<EDGE*>(nullptr));
    if (!edge->is_lost())
        (void)api_del_entity(edge);
}

// Leaves the manager's list and drops the edge before the base class does its part. The edge need
// not be kept, because update_IntersectionLine makes a new one when it finds none.
void reference_dimension::erase()
{
    if (manager_ != nullptr)
        manager_->remove_item(this);
    delete_intersection_edge();
    entity_qvl::erase();
}

// The counterpart of attach, which uses manager_ to put the dimension back on the list; manager_
// is therefore not cleared here.
void reference_dimension::detach()
{
    if (manager_ != nullptr)
        manager_->remove_item(this);
    delete_intersection_edge();
    entity_qvl::detach();
}

void reference_dimension::attach(ENTITY* follow, int flag)
{
    if (manager_ != nullptr) {
        // The type test must come before the cast, which checks nothing at run time. A flag of 0,
        // or a follow that is some other kind of entity, puts the dimension at the end of the list
        // instead.
        if ((follow == nullptr || is_reference_dimension(follow)) && flag != 0)
            manager_->insert_item(this, static_cast<reference_dimension*>(follow));
        else
            manager_->append_item(this);
    }
    entity_qvl::attach(follow, flag);
}

void reference_dimension::lose()
{
    reference_dimension_drawing().forget(this);
    delete_intersection_edge();
    // The ends and the plane belong to the dimension and go with it.
    const auto lose_owned = [](entity_qvl* owned) {
        // An end or plane may have been lost on its own before; it must not be lost a second time.
        if (owned != nullptr && !owned->is_lost())
            owned->lose();
    };
    lose_owned(start_point_);
    lose_owned(end_point_);
    lose_owned(plane_);
    // Cleared so that the base class, and whatever it calls, finds no pointers to lost entities.
    start_point_ = nullptr;
    end_point_ = nullptr;
    plane_ = nullptr;
    entity_qvl::lose();
}

bool reference_dimension::set_ShowDisplayObjects(bool on)
{
    // Set even when on is false. Otherwise the next regenerate_end would take the display as never
    // made and switch it on again.
    display_made_ = true;
    // The base state changes first because update_IntersectionLine reads it through
    // get_ShowDisplayObjects.
    entity_qvl::set_ShowDisplayObjects(on);
    if (start_point_ != nullptr)
        start_point_->set_ShowDisplayObjects(on);
    if (end_point_ != nullptr)
        end_point_->set_ShowDisplayObjects(on);
    if (plane_ != nullptr)
        plane_->set_ShowDisplayObjects(on);
    if (type_ == intersection_line_dimension)
        update_IntersectionLine();
    update_display();
    return true;
}

bool reference_dimension::set_Highlighted(bool on)
{
    // Comes before update_IntersectionLine, which passes get_Highlighted on to the drawing.
    entity_qvl::set_Highlighted(on);
    if (start_point_ != nullptr)
        start_point_->set_Highlighted(on);
    if (end_point_ != nullptr)
        end_point_->set_Highlighted(on);
    if (plane_ != nullptr)
        plane_->set_Highlighted(on);
    if (type_ == intersection_line_dimension)
        update_IntersectionLine();
    return true;
}

// Unlike showing and highlighting, hiding is not passed on to the ends and the plane. The
// intersection edge is deleted while the dimension is hidden and made again when it is shown.
bool reference_dimension::set_Hidden(bool on)
{
    entity_qvl::set_Hidden(on);
    if (type_ == intersection_line_dimension)
        update_IntersectionLine();
    return true;
}

// ---- the intersection line ---------------------------------------------------

void reference_dimension::update_intersection_segment()
{
    SPAposition on_line;
    SPAunit_vector along;
    // A segment needs both ends and a common line of their face planes; lacking either, the edge
    // goes.
    if (start_point_ == nullptr || end_point_ == nullptr ||
        !reference_dimension_point::face_planes_line(*start_point_, *end_point_, on_line, along)) {
        delete_intersection_edge();
        return;
    }
    const auto foot = [&](const reference_dimension_point* p, int i) {
        const SPAposition q = p->get_Position(i);
        // Drops q at a right angle onto the line; % is the dot product, and along has length 1, so
        // no division is needed. With on_line at the origin, along (1, 0, 0) and q (3, 4, 0), the
        // product is 3 and the foot is (3, 0, 0).
        return on_line + ((q - on_line) % SPAvector(along)) * SPAvector(along);
    };
    SPAposition from;
    SPAposition to;
    // Each end gives two positions, so four feet on the line are the candidates for the segment's
    // two ends.
    choose_intersection_segment(foot(start_point_, 1), foot(start_point_, 2), foot(end_point_, 1),
                                foot(end_point_, 2), from, to);
    // Both ends are stored before the update, which compares the edge with them.
    set_field(line_start_, from);
    set_field(line_end_, to);
    update_IntersectionLine();
}

void reference_dimension::update_IntersectionLine()
{
    if (type_ != intersection_line_dimension || space_ != model_space)
        return;
    // An edge that should not be seen is deleted, not just blanked. line_start_ and line_end_
    // remain, so a later call can build it again. Equal ends would give an edge of no length.
    if (!get_ShowDisplayObjects() || get_Hidden() || is_equal(line_start_, line_end_)) {
        delete_intersection_edge();
        return;
    }
    // An edge that no longer lies on the line moves onto it: it stays the
    // same edge, so whatever holds it (its entity map, a view, a selection)
    // keeps holding it. Only an edge that cannot be moved is made again.
    if (intersection_edge_ != nullptr &&
        !(is_equal(intersection_edge_->start_pos(), line_start_) && is_equal(intersection_edge_->end_pos(), line_end_)) &&
        !api_qvl_modify_line_edge(intersection_edge_, line_start_, line_end_).ok())
        delete_intersection_edge();
    if (intersection_edge_ == nullptr) {
        EDGE* edge = nullptr;
        if (!api_curve_line(line_start_, line_end_, edge).ok() || edge == nullptr)
            return;
        // The map ties the new edge to this dimension and the type code marks what kind of edge it
        // is. Only an edge made here needs them; one that was moved keeps its own.
        new entitymap(edge, this);
        new entity_type(edge, intersection_edge_type_code);
        set_field(intersection_edge_, edge);
    }
    // Also reached when the edge is unchanged, so that a change of highlight alone is drawn.
    reference_dimension_drawing().show_intersection_edge(intersection_edge_, get_Highlighted());
}

// ---- regeneration -------------------------------------------------------------

regen_status reference_dimension::regenerate_end()
{
    // Only the first regeneration switches the display on; later ones respect what
    // set_ShowDisplayObjects was last told.
    if (!display_made_)
        set_ShowDisplayObjects(true);
    // The ends are regenerated first because the segment below is worked out from their positions.
    if (start_point_ != nullptr)
        (void)start_point_->regenerate_end();
    if (end_point_ != nullptr)
        (void)end_point_->regenerate_end();
    if (plane_ != nullptr)
        (void)plane_->regenerate_end();
    if (type_ == intersection_line_dimension)
        update_intersection_segment();
    update_display();
    return regen_status(16, this);
}

// ---- parameters ------------------------------------------------------------------

bool reference_dimension::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    // The offset is kept by the plane, so without a plane the call fails and taken is left alone.
    if (id == parameter::plane_offset)
        return plane_ != nullptr && plane_->set_DoubleParameter(id, value, taken, flag);
    if (id != parameter::text_parameter)
        return false;
    set_TextParameter(value);
    taken = value;
    return true;
}

bool reference_dimension::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    switch (id) {
    case parameter::plane_kind:
        if (plane_ != nullptr)
            plane_->set_Kind(value);
        break;
    case parameter::dimension_type:
        set_Type(value);
        break;
    case parameter::dimension_space:
        set_Space(value);
        break;
    case parameter::display_configuration:
        set_DisplayConfiguration(value);
        break;
    default:
        return false;
    }
    taken = value;
    return true;
}

bool reference_dimension::set_StringParameter(ParameterId id, const std::string& text)
{
    if (id != parameter::text)
        return false;
    set_Text(text);
    return true;
}

bool reference_dimension::set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken,
                                                int /*flag*/, int /*extra*/)
{
    if (id != parameter::location)
        return false;
    set_Location(position);
    taken = position;
    return true;
}

bool reference_dimension::set_PositionParameterTransformed(ParameterId id, const SPAposition& position,
                                                           SPAposition& taken, int flag, int extra)
{
    // The position is stored as given; no transform is applied here.
    return set_PositionParameter(id, position, taken, flag, extra);
}

// An id not handled here and a missing plane both give 0.0, so that value does not prove the
// parameter exists.
double reference_dimension::get_DoubleParameter(ParameterId id) const
{
    if (id == parameter::plane_offset)
        return plane_ != nullptr ? plane_->get_Offset() : 0.0;
    return id == parameter::text_parameter ? text_parameter_ : 0.0;
}

int reference_dimension::get_IntegerParameter(ParameterId id) const
{
    switch (id) {
    case parameter::plane_kind:
        return plane_ != nullptr ? plane_->get_Kind() : 0;
    case parameter::dimension_type:
        return type_;
    case parameter::dimension_space:
        return space_;
    case parameter::display_configuration:
        return display_configuration_;
    default:
        return 0;
    }
}

std::string reference_dimension::get_StringParameter(ParameterId id) const
{
    return id == parameter::text ? text_ : std::string();
}

SPAposition reference_dimension::get_PositionParameter(ParameterId id) const
{
    return id == parameter::location ? location_ : SPAposition(0, 0, 0);
}

SPAvector reference_dimension::get_VectorParameter(ParameterId id) const
{
    // The same location as get_PositionParameter returns, as a vector from the origin.
    return id == parameter::location ? location_ - SPAposition(0, 0, 0) : SPAvector(0, 0, 0);
}

void reference_dimension::collect_if_depends(ENTITY_LIST& list)
{
    if (start_point_ != nullptr)
        start_point_->collect_if_depends(list);
    if (end_point_ != nullptr)
        end_point_->collect_if_depends(list);
    if (plane_ != nullptr)
        plane_->collect_if_depends(list);
}

bool reference_dimension::depends_on(const ENTITY_LIST& list) const
{
    // One dependent part is enough; the base class is asked only when the ends and the plane all
    // say no.
    if ((start_point_ != nullptr && start_point_->depends_on(list)) ||
        (end_point_ != nullptr && end_point_->depends_on(list)) || (plane_ != nullptr && plane_->depends_on(list)))
        return true;
    return entity_qvl::depends_on(list);
}

bool reference_dimension::references(const ENTITY_LIST& list, int flag) const
{
    if ((start_point_ != nullptr && start_point_->references(list, flag)) ||
        (end_point_ != nullptr && end_point_->references(list, flag)) ||
        (plane_ != nullptr && plane_->references(list, flag)))
        return true;
    return entity_qvl::references(list, flag);
}

// ---- dragging the text -----------------------------------------------------------

void reference_dimension::set_DragPlacement(double offset, double t)
{
    // The offset goes straight into placement_offset_, but the text parameter waits in
    // text_parameter_drag_. text_parameter_ thus still holds the old value that release_widget
    // records for the undo.
    placement_offset_ = offset;
    text_parameter_drag_ = t;
    has_drag_placement_ = true;
}

// Remembers whichever widget was pressed, but only the location widget starts a drag. Clearing
// has_drag_placement_ keeps a placement from an earlier drag from being stored, and the saved
// start values let release_widget tell a real move from a return.
void reference_dimension::press_widget(int widget_id)
{
    dragging_ = false;
    has_drag_placement_ = false;
    dragged_widget_ = widget_id;
    if (widget_id == parameter::location) {
        drag_start_offset_ = placement_offset_;
        drag_start_text_parameter_ = text_parameter_;
        dragging_ = true;
    }
}

void reference_dimension::release_widget(bool over_widget)
{
    // A drag that ends off the widget is given up: neither location nor text parameter is stored.
    if (!dragging_ || !over_widget) {
        dragging_ = false;
        dragged_widget_ = 0;
        update_display();
        return;
    }
    // Let go at the placement it was pressed at (the pointer back where it
    // took hold): nothing moved. The location is not worked out again from
    // the placement, which would give it back only to the last digits and
    // record that as a change.
    const bool back_at_press =
        placement_offset_ == drag_start_offset_ && text_parameter_drag_ == drag_start_text_parameter_;
    // Pressed at offset 10 and text parameter 0.5, a release at 12 and 0.5 is stored, while one at
    // exactly 10 and 0.5 is not. A drag for which the display gave no placement stores nothing
    // either.
    if (dragged_widget_ == parameter::location && has_drag_placement_ && !back_at_press) {
        // The old values are read before the setters overwrite them, since the change records need
        // both old and new.
        const SPAposition old_location = location_;
        const double old_t = text_parameter_;
        const double t = text_parameter_drag_;
        const SPAposition moved = location_from_Placement(placement_offset_, t);
        // Comes before both changes, so that location and text parameter are undone together.
        record_delta_state_event();
        SPAposition applied;
        set_PositionParameterTransformed(parameter::location, moved, applied, 0, 0);
        // Records the value the setter reports as taken, not the one asked for.
        record_change_position_event(this, parameter::location, old_location, applied);
        double applied_t = t;
        set_DoubleParameter(parameter::text_parameter, t, applied_t, 0);
        record_change_double_event(this, parameter::text_parameter, old_t, applied_t);
    }
    // The drag state is closed and the dimension regenerated even when nothing was stored.
    dragging_ = false;
    dragged_widget_ = 0;
    has_drag_placement_ = false;
    (void)regenerate_end();
}

bool reference_dimension::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    // A press on no object also ends a drag still marked as running.
    if (object == nullptr) {
        dragging_ = false;
        dragged_widget_ = 0;
        return false;
    }
    // The drawing translates the display object into a widget id; press_widget then decides
    // whether that id starts a drag.
    press_widget(reference_dimension_drawing().widget_id(object));
    return false;
}

// The widgets report every move of a drag through on_widget_release and its
// end through on_widget_drag. While the text is dragged its display object
// follows the pointer by itself, so a move changes nothing here: storing
// at the first move would end the drag there and put the text back at every
// move after it.
bool reference_dimension::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    if (!dragging_) {
        dragged_widget_ = 0;
        update_display();
    }
    return false;
}

bool reference_dimension::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (!dragging_) return false;
    // A display that knows only one of the two values leaves the other.
    double offset = placement_offset_;
    double t = text_parameter_;
    // The placement must be set before release_widget, which reads it. If the drawing has none,
    // has_drag_placement_ stays false and nothing is stored.
    if (object != nullptr && reference_dimension_drawing().drag_placement(this, offset, t))
        set_DragPlacement(offset, t);
    // A null object counts as letting go off the widget, which gives up the drag.
    release_widget(object != nullptr);
    return false;
}

}  // namespace dimensions
