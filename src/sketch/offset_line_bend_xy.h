#pragma once

#include "platform/kernel/bb/outcome.h"
#include "sketch/construction_line.h"

class flange_bend_feature;
class snap_point;

// Where a flange ends: a line on the new flange's sketch plane, parallel to
// the bend, at the flange length measured from the flange bend feature
// horizontally (method 0), vertically (1) or along the flange (2), from one
// of the bend's reference points (origin kind 0 to 2) or from an origin
// snap point (kind 3). Each regeneration measures anew; the results (flat
// length reached, minimum distance) are not saved.
//
// Record after construction_line's: flange bend feature, origin snap
// point, distance, method, origin kind, first and second reference side.
class offset_line_bend_xy : public construction_line {
    KERNEL_ENTITY_DECL(offset_line_bend_xy, construction_line)
public:
    static constexpr ParameterId method_parameter = 98;
    static constexpr ParameterId origin_kind_parameter = 99;
    static constexpr ParameterId first_side_parameter = 100;
    static constexpr ParameterId second_side_parameter = 101;
    static constexpr ParameterId origin_snap_point_parameter = 124;
    enum Method { horizontal = 0, vertical = 1, along = 2 };

    offset_line_bend_xy() = default;
    offset_line_bend_xy(sketch_plane* plane, flange_bend_feature* bend, snap_point* origin, double distance, int method,
                        int origin_kind, int first_side, int second_side);

    flange_bend_feature* get_SourceFlangeBendFeature() const { return bend_; }
    snap_point* get_SourceReference() const { return origin_; }
    double get_Distance() const { return distance_; }
    int get_DirectionMode() const { return method_; }
    int get_OriginKind() const { return origin_kind_; }

    // Results of the last measurement; valid says there was one.
    bool is_Measured() const { return valid_; }
    SPAposition get_OriginPosition() const { return origin_position_; }
    SPAunit_vector get_HorizontalDirection() const { return horizontal_; }
    SPAunit_vector get_VerticalDirection() const { return vertical_; }
    SPAunit_vector get_AlongDirection() const { return along_; }
    double get_FlatLength() const { return flat_length_; }
    double get_MinimumDistance() const { return minimum_distance_; }
    bool has_RecommendedMinimum() const { return has_recommended_; }
    double get_RecommendedMinimum() const { return recommended_minimum_; }

    // The measurement: missing input (nothing changed) without a plane or
    // bend, for a mode out of range, a method the bend angle does not allow
    // or no solution; another pass when the line moved, else done.
    regen_status regenerate_end() override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    int get_IntegerParameter(ParameterId id) const override;
    bool set_SnapPointParameter(ParameterId id, ATTRIB* point, int flag) override;
    ATTRIB* get_SnapPointParameter(ParameterId id) const override;
    bool depends_on(const ENTITY_LIST& list) const override;

    // Display: the measured length as a dimension (the model views' one)
    // and, for a user-chosen origin, a marker that can be dragged onto an
    // edge or vertex of another flat in a 3D view.
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Highlighted(bool on) override;
    bool set_Hidden(bool on) override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    qvl_cursor get_Cursor() override { return qvl_cursor::offset_line; }
    // The Edit Flange dialog; what it changed is one undo step.
    bool edit(int flag) override;
    bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool is_DraggingOrigin() const { return dragging_; }
    ENTITY* get_AcceptedCandidate() const { return accepted_; }
    SPAposition get_MarkerPosition() const { return marker_position_; }
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    bool modes_in_range() const;
    // False when the entity's flat is on no sketch plane, lies on this
    // line's plane, or its origin could come to depend on this plane.
    bool accepts_origin_on(ENTITY* candidate) const;
    void clear_Drag();
    void regenerate_owning_part();

    flange_bend_feature* bend_ = nullptr;
    snap_point* origin_ = nullptr;
    double distance_ = 0.0;
    int method_ = horizontal;
    int origin_kind_ = 1;
    int first_side_ = 1;
    int second_side_ = 1;

    // Not saved.
    bool valid_ = false;
    SPAposition origin_position_{0.0, 0.0, 0.0};
    SPAunit_vector horizontal_{1.0, 0.0, 0.0};
    SPAunit_vector vertical_{0.0, 0.0, 1.0};
    SPAunit_vector along_{1.0, 0.0, 0.0};
    double flat_length_ = 0.0;
    double minimum_distance_ = 0.0;
    bool has_recommended_ = false;
    double recommended_minimum_ = 0.0;

    // An origin drag and the display (not saved).
    bool dragging_ = false;
    SPAposition drag_start_{0.0, 0.0, 0.0};
    ENTITY* hovered_ = nullptr;
    ENTITY* accepted_ = nullptr;
    SPAposition marker_position_{0.0, 0.0, 0.0};
    SPAposition middle_{0.0, 0.0, 0.0};
    SPAvector measurement_normal_{0.0, 0.0, 1.0};

    static auto own_links()
    {
        return link_table<offset_line_bend_xy>(
            model_link(&offset_line_bend_xy::bend_, "get_SourceFlangeBendFeature()"),
            model_link(&offset_line_bend_xy::origin_, nullptr));
    }
    static auto own_fields()
    {
        using L = offset_line_bend_xy;
        return model_record<L>(record_link(&L::bend_), record_link(&L::origin_), record_real(&L::distance_),
                               record_int(&L::method_), record_int(&L::origin_kind_), record_int(&L::first_side_),
                               record_int(&L::second_side_));
    }
};

bool is_offset_line_bend_xy(const ENTITY* e);

// The line on the sketch plane, measured from the flange bend; refused
// without a plane or bend, for a distance that is not a number and for
// modes out of range.
outcome api_qvl_create_offset_line_bend_xy(sketch_plane* plane, flange_bend_feature* bend, snap_point* origin,
                                           double distance, int method, int origin_kind, int first_side,
                                           int second_side, offset_line_bend_xy** out);
