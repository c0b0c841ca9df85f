// Dragging the widgets of a reference dimension's end points and plane
// onto other points of the model (the shared drag: dimension_widget_drag.h).

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/systems/parametric_dimension_update.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/math/tolerances.h"

namespace dimensions {

namespace {

bool is_end_point_widget(int id) { return id >= parameter::snap_point_1 && id <= parameter::snap_point_3; }

// Ends `drag`: true, with `ended`, when it moved and was let go over a
// widget's object while its dimension is there to take it. A drag that
// never moved, or was let go over nothing, only redraws the dimension.
bool take_ended_drag(DimensionWidgetDrag& drag, reference_dimension* owner, IVMDisplayObject* object,
                     DimensionWidgetDrag& ended)
{
    ended = drag;
    drag.clear();
    if (owner == nullptr)
        return false;
    if (!ended.dragging || object == nullptr) {
        owner->update_display();
        return false;
    }
    return true;
}

}  // namespace

// ---- end points --------------------------------------------------------------------------

bool reference_dimension_point::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    drag_.clear();
    if (object == nullptr || owner_ == nullptr)
        return false;
    const int id = reference_dimension_drawing().widget_id(object);
    if (!is_end_point_widget(id))
        return false;
    drag_.begin(id, get_Position(id - parameter::snap_point_1 + 1));
    return true;
}

bool reference_dimension_point::on_widget_release(IVMInputPosition* position, IVMDisplayObject* object)
{
    if (!drag_.dragging || object == nullptr || owner_ == nullptr)
        return false;
    const reference_dimension_coordinat_system* plane = owner_->get_Plane();
    const SPAposition origin = plane != nullptr ? plane->get_Origin() : SPAposition(0, 0, 0);
    const SPAunit_vector normal = plane != nullptr ? plane->get_Axis(2) : SPAunit_vector(0, 0, 1);
    const int type = owner_->get_Type();
    if (drag_.follow(position, origin, normal)) {
        if (type == radius_dimension || type == diameter_dimension) {
            // A radius or diameter end lands only on the centre of a circle
            // it takes: it shows there while over one, and anywhere else
            // where a release would leave it, back on its own circle.
            SPAposition centre;
            if (take_circle_of(drag_.picked, centre)) {
                drag_.candidate = centre;
                set_plane_from_circle();
            } else {
                drag_.candidate = drag_.start;
                drag_.picked = nullptr;
                (void)owner_->regenerate_end();
            }
        }
        positions_[drag_.widget - parameter::snap_point_1] = drag_.candidate;
        // The face-based types' plane turns with the faces' points.
        if (type == face_angle_dimension || type == intersection_line_dimension)
            set_plane_across_faces();
    }
    owner_->update_display();
    return true;
}

bool reference_dimension_point::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    DimensionWidgetDrag ended;
    if (!take_ended_drag(drag_, owner_, object, ended))
        return false;
    // drop_widget compares with where the end was when the drag began.
    positions_[ended.widget - parameter::snap_point_1] = ended.start;
    (void)drop_widget(ended.widget, ended.picked, ended.candidate);
    return false;
}

// ---- plane -------------------------------------------------------------------------------

bool reference_dimension_coordinat_system::widget_position(int widget_id, SPAposition& at) const
{
    switch (widget_id) {
    case parameter::plane_origin:
        at = origin_;
        return true;
    case parameter::major_axis_start:
    case parameter::major_axis_end:
    case parameter::minor_axis_start:
    case parameter::minor_axis_end:
        at = axis_positions_[widget_id - parameter::major_axis_start];
        return true;
    default:
        return false;
    }
}

void reference_dimension_coordinat_system::move_widget_item(int widget_id, const SPAposition& at)
{
    SPAunit_vector x = x_axis_;
    SPAunit_vector y = y_axis_;
    SPAunit_vector n = normal_;
    SPAposition origin = origin_;
    if (widget_id == parameter::plane_origin) {
        origin = at;
    } else if (widget_id == parameter::major_axis_start || widget_id == parameter::major_axis_end) {
        axis_positions_[widget_id - parameter::major_axis_start] = at;
        x = normalise(axis_positions_[1] - axis_positions_[0]);
        n = normalise(x * y);
        y = normalise(n * x);
    } else if (widget_id == parameter::minor_axis_start || widget_id == parameter::minor_axis_end) {
        axis_positions_[widget_id - parameter::major_axis_start] = at;
        y = normalise(axis_positions_[3] - axis_positions_[2]);
        n = normalise(x * y);
        y = normalise(n * x);
    } else {
        return;
    }
    set_Frame(origin, x, y, n);
}

bool reference_dimension_coordinat_system::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    drag_.clear();
    if (object == nullptr)
        return false;
    const int id = reference_dimension_drawing().widget_id(object);
    SPAposition at;
    if (!widget_position(id, at))
        return false;
    drag_.begin(id, at);
    return true;
}

bool reference_dimension_coordinat_system::on_widget_release(IVMInputPosition* position, IVMDisplayObject* object)
{
    if (!drag_.dragging || object == nullptr)
        return false;
    if (drag_.follow(position, origin_, normal_))
        move_widget_item(drag_.widget, drag_.candidate);
    if (owner_ != nullptr)
        owner_->update_display();
    return true;
}

bool reference_dimension_coordinat_system::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    DimensionWidgetDrag ended;
    if (!take_ended_drag(drag_, owner_, object, ended))
        return false;
    bool replaced = false;
    if (ended.picked != nullptr && !is_equal(ended.candidate, ended.start))
        replaced = replace_dragged_snap_point(*this, ended.widget, ended.picked, ended.candidate, replaced_);
    if (!replaced)
        move_widget_item(ended.widget, ended.start);
    (void)owner_->regenerate_end();
    // What the dimension drives follows its new plane.
    if (replaced)
        (void)bring_parametric_dimension_up_to_date(owner_->get_ParametricDimension());
    return false;
}

}  // namespace dimensions
