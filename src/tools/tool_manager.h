#pragma once
// The document's tool manager: one tool per ToolId, at most one active, the
// cycle of Tab-like switching, the pick filters of the views and the mouse
// thresholds that tell a click from a drag. What the active tool leaves of a
// gesture goes to the display object under the press (its drag, click,
// double click and tip), else to the model entity under it (its widget
// drag, select, cursor and menu), else to the view's camera.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/neighbours/tool_manager_interface.h"
#include "tools/picked_model.h"
#include "tools/single_pick.h"
#include "tools/tool.h"
#include "tools/tool_tip.h"

class EDGE;
class FACE;
class history_step;

struct IVMInputPosition;
struct IVMView;

// The tools by number; 0 is no tool. 22 never has a tool.
enum ToolId : int {
    tool_none = 0,
    tool_flange = 1,
    tool_punch = 2,
    tool_sketch = 3,
    tool_construction_line = 4,
    tool_fillet = 5,
    tool_chamfer = 6,
    tool_dimension_system = 7,
    tool_unfold_pick = 8,
    tool_transform = 9,
    tool_rotate = 10,
    tool_erase = 11,
    tool_properties = 12,
    tool_measure = 13,
    tool_edit_bend = 14,
    tool_duplicate = 15,
    tool_join_corner = 16,
    tool_punch_pattern = 17,
    tool_coordinate_system = 18,
    tool_plane_overlay = 19,
    tool_split_face = 20,
    tool_body_pick = 21,
    tool_unused = 22,
    tool_lip_cutout = 23,
    tool_reference_dimension = 24,
    tool_camera = 25,
    tool_trim_objects = 26,
};
inline constexpr int tool_count = 26;

// Display types of a view.
inline constexpr int display_flat_pattern = 2;
inline constexpr int display_model = 3;
inline constexpr int display_bend_simulator = 5;

// A mouse event as the manager sees it: where, which buttons are held, and
// the view's own event (not counted; display objects are handed it). Without
// one the manager makes an event of the point for them.
struct ToolMouse {
    ToolPoint point;
    bool left = false;
    bool right = false;
    IVMInputPosition* position = nullptr;
};

// What the manager needs of the window its events come from. The defaults
// answer as a window that shows nothing.
// What lies under a point and the kind of window come from the PickView
// base.
class ToolView : public PickView {
public:
    // The view's camera handler: kind 1 begins a drag, 0 moves it, 2 ends it;
    // mode 2 turns, 5 zooms.
    virtual void camera_drag(int /*kind*/, ToolPoint, int /*mode*/) {}
    virtual void zoom_extents() {}
    // Whether one of the modes Zoom, Pan or Zoom Window is on, and ending them.
    virtual bool view_modes_on() { return false; }
    virtual void end_view_modes() {}
    virtual void redraw() {}
    // The keyboard goes to the window again, after a dialog's button took
    // it, so that the tool's keys reach it.
    virtual void take_focus() {}
    // Arrow (0), a tool's or a display object's cursor.
    virtual void set_cursor(int) {}
    virtual bool is_perspective() { return false; }
    // Whether "Center here" can move the camera to what lies under the point,
    // and doing it.
    virtual bool can_center_here(ToolPoint) { return false; }
    virtual bool center_here(ToolPoint) { return false; }
    virtual void show_context_menu(ToolPoint, const std::vector<ContextMenuItem>&) {}
    // A click on empty space: the parts' display objects off and the Part
    // Manager panel shown.
    virtual void deselect_all() {}
    // The window's visualization view, through which tools cast pick rays
    // and project model points to pixels; null for a window without one.
    virtual IVMView* visualization_view() { return nullptr; }
    // A display object was clicked: its entity is selected in the Part
    // Manager tree.
    virtual void select_in_part_tree(ENTITY*) {}
};

// Gestures of a left drag.
enum ToolGesture : int {
    gesture_none = 0,
    gesture_tool = 1,
    gesture_display_object = 2,
    gesture_entity = 3,
    gesture_camera = 4
};

// The document's one manager; it answers IQVLToolManager for the floors
// below.
class vm_qvl_tool_manager : public IQVLToolManager {
public:
    vm_qvl_tool_manager();
    ~vm_qvl_tool_manager() override;
    vm_qvl_tool_manager(const vm_qvl_tool_manager&) = delete;
    vm_qvl_tool_manager& operator=(const vm_qvl_tool_manager&) = delete;

