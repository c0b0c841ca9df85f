// The rotate tool on a 40 x 20 x 2 plate sketched in the harness's 3D model
// view: the object turns about the pressed centre to the cursor
// direction's angle in whole degrees, read back as the solid's corners,
// one undo step a drag; its tip promises no ortho or polar steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/transform.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "tool_harness.h"
#include "tools/rotate_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace rotate_tool_tests {

// Checks the rotate tool by driving it with simulated pointer input and comparing the solid before
// and after. The fixture answers the create sketch command with a scripted dialog, so each test
// starts with a solid already in the model. Tests take a sorted snapshot of the placed corners,
// activate the tool, select the solid, and then press, drag and release. Results are read from a
// second snapshot, the undo marker count, the tool's readout and the primitives recorded for its
// drawing.
struct PlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 40;
        choices.width = 20;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

using Corner = std::tuple<double, double, double>;

// Rounds to six decimals before sorting so that numerical noise can't change the order. An x of
// 99.9999999 and one of 100 both become 100, and y then decides, which lets two lists be compared
// index by index.
std::vector<Corner> sorted(std::vector<Corner> corners)
{
    for (auto& [x, y, z] : corners) {
        x = std::round(x * 1e6) / 1e6;
        y = std::round(y * 1e6) / 1e6;
        z = std::round(z * 1e6) / 1e6;
    }
    std::sort(corners.begin(), corners.end());
    return corners;
}

class RotateTool : public ::testing::Test {
protected:
    // Both tools are registered before the command runs. The raw pointer is taken before the move
    // because the harness owns the tool afterwards. The command check is an EXPECT, since gtest's
    // fatal assertions can't be used in a constructor.
    RotateTool()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto rotator = std::make_unique<vm_qvl_rotate_tool>();
        tool = rotator.get();
        harness.tools().add_tool(tool_rotate, std::move(rotator));
        EXPECT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
    }

    std::vector<Corner> corners() const
    {
        std::vector<Corner> found;
        for (ENTITY* e : harness.root()->get_FirstSMPart()->get_Bodies3D()) {
            auto* body = dynamic_cast<BODY*>(e);
            ENTITY_LIST vertices;
            if (body == nullptr || !api_get_vertices(body, vertices).ok())
                continue;
            // Vertex positions are in the body's own space, so the body's transform is applied to
            // get the place in the model. A body without one uses the identity.
            const SPAtransf placed = body->transform() != nullptr ? body->transform()->transform() : SPAtransf();
            for (ENTITY* v : vertices) {
                const SPAposition p = static_cast<VERTEX*>(v)->position() * placed;
                found.emplace_back(p.x(), p.y(), p.z());
            }
        }
        return sorted(found);
    }
    // A size mismatch ends only this helper, before any index could run past the shorter list; the
    // calling test carries on.
    static void expect_same(const std::vector<Corner>& a, const std::vector<Corner>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(std::get<0>(a[i]), std::get<0>(b[i]), 1e-6) << i;
            EXPECT_NEAR(std::get<1>(a[i]), std::get<1>(b[i]), 1e-6) << i;
            EXPECT_NEAR(std::get<2>(a[i]), std::get<2>(b[i]), 1e-6) << i;
        }
    }
    // Leaves the plate selected with no turn begun, so the next press sets the centre.
    void select_plate()
    {
        harness.tools().ActivateTool(tool_rotate, true);
        harness.move_model(20, 10);
        harness.click_model(20, 10);
    }

    tool_harness::ToolHarness harness;
    PlateDialog plate;
    // Members are built before the constructor body, so the dialog is already installed when the
    // command asks for it. Declared after the dialog, this is also destroyed before it.
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    vm_qvl_rotate_tool* tool = nullptr;
};

TEST_F(RotateTool, TurnsToTheCursorDirectionAboutThePressedCentreInOneUndoStep)
{
    const std::vector<Corner> before = corners();
    // A box has eight corners. Without this check, two empty lists would compare as equal later.
    ASSERT_EQ(before.size(), 8u);
    harness.tools().ActivateTool(tool_rotate, true);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(20, 10)), "Click to select an object to rotate");
    harness.click_model(20, 10);
    ASSERT_TRUE(tool->selected());
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(100, 100)), "Drag to rotate the object.");
    // Counted after the selection, so the difference covers the drag alone.
    const int markers = harness.undo_markers();
    // From (100, 100) towards (130, 130): 45 degrees.
    harness.drag(harness.pixel_of(100, 100), harness.pixel_of(130, 130));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(tool->readout(), "dA=45");
    // Sine and cosine of 45 degrees are equal, so one factor serves both. A point at (40, 20) is
    // (-60, -80) from the centre and lands at about (114.14, 1.01), with z unchanged.
    const double r = std::sqrt(0.5);
    std::vector<Corner> turned;
    for (auto [x, y, z] : before)
        turned.emplace_back(100 + r * ((x - 100) - (y - 100)), 100 + r * ((x - 100) + (y - 100)), z);
    // Turning changes which corner comes first, so the expected list has to be sorted again.
    expect_same(corners(), sorted(turned));
    ASSERT_TRUE(harness.undo());
    expect_same(corners(), before);
}

