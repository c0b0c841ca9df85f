// What the reference dimension tool shows while the user picks: the
// dimension preview following the cursor with its measured text, the
// rectangle of the dimension plane over the plate, the highlight of the
// faces the next click takes, and the views switched to their transparent
// shading for the tool's life.

#include "reference_dimension_tool_fixture.h"

#include "display/dimension_shape.h"
#include "display/display_seams.h"
#include "display/plane_display_object.h"
#include "display/reference_dimension_display_object.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/display/entity_registry.h"

namespace {

using namespace reference_dimension_testing;
using namespace dimensions;

TEST_F(ReferenceDimensionTool, TheHorizontalPreviewMeasuresTheCornersAndPutsItsTextAtTheCursor)
{
    make_plate();
    start(horizontal_dimension);
    harness.move(at(50, 25));
    EXPECT_FALSE(tool->is_dimension_preview_shown());
    harness.click(at(0, 0));
    harness.move(at(100, 50));
    EXPECT_TRUE(tool->is_dimension_preview_shown());
    harness.click(at(100, 50));
    harness.move(at(50, 80));
    ASSERT_TRUE(tool->is_dimension_preview_shown());
    const DimensionShape& shape = tool->dimension_preview()->get_Shape();
    EXPECT_EQ(shape.text, "100");
    EXPECT_NEAR(shape.measured, 100.0, 1e-6);
    // The text sits over the middle of the dimension line, which runs
    // through the cursor's point on the plane.
    EXPECT_NEAR(shape.text_position.x, 50.0, 1e-6);
    EXPECT_NEAR(shape.t.y, 80.0, 1e-6);
    EXPECT_NEAR(shape.u.y, 80.0, 1e-6);
    // Placing it hides the preview until the next first pick.
    harness.click(at(50, 80));
    ASSERT_NE(dialogs.dialog->shown, nullptr);
    EXPECT_FALSE(tool->is_dimension_preview_shown());
}

struct HeldControl : display::KeyStates {
    bool down = false;
    bool control_down() override { return down; }
};

TEST_F(ReferenceDimensionTool, HoldingCtrlKeepsThePreviewsValueWhileItsLineFollowsTheCursor)
{
    HeldControl keys;
    ScopedNeighbour<display::KeyStates> installed{&keys};
    make_plate();
    start(horizontal_dimension);
    harness.click(at(0, 0));
    harness.move(at(100, 50));
    const DimensionShape& shape = tool->dimension_preview()->get_Shape();
    ASSERT_TRUE(tool->is_dimension_preview_shown());
    EXPECT_EQ(shape.text, "100");
    // Off the plate the end follows the cursor's point on the plane: the
    // preview measures 60 there but keeps showing 100 while Ctrl is held.
    keys.down = true;
    harness.move(at(60, 80));
    EXPECT_NEAR(shape.measured, 60.0, 1e-6);
    EXPECT_EQ(shape.text, "100");
    keys.down = false;
    harness.move(at(60, 80));
    EXPECT_EQ(shape.text, "60");

    // Both ends picked: the line runs through the cursor, and beside the
    // points the dimension turns vertical, still showing the held value.
    harness.click(at(100, 50));
    harness.move(at(50, 80));
    EXPECT_EQ(shape.text, "100");
    keys.down = true;
    harness.move(at(50, 90));
    EXPECT_NEAR(shape.t.y, 90.0, 1e-6);
    EXPECT_EQ(shape.text, "100");
    harness.move(at(130, 25));
    EXPECT_EQ(dialogs.dialog->dimension_type, vertical_dimension);
    EXPECT_NEAR(shape.measured, 50.0, 1e-6);
    EXPECT_NEAR(shape.t.x, 130.0, 1e-6);
    EXPECT_EQ(shape.text, "100");
    keys.down = false;
    harness.move(at(140, 25));
    EXPECT_NEAR(shape.t.x, 140.0, 1e-6);
    EXPECT_EQ(shape.text, "50");
}

TEST_F(ReferenceDimensionTool, ThePlanePreviewCoversThePlateAndHidesForARadius)
{
    make_plate();
    start(horizontal_dimension);
    ASSERT_TRUE(tool->is_plane_preview_shown());
    const std::array<vm_vec3, 4> corners = tool->plane_preview()->get_Corners();
    // The plate's 100 x 50, drawn a tenth of each side larger all round.
    const vm_vec3 expected[4] = {{-10, -5, 0}, {110, -5, 0}, {110, 55, 0}, {-10, 55, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-6) << i;
        EXPECT_NEAR(corners[i].z, expected[i].z, 1e-6) << i;
    }
    // Lifted by the offset the user picks.
    dialogs.dialog->pick_offset = true;
    harness.click(at(50, 50));
    ASSERT_TRUE(tool->is_plane_preview_shown());
    EXPECT_NEAR(tool->plane_preview()->get_Corners()[2].z, 2.0, 1e-6);
    // A radius lies in its circle's plane: no plane of its own to show.
    dialogs.dialog->dimension_type = radius_dimension;
    tool->update_PlanePreview();
    EXPECT_FALSE(tool->is_plane_preview_shown());
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_FALSE(tool->is_plane_preview_shown());
}

struct ViewsRecorder : ReferenceDimensionViews {
    std::vector<bool> switches;
    bool set_shaded_as_transparency(bool on) override
    {
        switches.push_back(on);
        return true;
    }
};

TEST_F(ReferenceDimensionTool, TheViewsShadeThroughTheTransparencyPackWhileTheToolIsActive)
{
    ViewsRecorder views;
    ScopedNeighbour<ReferenceDimensionViews> installed{&views};
    make_plate();
    start(horizontal_dimension);
    EXPECT_EQ(views.switches, std::vector<bool>{true});
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(views.switches, (std::vector<bool>{true, false}));
}

TEST_F(ReferenceDimensionTool, TheFaceUnderTheCursorIsLitAndDarkensWhenTheCursorLeaves)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(100, 50, 20), block).ok());
    ASSERT_TRUE(harness.show_body(block));
    start(intersection_line_dimension);
    harness.move(harness.pixel_of(50, 25, 20));
    ENTITY* face = tool->highlighted(0);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(is_FACE(face));
    InterfacePtr<IVMDisplayObject> drawn = GetFaceDOFromEntity(face);
    ASSERT_TRUE(drawn);
    const std::size_t materials = drawn->get_MaterialProps().size();
    EXPECT_GE(materials, 1u);
    // Off the block nothing is lit and the face has its own materials back.
    harness.move(harness.pixel_of(-60, -60, 0));
    EXPECT_EQ(tool->highlighted(0), nullptr);
    EXPECT_EQ(drawn->get_MaterialProps().size(), materials - 1);
}

}  // namespace
