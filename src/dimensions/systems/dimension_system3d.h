#pragma once

// A dimension system: a frame taken from five snap points, a measure point,
// and a driven value of some feature. Solving changes the driven value
// until the measure point's coordinate along the measured axis reaches the
// wanted value; a system stored in the driven part is solved again at every
// regeneration of that part, so the part keeps the relation.
//
// Record after feature's: the six references (origin, major start, major
// end, minor start, minor end, measure point), major axis, minor side,
// driven entity, driven parameter, measured parameter, wanted value, the
// X, Y, Z axis, origin and measure point bodies, display flags, and from
// model version 110 the size.

#include "dimensions/systems/driven_system_solve.h"
#include "dimensions/systems/system_frame.h"
#include "dimensions/systems/system_ids.h"
#include "dimensions/systems/system_reference_drag.h"
#include "model/design/feature.h"
#include "model/design/pass_solver.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"

#include <array>
#include <vector>

class BODY;
class sketch_plane;
class snap_point;

namespace dimensions {

class dimension_system3d : public feature, public pass_solver {
    KERNEL_ENTITY_DECL(dimension_system3d, feature)
public:
    dimension_system3d();
    explicit dimension_system3d(std::string name);

    snap_point* get_Origin() const { return origin_; }
    snap_point* get_MajorAxisStart() const { return major_start_; }
    snap_point* get_MajorAxisEnd() const { return major_end_; }
    snap_point* get_MinorAxisStart() const { return minor_start_; }
    snap_point* get_MinorAxisEnd() const { return minor_end_; }
    snap_point* get_MeasurePoint() const { return measure_point_; }
    int get_MajorAxis() const { return major_axis_; }
    int get_MinorSide() const { return minor_side_; }
    void set_MajorAxis(int axis) { set_field(major_axis_, axis); }
    void set_MinorSide(int side) { set_field(minor_side_, side); }
    ENTITY* get_DrivenEntity() const { return driven_entity_; }
    ParameterId get_DrivenParameter() const { return driven_parameter_; }
    void set_DrivenEntity(ENTITY* driven, ParameterId parameter);
    ParameterId get_MeasuredParameter() const { return measured_parameter_; }
    // 31, 32 or 33; anything else is refused.
    bool set_MeasuredParameter(ParameterId id);
    double get_WantedValue() const { return wanted_value_; }
    void set_WantedValue(double value) { set_field(wanted_value_, value); }
    int get_DisplayFlags() const { return display_flags_; }
    // The five display options: the system's bodies, its four dimension
    // lines, and the reference widgets of its axes and measure point.
    static constexpr int show_system_bit = 1;
    static constexpr int show_dimensions_bit = 2;
    static constexpr int x_axis_widgets_bit = 4;
    static constexpr int y_axis_widgets_bit = 8;
    static constexpr int measure_widgets_bit = 16;
    bool get_DisplayOption(int bit) const { return (display_flags_ & bit) != 0; }
    // The System bit builds or deletes the bodies (set_ShowSystem); the
    // others only switch what update_display shows.
    void set_DisplayOption(int bit, bool on)
    {
        if (bit == show_system_bit)
            set_ShowSystem(on);
        else
            set_field(display_flags_, on ? (display_flags_ | bit) : (display_flags_ & ~bit));
    }
    // The "Dimensions" switch: the four dimension lines of a free system.
    bool get_ShowDimensions() const { return (display_flags_ & show_dimensions_bit) != 0; }
    void set_ShowDimensions(bool on)
    {
        set_field(display_flags_, on ? (display_flags_ | show_dimensions_bit) : (display_flags_ & ~show_dimensions_bit));
    }
    double get_Size() const { return size_; }
    void set_Size(double size) { set_field(size_, size); }
    // The "System" switch: showing builds the arrows and the two balls,
    // hiding deletes them (dimension_system3d_display.cpp).
    bool get_ShowSystem() const;
    void set_ShowSystem(bool on);
    // Builds the bodies not there yet and shows the system; a new system
    // has the bit set already and is built by the tool that places it.
    void build_SystemBodies();
    // The X, Y, Z arrows, the origin ball and the measure point ball.
    std::vector<BODY*> get_DisplayBodies() const;
    // The origin (64) or measure point (1024) ball's position; (0, 0, 0)
    // for other codes.
    SPAposition get_BodyPosition(int code) const;

    // The driven entity when it is a feature, the sketch plane of a
    // construction entity; none otherwise.
    feature* get_DrivenFeature() const;
    bool is_stored_in_part() const { return get_SMPart() != nullptr; }
    bool is_solving() const { return solve_.solving(); }
    const secant_solve& get_Solve() const { return solve_.state(); }

    const system_axes& get_Axes() const { return axes_; }
    const SPAtransf& get_FrameTransform() const { return frame_; }
    // Nothing unless the origin and all four axis references are present.
    void update_Axes();
    // The measure point in frame coordinates; a singular frame measures in
    // model coordinates and is told once per solve.
    SPAvector get_LocalMeasurePoint();

