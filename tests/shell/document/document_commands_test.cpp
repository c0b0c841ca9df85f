// The document's commands: tool switching with its enabling rule, the modes
// of single tools, undo and redo, Reset Tooltips and the forwarded range.

#include "shell/document/document_commands.h"

#include <gtest/gtest.h>

#include "qt_test_application.h"

#include "dialogs/shell/dialog_snap_points_filter.h"
#include "model/framework/active_model_root.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "tools/tool_manager.h"
#include "tools/tool_modes.h"

namespace {

using namespace shell;
namespace ids = services::ids;

// A tool with the mode interface mixed in. The tests read the plain field to see what a command
// wrote, apart from which tool is active.
struct MoveRotateTool : vm_qvl_tool, MoveRotateToolModes {
    bool rotate = false;
    bool rotates() const override { return rotate; }
    void set_rotates(bool value) override { rotate = value; }
};

// Starts as rectangular, so a test that finds it false after the circular command knows the
// command wrote it.
struct PatternTool : vm_qvl_tool, PatternToolModes {
    bool rectangular = true;
    bool is_rectangular() const override { return rectangular; }
    void set_rectangular(bool value) override { rectangular = value; }
};

// Mode 0 and a null plane are the untouched state. The plane is only a borrowed pointer, which the
// tool neither owns nor deletes.
struct SketchPlaneTool : vm_qvl_tool, SketchPlaneToolModes {
    int mode = 0;
    ENTITY* plane = nullptr;
    int line_mode() const override { return mode; }
    void set_line_mode(int value) override { mode = value; }
    ENTITY* current_plane() const override { return plane; }
    void set_current_plane(ENTITY* value) override { plane = value; }
};

// At namespace scope because the lookup in SetUp is built once for the whole run and its lambda
// captures nothing. It reads this variable at each call, so every test gets its own root through
// the same lookup object.
smpart_manager* active_root = nullptr;

// Gives each test a new document in a view, with simple tools registered under the kinds the
// commands switch between. Tests build their own DocumentCommands on the view and judge it by the
// active tool kind, the tools' fields and the command states.
class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is constructed, so this comes ahead of
        // the view.
        ensure_test_application();
        auto document = std::make_unique<CPlakenorDoc>();
        // The document gets its model root here, and the root is needed below. A failed assertion
        // in SetUp also keeps the test body from running.
        ASSERT_TRUE(document->OnNewDocument("Commands"));
        view_ = std::make_unique<CPlakenorView>(std::move(document));
        vm_qvl_tool_manager& tools = view_->tool_manager();
        for (int kind : {tool_flange, tool_punch, tool_sketch, tool_fillet, tool_chamfer, tool_erase, tool_properties,
                         tool_join_corner, tool_lip_cutout})
            tools.add_tool(kind, std::make_unique<vm_qvl_tool>());
        // These three kinds need tools that carry modes. The tests cast them back with
        // dynamic_cast, so the type registered here must match the one named there.
        tools.add_tool(tool_transform, std::make_unique<MoveRotateTool>());
        tools.add_tool(tool_punch_pattern, std::make_unique<PatternTool>());
        tools.add_tool(tool_construction_line, std::make_unique<SketchPlaneTool>());
        active_root = view_->document().root();
        // The static is constructed in the first SetUp only. Installing it is repeated for each
        // test because TearDown takes it out again.
        static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active_root; });
        NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    }
    void TearDown() override
    {
        // The view and its document are destroyed after TearDown, as members of the fixture, so
        // the lookup is removed first and cannot hand out a root that is gone.
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        active_root = nullptr;
    }
    // The check is an EXPECT because a function that returns a value cannot use ASSERT. The 2.0 is
    // the thickness, which the undo test relies on.
    smpart* add_part()
    {
        smpart* part = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart(view_->document().root(), &part, 2.0, 3.0, "Steel").ok());
        return part;
    }
    int active() { return view_->tool_manager().get_ActiveToolKind(); }

    // Members are destroyed in reverse order, so the test profile and the message recorder outlive
    // the view declared after them.
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    std::unique_ptr<CPlakenorView> view_;
};

TEST_F(DocumentCommandsTest, FlangeTogglesAndAnotherToolTakesOver)
{
    DocumentCommands commands(view_.get());
    ASSERT_TRUE(commands.on_command(ids::ID_FLANGE));
    EXPECT_EQ(active(), tool_flange);
    EXPECT_TRUE(commands.command_state(ids::ID_FLANGE)->checked);
    commands.on_command(ids::ID_FLANGE);
    EXPECT_EQ(active(), tool_none);
    commands.on_command(ids::ID_FLANGE);
    commands.on_command(ids::ID_FILLET);
    EXPECT_EQ(active(), tool_fillet);
    EXPECT_FALSE(commands.command_state(ids::ID_FLANGE)->checked);
}

