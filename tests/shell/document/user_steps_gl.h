#pragma once
// The window tests of the user's steps share this start: the program's
// window holding a 100 x 60 x 2 plate made through Create Sketch, a step
// left to redo (the part renamed, then Edit > Undo), the document saved;
// and what they read of the history and the document afterwards: the
// steps on either list, the "*" of every window's title, the saved text.
// Their tables (user_steps_*_gl_test.cpp) are rows of `StepRowOf`, each
// checked by `UserStepsGl::check_row`:
// - a row that changes the part left exactly one more step and nothing to
//   redo; saved, then undone (marked: the saved step is gone) and redone
//   (clean again), it saves the very same text;
// - a row that changes nothing left the history as it was, the step to
//   redo included (redone, the part takes the name of that step), and the
//   file saved again is the same text.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "tool_roads_gl.h"
#include "display/sketch_display_object_maker.h"
#include "event_waits.h"
#include "model/groups/tree_edits.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"
#include "punch/punch_feature_base.h"
#include "shell/document/document.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "text_differences.h"
#include "tools/punch_tool.h"
#include "tools/tool_manager.h"
#include "window_system_input.h"

namespace shell_test {

// Where a model's history stands: its steps (markers) on either list and
// the newest event of each.
struct HistoryState {
    int undo_steps = 0;
    int redo_steps = 0;
    const event_qvl* newest_undo = nullptr;
    const event_qvl* newest_redo = nullptr;
};

// A row of a table: what it needs first (on the roads' fixture, or none),
// the action, whether the part changes. A row that presses a sketch corner
// `selects` it, which the file keeps: its file is compared with that line
// left out.
template <class Roads>
struct StepRowOf {
    const char* name;
    void (Roads::*prepare)();
    std::function<void(Roads&)> act;
    bool changes;
    bool selects = false;
};

template <class Roads>
void PrintTo(const StepRowOf<Roads>& row, std::ostream* os)
{
    *os << row.name;
}

// The row's name for the test's name.
template <class Row>
std::string row_name(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

class UserStepsGl : public ToolRoadsGl {
public:
    // The sketch's handle drawn in the 3D window (the other of the pair is
    // the flat pattern's).
    static constexpr int model_handle = 1;

    // ---- the plate's sketch and its corners' handles, the plate seen from the top

    // The plate's sketch open for editing (its handles shown, its Sketch
    // Variables panel docked): opening it is no change of the part's.
    void open_plate_sketch()
    {
        ASSERT_TRUE(plate_sketch()->edit(1));
        test_support::settle_events();
    }
    // Where a hand takes the corner's handle: a pixel off the marker's
    // middle.
    QPoint corner_handle(int vertex)
    {
        auto* maker =
            dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        EXPECT_NE(maker, nullptr);
        EXPECT_TRUE(plate_sketch()->edit(1));
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        EntityDisplayObject* handle =
            maker != nullptr ? maker->sketch_handle_of(plate_sketch(), vertex, model_handle) : nullptr;
        EXPECT_NE(handle, nullptr);
        if (handle == nullptr)
            return {};
        const vm_vec3 at = handle->get_DragOrigin();
        return on_screen(at.x, at.y, at.z) + QPoint(1, -1);
    }


protected:
    void SetUp() override
    {
        ToolRoadsGl::SetUp();
        if (HasFatalFailure())
            return;
        app_.main_frame()->ask_save_path = [this](const CPlakenorDoc&) {
            return folders().user_folder() / "steps.krv";
        };
        // The first drag's and tools' tips were turned off long ago.
        for (const char* tip :
             {"Widget drag", "Dimension drag", "duplicate_tool_enable", "duplicate_tool_disable", "duplicate_tool_1"})
            services::SettingsProfile::current().set_int(services::tips_section, tip, 0);
    }

    CPlakenorDoc& document() const { return view_->document(); }
    history_manager* history() const { return root_->get_HistoryManager(); }

    static int steps_from(const event_qvl* newest)
    {
        int steps = 0;
        for (const event_qvl* e = newest; e != nullptr; e = e->get_OlderEvent())
            steps += is_delta_state_event(e) ? 1 : 0;
        return steps;
    }
    HistoryState history_state() const
    {
        const history_manager* h = history();
        return {steps_from(h->get_LastAddedUndoEvent()), steps_from(h->get_LastAddedRedoEvent()),
                h->get_LastAddedUndoEvent(), h->get_LastAddedRedoEvent()};
    }

    // The part renamed as the Part Manager's editor records it, then taken
    // back with Edit > Undo: a step on the redo list.
    void leave_a_step_to_redo()
    {
        record_delta_state_event();
        ASSERT_TRUE(rename_in_tree(part(), "Bracket"));
        test_support::settle_events();
        undo_by_menu();
        ASSERT_NE(part()->get_SMPartName(), "Bracket");
        ASSERT_EQ(history_state().redo_steps, 1);
    }

    // File > Save as the program saves (no questions), and the file read
    // back, but for the header's line with the time of the save.
    std::string saved_text()
    {
        EXPECT_TRUE(app_.main_frame()->SaveDocument(document(), false));
        test_support::settle_events();
        EXPECT_FALSE(document().is_modified());
        std::ifstream in(folders().user_folder() / "steps.krv", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::size_t header_end = text.find('\n');
        const std::size_t time_end = header_end == std::string::npos ? header_end : text.find('\n', header_end + 1);
        if (time_end != std::string::npos)
            text.erase(header_end + 1, time_end - header_end);
        // How the windows look (a view turned by a row's road) is saved
        // too but is no change of the part's: left out of the comparison.
        return without_lines_holding(text, " view_config-");
    }
    // The text without its lines that hold `marker`.
    static std::string without_lines_holding(const std::string& text, const char* marker)
    {
        std::string kept;
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t end = text.find('\n', from);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string line = text.substr(from, end - from);
            if (line.find(marker) == std::string::npos)
                kept += line;
            from = end;
        }
        return kept;
    }
    // The two saved texts are the same; where not, the lines that differ.
    static void expect_same_text(const std::string& now, const std::string& then, const char* what)
    {
        EXPECT_TRUE(now == then) << what << "\n" << test_support::differing_lines(now, then);
    }

    // The document's mark, and the "*" of each of its windows' titles.
    void expect_marked(bool modified)
    {
        EXPECT_EQ(document().is_modified(), modified);
        for (CPlakenorView* window : document().display().views())
            EXPECT_EQ(window->windowTitle().endsWith("*"), modified) << window->windowTitle().toStdString();
    }

    // Edit > Undo or Redo with the mouse.
    void undo_by_menu()
    {
        choose_from_the_menu_bar("Edit", "Undo");
        test_support::settle_events();
    }
    void redo_by_menu()
    {
        choose_from_the_menu_bar("Edit", "Redo");
        test_support::settle_events();
    }

    // The row's preparation, the document saved with a step to redo, the
    // row's action, and the history and the file checked as the head of
    // this file says.
    template <class Roads>
    void check_row(const StepRowOf<Roads>& row)
    {
        auto& roads = static_cast<Roads&>(*this);
        if (row.prepare != nullptr) {
            ASSERT_NO_FATAL_FAILURE((roads.*row.prepare)());
        }
        ASSERT_NO_FATAL_FAILURE(leave_a_step_to_redo());
        const std::string before = saved_text();
        const HistoryState was = history_state();

        ASSERT_NO_FATAL_FAILURE(row.act(roads));
        test_support::settle_events();
        expect_marked(row.changes);
        const HistoryState now = history_state();
        if (!row.changes) {
            EXPECT_EQ(now.undo_steps, was.undo_steps) << "no step for a change of nothing";
            EXPECT_EQ(now.newest_undo, was.newest_undo);
            EXPECT_EQ(now.redo_steps, was.redo_steps) << "the step to redo was lost";
            EXPECT_EQ(now.newest_redo, was.newest_redo);
            const char* selection = " sketch_vertex_dimensions-";
            expect_same_text(row.selects ? without_lines_holding(saved_text(), selection) : saved_text(),
                             row.selects ? without_lines_holding(before, selection) : before, "the file changed");
            redo_by_menu();
            EXPECT_EQ(part()->get_SMPartName(), "Bracket") << "the step to redo was not redone";
        } else {
            EXPECT_EQ(now.undo_steps, was.undo_steps + 1) << "one step per gesture";
            EXPECT_EQ(now.redo_steps, 0);
            const std::string changed = saved_text();
            EXPECT_FALSE(changed == before) << "the file did not change";
            undo_by_menu();
            expect_marked(true);
            EXPECT_EQ(history_state().undo_steps, was.undo_steps);
            redo_by_menu();
            expect_marked(false);
            expect_same_text(saved_text(), changed, "Undo then Redo did not give the saved text back");
        }
        app_.ExitInstance();
    }

    // The mouse as the window gets it: at pixels of its drawing, buttons
    // held as given.
    void mouse(int kind, QPoint at, bool held)
    {
        view_->OnMouse(kind, kind == vm_mouse_move ? vm_button_none : vm_button_left, at.x(), at.y(),
                       held ? view_button_left : 0);
    }
    // Pressed at `from`, moved there over `path` (pixels, in order) and let
    // go at the last; the events settled.
    void drag(QPoint from, std::initializer_list<QPoint> path)
    {
        mouse(vm_mouse_move, from, false);
        mouse(vm_mouse_press, from, true);
        QPoint last = from;
        for (QPoint at : path) {
            mouse(vm_mouse_move, at, true);
            last = at;
        }
        mouse(vm_mouse_release, last, false);
        test_support::settle_events();
    }
};

}  // namespace shell_test
