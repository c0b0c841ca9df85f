#pragma once
// The sketch tool (ToolId 3): makes a new part from a sketch drawn on a
// plane of its own. "Create Sketch..." asks the Create New Sketch dialog
// for type, sizes and sheet, then creates the part, its sketch plane with
// its two axis lines and the sketch in one undo group. A rectangle is
// finished at once; a freeform outline is drawn vertex by vertex, a
// rubber-band vertex following the mouse, until a click on a placed vertex
// or "Done" closes it. Switching tools while drawing takes the whole start
// back.

#include <string>

#include "platform/kernel/math/spa_position.h"
#include "platform/vm/com/interface_ptr.h"
#include "tools/tool.h"

class EDGE;
class ENTITY;
class construction_entity;
class construction_line;
class event_qvl;
class flat_object;
class group;
namespace dimensions {
class coordinate_system3d;
}
class sketch_feature;
class sketch_plane;
class smpart;
class smpart_manager;
class snap_point;
class SketchToolDrawing;
struct IVMView;

// The tool's own operations, as the Sketch Variables panel and other tools
// reach them through the manager's tool of kind 3.
class IQVLSketchTool {
public:
    virtual ~IQVLSketchTool() = default;
    // 0 idle, 1 waiting for the edge of a flat, 2 drawing.
    virtual int get_Mode() const = 0;
    virtual void set_Mode(int mode) = 0;
    // Whether a sketch is being drawn (the panel's Apply then means "Done").
    virtual bool IsNewSketch() const = 0;
    // The panel's "Vertex" and "Origin" picks for vertex of sketch; false
    // without a sketch.
    virtual bool BeginPickReferenceVertex(sketch_feature* sketch, int vertex) = 0;
    virtual bool BeginPickOrigin(sketch_feature* sketch, int vertex) = 0;
    // What the coordinate system tool previews and hands back when it has
    // placed a new sketch plane.
    virtual int get_SketchType() const = 0;
    virtual double get_RectangleLength() const = 0;
    virtual double get_RectangleWidth() const = 0;
    virtual void set_Gap(double gap) = 0;
    virtual void set_Angle(double degrees) = 0;
    virtual void set_FlipGap(bool flip) = 0;
    virtual void set_FlipAngle(bool flip) = 0;
    // The coordinate system tool ended before the plane was placed: the
    // coordinate system made for it is no longer wanted.
    virtual void abandon_Placement(dimensions::coordinate_system3d* system) = 0;

    // How the next start draws, for the starts without the Create New
    // Sketch dialog (the Punch panel's "Freeform Sketch", the flange
    // creation's freeform flange).
    virtual void set_SketchType(int type) = 0;
    virtual bool get_OnBaseLine() const = 0;
    virtual void set_OnBaseLine(bool on) = 0;
    // "Select Sketch" shows until the user clicks a flat.
    virtual void set_SelectSketchPrompt(bool on) = 0;
    // A sketch appended at a bend: the sketch plane to use, the entity and
    // snap position (0 end, 1 middle, 2 start) its origin snaps to, the line
    // whose two ends become the first two vertices (with use edge line),
    // and the group appended sketches join. Each is used only while the
    // model still holds it.
    virtual void set_BasePlane(sketch_plane* plane) = 0;
    virtual void set_OriginSource(construction_entity* source) = 0;
    virtual void set_EdgeLine(construction_line* line) = 0;
    virtual void set_OriginSnapKind(int kind) = 0;
    virtual void set_Group(group* target) = 0;
    virtual void set_UseEdgeLine(bool use) = 0;
};

class vm_qvl_tool_manager;

// The Punch panel's "Freeform Sketch": the sketch tool, started afresh,
// waits for the user to click a flat and then draws a freeform outline on
// that flat's own plane. False when the manager has no sketch tool.
bool start_freeform_sketch_on_flat(vm_qvl_tool_manager& manager);

class vm_qvl_sketch_tool : public vm_qvl_tool, public IQVLSketchTool {
public:
    static constexpr int mode_idle = 0;
    static constexpr int mode_edge = 1;
    static constexpr int mode_drawing = 2;
    static constexpr int sketch_rectangle = 0;
    static constexpr int sketch_freeform = 1;
    // The tool's cursor resource.
    static constexpr int cursor_id = 193;
    // The internal step that begins a sketch with the settings stored.
    static constexpr int begin_sketch_command = 33047;
    // A freeform sketch at the picked edge of a flat, without the dialog (the
    // flange creation sends it after making the flat).
    static constexpr int append_freeform_command = 33011;

    vm_qvl_sketch_tool();
    ~vm_qvl_sketch_tool() override;