// Turned by 45 degrees on the way, then let go on the pivot, where the
// pointer gives no direction: no turn, no step, the solid where it stood.
TEST_F(RotateTool, ADragLetGoOnThePivotTurnsNothingAndLeavesNoStep)
{
    const std::vector<Corner> before = corners();
    select_plate();
    const int markers = harness.undo_markers();
    harness.move(harness.pixel_of(100, 100));
    harness.press(harness.pixel_of(100, 100));
    harness.move_held(harness.pixel_of(130, 130));
    harness.move_held(harness.pixel_of(100, 100));
    harness.release(harness.pixel_of(100, 100));
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(tool->readout(), "");
    expect_same(corners(), before);
}

TEST_F(RotateTool, AnglesAreWholeDegrees)
{
    select_plate();
    // (100, 100) to (130, 111): atan(11 / 30) = 20.14 degrees, turned by 20.
    harness.drag(harness.pixel_of(100, 100), harness.pixel_of(130, 111));
    EXPECT_EQ(tool->readout(), "dA=20");
}

TEST_F(RotateTool, TheTipPromisesNoOrthoOrPolarSteps)
{
    const std::string tip = vm_qvl_rotate_tool::tip_text();
    EXPECT_EQ(tip.find("ORTHO"), std::string::npos);
    EXPECT_EQ(tip.find("POLAR"), std::string::npos);
    // This also proves the tip has text, as the two searches above would pass on an empty string.
    EXPECT_NE(tip.find("Touch edges to snap to end- and midpoints."), std::string::npos);
}

TEST_F(RotateTool, ShowsItsCursorAndDrawsTheCentreTheTurnedLineAndTheAngle)
{
    harness.tools().ActivateTool(tool_rotate, true);
    EXPECT_EQ(harness.cursor(), 189);
    harness.move_model(20, 10);
    EXPECT_EQ(harness.cursor(), 189);
    // Draws afresh on each call and keeps only the primitives belonging to the tool's own drawing,
    // leaving out those of the solid.
    const auto drawn_by_tool = [this] {
        std::vector<vm_recorded_primitive> found;
        for (const vm_recorded_primitive& p : harness.draw())
            if (p.object == static_cast<const IVMDisplayObject*>(&tool->drawing()))
                found.push_back(p);
        return found;
    };
    EXPECT_TRUE(drawn_by_tool().empty());
    harness.click_model(20, 10);
    harness.move_model(100, 100);
    std::vector<vm_recorded_primitive> drawn = drawn_by_tool();
    // Before the press there is just one point, which follows the cursor.
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].kind, vm_primitive_kind::points);
    EXPECT_NEAR(drawn[0].points[0].x, 100, 1e-6);
    EXPECT_NEAR(drawn[0].points[0].y, 100, 1e-6);

    harness.press(harness.pixel_of(100, 100));
    harness.move_held(harness.pixel_of(115, 115));
    harness.move_held(harness.pixel_of(130, 130));
    drawn = drawn_by_tool();
    // The indexes below rely on this order: centre, current point, line, angle text. Two held
    // moves still give four primitives, so each move replaces the last one's drawing.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[1].kind, vm_primitive_kind::points);
    EXPECT_NEAR(drawn[1].points[0].x, 130, 1e-6);
    EXPECT_NEAR(drawn[1].points[0].y, 130, 1e-6);
    ASSERT_EQ(drawn[2].kind, vm_primitive_kind::lines);
    EXPECT_NEAR(drawn[2].points[0].x, 100, 1e-6);
    EXPECT_NEAR(drawn[2].points[1].y, 130, 1e-6);
    EXPECT_EQ(drawn[2].look.line_width, 2.0);
    ASSERT_EQ(drawn[3].kind, vm_primitive_kind::text);
    EXPECT_EQ(drawn[3].text, "dA=45");
    // Straight above the current point, 2 up.
    EXPECT_NEAR(drawn[3].points[0].x, 130, 1e-6);
    EXPECT_NEAR(drawn[3].points[0].y, 130, 1e-6);
    EXPECT_NEAR(drawn[3].points[0].z, 2, 1e-6);
    harness.release(harness.pixel_of(130, 130));
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_TRUE(drawn_by_tool().empty());
}

}  // namespace rotate_tool_tests
