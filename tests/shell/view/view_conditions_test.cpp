// The one rule of what a window offers its model commands: Measure and the
// model exports share it, Unfold takes the imported model of a model window.

#include "shell/view/view_conditions.h"

#include <gtest/gtest.h>

#include "qt_test_application.h"

#include "model/design/feature.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "program_start.h"
#include "shell/document/document.h"
#include "shell/document/document_commands.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"
#include "tools/tool_manager.h"

namespace {

using namespace shell;
namespace ids = services::ids;

class ViewConditions : public ::testing::Test {
protected:
    void SetUp() override { ensure_test_application(); }

    // A window on a document that holds only an imported block.
    std::unique_ptr<CPlakenorView> imported_only(int kind)
    {
        const auto file = shell_test::save_block(folders_, "Block", SPAposition(10, 10, 2));
        auto document = std::make_unique<CPlakenorDoc>();
        EXPECT_TRUE(document->OnOpenDocument(file));
        EXPECT_FALSE(document->imported_bodies().empty());
        auto view = std::make_unique<CPlakenorView>(std::move(document));
        view->SetDisplayType(kind);
        view->tool_manager().add_tool(tool_measure, std::make_unique<vm_qvl_tool>());
        return view;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
};

// Imported bodies count in a model window only: a flat-pattern window of an
// imported-only document offers neither Measure nor Export (Export used to
// count them in every window).
TEST_F(ViewConditions, ImportedBodiesCountOnlyInAModelWindow)
{
    struct Case {
        int kind;
        bool offered;
    };
    for (const Case c : {Case{view_model, true}, Case{view_flat_pattern, false}, Case{view_bend_simulator, false}}) {
        SCOPED_TRACE(c.kind);
        auto view = imported_only(c.kind);
        EXPECT_EQ(view_has_imported_model(*view), c.offered);
        EXPECT_EQ(view_has_model(*view), c.offered);
        EXPECT_FALSE(view_has_flat_pattern(*view));
        EXPECT_EQ(view->command_state(ids::ID_EXPORT)->enabled, c.offered);
        EXPECT_EQ(view->command_state(ids::ID_EXPORT_VIEWS)->enabled, c.offered);
        DocumentCommands commands(view.get());
        EXPECT_TRUE(commands.on_command(ids::ID_MEASURE));
        EXPECT_EQ(view->tool_manager().IsToolActive(tool_measure), c.offered);
    }
}

TEST_F(ViewConditions, TheImportedModelCountsWhileTheWindowShowsIt)
{
    auto view = imported_only(view_model);
    view->SetShowImportedModel(false);
    EXPECT_FALSE(view_has_imported_model(*view));
    EXPECT_FALSE(view_has_model(*view));
}

// A part counts when the window views it and it has a feature.
TEST_F(ViewConditions, AViewedPartWithAFeatureOffersTheModelInEveryWindowButTheSimulator)
{
    auto document = std::make_unique<CPlakenorDoc>();
    ASSERT_TRUE(document->OnNewDocument("Parts"));
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(document->root(), &part, 2.0, 2.0, "Bracket").ok());
    CPlakenorView view(std::move(document));
    EXPECT_FALSE(view_has_model(view));  // no feature yet
    new feature(part, "Flat 1");
    EXPECT_TRUE(view_has_model(view));
    view.SetDisplayType(view_flat_pattern);
    EXPECT_TRUE(view_has_model(view));
    EXPECT_TRUE(view_has_flat_pattern(view));
    view.RemoveViewedPart(part);
    EXPECT_FALSE(view_has_model(view));
    EXPECT_FALSE(view_has_flat_pattern(view));
    view.AddViewedPart(part);
    view.SetDisplayType(view_bend_simulator);
    EXPECT_FALSE(view_has_model(view));
}

}  // namespace