    // Resets the solve; with `solving` the next steps drive the value.
    regen_status begin_Solve(bool solving);
    // The part's regeneration begins the solve of a stored system.
    void begin_PassSolve() override { (void)begin_Solve(true); }
    // Links a system whose part is set into that part's features, right
    // after the last one it depends on; false when it cannot.
    bool insert_into_Part();
    // Solves a free system once through its driven part's regeneration.
    // True only when the measured value reaches the wanted one; otherwise
    // the driven value is restored. A part already being regenerated
    // further up is not regenerated again (regenerating_parts).
    bool solve_constraint();
    // Keeps the system in the driven part, solved at every regeneration.
    bool store_Constraint();
    // Frees a stored system again, with its plain name.
    bool remove_Constraint();

    // A drag of one reference (25 origin, 26 measure point, 27 to 30 the
    // axis ends), as the coordinate system's; the committed snap point joins
    // this system's snap points, the replaced one leaves them, both in one
    // undo group, and a stored system's part is regenerated.
    bool begin_Drag(int widget_id);
    void drag_To(const SPAposition& cursor, const snap_point* found);
    bool end_Drag();
    bool is_dragging() const { return drag_.active(); }
    sketch_plane* get_SnapPlane() const { return drag_.snap_plane(); }
    // A widget's press begins its drag (without a widget the origin's, or
    // the measure point's when the pick found its ball). Each move, reported
    // through on_widget_release, puts it on the snap point under the cursor
    // on any flat's plane (an event whose ray misses the snap plane moves
    // nothing); the end, reported through on_widget_drag, commits it.
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* widget) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* widget) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* widget) override;
    // Positions: origin, measure point, major start, major end, minor start,
    // minor end.
    const std::array<SPAposition, 6>& get_ReferencePositions() const { return positions_; }

    // One solve step, run after every other feature's end stage of a pass.
    regen_status regenerate_end() override;
    bool set_Invalid(bool on) override;
    void lose() override;
    // The frame again and the dimension lines placed and shown as the
    // system is now (dimension_system3d_display.cpp).
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    // Erased or undone, the system's bodies go; redone, they come back.
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    // "Drive Dimension" for a free system (measuring the line the menu was
    // opened on), "Show System", then the feature's menu.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    // A system is edited in the Dimension System panel (refused while
    // suppressed); picking it edits it too.
    bool edit(int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // Light the arrows and the origin ball, or the measure point's ball,
    // while a reference is dragged; nothing while the system is hidden.
    void highlight_System(bool on);
    void highlight_MeasurePoint(bool on);
    qvl_cursor get_Cursor() override { return qvl_cursor::coordinate_system; }
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    // The measured parameter takes the wanted value; undo replays through
    // here, so the change answers true.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId, int, int&, int) override { return false; }
    double get_DoubleParameter(ParameterId id) const override;
    bool set_SnapPointParameter(ParameterId id, ATTRIB* reference, int flag) override;
    ATTRIB* get_SnapPointParameter(ParameterId id) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void collect_if_references(ENTITY_LIST& list, int flag) override;
    // Leaving a part's features clears the part pointer: the system is free.
    bool move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow) override;

private:
    void show_dimension_lines();
    void show_widgets();
    // X, Y, Z arrows, origin ball, measure point ball.
    static std::array<BODY* dimension_system3d::*, 5> body_fields();
    const snap_point* dragged_reference() const;
    void move_dragged_position(const SPAposition& at);
    // The measure point's ball for its drag, the system for the others.
    void highlight_dragged(bool on);
    snap_point* dimension_system3d::* reference_field(ParameterId id) const;
    std::array<snap_point*, 6> reference_list() const
    {
        return {origin_, measure_point_, major_start_, major_end_, minor_start_, minor_end_};
    }

    snap_point* origin_ = nullptr;
    snap_point* major_start_ = nullptr;
    snap_point* major_end_ = nullptr;
    snap_point* minor_start_ = nullptr;
    snap_point* minor_end_ = nullptr;
    snap_point* measure_point_ = nullptr;
    int major_axis_ = 0;
    int minor_side_ = 1;
    ENTITY* driven_entity_ = nullptr;
    int driven_parameter_ = 0;
    int measured_parameter_ = measured_x;
    double wanted_value_ = 50.0;
    BODY* x_axis_body_ = nullptr;
    BODY* y_axis_body_ = nullptr;
    BODY* z_axis_body_ = nullptr;
    BODY* origin_body_ = nullptr;
    BODY* measure_point_body_ = nullptr;
    int display_flags_ = 19;
    double size_ = 10.0;

    // Computed; not saved. Positions: origin, measure point, major start,
    // major end, minor start, minor end.
    std::array<SPAposition, 6> positions_{};
    system_axes axes_;
    SPAtransf frame_;
    driven_system_solve solve_;
    system_reference_drag drag_;

    static auto own_links();
    static auto own_fields();
};

bool is_dimension_system3d(const ENTITY* e);

}  // namespace dimensions
