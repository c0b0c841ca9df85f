/*
 * Connects the sketch tool's panel calls to the Sketch Variables bar of the main frame, found
 * again for each call. Two lookups decide what a call reaches: panel() takes the bar even while
 * its dock is hidden, and shown_panel() only while the dock is visible. Setters and queries use
 * the first, the three flip and invert commands the second. Without a bar, setters do nothing and
 * queries give null or false.
 */
#include "shell/frame/sketch_panel_of_main_frame.h"

#include <QDockWidget>

#include "dialogs/features/dialog_edit_sketch_arc_radius.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "dialogs/panels/sketch_variables_seams.h"
#include "shell/frame/main_frame.h"

namespace shell {

// Null without a frame, and also when the frame's panel is not of this type.
dialogs::CSketchVariablesBar* SketchPanelOfMainFrame::panel()
{
    CMainFrame* frame = get_main_frame();
    return frame == nullptr
               ? nullptr
               : dynamic_cast<dialogs::CSketchVariablesBar*>(frame->GetVariablesPanel(bar_sketch_variables));
}

// Visibility is read from the dock, while the bar itself still comes from panel(), so the result
// can be null even when the dock is visible.
dialogs::CSketchVariablesBar* SketchPanelOfMainFrame::shown_panel()
{
    CMainFrame* frame = get_main_frame();
    const QDockWidget* dock = frame == nullptr ? nullptr : frame->GetVariablesBar(bar_sketch_variables);
    return dock != nullptr && dock->isVisible() ? panel() : nullptr;
}

void SketchPanelOfMainFrame::show()
{
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(bar_sketch_variables);
}

// The panel's own seams over the panel found now.
#define FORWARD(call)                                                                                                  \
    if (dialogs::CSketchVariablesBar* found = panel())                                                                 \
        dialogs::SketchVariablesSeams(*found).call;

// The macro brings its own if and closing semicolon, which is why none follows the call. The seams
// object is a temporary that lives for this one statement.
void SketchPanelOfMainFrame::set_sketch(sketch_feature* sketch) { FORWARD(set_sketch(sketch)) }
void SketchPanelOfMainFrame::clear_grid() { FORWARD(clear_grid()) }
void SketchPanelOfMainFrame::refresh_grid() { FORWARD(refresh_grid()) }
void SketchPanelOfMainFrame::fill_grid() { FORWARD(fill_grid()) }
void SketchPanelOfMainFrame::set_vertex_pick(bool on) { FORWARD(set_vertex_pick(on)) }
void SketchPanelOfMainFrame::set_origin_pick(bool on) { FORWARD(set_origin_pick(on)) }
void SketchPanelOfMainFrame::enable_vertex_pick(bool on) { FORWARD(enable_vertex_pick(on)) }
// The edit_radius_answer at the end of this line is the return type of edit_radius, whose
// definition goes on below.
void SketchPanelOfMainFrame::enable_origin_pick(bool on){FORWARD(enable_origin_pick(on))} edit_radius_answer
    SketchPanelOfMainFrame::edit_radius(sketch_feature& /*sketch*/, int /*segment*/, edit_radius_values& values)
{
    // Works on values alone, without the panel; the sketch and segment are not used. The main
    // frame is the dialog's parent.
    return dialogs::run_edit_sketch_arc_radius(get_main_frame(), values);
}

void SketchPanelOfMainFrame::take_vertex_dimensions(sketch_feature& sketch, sketch_vertex_dimensions* dimensions)
{
    FORWARD(take_vertex_dimensions(sketch, dimensions))
}
void SketchPanelOfMainFrame::fill_grid(sketch_feature& sketch){FORWARD(fill_grid(sketch))}

#undef FORWARD

// Answers for a hidden panel too, as it does not ask whether the dock is visible.
sketch_feature* SketchPanelOfMainFrame::shown_sketch()
{
    dialogs::CSketchVariablesBar* found = panel();
    return found == nullptr ? nullptr : found->GetSketch();
}

bool SketchPanelOfMainFrame::is_ortho()
{
    dialogs::CSketchVariablesBar* found = panel();
    return found != nullptr && found->IsOrtho();
}

bool SketchPanelOfMainFrame::is_vertex_pick()
{
    dialogs::CSketchVariablesBar* found = panel();
    return found != nullptr && found->IsVertexPick();
}

bool SketchPanelOfMainFrame::is_origin_pick()
{
    dialogs::CSketchVariablesBar* found = panel();
    return found != nullptr && found->IsOriginPick();
}

// Has no effect while the dock is hidden, so settings that are out of sight do not change; the two
// methods below keep the same rule.
void SketchPanelOfMainFrame::flip_vertex_dimensions()
{
    if (dialogs::CSketchVariablesBar* found = shown_panel())
        found->FlipVertexDimensions();
}

void SketchPanelOfMainFrame::invert_ortho()
{
    // The setting is read from and written to the same bar, so two calls in a row bring back the
    // first state.
    if (dialogs::CSketchVariablesBar* found = shown_panel())
        found->SetOrtho(!found->IsOrtho());
}

void SketchPanelOfMainFrame::invert_snap()
{
    if (dialogs::CSketchVariablesBar* found = shown_panel())
        found->SetSnap(!found->IsSnap());
}

}  // namespace shell