    // Gives the manager the tool of kind (1 to tool_count but 22; other kinds
    // are ignored). A document's display gives most kinds their tool when it is
    // made; the unfold pick and edit bend tools are given on their first
    // activation, the trim tool by install_trim_tool. A kind not given one
    // has none.
    void add_tool(int kind, std::unique_ptr<vm_qvl_tool> tool);
    vm_qvl_tool* tool(int kind) const;
    vm_qvl_tool* GetCurrentTool() const { return tool(active_); }
    vm_qvl_single_pick& single_pick() { return pick_; }
    vm_qvl_single_pick* get_SinglePick() override { return &pick_; }
    // The tool of kind 2 when it places punches; none until one is given.
    IQVLPunchTool* get_PunchTool() const override;

    void set_Document(CPlakenorDoc* document) override { document_ = document; }
    CPlakenorDoc* get_Document() const override { return document_; }
    unsigned get_Flags() const override { return flags_; }
    void set_Flags(unsigned flags) override { flags_ = flags; }

    // Makes kind the active tool and returns the one active before. Asking
    // for the active tool again switches it off. A kind that has no tool
    // says "not available" and changes nothing; 22 (never a tool) is
    // recorded with no tool active.
    int ActivateTool(int kind, bool end_view_modes = true) override;
    bool IsToolActive(int kind) const override { return kind == active_; }
    int get_ActiveToolKind() const override { return active_; }
    int ExitTool() override;
    // The fixed cycle 0, 5, 6, 1, 2, 3, 4, 7 ... 13, then back to 5; from
    // any other tool to none.
    int ActivateNextTool() override;

    // Ends the interactive view modes (zoom, pan) when a tool starts; set by
    // the view that owns them.
    void (*end_view_modes)() = nullptr;

    // A tool command (ids 32984 to 33999) goes to the active tool first.
    bool OnCommand(int id) override;
    // A command with the position it is meant for ("Center here" at the last
    // mouse position).
    bool OnCommandFrom(ToolPoint position, int id);

    // The window the tools work in (the one with the focus); null none.
    // The window also becomes the single pick's pick view.
    void set_View(ToolView* view)
    {
        view_ = view;
        pick_.set_PickView(view);
    }
    ToolView* get_View() const { return view_; }
    // That window's tip, in which the prompts and display objects' texts
    // show; null none.
    void set_ToolTip(ToolTipControl* tip) { tooltip_ = tip; }
    ToolTipControl* get_ToolTip() const { return tooltip_; }
    // The manager's own tip text: while shown it stands in for the hover
    // text and is what a drag shows (tools and display objects set it).
    void SetText(bool show, const std::string& text) override;
    bool tip_shown() const { return tip_shown_; }
    const std::string& tip_text() const { return tip_text_; }

    // The window's mouse events: kind 0 move, 1 press, 2 release, 3 double
    // click. True when handled.
    bool ProcessMouseEvent(int kind, const ToolMouse& mouse);
    // Escape ends the view modes when one is on, else the tool; other keys
    // are not handled.
    bool OnKeyDown(int key) override;
    // Builds the view's context menu for a right click at position.
    std::vector<ContextMenuItem> context_menu_items(ToolPoint position);

    // 1 left, 2 middle, 4 right while held; kept by the views.
    int get_ButtonState() const override { return button_state_; }
    void set_ButtonState(int state) override { button_state_ = state; }
    int gesture() const { return gesture_; }
    // Whether a left drag is under way, from its first move to its release:
    // the user's Undo and Redo wait for it.
    bool drag_under_way() const;
    bool SuspendWidgets(bool suspend) override;
    bool widgets_suspended() const { return widgets_suspended_; }

