// The reference dimension tool's planes and angles driven as a user drives
// them: a dimension plane defined on the plate's top face, the offset read
// off a corner, the angle between two straight edges in each of its four
// sectors, the angle between two faces of a block seen at a slant and the
// mark where two faces meet.

#include "reference_dimension_tool_fixture.h"

#include "dimensions/entities/reference_dimension_plane.h"
#include "platform/vm/camera/camera.h"

namespace {

using namespace reference_dimension_testing;
using namespace dimensions;

TEST_F(ReferenceDimensionTool, ALocationPickDefinesThePlaneOnAFaceAndItsAxisAlongAnEdge)
{
    make_plate();
    harness.tools().ActivateTool(tool_reference_dimension, true);
    ASSERT_NE(dialogs.dialog, nullptr);
    dialogs.dialog->kind = plane_by_snap_points;
    // Reactivated with a defined location, the tool waits for the face.
    harness.tools().ActivateTool(tool_none, true);
    harness.tools().ActivateTool(tool_reference_dimension, true);
    EXPECT_TRUE(dialogs.dialog->pick_plane);
    EXPECT_EQ(prompt(), "Select plane");
    EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_plane);
    harness.click(at(50, 25));
    ASSERT_TRUE(tool->has_defined_face());
    EXPECT_EQ(prompt(), "Horizontal axis");
    EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_edge);
    // The plate's short right side becomes the horizontal axis.
    harness.click(at(100, 25));
    EXPECT_FALSE(dialogs.dialog->pick_plane);
    EXPECT_NEAR(std::fabs(tool->plane_x().y()), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(tool->plane_normal().z()), 1.0, 1e-9);
    EXPECT_NEAR(tool->plane_origin().x(), 100.0, 1e-9);
    EXPECT_NEAR(tool->plane_origin().z(), 2.0, 1e-9);

    // Horizontal in that plane runs along the model's y: the plate's width.
    dialogs.dialog->dimension_type = horizontal_dimension;
    dialogs.dialog->new_on = true;
    reference_dimension* across = place(0, 0, 100, 50, 130, 25);
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->get_Plane()->get_Kind(), plane_by_snap_points);
    EXPECT_NEAR(std::fabs(across->compute_Value()), 50.0, 1e-6);
    EXPECT_EQ(tool->get_DefinedSystem(), across->get_Plane());

    // The next dimension takes the same plane without a new pick.
    dialogs.dialog->dimension_type = vertical_dimension;
    dialogs.dialog->new_on = true;
    reference_dimension* along = place(0, 0, 100, 50, 50, 80);
    ASSERT_NE(along, nullptr);
    ASSERT_NE(along, across);
    EXPECT_EQ(along->get_Plane()->get_Kind(), plane_by_snap_points);
    EXPECT_NEAR(std::fabs(along->compute_Value()), 100.0, 1e-6);
    EXPECT_EQ(dimensions_made().size(), 2u);
}

TEST_F(ReferenceDimensionTool, AnOffsetPickReadsTheOffsetOffAModelPoint)
{
    make_plate();
    start(horizontal_dimension);
    dialogs.dialog->pick_offset = true;
    EXPECT_EQ(prompt(), "Select plane location");
    EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_point);
    // The middle of the top face's long side lies the plate's thickness
    // above the XY plane.
    const int focus_requests = harness.window().focus_requests;
    harness.click(at(50, 50));
    EXPECT_FALSE(dialogs.dialog->pick_offset);
    // The keyboard goes back to the view, away from the dialog's button.
    EXPECT_EQ(harness.window().focus_requests, focus_requests + 1);
    EXPECT_NEAR(dialogs.dialog->offset, 2.0, 1e-9);
    // A dimension placed now lies in the lifted plane and still measures 100.
    reference_dimension* made = place(0, 0, 100, 50, 50, 80);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->get_Plane()->get_Offset(), 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-6);
}

// Two straight edges 30 degrees apart, meeting at the origin.
class LineAngles : public ReferenceDimensionTool {
protected:
    void SetUp() override
    {
        for (const SPAposition& end : {SPAposition(100, 0, 0), SPAposition(86.602540378, 50, 0)}) {
            EDGE* line = nullptr;
            ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), end, line).ok());
            BODY* wire = nullptr;
            ASSERT_TRUE(api_make_ewire(1, &line, wire).ok());
            ASSERT_TRUE(harness.show_body(wire));
        }
    }
};

