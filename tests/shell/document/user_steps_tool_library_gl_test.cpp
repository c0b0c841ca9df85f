// Under a real display (xvfb-run): a die built through Tools > Tool
// Library as a user builds it (the die "Die 01" chosen, Edit, its H typed
// anew, OK, the question whether to replace the file answered OK, the
// library's OK) is the program's own work, no step of the user's:
// - on the plate with a step left to redo, saved: the undo list and the
//   redo list are the very events they were, Edit > Undo and Redo are
//   offered as before, the titles carry no "*", the next save writes the
//   same bytes as the save before (its time aside), and the step to redo is still redone;
// - on a new, untouched document: Undo and Redo stay greyed and the
//   document clean.
// The die's file is written anew all the same.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "box_answers.h"
#include "dialogs/press_brake_tools/dialog_tool_definition.h"
#include "dialogs/press_brake_tools/dialog_tool_library.h"
#include "platform/services/program_files.h"
#include "press_brake_tools/tool_library.h"
#include "press_brake_tools/tool_outlines.h"
#include "press_brake_tools/tool_profile_builder.h"
#include "tool_library_die_road.h"
#include "user_steps_gl.h"
#include "window_system_input.h"

namespace {

std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<const event_qvl*> newest_first(const event_qvl* newest)
{
    std::vector<const event_qvl*> events;
    for (const event_qvl* e = newest; e != nullptr; e = e->get_OlderEvent())
        events.push_back(e);
    return events;
}

// Edit > Undo and Edit > Redo as the opened Edit menu offers them.
struct EditMenu {
    bool undo = false;
    bool redo = false;
    bool operator==(const EditMenu&) const = default;
};

// What the user sees of the document and what it saves.
struct Seen {
    EditMenu edit;
    QString frame_title;
    std::vector<QString> window_titles;
    bool modified = false;
};

// A die library of the user's with one folder holding "Die 01" at its
// defaults; the die's file.
std::filesystem::path die_01_in_the_library()
{
    const std::filesystem::path folder = std::filesystem::path(services::user_data_folder()) /
                                         std::string(press_brake_tools::tool_library_name(false, false)) / "Dies";
    std::filesystem::create_directories(folder);
    press_brake_tools::ToolProfileRequest request;
    request.values = press_brake_tools::default_tool_values(press_brake_tools::ToolKind::die_single_v, false);
    request.path = folder / "Die 01.lower";
    EXPECT_TRUE(press_brake_tools::create_tool_profile(request).result.ok());
    return request.path;
}

class ToolLibraryDie : public shell_test::UserStepsGl {
protected:
    void SetUp() override
    {
        UserStepsGl::SetUp();
        if (HasFatalFailure())
            return;
        die_file_ = die_01_in_the_library();
        test_support::settle_events();
    }

    // The Edit menu opened with the mouse, its Undo and Redo read and the
    // menu closed with Escape.
    EditMenu edit_menu()
    {
        QMenuBar* bar = app_.main_frame()->menuBar();
        QAction* title = nullptr;
        for (QAction* action : bar->actions())
            if (action->text().remove('&') == "Edit")
                title = action;
        EXPECT_NE(title, nullptr);
        if (title == nullptr)
            return {};
        test_support::click_widget(*bar, bar->actionGeometry(title).center());
        QMenu* menu = nullptr;
        EXPECT_TRUE(test_support::run_events_until([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        })) << "the Edit menu did not open";
        EditMenu seen;
        if (menu == nullptr)
            return seen;
        for (QAction* action : menu->actions()) {
            const QString text = action->text().remove('&');
            if (text == "Undo")
                seen.undo = action->isEnabled();
            if (text == "Redo")
                seen.redo = action->isEnabled();
        }
        test_support::press_key(*menu, Qt::Key_Escape);
        test_support::run_events_until([] { return QApplication::activePopupWidget() == nullptr; });
        return seen;
    }

    Seen seen()
    {
        Seen now{edit_menu(), app_.main_frame()->windowTitle(), {}, document().is_modified()};
        for (CPlakenorView* window : document().display().views())
            now.window_titles.push_back(window->windowTitle());
        return now;
    }
    void expect_seen(const Seen& before)
    {
        const Seen now = seen();
        EXPECT_EQ(now.edit.undo, before.edit.undo) << "Edit > Undo";
        EXPECT_EQ(now.edit.redo, before.edit.redo) << "Edit > Redo";
        EXPECT_EQ(now.frame_title.toStdString(), before.frame_title.toStdString());
        EXPECT_EQ(now.window_titles, before.window_titles);
        EXPECT_EQ(now.modified, before.modified);
    }

