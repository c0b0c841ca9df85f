#pragma once

#include "sketch/construction_line.h"

class snap_point;

// Construction lines that compute start and end from their sources at
// every regeneration; a missing source reports missing input and leaves
// the line where it was.

// From an anchor (the line's first snap point) at an angle to the plane's
// x axis; finite with a length, or infinite (then the length is 1).
// Record: angle (radians), length.
class angular_line : public construction_line {
    KERNEL_ENTITY_DECL(angular_line, construction_line)
public:
    angular_line() = default;
    angular_line(sketch_plane* plane, bool infinite, double angle, double length);
    double get_Angle() const { return angle_; }
    double get_Length() const { return length_; }
    void set_Angle(double radians) { set_field(angle_, radians); }
    void set_Length(double length);
    snap_point* get_Anchor() const;

    regen_status regenerate_placement() override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

    // Places the two length dimensions of a finite line (hidden for an
    // infinite one).
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Hidden(bool on) override;
    // "Edit Angular Line" first, then the line's items.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    qvl_cursor get_Cursor() override { return qvl_cursor::angular_line; }
    // The Edit Angular Line dialog; a confirmed edit of an existing line is
    // one undo step, a new line's values become the Designer's defaults.
    // False when the dialog is not available or a new line is cancelled.
    bool edit(int editing) override;
    bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object) override;

private:
    double angle_ = 0.0;
    double length_ = 10.0;
    static auto own_fields()
    {
        return model_record<angular_line>(record_real(&angular_line::angle_, "Angle"),
                                          record_real(&angular_line::length_, "Length"));
    }
};

// Through its first two snap points; when dimensioned the second gives
// only the direction. Record: dimensioned, length (134).
class construction_line_2points : public construction_line {
    KERNEL_ENTITY_DECL(construction_line_2points, construction_line)
public:
    construction_line_2points() = default;
    explicit construction_line_2points(sketch_plane* plane);
    bool is_Dimensioned() const { return dimensioned_; }
    void set_Dimensioned(bool on) { set_field(dimensioned_, on); }
    double get_Length() const { return length_; }

    regen_status regenerate_placement() override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

    // Places the two dimensions of a dimensioned line.
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Hidden(bool on) override;
    // "Edit Dimension" first when dimensioned, then the line's items.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    qvl_cursor get_Cursor() override { return qvl_cursor::point_to_point_line; }
    // The length in the Change Value dialog, one undo step, the part
    // regenerated; false for a line that is not dimensioned or a cancel.
    bool edit(int editing) override;
    bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;

private:
    bool dimensioned_ = false;
    double length_ = 0.0;
    static auto own_fields()
    {
        using L = construction_line_2points;
        return model_record<L>(record_flag(&L::dimensioned_, "Dimensioned").since(134),
                               record_real(&L::length_, "Length").since(134));
    }
};

// Parallel to a source line; a positive distance lies to the right of the
// source's direction seen from the plane normal. Record: source, distance.
class offset_line : public construction_line {
    KERNEL_ENTITY_DECL(offset_line, construction_line)
public:
    offset_line() = default;
    offset_line(sketch_plane* plane, construction_line* source, double distance);
    construction_line* get_SourceLine() const { return source_; }
    const construction_entity* get_SourceEntity() const override { return source_; }
    double get_Distance() const { return distance_; }
    void set_Distance(double d) { set_field(distance_, d); }

    regen_status regenerate_placement() override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

    // Places the two dimensions across the offset.
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Highlighted(bool on) override;
    bool set_Hidden(bool on) override;
    // "Edit Dimension" first unless the menu has it, then the line's items.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    qvl_cursor get_Cursor() override { return qvl_cursor::offset_line; }
    // The Edit Offset Line dialog; a confirmed edit of an existing line is
    // one undo step, a new line's distance becomes the Designer's default,
    // and a cancelled new line is taken back with nothing left to redo.
    bool edit(int editing) override;
    bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;

private:
    construction_line* source_ = nullptr;
    double distance_ = 0.0;
    static auto own_links() { return link_table<offset_line>(model_link(&offset_line::source_, "get_SourceLine")); }
    static auto own_fields()
    {
        return model_record<offset_line>(record_link(&offset_line::source_),
                                         record_real(&offset_line::distance_, "Distance"));
    }
};

// Perpendicular to a source line through its start, mid point or end, as
// long as the source and centred there. Record: source, anchor kind.
class perpendicular_line : public construction_line {
    KERNEL_ENTITY_DECL(perpendicular_line, construction_line)
public:
    perpendicular_line() = default;
    perpendicular_line(sketch_plane* plane, construction_line* source, int anchor_kind);
    construction_line* get_SourceLine() const { return source_; }
    const construction_entity* get_SourceEntity() const override { return source_; }

    regen_status regenerate_placement() override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    qvl_cursor get_Cursor() override { return qvl_cursor::perpendicular_line; }

private:
    construction_line* source_ = nullptr;
    int anchor_kind_ = 1;
    static auto own_links()
    {
        return link_table<perpendicular_line>(model_link(&perpendicular_line::source_, "get_SourceLine"));
    }
    static auto own_fields()
    {
        return model_record<perpendicular_line>(record_link(&perpendicular_line::source_),
                                                record_int(&perpendicular_line::anchor_kind_, "AnchorKind"));
    }
};

inline constexpr ParameterId construction_angle_parameter = 23;
inline constexpr ParameterId construction_length_parameter = 50;
// The offset distance as the dimensions edit it; the dialog records id 0.
inline constexpr ParameterId offset_dimension_parameter = 36;
