// Under a real display (xvfb-run): the Duplicate tool as a user drives it,
// with the mouse on the program's 3D window and the keys of its keyboard.
// From the 100 x 60 x 2 plate with a step left to redo, saved: Ctrl+D
// starts the tool, a click on the plate's front side picks the plate, a
// click further along that side places a copy on its edge and the copy's
// dialog opens. There the boxes are ticked (none, Mirror, Swap or both)
// and the dialog left one way or another: Escape (its Cancel), or Close;
// then the tool goes on, ends with Escape in the window, or gives way to
// another tool. None of it crashes, and:
// - a Cancel leaves the part, the history (its redo list too), the "*" and
//   the saved text as they were; the step to redo is still redone;
// - a Close leaves the copy with the boxes as ticked and exactly one more
//   step, nothing to redo; saved, undone (marked) and redone (clean), it
//   saves the very same text and the copy has its boxes again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <ostream>
#include <string>
#include <vector>

#include "dialogs/features/dialog_duplicate.h"
#include "features/duplicate_feature.h"
#include "tools/duplicate_tool.h"
#include "tools/tool_manager.h"
#include "user_steps_gl.h"
#include "window_system_input.h"

namespace {

enum class Ticks { none, mirror, swap, mirror_and_swap };
enum class WayOut { cancel, cancel_then_end_tool, close, close_then_end_tool, close_then_other_tool };

bool ticks_mirror(Ticks t) { return t == Ticks::mirror || t == Ticks::mirror_and_swap; }
bool ticks_swap(Ticks t) { return t == Ticks::swap || t == Ticks::mirror_and_swap; }
bool closes(WayOut w) { return w == WayOut::close || w == WayOut::close_then_end_tool || w == WayOut::close_then_other_tool; }

struct DuplicateRow {
    const char* name;
    Ticks ticks;
    WayOut way;
};

void PrintTo(const DuplicateRow& row, std::ostream* os) { *os << row.name; }

// The copy's dialog answered once it shows: the boxes clicked as the row
// ticks them, then Escape or Close as a user gives them.
class DuplicateDialogAnswer {
public:
    DuplicateDialogAnswer(Ticks ticks, bool close) : ticks_(ticks), close_(close)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    bool answered() const { return answered_; }
    // Whether the boxes showed the ticks they were given while the dialog
    // was open.
    bool ticks_shown() const { return ticks_shown_; }

private:
    void answer()
    {
        auto* dialog = dynamic_cast<dialogs::CDialogDuplicate*>(QApplication::activeModalWidget());
        // Answered once the window system shows it: a click before that
        // finds no window to land in.
        if (dialog == nullptr || !dialog->isVisible() || answered_ || dialog->windowHandle() == nullptr ||
            !dialog->windowHandle()->isExposed())
            return;
        answered_ = true;
        timer_.stop();
        if (ticks_mirror(ticks_))
            tick(dialog->mirror_box());
        if (ticks_swap(ticks_))
            tick(dialog->swap_box());
        ticks_shown_ = dialog->mirror_box().isChecked() == ticks_mirror(ticks_) &&
                       dialog->swap_box().isChecked() == ticks_swap(ticks_);
        if (close_) {
            auto* close = dialog->findChild<QPushButton*>("close");
            if (close != nullptr)
                test_support::click_through_window(*close, close->rect().center());
        } else {
            test_support::press_key_through_window(*dialog, Qt::Key_Escape);
        }
    }

    // A click on the box's square: a box takes clicks on its square and
    // its words only, not on the rest of its row.
    static void tick(QCheckBox& box)
    {
        test_support::click_through_window(box, QPoint(box.style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1,
                                                       box.height() / 2));
    }

    Ticks ticks_;
    bool close_;
    bool answered_ = false;
    bool ticks_shown_ = false;
    QTimer timer_;
};

class DuplicateToolSteps : public shell_test::UserStepsGl, public ::testing::WithParamInterface<DuplicateRow> {
protected:
    vm_qvl_tool_manager& tools() const { return view_->tool_manager(); }
    vm_qvl_duplicate_tool* duplicate_tool() const
    {
        return dynamic_cast<vm_qvl_duplicate_tool*>(tools().tool(tool_duplicate));
    }
    std::vector<duplicate_feature*> copies() const { return shell_test::features_of<duplicate_feature>(part()); }

    // A key on the 3D window, as the keyboard gives it there.
    void key_in_the_window(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        view_->gl_widget()->setFocus();
        test_support::press_key_through_window(*view_->gl_widget(), key, modifiers);
    }