// Move and Rotate share one tool kind, so the checked state depends on the kind and the mode
// together. A command ends the tool only when its own mode is already set; otherwise it just
// changes the mode.
TEST_F(DocumentCommandsTest, MoveDuringRotateFlipsTheModeOnly)
{
    DocumentCommands commands(view_.get());
    auto* tool = dynamic_cast<MoveRotateTool*>(view_->tool_manager().tool(tool_transform));
    commands.on_command(32921);  // Rotate
    EXPECT_EQ(active(), tool_transform);
    EXPECT_TRUE(tool->rotate);
    EXPECT_TRUE(commands.command_state(32921)->checked);
    commands.on_command(32920);  // Move: still the same tool, now moving
    EXPECT_EQ(active(), tool_transform);
    EXPECT_FALSE(tool->rotate);
    EXPECT_TRUE(commands.command_state(32920)->checked);
    EXPECT_FALSE(commands.command_state(32921)->checked);
    commands.on_command(32920);  // Move again ends it
    EXPECT_EQ(active(), tool_none);
}

TEST_F(DocumentCommandsTest, PatternsSwitchKindWhileActive)
{
    // Both pattern commands are disabled while the root has no part.
    add_part();
    DocumentCommands commands(view_.get());
    auto* tool = dynamic_cast<PatternTool*>(view_->tool_manager().tool(tool_punch_pattern));
    commands.on_command(34002);  // circular
    EXPECT_EQ(active(), tool_punch_pattern);
    EXPECT_FALSE(tool->rectangular);
    commands.on_command(34001);  // rectangular: stays active
    EXPECT_EQ(active(), tool_punch_pattern);
    EXPECT_TRUE(tool->rectangular);
    EXPECT_TRUE(commands.command_state(34001)->checked);
    EXPECT_FALSE(commands.command_state(34002)->checked);
    commands.on_command(34001);  // the same kind again ends it
    EXPECT_EQ(active(), tool_none);
}

TEST_F(DocumentCommandsTest, SketchLineModesToggleAndKeepThePlane)
{
    DocumentCommands commands(view_.get());
    auto* tool = dynamic_cast<SketchPlaneTool*>(view_->tool_manager().tool(tool_construction_line));
    ENTITY* plane = view_->document().root();  // any entity stands for the plane
    commands.on_command(ids::ID_ADD_VERTICAL_LINE);
    EXPECT_EQ(active(), tool_construction_line);
    EXPECT_EQ(tool->mode, 3);
    EXPECT_TRUE(commands.command_state(ids::ID_ADD_VERTICAL_LINE)->checked);
    // Set by hand, as if a plane had been chosen, so that the next command would show up if it
    // cleared it.
    tool->plane = plane;
    commands.on_command(ids::ID_ADD_HORIZONTAL_LINE);  // another mode keeps the plane
    EXPECT_EQ(active(), tool_construction_line);
    EXPECT_EQ(tool->mode, 2);
    EXPECT_EQ(tool->plane, plane);
    commands.on_command(ids::ID_ADD_HORIZONTAL_LINE);  // the same mode again switches off
    EXPECT_EQ(active(), tool_none);
}

TEST_F(DocumentCommandsTest, ModellingToolsNeedAPartAndNoSketch)
{
    // All of these follow one rule, checked in three states: no part, a part, and a part with the
    // sketch tool active.
    const int modelling[] = {
        ids::ID_FILLET,      ids::ID_CHAMFER,    ids::ID_FLANGE,       ids::ID_PUNCH, ids::ID_LIP_CUTOUT,
        ids::ID_JOIN_CORNER, ids::ID_PROPERTIES, ids::ID_SKETCH_PLANE, 34001,         34002};
    DocumentCommands commands(view_.get());
    for (int id : modelling)
        EXPECT_FALSE(commands.command_state(id)->enabled) << id;  // a root without parts
    add_part();
    for (int id : modelling)
        EXPECT_TRUE(commands.command_state(id)->enabled) << id;
    view_->tool_manager().ActivateTool(tool_sketch);
    for (int id : modelling)
        EXPECT_FALSE(commands.command_state(id)->enabled) << id;
    // Erase is checked while active but never disabled.
    EXPECT_TRUE(commands.command_state(ids::ID_ERASE)->enabled);

    // Without a model root the enabled state is left as it is.
    CPlakenorView bare(std::make_unique<CPlakenorDoc>());
    // This document never went through OnNewDocument, so it has no model root, unlike the
    // fixture's document, whose root merely has no parts.
    DocumentCommands bare_commands(&bare);
    EXPECT_TRUE(bare_commands.command_state(ids::ID_FILLET)->enabled);
}

