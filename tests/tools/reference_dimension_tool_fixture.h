/*
 * Lets tests drive the reference dimension tool with clicks at the pixels of model points, while
 * scripted objects answer the two dialogs it would otherwise open. The constructor registers the
 * sketch tool and the tool under test; make_plate relies on the first, and start activates the
 * second and arms its dialog. Activation has to come before a test touches dialogs.dialog, which
 * is null until the tool asks for a dialog. Results come back two ways: through the dimension the
 * dialog shows and through the manager's list in the model.
 */
#pragma once
// The reference dimension tool's test fixture: a 100 x 50 plate from the
// sketch tool, the dialog answered by a stand-in that holds its toggles and
// choices, hovers and clicks at the pixels of model points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "display/display_ids.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "tool_harness.h"
#include "tools/reference_dimension_tool.h"
#include "tools/reference_dimension_tool_seams.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace reference_dimension_testing {

namespace ids = services::ids;
using namespace dimensions;

struct HundredByFiftyPlate : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// The dialog's state as the user set it.
struct DialogStandIn : ReferenceDimensionDialogPort {
    bool visible = false;
    reference_dimension* shown = nullptr;
    // The raw toggles keep their value while the dialog is hidden; the is_ queries below also
    // require visible, so a closed dialog answers false for a toggle that is still set.
    bool new_on = false, pick_offset = false, pick_plane = false, drive = false;
    int kind = 0;
    int dimension_type = 0;
    double offset = 0.0;
    double wanted = 0.0;
    int new_presses = 0;

    void show(bool on) override { visible = on; }
    bool is_visible() const override { return visible; }
    void set_dimension(reference_dimension* d) override { shown = d; }
    reference_dimension* dimension() const override { return shown; }
    bool is_new() const override { return visible && new_on; }
    void set_new(bool on, bool) override { new_on = on; }
    bool is_pick_offset() const override { return visible && pick_offset; }
    void set_pick_offset(bool on) override { pick_offset = on; }
    bool is_pick_plane() const override { return visible && pick_plane; }
    void set_pick_plane(bool on) override { pick_plane = on; }
    bool is_drive_parameter() const override { return visible && drive; }
    void set_drive_parameter(bool on) override { drive = on; }
    int type() const override { return dimension_type; }
    void set_type(int t) override { dimension_type = t; }
    int location_kind() const override { return kind; }
    double location_offset() const override { return offset; }
    void set_offset_text(double value) override { offset = value; }
    int display_config() const override { return 160; }
    // Kept apart from the fixed 160 that display_config answers, so a test can see what the tool
    // pushed; -1 means nothing was pushed yet.
    int display_config_shown = -1;
    void set_display_config(int value) override { display_config_shown = value; }
    double wanted_value() const override { return wanted; }
    // Refuses when the dialog is hidden or New is already on, and new_presses counts accepted
    // presses alone.
    bool press_new() override
    {
        if (!visible || new_on)
            return false;
        ++new_presses;
        new_on = true;
        return true;
    }
};

struct StandInDialogs : ReferenceDimensionDialogs {
    DialogStandIn* dialog = nullptr;
    ReferenceDimensionToolLink* link = nullptr;
    // Notes the link and a raw pointer before ownership goes to the caller. Both pointers are
    // borrowed, and a second call overwrites them.
    std::unique_ptr<ReferenceDimensionDialogPort> make(ReferenceDimensionToolLink& tool) override
    {
        link = &tool;
        auto made = std::make_unique<DialogStandIn>();
        dialog = made.get();
        return made;
    }
};

class ReferenceDimensionTool : public ::testing::Test {
protected:
    ReferenceDimensionTool()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto made = std::make_unique<vm_qvl_reference_dimension_tool>();
        // Taken before the move below, after which made is empty.
        tool = made.get();
        harness.tools().add_tool(tool_reference_dimension, std::move(made));
    }
    void make_plate()
    {
        EXPECT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
    }
    // Safe to call again in one test: an active tool is not reactivated, so just the type and New
    // are set and earlier picks are not cleared here.
    void start(int type)
    {
        if (harness.tools().get_ActiveToolKind() != tool_reference_dimension)
            harness.tools().ActivateTool(tool_reference_dimension, true);
        ASSERT_NE(dialogs.dialog, nullptr);
        dialogs.dialog->dimension_type = type;
        dialogs.dialog->new_on = true;
    }
    // The height 2.0 is the thickness HundredByFiftyPlate chooses, which puts the points on the
    // top face; change both together.
    ToolPoint at(double x, double y) { return harness.pixel_of(x, y, 2.0); }
    // The tip the tool gives for where it stands.
    std::string prompt()
    {
        std::string text;
        (void)tool->GetPrompt({0, 0}, text);
        return text;
    }
    // Two corners, then the location.
    reference_dimension* place(double x0, double y0, double x1, double y1, double lx, double ly)
    {
        harness.click(at(x0, y0));
        harness.click(at(x1, y1));
        harness.click(at(lx, ly));
        // A refused creation does not clear an older dimension here, so tests that place
        // repeatedly null shown between rounds.
        return dialogs.dialog->shown;
    }
    std::vector<reference_dimension*> dimensions_made() const
    {
        std::vector<reference_dimension*> found;
        // A root without such a manager gives null here, and the list comes back empty.
        auto* manager = dynamic_cast<reference_dimension_manager*>(harness.root()->get_ReferenceDimensionManager());
        for (reference_dimension* d = manager != nullptr ? manager->get_FirstReferenceDimension() : nullptr; d != nullptr;
             d = d->get_Next())
            found.push_back(d);
        return found;
    }

    // Members are destroyed in reverse, so each slot goes before the object it points at, and the
    // harness with its tools goes last.
    tool_harness::ToolHarness harness;
    HundredByFiftyPlate plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    StandInDialogs dialogs;
    ScopedNeighbour<ReferenceDimensionDialogs> dialogs_installed{&dialogs};
    vm_qvl_reference_dimension_tool* tool = nullptr;
};

}  // namespace reference_dimension_testing
