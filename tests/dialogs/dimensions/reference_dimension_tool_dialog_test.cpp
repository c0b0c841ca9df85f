// The reference dimension tool with the real Reference Dimension dialog,
// made through the application's dialog maker: the dialog the tool shows,
// the N key's "New", and a dimension placed between two plate corners that
// the dialog then shows.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>

#include "dialogs/dimensions/dialog_reference_dimension.h"
#include "dialogs/dimensions/reference_dimension_dialog_port.h"
#include "dimensions/entities/reference_dimension.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/reference_dimension_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

struct PlateOf100By50 : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// The order of the members matters. They are initialised before the constructor body, so the plate
// and the maker are already installed when the sketch command runs. They are destroyed in reverse,
// so each ScopedNeighbour goes before the object it points to.
class ToolWithDialog : public ::testing::Test, TestApplication {
protected:
    ToolWithDialog()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto made = std::make_unique<vm_qvl_reference_dimension_tool>();
        // The pointer is taken before the move, since made is null afterwards. The harness's tool
        // manager owns the tool.
        tool = made.get();
        harness.tools().add_tool(tool_reference_dimension, std::move(made));
        EXPECT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
    }
    // Works only once the tool has a dialog, and the unchecked cast relies on the maker installed
    // below having made it.
    dialogs::CDialogReferenceDimension& dialog()
    {
        return static_cast<dialogs::ReferenceDimensionDialogPortOfDialog*>(tool->dialog())->widget();
    }

    tool_harness::ToolHarness harness;
    PlateOf100By50 plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    dialogs::ReferenceDimensionDialogOfWindows maker{[] { return static_cast<QWidget*>(nullptr); }};
    ScopedNeighbour<ReferenceDimensionDialogs> maker_installed{&maker};
    vm_qvl_reference_dimension_tool* tool = nullptr;
};

TEST_F(ToolWithDialog, TheToolShowsItsDialogWithNewAndTheNKeyPressesNew)
{
    harness.tools().ActivateTool(tool_reference_dimension, true);
    ASSERT_NE(tool->dialog(), nullptr);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(dialog().IsNewDimension());
    // Switches "New" off first, so that the true read after press_new_button() comes from that
    // call and not from the activation.
    dialog().SetNewDimension(false, false);
    EXPECT_TRUE(tool->press_new_button());
    EXPECT_TRUE(dialog().IsNewDimension());
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_FALSE(dialog().isVisible());
    // With the tool no longer active the press is refused, and the return value says so.
    EXPECT_FALSE(tool->press_new_button());
}

TEST_F(ToolWithDialog, AHorizontalDimensionBetweenTwoCornersIsShownInTheDialog)
{
    harness.tools().ActivateTool(tool_reference_dimension, true);
    dialog().SetDimensionType(0);
    // The first two clicks take opposite corners on the plate's face at z = 2, its thickness. The
    // third, at y = 80, lies beyond the 50 wide plate and places the dimension.
    harness.click(harness.pixel_of(0, 0, 2));
    harness.click(harness.pixel_of(100, 50, 2));
    harness.click(harness.pixel_of(50, 80, 2));
    dimensions::reference_dimension* made = dialog().CurrentDimension();
    ASSERT_NE(made, nullptr);
    // The corners are 100 apart in x and 50 in y, so 100 shows that only x is measured; the
    // straight distance would be about 111.8. The sign is left open by fabs.
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-6);
    EXPECT_FALSE(dialog().IsNewDimension());
}

}  // namespace
