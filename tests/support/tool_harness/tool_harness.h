#pragma once
// Drives an interactive tool the way a user does, without a window: an
// active model, one view with a fixed camera looking down -z, the document's
// real tool manager, and synthetic mouse and key events at pixel positions
// that go through the manager's own dispatch. What the tool did is read back
// from the same places the user sees it: the prompt in the view's tip, the
// cursor, the context menu, the drawing (rendered into the recorder
// backend), message boxes and beeps (recorded through the message seam), the
// model and its history.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/messages.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/view/view.h"
#include "tools/tool_manager.h"

class smpart_manager;
class history_manager;
class BODY;

namespace tool_harness {

// The one window of the harness: a visualization view of a fixed size whose
// camera looks down -z at a fixed target; everything the manager asks of a
// window is answered from it and recorded.
class HarnessView : public ToolView, public ToolTipControl {
public:
    HarnessView(int display_type, int width, int height);
    ~HarnessView() override;

    vm_view& view() { return *view_; }
    IVMView* visualization_view() override;
    int display_type() override { return display_type_; }
    PickInput pick_input(ToolPoint point) override;
    void redraw() override { ++redraws; }
    void take_focus() override { ++focus_requests; }
    void set_cursor(int cursor) override { this->cursor = cursor; }
    void show_context_menu(ToolPoint, const std::vector<ContextMenuItem>& items) override { menu = items; }
    void zoom_extents() override { ++zoom_extents_count; }
    void SetText(const std::string& text) override { tip = text; }
    std::string GetText() const override { return tip; }

    int cursor = 0;
    int redraws = 0;
    int focus_requests = 0;
    int zoom_extents_count = 0;
    std::string tip;
    std::vector<ContextMenuItem> menu;

private:
    int display_type_;
    InterfacePtr<vm_view> view_;
};

struct HarnessOptions {
    int display_type = display_model;  // 2 flat pattern, 3 model
    int width = 1000, height = 1000;
    // Model units across the view; the centre pixel looks at (cx, cy, 0).
    double field = 200.0;
    double cx = 50.0, cy = 50.0;
};

class ToolHarness {
public:
    explicit ToolHarness(HarnessOptions options = {});
    ~ToolHarness();
    ToolHarness(const ToolHarness&) = delete;
    ToolHarness& operator=(const ToolHarness&) = delete;

    // ---- the document -----------------------------------------------------
    smpart_manager* root() const { return root_; }
    history_manager* history() const;
    vm_qvl_tool_manager& tools() { return *tools_; }
    HarnessView& window() { return *window_; }

    // Shows a body beside the model (an imported one) in the view, so that
    // the picks find its faces and edges; false when it cannot be shown.
    bool show_body(BODY* body);

    // ---- pixels ------------------------------------------------------------
    // The pixel under a model point (rounded to whole pixels).
    ToolPoint pixel_of(double x, double y, double z = 0.0);

    // ---- events through the manager's dispatch -----------------------------
    void move(ToolPoint at);
    void press(ToolPoint at);
    void release(ToolPoint at);
    // Move, press and release at one pixel: a click.
    void click(ToolPoint at);
    void click_model(double x, double y) { click(pixel_of(x, y)); }
    void move_model(double x, double y) { move(pixel_of(x, y)); }
    // Press at from, move in steps to to, release there.
    void drag(ToolPoint from, ToolPoint to);
    // A move with the left button held: a drag under way, for reading
    // what the tool shows before the release.
    void move_held(ToolPoint at);
    // The menu a right click at the pixel opens (empty when none opens).
    std::vector<ContextMenuItem> context_menu(ToolPoint at);
    // The texts of that menu, separators as "-".
    std::vector<std::string> context_menu_texts(ToolPoint at);
    bool key(int key);
    bool command(int id);

    // ---- what the user sees -------------------------------------------------
    // The prompt shown after hovering at the pixel.
    std::string prompt_at(ToolPoint at);
    int cursor() const { return window_->cursor; }
    // Renders the view into a recorder and returns what was drawn.
    std::vector<vm_recorded_primitive> draw();
    services::MessageRecorder& messages() { return messages_.recorder(); }
    std::vector<std::string> message_box_texts() const;
    std::size_t beeps() const;

    // ---- the model and its history ------------------------------------------
    int undo_markers() const;
    bool undo();
    bool redo();
    // The model saved as SAT text (the save date taken out).
    std::string model_text() const;
    // Shows every part's bodies of the view's kind (3D bodies in a model
    // view, flat patterns in a flat-pattern view) in the view, as the
    // document's display does after a regeneration, so that tools pick
    // their faces and edges. Call again after the model changed.
    void show_part_bodies();

private:
    mutable services::ScopedMessageRecorder messages_;
    smpart_manager* root_ = nullptr;
    struct Installed;
    std::unique_ptr<Installed> installed_;
    std::unique_ptr<HarnessView> window_;
    std::unique_ptr<vm_qvl_tool_manager> tools_;
};

}  // namespace tool_harness
