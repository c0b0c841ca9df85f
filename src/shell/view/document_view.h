#pragma once
// One window on a document: a view of its model of one kind (3D model, 2D
// flat pattern, bend simulator) in the visualization manager's OpenGL
// widget, with its own camera, shading and list of the parts it shows. A
// document may have any number of windows; each holds it, and it goes with
// its last window. The mouse goes to the document's tool manager and the
// camera handlers; the view-wide keys are handled here (view_input.cpp).

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "model/root/view_config.h"
#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/math/vec3.h"
#include "shell/frame/command_routing.h"
#include "shell/view/view_displayed_objects.h"
#include "shell/view/view_kinds.h"
#include "tools/tool_manager.h"

class CPlakenorDoc;
class QMouseEvent;
class vm_gl_widget;
class vm_view;
struct IVMInputEventHandler;
struct IVMInputPosition;
struct IVMDisplayObject;

namespace shell {
class DocumentDisplay;
class CViewToolTip;
struct ViewKeyAction;
}  // namespace shell

// Mouse buttons as the view keeps them in the tool manager's button state.
inline constexpr int view_button_left = 1;
inline constexpr int view_button_middle = 2;
inline constexpr int view_button_right = 4;

class CPlakenorView : public QWidget, public shell::CommandTarget, public ToolView, public view_state_source {
public:
    // A window of kind (shell::ViewDisplayType) on the document. A window
    // whose initialisation fails says why and closes (failed() tells).
    explicit CPlakenorView(std::shared_ptr<CPlakenorDoc> document, int kind = shell::view_model,
                           QWidget* parent = nullptr);
    // A first window on a document nobody else holds yet.
    explicit CPlakenorView(std::unique_ptr<CPlakenorDoc> document, QWidget* parent = nullptr);
    ~CPlakenorView() override;

    CPlakenorDoc& document() { return *document_; }
    const std::shared_ptr<CPlakenorDoc>& shared_document() const { return document_; }
    vm_qvl_tool_manager& tool_manager();
    // Null where the platform has no OpenGL (the window then says so).
    vm_gl_widget* gl_widget() { return gl_; }
    // The visualization view: the widget's, or one of its own without OpenGL,
    // so that what the window shows is the same either way.
    vm_view& vis_view();
    // Whether initialisation failed; the reason was shown.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // ---- kind and content -------------------------------------------------------------------
    int GetDisplayType() const { return content_.kind; }
    // Switches what the window shows: registers the kind's display types,
    // picks the document's objects anew and re-applies the filter packs.
    void SetDisplayType(int kind);
    // The kind's display types in every filter pack of the view.
    void RegisterDisplayTypes();
    // Picks from the document's objects what this window draws, then redraws.
    void UpdateDisplayedObjects();
    // Whether the window holds every object that picking would give it (a
    // tool's own objects may be there too).
    bool HoldsItsDisplayedObjects();
    // Background, lighting and gradient from the General options.
    void UpdateFilterPacks();

    void ClearViewedParts();  // also hides the imported and pipe models
    void AddViewedPart(ENTITY* part);
    void RemoveViewedPart(ENTITY* part);
    bool IsPartViewed(ENTITY* part) const { return content_.is_part_viewed(part); }
    std::vector<ENTITY*> GetViewedParts() const { return content_.viewed_parts; }
    void ClearDimensions() { content_.shown_dimensions.clear(); }
    void AddDimension(ENTITY* dimension);
    void RemoveDimension(ENTITY* dimension) { std::erase(content_.shown_dimensions, dimension); }
    bool HasDimension(ENTITY* dimension) const { return content_.has_dimension(dimension); }
    void SetShowImportedModel(bool on) { content_.show_imported_model = on; }
    bool GetShowImportedModel() const { return content_.show_imported_model; }
    void SetShowPipeModel(bool on) { content_.show_pipe_model = on; }
    bool GetShowPipeModel() const { return content_.show_pipe_model; }
    void SetShowToolObjects(bool on) { content_.show_tool_objects = on; }
    bool GetShowToolObjects() const { return content_.show_tool_objects; }
    void SetViewFlag(bool on) { view_flag_ = on; }
    bool GetViewFlag() const { return view_flag_; }
    const shell::ViewContent& content() const { return content_; }
    // What a save keeps of this window, and putting it back after an open.
    view_state current_view_state() const override;
    void apply_view_state(const view_state& state);