    // A point of the plate's front side (y = 0), half way up its thickness,
    // in the window's drawing.
    QPoint on_the_front_side(double x) const { return on_screen(x, 0.0, thickness / 2.0); }
};

TEST_P(DuplicateToolSteps, TheCopysDialogLeftAnyWayIsOneStepOrNoneAndNothingCrashes)
{
    const DuplicateRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(leave_a_step_to_redo());
    const std::string before = saved_text();
    const shell_test::HistoryState was = history_state();

    look_at_the_front_close();
    const QRect drawing = view_->gl_widget()->rect();
    ASSERT_TRUE(drawing.contains(on_the_front_side(45.0)) && drawing.contains(on_the_front_side(55.0)))
        << "the side is out of sight";
    key_in_the_window(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(tools().get_ActiveToolKind(), tool_duplicate) << "Ctrl+D starts the Duplicate tool";
    vm_qvl_duplicate_tool* tool = duplicate_tool();
    ASSERT_NE(tool, nullptr);

    click(45.0, 0.0, thickness / 2.0);
    ASSERT_NE(tool->source(), nullptr) << "the click on the plate picked nothing";
    EXPECT_TRUE(copies().empty());

    {
        const DuplicateDialogAnswer answer(row.ticks, closes(row.way));
        click(55.0, 0.0, thickness / 2.0);
        ASSERT_TRUE(answer.answered()) << "the click on the side's edge opened no dialog";
        EXPECT_TRUE(answer.ticks_shown());
    }
    test_support::settle_events();
    EXPECT_EQ(tools().get_ActiveToolKind(), tool_duplicate) << "the tool waits for the next edge";

    switch (row.way) {
    case WayOut::cancel_then_end_tool:
    case WayOut::close_then_end_tool:
        key_in_the_window(Qt::Key_Escape);
        EXPECT_EQ(tools().get_ActiveToolKind(), tool_none) << "Escape ends the tool";
        break;
    case WayOut::close_then_other_tool:
        click_toolbar_button(services::ids::ID_FILLET);
        test_support::settle_events();
        EXPECT_EQ(tools().get_ActiveToolKind(), tool_fillet) << "the Fillet button starts its tool";
        key_in_the_window(Qt::Key_Escape);
        break;
    default:
        break;
    }
    test_support::settle_events();

    const shell_test::HistoryState now = history_state();
    if (!closes(row.way)) {
        EXPECT_TRUE(copies().empty()) << "the copy stayed after Cancel";
        expect_marked(false);
        EXPECT_EQ(now.undo_steps, was.undo_steps) << "a step for a change of nothing";
        EXPECT_EQ(now.newest_undo, was.newest_undo);
        EXPECT_EQ(now.redo_steps, was.redo_steps) << "the step to redo was lost";
        EXPECT_EQ(now.newest_redo, was.newest_redo);
        expect_same_text(saved_text(), before, "Cancel changed the file");
        redo_by_menu();
        EXPECT_EQ(part()->get_SMPartName(), "Bracket") << "the step to redo was not redone";
    } else {
        ASSERT_EQ(copies().size(), 1u);
        EXPECT_EQ(copies().front()->get_Mirror(), ticks_mirror(row.ticks));
        EXPECT_EQ(copies().front()->get_Swap(), ticks_swap(row.ticks));
        expect_marked(true);
        EXPECT_EQ(now.undo_steps, was.undo_steps + 1) << "the copy and its boxes are one step";
        EXPECT_EQ(now.redo_steps, 0);
        const std::string changed = saved_text();
        EXPECT_FALSE(changed == before) << "the file did not change";
        undo_by_menu();
        EXPECT_TRUE(copies().empty()) << "Undo left the copy";
        expect_marked(true);
        EXPECT_EQ(history_state().undo_steps, was.undo_steps);
        redo_by_menu();
        expect_marked(false);
        ASSERT_EQ(copies().size(), 1u) << "Redo did not bring the copy back";
        EXPECT_EQ(copies().front()->get_Mirror(), ticks_mirror(row.ticks));
        EXPECT_EQ(copies().front()->get_Swap(), ticks_swap(row.ticks));
        expect_same_text(saved_text(), changed, "Undo then Redo did not give the saved text back");
    }
    app_.ExitInstance();
}

std::string row_name(const ::testing::TestParamInfo<DuplicateRow>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Cancelled, DuplicateToolSteps,
    ::testing::Values(DuplicateRow{"nothing_ticked_cancel", Ticks::none, WayOut::cancel},
                      DuplicateRow{"mirror_cancel", Ticks::mirror, WayOut::cancel},
                      DuplicateRow{"swap_cancel", Ticks::swap, WayOut::cancel},
                      DuplicateRow{"mirror_and_swap_cancel", Ticks::mirror_and_swap, WayOut::cancel},
                      DuplicateRow{"nothing_ticked_cancel_then_escape", Ticks::none, WayOut::cancel_then_end_tool},
                      DuplicateRow{"mirror_cancel_then_escape", Ticks::mirror, WayOut::cancel_then_end_tool},
                      DuplicateRow{"swap_cancel_then_escape", Ticks::swap, WayOut::cancel_then_end_tool},
                      DuplicateRow{"mirror_and_swap_cancel_then_escape", Ticks::mirror_and_swap,
                                   WayOut::cancel_then_end_tool}),
    row_name);

INSTANTIATE_TEST_SUITE_P(
    Closed, DuplicateToolSteps,
    ::testing::Values(DuplicateRow{"nothing_ticked_close", Ticks::none, WayOut::close},
                      DuplicateRow{"mirror_close", Ticks::mirror, WayOut::close},
                      DuplicateRow{"swap_close", Ticks::swap, WayOut::close},
                      DuplicateRow{"mirror_and_swap_close", Ticks::mirror_and_swap, WayOut::close},
                      DuplicateRow{"nothing_ticked_close_then_escape", Ticks::none, WayOut::close_then_end_tool},
                      DuplicateRow{"mirror_close_then_escape", Ticks::mirror, WayOut::close_then_end_tool},
                      DuplicateRow{"swap_close_then_escape", Ticks::swap, WayOut::close_then_end_tool},
                      DuplicateRow{"mirror_and_swap_close_then_escape", Ticks::mirror_and_swap,
                                   WayOut::close_then_end_tool},
                      DuplicateRow{"mirror_close_then_fillet_tool", Ticks::mirror, WayOut::close_then_other_tool},
                      DuplicateRow{"mirror_and_swap_close_then_fillet_tool", Ticks::mirror_and_swap,
                                   WayOut::close_then_other_tool}),
    row_name);

}  // namespace