TEST_F(LineAngles, TheSectorTheLocationLiesInIsDimensioned)
{
    struct Case {
        double lx, ly;
        double degrees;
    };
    // One location in each sector, counter-clockwise from the first line.
    const Case cases[] = {{60, 10, 30.0}, {-20, 30, 150.0}, {-50, -10, 30.0}, {40, -30, 150.0}};
    for (const Case& c : cases) {
        start(line_angle_dimension);
        dialogs.dialog->shown = nullptr;
        EXPECT_EQ(prompt(), "Select start line");
        harness.click(harness.pixel_of(70, 0));
        EXPECT_EQ(prompt(), "Select end line");
        harness.click(harness.pixel_of(43.30127, 25));
        EXPECT_EQ(tool->GetCursor(), vm_qvl_reference_dimension_tool::cursor_place);
        harness.click(harness.pixel_of(c.lx, c.ly));
        reference_dimension* made = dialogs.dialog->shown;
        ASSERT_NE(made, nullptr) << c.lx << ", " << c.ly;
        EXPECT_EQ(made->get_Type(), line_angle_dimension);
        EXPECT_EQ(made->get_Plane()->get_Kind(), plane_across_intersection);
        EXPECT_NEAR(std::fabs(made->compute_Value()), c.degrees, 1e-4) << c.lx << ", " << c.ly;
    }
    EXPECT_EQ(dimensions_made().size(), 4u);
}

// Blocks seen from the front, right and above, so that their top, front and
// right faces all show.
class BlockFaces : public ReferenceDimensionTool {
protected:
    void SetUp() override
    {
        BODY* block = nullptr;
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(100, 50, 20), block).ok());
        ASSERT_TRUE(harness.show_body(block));
        BODY* lower = nullptr;
        ASSERT_TRUE(api_solid_block(SPAposition(130, 0, 0), SPAposition(170, 50, 10), lower).ok());
        ASSERT_TRUE(harness.show_body(lower));
        vm_camera& camera = harness.window().view().camera();
        camera.set_PositionTargetUp({400, -600, 700}, {80, 25, 10}, {0, 0, 1});
        camera.set_Field(300, 300);
    }
    void click(double x, double y, double z) { harness.click(harness.pixel_of(x, y, z)); }
};

TEST_F(BlockFaces, TheTopAndFrontFacesOfABlockMakeARightAngle)
{
    start(face_angle_dimension);
    EXPECT_EQ(prompt(), "Select start plane");
    click(50, 25, 20);
    EXPECT_EQ(prompt(), "Select end plane");
    click(50, 0, 10);
    ASSERT_TRUE(tool->second_pick().taken());
    // Their angle lies in the plane across the edge they share.
    EXPECT_NEAR(std::fabs(tool->plane_normal().x()), 1.0, 1e-9);
    EXPECT_NEAR(tool->plane_origin().y(), 0.0, 1e-9);
    EXPECT_NEAR(tool->plane_origin().z(), 20.0, 1e-9);
    EXPECT_EQ(prompt(), "Location");
    click(50, -20, 40);
    reference_dimension* made = dialogs.dialog->shown;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_Type(), face_angle_dimension);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 90.0, 1e-6);
}

TEST_F(BlockFaces, AFaceAngleIsOneUndoStepAndRedoBringsItBackAtNinetyDegrees)
{
    start(face_angle_dimension);
    const int markers = harness.undo_markers();
    click(50, 25, 20);
    click(50, 0, 10);
    click(50, -20, 40);
    ASSERT_EQ(dimensions_made().size(), 1u);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_TRUE(harness.undo());
    EXPECT_TRUE(dimensions_made().empty());
    ASSERT_TRUE(harness.redo());
    ASSERT_EQ(dimensions_made().size(), 1u);
    EXPECT_NEAR(std::fabs(dimensions_made().front()->compute_Value()), 90.0, 1e-6);
}

TEST_F(BlockFaces, ParallelFacesDropTheMarkAndMeetingFacesMakeItAtOnce)
{
    start(intersection_line_dimension);
    // The two blocks' tops are parallel: both picks go.
    click(50, 25, 20);
    click(150, 25, 10);
    EXPECT_FALSE(tool->first_pick().taken());
    EXPECT_TRUE(dimensions_made().empty());
    EXPECT_EQ(prompt(), "Select start plane");
    // The first block's top and right faces meet along its edge x 100, z 20.
    click(50, 25, 20);
    click(100, 25, 10);
    ASSERT_EQ(dimensions_made().size(), 1u);
    reference_dimension* mark = dimensions_made().front();
    EXPECT_EQ(mark->get_Type(), intersection_line_dimension);
    EXPECT_EQ(mark->get_Text(), "");
    const reference_dimension_coordinat_system* plane = mark->get_Plane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->get_Kind(), plane_across_intersection);
    EXPECT_NEAR(plane->get_Origin().x(), 100.0, 1e-6);
    EXPECT_NEAR(plane->get_Origin().z(), 20.0, 1e-6);
    EXPECT_NEAR(std::fabs(plane->get_Axis(2).y()), 1.0, 1e-9);
    // Both faces run the whole edge: the mark draws it end to end.
    (void)mark->regenerate_end();
    const SPAposition from = mark->get_LineStart();
    const SPAposition to = mark->get_LineEnd();
    for (const SPAposition& end : {from, to}) {
        EXPECT_NEAR(end.x(), 100.0, 1e-9);
        EXPECT_NEAR(end.z(), 20.0, 1e-9);
    }
    EXPECT_NEAR(std::fabs(to.y() - from.y()), 50.0, 1e-9);
    // New stays on for the next mark.
    EXPECT_TRUE(dialogs.dialog->new_on);
    EXPECT_FALSE(tool->first_pick().taken());
}

}  // namespace