    // The saved file's bytes, as File > Save writes them now, but for the
    // header's line with the time of the save (the same time in a run
    // under ctest, which fixes the date of every save).
    std::string save_bytes()
    {
        EXPECT_TRUE(app_.main_frame()->SaveDocument(document(), false));
        test_support::settle_events();
        std::string bytes = file_bytes(folders().user_folder() / "steps.krv");
        const std::size_t header_end = bytes.find('\n');
        const std::size_t time_end = header_end == std::string::npos ? header_end : bytes.find('\n', header_end + 1);
        if (time_end != std::string::npos)
            bytes.erase(header_end + 1, time_end - header_end);
        return bytes;
    }

    // Tools > Tool Library..., Die 01 edited: H typed as `height`, OK (the
    // question whether to replace its file answered OK), then the
    // library's OK. Whether the road came to its end.
    bool build_die_01(const char* height)
    {
        bool built = false;
        const bool ended = shell_test::walk_tool_library_to_die_01(
            [this] { choose_from_the_menu_bar("Tools", "Tool Library..."); },
            [&](dialogs::CDialogToolDefinition& die) {
                type_into(die.findChild<QLineEdit*>("value_H"), height);
                const shell_test::BoxAnswers replace({QMessageBox::Ok});
                test_support::click_widget(*die.findChild<QPushButton*>("ok"));
                EXPECT_EQ(replace.texts().size(), 1u) << "replacing the die's file is asked";
                built = !die.isVisible();
                EXPECT_TRUE(built) << "the die's dialog stayed open";
            });
        test_support::settle_events();
        return ended && built;
    }

    std::filesystem::path die_file_;
};

TEST_F(ToolLibraryDie, LeavesTheHistoryTheTitlesAndTheNextSaveAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(leave_a_step_to_redo());
    const std::string saved = save_bytes();
    const std::vector<const event_qvl*> undo = newest_first(history()->get_LastAddedUndoEvent());
    const std::vector<const event_qvl*> redo = newest_first(history()->get_LastAddedRedoEvent());
    const Seen before = seen();
    EXPECT_TRUE(before.edit.undo);
    EXPECT_TRUE(before.edit.redo);
    const std::string die_before = file_bytes(die_file_);

    ASSERT_TRUE(build_die_01("80")) << "the Tool Library's road did not end";
    EXPECT_NE(file_bytes(die_file_), die_before) << "the die was not built anew";

    EXPECT_EQ(newest_first(history()->get_LastAddedUndoEvent()), undo) << "the undo list changed";
    EXPECT_EQ(newest_first(history()->get_LastAddedRedoEvent()), redo) << "the redo list changed";
    expect_seen(before);
    const std::string saved_after = save_bytes();
    EXPECT_TRUE(saved_after == saved) << "the next save differs from the save before:\n"
                                      << test_support::differing_lines(saved_after, saved);
    redo_by_menu();
    EXPECT_EQ(part()->get_SMPartName(), "Bracket") << "the step to redo was not redone";
    app_.ExitInstance();
}

// A new document of its own, nothing done in it yet.
class ToolLibraryDieUntouched : public ToolLibraryDie {
protected:
    void SetUp() override
    {
        ToolLibraryDie::SetUp();
        if (HasFatalFailure())
            return;
        untouched_ = app_.new_document();
        ASSERT_NE(untouched_, nullptr);
        test_support::settle_events();
        ASSERT_EQ(app_.active_view(), untouched_);
    }
    // The Edit menu and the main window's title, which follow the active
    // window: the new document's.
    Seen seen_of_the_active()
    {
        return {edit_menu(), app_.main_frame()->windowTitle(), {untouched_->windowTitle()},
                untouched_->document().is_modified()};
    }
    CPlakenorView* untouched_ = nullptr;
};

TEST_F(ToolLibraryDieUntouched, LeavesUndoAndRedoGreyedAndTheDocumentClean)
{
    CPlakenorDoc& fresh = untouched_->document();
    ASSERT_FALSE(fresh.is_modified());
    const Seen before = seen_of_the_active();
    EXPECT_FALSE(before.edit.undo);
    EXPECT_FALSE(before.edit.redo);

    ASSERT_TRUE(build_die_01("80")) << "the Tool Library's road did not end";

    EXPECT_EQ(app_.active_view(), untouched_);
    EXPECT_EQ(fresh.root()->get_HistoryManager()->get_LastAddedUndoEvent(), nullptr) << "the undo list got events";
    EXPECT_EQ(fresh.root()->get_HistoryManager()->get_LastAddedRedoEvent(), nullptr);
    const Seen after = seen_of_the_active();
    EXPECT_FALSE(after.edit.undo) << "Edit > Undo offered on an untouched document";
    EXPECT_FALSE(after.edit.redo);
    EXPECT_EQ(after.frame_title.toStdString(), before.frame_title.toStdString());
    EXPECT_FALSE(fresh.is_modified());
    EXPECT_FALSE(untouched_->windowTitle().endsWith("*"));
    app_.ExitInstance();
}

}  // namespace