    // ---- vm_qvl_tool ---------------------------------------------------------
    void Activate() override;
    void Deactivate() override;
    bool OnLeftButtonDown(ToolPoint point) override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnCommand(int id) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override { return cursor_id; }
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;

    // ---- IQVLSketchTool -------------------------------------------------------
    int get_Mode() const override { return mode_; }
    void set_Mode(int mode) override { mode_ = mode; }
    bool IsNewSketch() const override { return sketch_ != nullptr && mode_ == mode_drawing; }
    bool BeginPickReferenceVertex(sketch_feature* sketch, int vertex) override;
    bool BeginPickOrigin(sketch_feature* sketch, int vertex) override;

    int get_SketchType() const override { return sketch_type_; }
    void set_SketchType(int type) override { sketch_type_ = type; }
    bool get_OnBaseLine() const override { return on_base_line_; }
    void set_OnBaseLine(bool on) override { on_base_line_ = on; }
    void set_SelectSketchPrompt(bool on) override;
    void set_BasePlane(sketch_plane* plane) override { base_plane_ = plane; }
    void set_OriginSource(construction_entity* source) override { origin_source_ = source; }
    void set_EdgeLine(construction_line* line) override { edge_line_ = line; }
    void set_OriginSnapKind(int kind) override { origin_snap_kind_ = kind; }
    void set_Group(group* target) override { group_ = target; }
    void set_UseEdgeLine(bool use) override { use_edge_line_ = use; }
    bool get_SelectSketchPrompt() const { return edge_prompt_; }
    // The kept inputs of an append at a bend, null once the model no
    // longer holds them (an undo took them away).
    sketch_plane* base_plane() const;
    construction_entity* origin_source() const;
    construction_line* edge_line() const;
    int get_PointCount() const { return point_count_; }
    void set_PointCount(int count) { point_count_ = count; }
    double get_RectangleLength() const override { return length_; }
    void set_RectangleLength(double length) { length_ = length; }
    double get_RectangleWidth() const override { return width_; }
    void set_RectangleWidth(double width) { width_ = width; }
    double get_Thickness() const { return thickness_; }
    void set_Gap(double gap) override { gap_ = gap; }
    void set_Angle(double degrees) override { angle_ = degrees; }
    void set_FlipGap(bool flip) override { flip_gap_ = flip; }
    void set_FlipAngle(bool flip) override { flip_angle_ = flip; }
    void abandon_Placement(dimensions::coordinate_system3d* system) override;
    // The coordinate system a new sketch plane is being placed with; null
    // when the plane is the model's own base plane.
    dimensions::coordinate_system3d* coordinate_system() const { return coordinate_system_; }
    bool get_KeepUndoGroup() const { return keep_undo_group_; }
    void set_KeepUndoGroup(bool keep) { keep_undo_group_ = keep; }

    // The group that gathers sketches appended at edges; kept for later
    // appended sketches while the model still holds it.
    group* appended_group() const;

    // Whether the next click picks the origin of the sketch being drawn.
    bool origin_pending() const { return origin_pending_; }

    // The sketch being drawn and the placed vertex count (the vertex of that
    // index is the rubber band); null and 0 when none.
    sketch_feature* sketch() const { return sketch_; }
    int vertex_index() const { return vertex_index_; }