    // ---- display settings and camera ---------------------------------------------------------
    void SetEdges(bool on);
    bool GetEdges() const { return edges_; }
    void SetPerspective(bool on);
    bool GetPerspective() const { return perspective_; }
    int GetShadeType() const { return shade_type_; }
    // Shaded mode drawn through the transparency pack, remembered in the
    // settings; a print or its preview keeps its own look until it ends
    // (view_shading_transparency.cpp).
    void SetShadedAsTransparency(bool on);
    bool GetShadedAsTransparency() const { return shade_as_transparency_; }
    // Shows the box spanned by two corners (the tools' zoom to what they made).
    void FitCameraToBox(const vm_vec3& corner1, const vm_vec3& corner2);
    void GetViewDirection(vm_vec3& direction, vm_vec3& up);
    // Turns the camera about its target, animated unless immediate.
    void SetViewDirection(const vm_vec3& direction, const vm_vec3& up, bool immediate = false);
    void SetCamera(const vm_vec3& target, const vm_vec3& eye);
    // Fits the camera to everything shown; nothing while the Sketch tool is active.
    void OnZoomExtents();
    void ZoomExtentsImmediate(bool immediate);
    void RefreshCamera();
    // Applies preset 1 to 10, remembers it and tells the main frame.
    void ApplyPreset(int number);
    // Where a preset chosen in any window is announced (the main frame shows
    // it on its preset-view button); empty: nobody listens.
    static inline std::function<void(CPlakenorView*, int)> preset_view_changed;
    int GetPresetView() const { return preset_view_; }
    // Zoom (32782), Pan (32783) and Zoom Window (32801): one at a time, each
    // command toggles its own.
    void ToggleViewMode(int command);
    bool IsViewModeOn(int command);
    void EndViewModes();

    // ---- input --------------------------------------------------------------------------------
    // A mouse message as the window got it: kind 0 move, 1 press, 2 release,
    // 3 double click; button 1 left, 2 middle, 3 right (0 for moves); held:
    // the buttons held after the message (view_button_* bits).
    void OnMouse(int kind, int button, int x, int y, int held, int modifiers = 0);
    void OnWheel(int delta);
    // A key as the window got it (Qt key code and modifiers).
    bool OnViewKey(int key, Qt::KeyboardModifiers modifiers);
    int last_mouse_x() const { return mouse_x_; }
    int last_mouse_y() const { return mouse_y_; }
    // The window's tip: created with the welcome text, handed to the tool
    // manager with the focus (and with every mouse event), which writes the
    // tools' prompts into it.
    shell::CViewToolTip& tool_tip() { return *tool_tip_; }
    void SetToolTipText(const std::string& text);

    // Draws the view as it stands into an image of size pixels (thumbnails,
    // printing); false with the reason when no OpenGL context can be made.
    bool render_image(QSize size, QImage& image, std::string* why = nullptr);

    // Shows what the document holds now and fits the camera to it.
    void show_document();
    // The window title: the document's title, with the window's number
    // while the document has more than one window ("Part1:2"), and "*" when
    // modified.
    void update_title();
    // This window's number among its document's windows, from 1 in the
    // order they opened; 0 while it is the document's only window.
    int window_number() const;

    bool on_command(int id) override;
    std::optional<shell::CommandState> command_state(int id) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Tab is a view key (Move/Rotate), not a move to the next widget.
    bool focusNextPrevChild(bool) override { return false; }

private:
    // ToolView: what the tool manager asks of this window.
    int display_type() override { return content_.kind; }
    PickInput pick_input(ToolPoint point) override;
    void camera_drag(int kind, ToolPoint point, int mode) override;
    void zoom_extents() override { OnZoomExtents(); }
    bool view_modes_on() override;
    void end_view_modes() override { EndViewModes(); }
    void redraw() override;
    void take_focus() override { setFocus(); }
    bool is_perspective() override { return perspective_; }
    IVMView* visualization_view() override;
    bool can_center_here(ToolPoint point) override;
    bool center_here(ToolPoint point) override;
    void show_context_menu(ToolPoint point, const std::vector<ContextMenuItem>& items) override;
    void select_in_part_tree(ENTITY* entity) override;
    // A click on empty space, or Escape with no tool: the parts' display
    // objects off and the Part Manager shown in the panels' place.
    void deselect_all() override;

    void initial_update();
    void shade(int type);
    void dispatch(int kind, int button, int x, int y, int modifiers, bool left_held, bool right_held);
    bool pick_face_point(ToolPoint point, vm_vec3& out);
    void update_cursor();
    // The tools work in this window: its pick, its tip.
    void hand_tools_this_window();
    bool run_tool_key(const shell::ViewKeyAction& action);
    int view_speed_steps() const;
    shell::DocumentDisplay& display();
    // Every window of the document takes its title anew: their numbers
    // change as windows open and close.
    void retitle_document_windows();

    std::shared_ptr<CPlakenorDoc> document_;
    vm_gl_widget* gl_ = nullptr;
    vm_view* own_view_ = nullptr;  // counted; only without OpenGL
    std::string failure_;
    shell::ViewContent content_;
    bool view_flag_ = true;
    int shade_type_ = 0;
    bool shade_as_transparency_ = false;
    bool edges_ = true;
    bool perspective_ = true;
    bool zoom_immediate_ = false;
    int preset_view_ = 1;
    int mouse_x_ = 0, mouse_y_ = 0, down_x_ = 0, down_y_ = 0, mouse_flags_ = 0;
    InterfacePtr<IVMInputEventHandler> rotate_handler_;
    InterfacePtr<IVMInputEventHandler> tool_input_;
    InterfacePtr<IVMInputPosition> last_move_;
    InterfacePtr<IVMDisplayObject> gradient_;
    shell::CViewToolTip* tool_tip_ = nullptr;  // a child of the window
};
