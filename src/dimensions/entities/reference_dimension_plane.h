#pragma once

// The plane a reference dimension is measured and drawn in: a standard
// plane of the model, a plane through five snap points that follows the
// model, or a frame its end points derive (a circle's plane, the plane
// across two faces' intersection line), shifted along its normal by an
// offset.
//
// Record after entity_qvl's: owner, kind, offset, the five snap points
// (origin, major start, major end, minor start, minor end), then from model
// version 148 origin, X, Y and normal.

#include "dimensions/entities/dimension_widget_drag.h"
#include "model/framework/entity_qvl.h"
#include "model/framework/model_links.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class snap_point;

namespace dimensions {

class reference_dimension;

class reference_dimension_coordinat_system : public entity_qvl {
    KERNEL_ENTITY_DECL(reference_dimension_coordinat_system, entity_qvl)
public:
    explicit reference_dimension_coordinat_system(reference_dimension* owner = nullptr);

    bool is_deepcopyable() const override { return true; }

    reference_dimension* get_Owner() const { return owner_; }
    int get_Kind() const { return kind_; }
    void set_Kind(int kind) { set_field(kind_, kind); }
    double get_Offset() const { return offset_; }
    void set_Offset(double offset) { set_field(offset_, offset); }
    SPAposition get_Origin() const { return origin_; }
    // 0 X, 1 Y, 2 normal; the zero vector for any other index.
    SPAunit_vector get_Axis(int index) const;
    // The positions of the axis snap points: 0 major start, 1 major end,
    // 2 minor start, 3 minor end.
    SPAposition get_AxisPosition(int index) const;
    void set_Frame(const SPAposition& origin, const SPAunit_vector& x, const SPAunit_vector& y,
                   const SPAunit_vector& normal);

    regen_status regenerate_end() override;
    void update_display() override;
    // What is drawn for it joins or leaves one view of the active document
    // (numbered as the drawing numbers them); nothing for a negative view.
    void show_in_view(int view);
    void hide_from_view(int view);
    bool set_Hidden(bool) override { return true; }  // the plane follows its dimension
    // Its widgets are drawn highlighted with it (its dimension hands the
    // state down).
    bool set_Highlighted(bool on) override;
    void lose() override;
    qvl_cursor get_Cursor() override { return qvl_cursor::reference_dimension; }
    // The prompt of the origin or axis widget under the cursor.
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_display_object_select(IVMInputPosition*, IVMDisplayObject*) override { return true; }
    bool edit(int flag) override;
    bool on_display_object_activate(IVMInputPosition*, IVMDisplayObject*) override
    {
        (void)edit(1);
        return true;
    }

    // The origin and axis-end widgets (25, 27..30) of a plane of snap
    // points drag: a press starts, each move (reported through
    // on_widget_release) follows the cursor onto the edge point under it or
    // the plane, the end (on_widget_drag) replaces the item's snap point as
    // one undo step, or puts the item back when released over nothing.
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    // The position of a widget's item (origin or axis end); false for
    // another id.
    bool widget_position(int widget_id, SPAposition& at) const;

    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_SnapPointParameter(ParameterId id, ATTRIB* snap, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    ATTRIB* get_SnapPointParameter(ParameterId id) const override;
    // Adds the entities its snap points come from: what a parametric
    // dimension measuring through it follows in its part.
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    snap_point** slot(ParameterId id);
    snap_point* const* slot(ParameterId id) const;

    reference_dimension* owner_ = nullptr;
    int kind_ = 0;
    double offset_ = 0.0;
    snap_point* origin_snap_ = nullptr;
    snap_point* major_start_snap_ = nullptr;
    snap_point* major_end_snap_ = nullptr;
    snap_point* minor_start_snap_ = nullptr;
    snap_point* minor_end_snap_ = nullptr;
    SPAposition origin_{0.0, 0.0, 0.0};
    SPAunit_vector x_axis_;
    SPAunit_vector y_axis_;
    SPAunit_vector normal_;

    // Computed; not saved.
    SPAposition axis_positions_[4];
    std::vector<snap_point*> replaced_;
    DimensionWidgetDrag drag_;

    // Moves a widget's item and, for an axis end, turns the frame with it.
    void move_widget_item(int widget_id, const SPAposition& at);

    void copy_fields(const reference_dimension_coordinat_system& from);
    static auto own_links();
    static auto own_fields();
};

bool is_reference_dimension_coordinat_system(const ENTITY* e);

}  // namespace dimensions
