#pragma once
// The construction line tool (ToolId 4): adds construction geometry to one
// active sketch plane. The document's construction-line commands choose the
// line kind and hand the tool the plane; a click then runs the kind's
// command at the click's position: lines through the nearest snap point
// (angular, horizontal, vertical), a line between two snap points, and
// offset or perpendicular lines from (or the deletion of) the construction
// line under the cursor. Without a plane a click on a planar face of a
// feature makes that feature's sketch plane the active one.

#include <string>

#include "platform/vm/com/interface_ptr.h"
#include "tools/tool.h"
#include "tools/tool_modes.h"

class BODY;
class SPAposition;
class ENTITY;
class construction_line;
class sketch_plane;
class snap_point;
struct IVMView;
class ConstructionLineToolDrawing;

enum construction_line_kind {
    line_kind_none = 0,
    line_kind_angular = 1,
    line_kind_horizontal = 2,
    line_kind_vertical = 3,
    line_kind_point_to_point = 4,
    line_kind_perpendicular = 5,
    line_kind_projected_edge = 6,
    line_kind_offset = 7,
    line_kind_delete = 8
};

class vm_qvl_construction_line_tool : public vm_qvl_tool, public SketchPlaneToolModes {
public:
    static constexpr int cursor_id = 241;

    vm_qvl_construction_line_tool();
    ~vm_qvl_construction_line_tool() override;

    // ---- vm_qvl_tool ---------------------------------------------------------
    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnCommand(int id) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override { return cursor_id; }

    // ---- SketchPlaneToolModes -------------------------------------------------
    int line_mode() const override { return line_kind_; }
    void set_line_mode(int mode) override { line_kind_ = mode; }
    ENTITY* current_plane() const override;
    // The commands hand over the plane they noted: it is shown with its
    // snap points of every kind.
    void set_current_plane(ENTITY* plane) override;

    int get_StoredValue() const { return stored_value_; }
    // A new value drops a pending first point.
    void set_StoredValue(int value);
    sketch_plane* get_SketchPlane() const { return plane_; }
    void set_SketchPlane(sketch_plane* plane) { plane_ = plane; }
    void ActivateSketchPlane(sketch_plane* plane, bool show);

    // The snap point under the cursor and the pending first point of a
    // point-to-point line; null none.
    snap_point* hovered_snap_point() const { return hovered_; }
    bool first_point_set() const { return first_point_set_; }

    // The command of a line kind (0 for none).
    static int command_of(int kind);

private:
    // Runs a command at a view position (with_position) or, from a menu,
    // at the plane's origin.
    bool run_command(int id, const ToolPoint* at);
    bool add_line_through_snap_point(int id, const ToolPoint* at);
    bool add_point_to_point_line(const ToolPoint* at);
    bool from_picked_line(int id, const ToolPoint* at);
    // "Add Project Edge 3D": the picked construction line of another plane,
    // or the model edge under the cursor, brought onto the plane.
    bool add_projection(const ToolPoint* at);
    // The projection of a 3D view's Project Edge 3D dialog (0 elsewhere);
    // false when the user cancelled or the dialog is missing.
    bool ask_projection(int& projection) const;
    bool pick_plane();
    // The position on the plane in sketch coordinates and the snap point
    // within reach of it; null without a view, a plane or a snap point.
    snap_point* snap_point_at(const ToolPoint* at) const;
    bool position_on_plane(ToolPoint point, SPAposition& in_sketch) const;
    void hover(snap_point* point);
    void unhighlight_body();
    IVMView* view() const;

    int stored_value_ = 0;
    int line_kind_ = line_kind_none;
    sketch_plane* plane_ = nullptr;
    BODY* hovered_body_ = nullptr;
    snap_point* hovered_ = nullptr;
    snap_point* first_point_ = nullptr;
    bool first_point_set_ = false;
    // The rubber band of a pending point-to-point line, in the active view
    // while the tool is.
    InterfacePtr<ConstructionLineToolDrawing> drawing_;
    IVMView* drawn_in_ = nullptr;
    void show_drawing(bool on);
    void update_pending_line(ToolPoint point);

public:
    const ConstructionLineToolDrawing& drawing() const { return *drawing_; }
};
