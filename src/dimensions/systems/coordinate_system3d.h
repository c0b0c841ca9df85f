#pragma once

// The frame a sheet-metal part is placed in: an origin and two axis
// directions taken from five snap points, normally on other parts, so the
// part follows what it was snapped to. The part composes its placement
// with get_FrameTransform().
//
// Record after entity_qvl's: owner, the five references (origin, major
// start, major end, minor start, minor end), major axis, minor side, the
// X, Y, Z axis and origin bodies, display flags, size.

#include "dimensions/systems/system_frame.h"
#include "dimensions/systems/system_ids.h"
#include "dimensions/systems/system_reference_drag.h"
#include "model/framework/entity_qvl.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/part/part_placement_frame.h"

#include <array>
#include <vector>

class BODY;
class sketch_plane;
class snap_point;

namespace dimensions {

class coordinate_system3d : public entity_qvl, public part_placement_frame {
    KERNEL_ENTITY_DECL(coordinate_system3d, entity_qvl)
public:
    coordinate_system3d();

    static constexpr int show_system_bit = 1;
    static constexpr int x_axis_widgets_bit = 4;
    static constexpr int y_axis_widgets_bit = 8;

    ENTITY* get_OwnerEntity() const { return owner_; }
    void set_OwnerEntity(ENTITY* owner) { set_field(owner_, owner); }
    snap_point* get_Origin() const { return origin_; }
    snap_point* get_MajorAxisStart() const { return major_start_; }
    snap_point* get_MajorAxisEnd() const { return major_end_; }
    snap_point* get_MinorAxisStart() const { return minor_start_; }
    snap_point* get_MinorAxisEnd() const { return minor_end_; }
    int get_MajorAxis() const { return major_axis_; }
    int get_MinorSide() const { return minor_side_; }
    void set_MajorAxis(int axis) { set_field(major_axis_, axis); }
    void set_MinorSide(int side) { set_field(minor_side_, side); }
    int get_DisplayFlags() const { return display_flags_; }
    double get_Size() const { return size_; }
    void set_Size(double size) { set_field(size_, size); }
    // The widget bits alone; update_display shows the widgets.
    void set_XAxisWidgets(bool on) { set_bit(x_axis_widgets_bit, on); }
    void set_YAxisWidgets(bool on) { set_bit(y_axis_widgets_bit, on); }
    // The "System" switch: showing builds the arrows and the ball (once),
    // hiding deletes them (coordinate_system3d_display.cpp).
    bool get_ShowSystem() const { return (display_flags_ & show_system_bit) != 0; }
    void set_ShowSystem(bool on);
    void build_SystemBodies();
    BODY* get_XAxisBody() const { return x_axis_body_; }
    BODY* get_YAxisBody() const { return y_axis_body_; }
    BODY* get_ZAxisBody() const { return z_axis_body_; }
    BODY* get_OrigoBody() const { return origin_body_; }

    const system_axes& get_Axes() const { return axes_; }
    const SPAtransf& get_FrameTransform() const override { return frame_; }
    // What a dragged reference widget (25, 27 to 30) is labelled with: its
    // prompt at the reference's position. False for other ids.
    bool widget_label(int widget_id, SPAposition& at, std::string& text) const;
    // Reads the references' model positions and rebuilds the frame; a
    // missing reference keeps its last position, parallel directions keep
    // the last frame.
    void update_Axes() override;

    // A drag of one reference: widget 25 the origin (also a drag of the
    // system itself), 27 to 30 the axis ends; false for any other id. While
    // it lasts the dragged position follows the cursor, or sits on the snap
    // point found there; the end commits a snap point other than the one
    // referenced as one undo group and regenerates the owner part. A drag
    // that found none springs back.
    bool begin_Drag(int widget_id);
    void drag_To(const SPAposition& cursor, const snap_point* found);
    bool end_Drag();
    bool is_dragging() const { return drag_.active(); }
    sketch_plane* get_SnapPlane() const { return drag_.snap_plane(); }
    // The positions the frame was last built from: origin, major start,
    // major end, minor start, minor end.
    const std::array<SPAposition, 5>& get_ReferencePositions() const { return positions_; }

