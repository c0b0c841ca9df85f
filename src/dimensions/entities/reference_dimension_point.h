#pragma once

// An end of a reference dimension: up to three snap points on the model,
// evaluated anew after every change so the dimension follows the part, with
// the circle data of a measured arc and, for the face-based types, the
// direction into its face. For angle-between-faces and intersection-line
// dimensions the two ends also set the dimension's plane.
//
// Record after entity_qvl's: owner, snap points 1-3, flip flag (from model
// version 147, any non-zero true), then from 148 the circle data: centre,
// radius, ratio, major axis, minor axis, normal, start angle, end angle.

#include "dimensions/entities/dimension_widget_drag.h"
#include "model/framework/entity_qvl.h"
#include "model/framework/model_links.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class snap_point;

namespace dimensions {

class reference_dimension;

class reference_dimension_point : public entity_qvl {
    KERNEL_ENTITY_DECL(reference_dimension_point, entity_qvl)
public:
    explicit reference_dimension_point(reference_dimension* owner = nullptr);

    bool is_deepcopyable() const override { return true; }

    reference_dimension* get_Owner() const { return owner_; }
    snap_point* get_Point(int index) const;  // 1..3
    bool get_Flip() const { return flip_; }
    void set_Flip(bool on) { set_field(flip_, on); }
    // Index clamped to 1..3.
    SPAposition get_Position(int index) const;
    SPAposition get_Center() const { return centre_; }
    double get_Radius() const { return radius_; }
    double get_Ratio() const { return ratio_; }
    SPAunit_vector get_MajorAxis() const { return major_axis_; }
    SPAunit_vector get_MinorAxis() const { return minor_axis_; }
    SPAunit_vector get_Normal() const { return normal_; }
    // Index clamped to 0..1: start, end.
    double get_Angle(int index) const { return index <= 0 ? start_angle_ : end_angle_; }
    SPAunit_vector get_Direction() const { return face_direction_; }
    void set_Direction(const SPAunit_vector& d) { face_direction_ = d; }
    // The circle or arc a radius or diameter is taken from; the minor axis
    // is unit(normal x major).
    void set_Circle(const SPAposition& centre, double radius, double ratio, const SPAunit_vector& major,
                    const SPAunit_vector& normal, double start_angle, double end_angle);
    // The position an undo or an evaluation gave; used by the owner's tests
    // of the face-based types.
    void set_Position(int index, const SPAposition& p);

    // Re-evaluates the snap points and, by the owner's type, the circle
    // data and the plane.
    regen_status regenerate_end() override;
    void update_display() override;
    // What is drawn for it joins or leaves one view of the active document
    // (numbered as the drawing numbers them); nothing for a negative view.
    void show_in_view(int view);
    void hide_from_view(int view);
    bool set_ShowDisplayObjects(bool on) override;
    // Its widgets are drawn highlighted with it (its dimension hands the
    // state down).
    bool set_Highlighted(bool on) override;
    void lose() override;
    qvl_cursor get_Cursor() override { return qvl_cursor::reference_dimension; }
    // The prompt of the snap point widget under the cursor.
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_display_object_select(IVMInputPosition*, IVMDisplayObject*) override { return true; }
    bool edit(int flag) override;
    bool on_display_object_activate(IVMInputPosition*, IVMDisplayObject*) override
    {
        (void)edit(1);
        return true;
    }

    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_SnapPointParameter(ParameterId id, ATTRIB* snap, int flag) override;
    int get_IntegerParameter(ParameterId id) const override;
    ATTRIB* get_SnapPointParameter(ParameterId id) const override;
    // Adds the entities its snap points come from: what a parametric
    // dimension measuring through it follows in its part.
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

    // The snap point widgets (130..132) drag: a press starts, each move
    // (reported through on_widget_release) follows the cursor onto the edge
    // point under it or the dimension's plane, the end (on_widget_drag)
    // commits through drop_widget.
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;

    // A drag of snap point widget 130..132 ended. With a picked model
    // entity and a new position the snap point is replaced as one undo
    // step; over empty space (no entity) the end stays where it was. A
    // diameter end takes only a full circle, a radius or diameter end only
    // an arc of a circle; anything else is refused (false, nothing
    // changes). True when a snap point was replaced.
    bool drop_widget(int widget_id, ENTITY* picked, const SPAposition& candidate);

    // The face planes' intersection line of the two ends as origin, unit
    // direction; false for parallel or degenerate face planes.
    static bool face_planes_line(const reference_dimension_point& start, const reference_dimension_point& end,
                                 SPAposition& point, SPAunit_vector& direction);
    // The normal of the face plane through positions 1-3; zero when they do
    // not span a plane.
    SPAunit_vector face_normal() const;

    // A radius or diameter end takes the circle of edge (an arc of a
    // circle; for a diameter a full circle): its circle data become the
    // edge's and centre its centre. False, nothing changed, for any other
    // edge.
    bool take_circle_of(ENTITY* edge, SPAposition& centre);

private:
    void set_plane_from_circle();
    void set_plane_across_faces();

    reference_dimension* owner_ = nullptr;
    snap_point* snap1_ = nullptr;
    snap_point* snap2_ = nullptr;
    snap_point* snap3_ = nullptr;
    bool flip_ = false;
    SPAposition centre_{0.0, 0.0, 0.0};
    double radius_ = 0.0;
    double ratio_ = 0.0;
    SPAunit_vector major_axis_;
    SPAunit_vector minor_axis_;
    SPAunit_vector normal_;
    double start_angle_ = 0.0;
    double end_angle_ = 0.0;

    // Computed; not saved.
    SPAunit_vector face_direction_;
    SPAposition positions_[3];
    // Snap points an interactive change replaced, kept for its undo.
    std::vector<snap_point*> replaced_;
    DimensionWidgetDrag drag_;

    void copy_fields(const reference_dimension_point& from);
    static auto own_links();
    static auto own_fields();
};

bool is_reference_dimension_point(const ENTITY* e);

}  // namespace dimensions