TEST_F(DocumentCommandsTest, UndoStepsBackAndRedoWaitsWhileASketchRuns)
{
    smpart* part = add_part();
    DocumentCommands commands(view_.get());
    // Adding the part alone leaves nothing to undo.
    EXPECT_FALSE(commands.command_state(ids::ID_UNDO)->enabled);
    // The recorder is only told the old and new value, 2.0 and 2.5; the setter afterwards is what
    // changes the part.
    record_delta_state_event();
    record_change_double_event(part, PARAMETER_THICKNESS, 2.0, 2.5);
    part->set_Thickness(2.5);
    history_manager* history = view_->document().root()->get_HistoryManager();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(commands.command_state(ids::ID_UNDO)->enabled);
    EXPECT_FALSE(commands.command_state(ids::ID_REDO)->enabled);

    ASSERT_TRUE(commands.on_command(ids::ID_UNDO));
    EXPECT_EQ(part->get_Thickness(), 2.0);
    // The one recorded step has moved to the redo side, so the undo side is empty.
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_NE(history->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(commands.command_state(ids::ID_REDO)->enabled);
    view_->tool_manager().ActivateTool(tool_sketch);
    EXPECT_FALSE(commands.command_state(ids::ID_REDO)->enabled);
    // Redo is disabled during a sketch, so the tool is ended before redo is tried.
    view_->tool_manager().ActivateTool(tool_none);
    ASSERT_TRUE(commands.on_command(ids::ID_REDO));
    EXPECT_EQ(part->get_Thickness(), 2.5);
    EXPECT_NE(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_EQ(history->get_FirstRedoEvent(), nullptr);
}

TEST_F(DocumentCommandsTest, ResetTooltipsBringsEveryHintBack)
{
    services::SettingsProfile& profile = services::SettingsProfile::current();
    for (const char* hint : one_time_hints)
        profile.set_int("Tips", hint, 0);
    DocumentCommands commands(view_.get());
    ASSERT_TRUE(commands.on_command(ids::ID_RESET_TOOLTIPS));
    // The default of 7 tells a written 1 from a missing entry: had the reset merely removed the
    // key, this would read 7 and fail.
    for (const char* hint : one_time_hints)
        EXPECT_EQ(profile.get_int("Tips", hint, 7), 1) << hint;
}

TEST_F(DocumentCommandsTest, TheToolsRangeStaysEnabledAndConditionsHold)
{
    DocumentCommands commands(view_.get());
    EXPECT_TRUE(commands.command_state(ids::ID_AUTOMATIC_SETUP)->enabled);
    EXPECT_TRUE(commands.command_state(33999)->enabled);
    // An id the commands do not know gives an empty result rather than a disabled state, and so
    // does a null view below.
    EXPECT_FALSE(commands.command_state(34999));
    // Unfold needs an imported model in a model window; none here.
    commands.on_command(ids::ID_UNFOLD);
    EXPECT_EQ(active(), tool_none);
    EXPECT_FALSE(DocumentCommands(nullptr).command_state(ids::ID_UNDO));
}

}  // namespace

namespace {

// The flag is kept by the tool manager's single pick, and the command flips it, so running it
// twice returns to the start.
TEST_F(DocumentCommandsTest, LockingSelectionInvertsTheSinglePicksFlag)
{
    DocumentCommands commands(view_.get());
    EXPECT_FALSE(commands.command_state(ids::ID_LOCKING_SELECTION)->checked);
    ASSERT_TRUE(commands.on_command(ids::ID_LOCKING_SELECTION));
    EXPECT_TRUE(view_->tool_manager().single_pick().get_Locking());
    EXPECT_TRUE(commands.command_state(ids::ID_LOCKING_SELECTION)->checked);
    ASSERT_TRUE(commands.on_command(ids::ID_LOCKING_SELECTION));
    EXPECT_FALSE(view_->tool_manager().single_pick().get_Locking());
}

// The filter shows the kinds the model root keeps.
TEST_F(DocumentCommandsTest, SnapPointFilterShowsTheRootsKinds)
{
    // Set before the command runs, so the mask of 2 read below must have come from the root.
    view_->document().root()->set_SnapTypes(2);
    DocumentCommands commands(view_.get());
    ASSERT_TRUE(commands.on_command(ids::ID_SNAP_POINT_FILTER));
    dialogs::CDialogSnapPointsFilter& filter = view_->document().snap_points_filter();
    EXPECT_TRUE(filter.isVisible());
    EXPECT_EQ(filter.Mask(), 2);
    filter.OnAllOn();
    // The terms share no bits, so the sum, 8015, equals their bitwise or. The root has it before
    // the dialog is accepted.
    EXPECT_EQ(view_->document().root()->get_SnapTypes(), 5 + 2 + 8 + 64 + 256 + 7680);
    filter.accept();
    EXPECT_FALSE(filter.isVisible());
}

}  // namespace