    regen_status regenerate_end() override;
    // The bodies carried to the frame and scaled by the size; the axis-end
    // widgets shown by their bits while the Sketch Plane Definition panel
    // is shown.
    void update_display() override;
    // Its bodies are drawn only while its display objects are on: undone,
    // it keeps them for the redo but they are not drawn.
    bool set_ShowDisplayObjects(bool on) override;
    // Erased, the system's bodies go; undone and redone, it keeps them.
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    // "Show System" (checked while shown) and, unless its panel is shown,
    // "Edit System" (coordinate_system3d_menu.cpp).
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    // A system is edited in the Sketch Plane Definition panel with the part
    // it places; picking it edits it too.
    bool edit(int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // Lights the arrows and the ball while a reference is dragged; nothing
    // while the system is hidden.
    void highlight_System(bool on);
    // A widget's press begins its drag (without a widget, the origin's: the
    // whole system moves). Each move, which the widgets and the tool manager
    // report through on_widget_release, puts it on the snap point under the
    // cursor, found through the tool manager's pick (a flat of the owner
    // part offers no plane; an event whose ray misses the snap plane moves
    // nothing); the end, reported through on_widget_drag, commits it.
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* widget) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* widget) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* widget) override;
    void lose() override;
    qvl_cursor get_Cursor() override { return qvl_cursor::coordinate_system; }
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    // The size (system_size) and the display flags (system_display_flags:
    // the System, X-axis and Y-axis widget switches), as the panel sets them
    // and the history replays them; false for any other id.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    int get_IntegerParameter(ParameterId id) const override;
    bool set_SnapPointParameter(ParameterId id, ATTRIB* reference, int flag) override;
    ATTRIB* get_SnapPointParameter(ParameterId id) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    // Leaving a part clears the owner; the part keeps no list of systems.
    bool move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow) override;

private:
    // The reference field behind a widget id; null for other ids.
    snap_point* coordinate_system3d::*reference_field(ParameterId id) const;
    std::array<snap_point*, 5> reference_list() const
    {
        return {origin_, major_start_, major_end_, minor_start_, minor_end_};
    }
    const snap_point* dragged_reference() const;
    void move_dragged_position(const SPAposition& at);
    void set_bit(int bit, bool on) { set_field(display_flags_, on ? (display_flags_ | bit) : (display_flags_ & ~bit)); }

    ENTITY* owner_ = nullptr;
    snap_point* origin_ = nullptr;
    snap_point* major_start_ = nullptr;
    snap_point* major_end_ = nullptr;
    snap_point* minor_start_ = nullptr;
    snap_point* minor_end_ = nullptr;
    int major_axis_ = 0;
    int minor_side_ = 1;
    BODY* x_axis_body_ = nullptr;
    BODY* y_axis_body_ = nullptr;
    BODY* z_axis_body_ = nullptr;
    BODY* origin_body_ = nullptr;
    int display_flags_ = 18;
    double size_ = 10.0;

    // Computed; not saved.
    std::array<SPAposition, 5> positions_{};
    SPAunit_vector major_direction_{1.0, 0.0, 0.0};
    SPAunit_vector minor_direction_{0.0, 1.0, 0.0};
    system_axes axes_;
    SPAtransf frame_;
    // The drag; the references it replaced stay for undo and go with the
    // system.
    system_reference_drag drag_;
    std::vector<snap_point*> replaced_;

    static auto own_links();
    static auto own_fields();
};

bool is_coordinate_system3d(const ENTITY* e);

// The widget prompt of a system's reference, empty for other ids.
const char* system_widget_prompt(int widget_id);

}  // namespace dimensions
