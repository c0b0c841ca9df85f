// What an export takes from its window: the name it proposes comes from the
// document without the window's number and modified mark, and the Unfolder panel the
// user works in stays as it was.

#include <gtest/gtest.h>

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "model/design/feature.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/output/view_export_commands.h"
#include "shell/output/view_export_source.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"
#include "tools/tool_manager.h"

namespace {

namespace ids = services::ids;

// Export dialogs that only count their calls.
struct CountingExports : shell::ViewExportServices {
    // One counter serves all the overrides, so it tells that an export dialog was asked for but
    // not which one.
    int calls = 0;
    shell::ExportDialogResult run_export_file(CPlakenorView&, const ENTITY_LIST&, int) override
    {
        ++calls;
        return {};
    }
    void run_export_views(CPlakenorView&) override { ++calls; }
    shell::ExportDialogResult run_export_geo(CPlakenorView&, const ENTITY_LIST&) override
    {
        ++calls;
        return {};
    }
};

// The fixture gives each test a window on a document named bracket_a, with the counting services
// standing where the real dialogs would be called.
class ExportFromWindow : public ::testing::Test {
protected:
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    CountingExports exports_;
    // Holds what the slot contained before SetUp, so that TearDown can put it back.
    shell::ViewExportServices* previous_ = nullptr;
    CPlakenorView* view_ = nullptr;

    void SetUp() override
    {
        ensure_test_application();
        auto document = std::make_unique<CPlakenorDoc>();
        ASSERT_TRUE(document->OnNewDocument("bracket_a"));
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(document->root(), &part, 2.0, 2.0, "Bracket").ok());
        new feature(part, "Flat 1");
        // The document moves into the view here; from now on the tests reach it through the view.
        view_ = new CPlakenorView(std::move(document));
        previous_ = NeighbourSlot<shell::ViewExportServices>::install(&exports_);
    }
    void TearDown() override
    {
        // The slot holds a plain pointer to a member of this fixture, so it must be given its
        // earlier value before the fixture is destroyed.
        NeighbourSlot<shell::ViewExportServices>::install(previous_);
        delete view_;
    }
};

TEST_F(ExportFromWindow, ProposedNamesLeaveTheModifiedMarkOut)
{
    view_->document().set_modified(true);
    // The title is rebuilt after each change of the flag, so the window title and the proposed
    // name are both compared in the same state.
    view_->update_title();
    EXPECT_EQ(view_->windowTitle(), "bracket_a*");
    EXPECT_EQ(shell::ViewExportSource(*view_).frame_title(), "bracket_a");
    view_->document().set_modified(false);
    view_->update_title();
    EXPECT_EQ(shell::ViewExportSource(*view_).frame_title(), "bracket_a");
}

TEST_F(ExportFromWindow, ProposedNamesLeaveTheWindowNumberOut)
{
    // A second window on the same document is what brings the numbers into the titles.
    auto* second = new CPlakenorView(view_->shared_document());
    view_->document().set_modified(true);
    for (CPlakenorView* window : {view_, second})
        window->update_title();
    // The number comes before the mark, so bracket_a:1* has to lose both endings to give
    // bracket_a.
    EXPECT_EQ(view_->windowTitle(), "bracket_a:1*");
    EXPECT_EQ(second->windowTitle(), "bracket_a:2*");
    for (CPlakenorView* window : {view_, second})
        EXPECT_EQ(shell::ViewExportSource(*window).frame_title(), "bracket_a");
    // No title update is called after this: closing the second window must itself take the number
    // off the first title, while the mark stays because the document is still modified.
    delete second;
    EXPECT_EQ(view_->windowTitle(), "bracket_a*");
}

TEST_F(ExportFromWindow, ExportsLeaveTheUnfolderPanelOpen)
{
    ASSERT_TRUE(shell::activate_unfold_tool(*view_, nullptr));
    dialogs::CUnfoldDialogSheet* sheet = view_->document().unfold_sheet_slot().sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->IsSheetVisible());
    for (const int command : {ids::ID_EXPORT, ids::ID_EXPORT_VIEWS}) {
        SCOPED_TRACE(command);
        // Read anew in each round, so the check holds for each command whatever the earlier ones
        // added.
        const int before = exports_.calls;
        EXPECT_TRUE(view_->on_command(command));
        // Exactly one more call shows that the command reached the installed services, and the
        // checks after it show that the pick tool and its panel survived the trip.
        EXPECT_EQ(exports_.calls, before + 1);
        EXPECT_TRUE(view_->tool_manager().IsToolActive(tool_unfold_pick));
        EXPECT_TRUE(sheet->IsSheetVisible());
    }
}

}  // namespace