    bool SuspendPicking(bool suspend) override;
    // The filter the manager's pick uses in a view of display_type.
    static unsigned pick_filter(int display_type);
    // Picks at a view position with the view's filter and an aperture of 8.
    // A widget is found as it is; an edge, face or body only when it stands
    // for a model entity.
    bool PickAt(const PickInput& input, int display_type);
    // The display object (widget) the last pick found; null none.
    EntityDisplayObject* get_PickedDisplayObject() const override { return picked_object_.get(); }
    // The edge, face or body the last pick found, the model entity (feature,
    // bend line, mapped entity) it stands for, and its flat; null none.
    ENTITY* get_PickedEntity() const { return picked_.entity(); }
    // The picked entity when it is of the type code kind (0 any): kind 16
    // answers the bend line the entity maps to, 4096 also an entity without
    // a code, 1 also any edge; null otherwise.
    ENTITY* get_PickedEntity(int kind) const override;
    // The picked flat edge: a side edge or face's (code 4) edge that maps to
    // side 0 of its outline, or any edge when a flat was picked; null none.
    EDGE* get_PickedEdge() const override;
    // The picked face when it is a bend's main face (code 8); null none.
    FACE* get_PickedBendFace() const override;
    entity_qvl* get_PickedModelEntity() const { return picked_.model_entity(); }
    feature* get_PickedFeature() const override { return picked_.picked_feature(); }
    flat_object* get_PickedFlatObject() const override { return picked_.flat(); }
    // Stands in for a pick of entity (a tool or command naming what it works
    // on): also forgets the gesture targets. Returns the entity's flat.
    flat_object* set_PickedEntity(ENTITY* entity) override;
    // The flat of the last click that found one; null none.
    flat_object* get_LastClickedFlatObject() const override { return picked_.last_clicked_flat(); }
    // An entity's drag asks what lies under the cursor: a pick at the event's
    // pixel in the manager's window without its widgets, and the pick ray's
    // meeting with a plane.
    flat_object* PickFlatAt(IVMInputPosition* event) override;
    bool PickPointOnPlane(IVMInputPosition* event, const SPAposition& origin, const SPAunit_vector& normal,
                          SPAposition& out) override;
    ENTITY* PickEdgePoint(IVMInputPosition* event, SPAposition& out) override;
    bool EditWithTool(int kind, ENTITY* entity) override;
    // The model entity under the press, which a gesture without a display
    // object goes to; null none.
    entity_qvl* get_GestureEntity() const { return picked_.gesture_entity(); }

private:
    bool pick_at(ToolPoint point);
    bool on_left_down(const ToolMouse& mouse);
    bool on_left_drag(const ToolMouse& mouse);
    bool on_left_up(const ToolMouse& mouse);
    bool on_left_double(const ToolMouse& mouse);
    bool on_right_down(const ToolMouse& mouse);
    bool on_right_drag(const ToolMouse& mouse);
    bool on_right_up(const ToolMouse& mouse);
    bool on_hover(const ToolMouse& mouse);
    bool begin_left_gesture(vm_qvl_tool* tool, const ToolMouse& mouse);
    // A copy of the press's event, kept for the drag that may follow.
    static InterfacePtr<IVMInputPosition> press_event_of(const ToolMouse& mouse);
    // The display object of the press, unless widgets are suspended.
    EntityDisplayObject* gesture_object() const;
    // The press's (or hover's) pick becomes the target of the gesture.
    void take_gesture_targets();
    void clear_gesture_targets();
    // An event at the position of the last context menu or command.
    InterfacePtr<IVMInputPosition> context_event() const;
    void show_tip(const std::string& text);

    std::array<std::unique_ptr<vm_qvl_tool>, tool_count + 1> tools_;
    vm_qvl_single_pick pick_;
    int active_ = tool_none;
    bool picking_suspended_ = false;
    bool widgets_suspended_ = false;
    ToolView* view_ = nullptr;
    ToolTipControl* tooltip_ = nullptr;
    bool tip_shown_ = false;
    std::string tip_text_;
    int button_state_ = 0;
    CPlakenorDoc* document_ = nullptr;
    unsigned flags_ = 0;
    // 1 press, 2 move, 3 release or double click: the event before this one.
    int last_event_ = 0;
    int gesture_ = gesture_none;
    bool press_found_ = false;
    InterfacePtr<EntityDisplayObject> picked_object_;
    PickedModel picked_;
    // The display object under the press: the target of its gesture.
    InterfacePtr<EntityDisplayObject> gesture_object_;
    ToolPoint left_press_, right_press_, context_point_;
    // The left press's event: a drag begins where the user took hold.
    InterfacePtr<IVMInputPosition> left_press_event_;
    // The user's step of the left drag under way (history_step.h).
    std::unique_ptr<history_step> drag_step_;
};

// Escape's key code.
inline constexpr int key_escape = 27;

// The successor of kind in the activation cycle.
int next_tool_in_cycle(int kind);

// Mouse gestures: a move of 4 pixels or more from the press is a drag; a
// right button released less than 3 pixels from its press opens the context
// menu.
bool starts_drag(ToolPoint press, ToolPoint now);
bool is_context_menu_click(ToolPoint press, ToolPoint release);