    // What the tool shows in the active view while it is active: the point
    // a pick would take and the label of the vertex being drawn.
    const SketchToolDrawing& drawing() const { return *drawing_; }
    bool hover_valid() const { return hover_valid_; }
    // The panel's picks running now.
    bool picking_reference_vertex() const { return picking_reference_vertex_; }
    bool picking_origin() const { return picking_origin_; }

private:
    bool run_command(int id);
    bool create_sketch_command();
    // Runs the Sketch Plane Definition and hands the placement to the
    // coordinate system tool; false when the command ends here.
    bool define_sketch_plane(bool run_dialog, bool& placing);
    // A coordinate system made for a placement that never reached a sketch
    // goes again, so that no unrecorded entity stays in the model.
    void drop_unused_coordinate_system();
    bool begin_sketch();
    bool start_sketch();
    void place_initial_vertices();
    bool finish_sketch();
    void discard_sketch();
    void end_sketch();
    void reactivate();
    // Appending at the edge of a flat: the edge the user clicks (mode 1),
    // the start's entities on the flat's plane, the part's press-brake
    // tooling as the dialog chose it, and the group of appended sketches.
    bool click_edge(ToolPoint point);
    bool append_freeform_at_picked_edge();
    bool start_appended_sketch();
    void apply_dialog_tooling(smpart* part);
    void join_appended_group(smpart_manager* root);
    // The origin of a freeform sketch appended at a clicked edge, picked by
    // the click after it; while it is pending the widgets take no clicks.
    void set_origin_pending(bool pending);
    snap_point* snap_point_under(ToolPoint point);
    // The origin pick: a pending origin of a sketch being drawn, or the
    // panel's "Origin" on a finished sketch (one undo step).
    bool pick_origin(ToolPoint point);
    // The panel's "Vertex": the vertex the selected one is measured from
    // (one undo step).
    bool pick_reference_vertex(ToolPoint point);
    // The vertex a reference-vertex pick at point would take: the nearest
    // one whose chain of references does not lead back to the vertex
    // being dimensioned; -1 for none.
    int reference_vertex_under(ToolPoint point, SPAposition& in_sketch) const;
    bool begin_pick(sketch_feature* sketch, int vertex);
    // A panel pick done: the tool lets go of the sketch and hands over to
    // the idle tool.
    void end_pick();
    // A panel pick that changed the sketch done: its part regenerated, the
    // sketch open for editing again, the view redrawn and the pick ended.
    void end_changing_pick();
    void hover_origin(ToolPoint point);
    void hover_reference_vertex(ToolPoint point);
    void set_hover(const SPAposition& in_sketch);
    void clear_hover();
    // The drawing joins the active view while the tool is active; it is
    // handed the picture after every change.
    void show_drawing(bool on);
    void refresh_drawing();
    void hold_on_base_line();
    // The origin of a sketch appended at a bend, from the origin source.
    void origin_from_source();
    // The first two vertices from the edge line of an append at a bend;
    // false when they do not come from it.
    bool vertices_from_edge_line();
    bool take_vertex(ToolPoint point);
    void track(ToolPoint point);
    bool closes_profile(ToolPoint point);
    bool undo_last_vertex();
    // The start's undo group is dropped when it holds nothing, and the
    // tool goes idle, saying why.
    void abandon_start(const std::string& why);
    // The click or move position on the sketch's plane, in sketch
    // coordinates; false without a view, a plane, or for a ray parallel to
    // the plane.
    bool position_on_plane(ToolPoint point, double& x, double& y, double& z) const;
    IVMView* view() const;

    int mode_ = mode_idle;
    bool on_base_line_ = true;
    int sketch_type_ = sketch_rectangle;
    int point_count_ = 4;
    double thickness_ = 1.0;
    double inner_radius_ = 1.0;
    double length_ = 100.0;
    double width_ = 50.0;
    bool offset_lines_ = false;
    std::string material_;
    int operation_ = 2;
    bool keep_undo_group_ = false;
    bool new_part_mode_ = false;
    dimensions::coordinate_system3d* coordinate_system_ = nullptr;
    // The edge a sketch is appended at and its flat; null for a sketch on a
    // plane of its own.
    EDGE* picked_edge_ = nullptr;
    flat_object* target_flat_ = nullptr;
    mutable group* group_ = nullptr;
    // Set by the flange creation before an append at a bend; checked
    // against the model before each use.
    mutable sketch_plane* base_plane_ = nullptr;
    mutable construction_entity* origin_source_ = nullptr;
    mutable construction_line* edge_line_ = nullptr;
    int origin_snap_kind_ = -1;
    bool use_edge_line_ = false;
    // The tooling of the last Create New Sketch dialog; a start without the
    // dialog leaves the part's tooling as it is.
    bool tooling_from_dialog_ = false;
    bool use_tools_ = false;
    std::string punch_name_, die_name_, punch_catalogue_, die_catalogue_;
    double punch_radius_ = 0.0, die_width_ = 0.0, die_radius_ = 0.0, die_angle_ = 0.0;
    int tool_version_ = 1;
    double gap_ = 0.0;
    double angle_ = 0.0;
    bool flip_gap_ = false;
    bool flip_angle_ = false;
    int vertex_index_ = 0;
    sketch_feature* sketch_ = nullptr;
    sketch_plane* plane_ = nullptr;
    smpart* part_ = nullptr;
    // The marker that opened the start's undo group; a discard rolls back
    // to it, whatever was recorded after it.
    event_qvl* start_marker_ = nullptr;
    bool picking_reference_vertex_ = false;
    bool picking_origin_ = false;
    bool hover_valid_ = false;
    SPAposition hover_sketch_{};
    SPAposition hover_model_{};
    InterfacePtr<SketchToolDrawing> drawing_;
    IVMView* drawn_in_ = nullptr;
    bool origin_pending_ = false;
    bool edge_prompt_ = false;
};
