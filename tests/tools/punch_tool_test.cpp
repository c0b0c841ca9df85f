// The punch placement tool driven as a user drives it: a 100 x 50 plate
// from the sketch tool, then three clicks — the plate's face, its corner as
// the measuring origin, the punch position — and what the part, the
// history and the preview show afterwards.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature_base.h"
#include "punch/punch_feature_create_operations.h"
#include "sketch/sketch_plane.h"
#include "tool_harness.h"
#include "tools/punch_placement.h"
#include "tools/punch_tool.h"
#include "tools/punch_tool_seams.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "united_sheet_area.h"

namespace {

using flat_pattern_measure::united_sheet_area;

namespace ids = services::ids;

// The tests check areas as differences from these 5000 square millimetres.
constexpr double plate_area = 100.0 * 50.0;
// Radius 5 squared times pi, about 78.54.
const double hole_area = 25.0 * std::numbers::pi;  // a punch of diameter 10

// Answers the sketch dialog at once with a 100 x 50 rectangle, 2 thick. The clicks aim at z = 2,
// the plate's top face, so a change of thickness here must be matched in on_face and in the pixels
// the tests work out themselves.
struct PunchPlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// Remembers the last punch the tool showed. The multiple switch decides what happens after a
// placement: false lets the tool end, true keeps it running for the next punch.
struct RecordingPunchPanel : PunchPanel {
    punch_feature_ver2* shown = nullptr;
    bool multiple = false;
    void show_feature(punch_feature_ver2* punch) override { shown = punch; }
    bool insert_multiple() const override { return multiple; }
};

class PunchTool : public ::testing::Test {
protected:
    PunchTool()
    {
        register_punch_feature_classes();
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto made = std::make_unique<vm_qvl_punch_tool>();
        // The pointer is taken before the move, since the harness owns the tool from then on.
        tool = made.get();
        harness.tools().add_tool(tool_punch, std::move(made));
    }
    smpart* make_plate()
    {
        // The command runs the sketch tool, which gets its sizes from the installed plate dialog.
        // The bodies are shown afterwards so that the later clicks have something to hit.
        EXPECT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
        return harness.root()->get_FirstSMPart();
    }
    // A pixel on the plate's top face.
    ToolPoint on_face(double x, double y) { return harness.pixel_of(x, y, 2.0); }

    // Face, origin corner (0, 0), then the punch position.
    void place_at(double x, double y)
    {
        // A move to the same pixel goes before the click, as with a real mouse. The checks between
        // the clicks confirm the tool's state: a plane after the first, placing after the second.
        harness.move(on_face(50, 25));
        harness.click(on_face(50, 25));
        // A failed ASSERT leaves this helper and not the test that called it, which runs on with
        // no punch placed.
        ASSERT_NE(tool->get_SketchPlane(), nullptr);
        ASSERT_TRUE(tool->origin_checked());
        // Half a millimetre inside the corner, yet the tool snaps to (0, 0): the distances
        // measured later are 30 and 20, not 29.5 and 19.5.
        harness.move(on_face(0.5, 0.5));
        harness.click(on_face(0.5, 0.5));
        ASSERT_TRUE(tool->is_Placing());
        harness.move(on_face(x, y));
        harness.click(on_face(x, y));
    }

    // The model text without the planes' snapping sets: those are built on
    // demand by any snapping tool and are no part of what undo restores.
    std::string settled_text()
    {
        // Walks the features of all parts under the root. The cast skips features with no plane or
        // with another kind of plane. The snapping sets are cleared in the live model, not in a
        // copy.
        for (smpart* part = harness.root()->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
            for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
                if (auto* plane = dynamic_cast<sketch_plane*>(f->get_SketchPlane()))
                    plane->clear_SnapPoints();
        return harness.model_text();
    }

    static int feature_count(smpart* part)
    {
        int count = 0;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            ++count;
        return count;
    }

    tool_harness::ToolHarness harness;
    PunchPlateDialog plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    RecordingPunchPanel panel;
    ScopedNeighbour<PunchPanel> panel_installed{&panel};
    vm_qvl_punch_tool* tool = nullptr;
};

TEST_F(PunchTool, ThreeClicksPlaceATenMillimetrePunchAtTheMeasuredDistancesAsOneUndoStep)
{
    smpart* part = make_plate();
    ASSERT_NE(part, nullptr);
    // The plate already brings its own features and undo marker, so the test compares with these
    // counts and not with fixed numbers.
    const int features_before = feature_count(part);
    const int markers_before = harness.undo_markers();

    harness.tools().ActivateTool(tool_punch, true);
    ASSERT_EQ(harness.tools().get_ActiveToolKind(), tool_punch);
    EXPECT_TRUE(tool->sketch_checked());
    EXPECT_EQ(harness.prompt_at(on_face(50, 25)), "Select Sketch");
    // The size is set before the first click, while the tool has no plane yet.
    tool->SetCircular(10.0);
    place_at(30, 20);

    punch_feature_ver2* punch = tool->get_LastPunch();
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->get_SMPart(), part);
    // The position comes from pixels, so the distances get 0.05 of room. The area can be held to
    // 1e-6, because a circle wholly inside the plate cuts the same wherever it lies.
    EXPECT_NEAR(punch->get_Distance1(), 30.0, 0.05);
    EXPECT_NEAR(punch->get_Distance2(), 20.0, 0.05);
    EXPECT_NEAR(united_sheet_area(part), plate_area - hole_area, 1e-6);
    EXPECT_NEAR(plate_area - united_sheet_area(part), 78.5398, 1e-4);
    EXPECT_EQ(panel.shown, punch);
    // The preview never joined the part: only the new punch did.
    EXPECT_EQ(feature_count(part), features_before + 1);
    // Three clicks, one marker: choosing the face and the origin adds no undo step of its own.
    EXPECT_EQ(harness.undo_markers(), markers_before + 1);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);

    // Undo and redo each give the same model text every time they run.
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(feature_count(part), features_before);
    EXPECT_NEAR(united_sheet_area(part), plate_area, 1e-6);
    // The reference texts are taken after the first undo and the first redo, and the second round
    // is compared with them. That catches an undo or redo that leaves something behind on each
    // run.
    const std::string undone = settled_text();
    ASSERT_TRUE(harness.redo());
    EXPECT_NEAR(united_sheet_area(part), plate_area - hole_area, 1e-6);
    const std::string redone = settled_text();
    ASSERT_TRUE(harness.undo());
    // Compared inside EXPECT_TRUE, so a failure does not print two whole model texts.
    EXPECT_TRUE(settled_text() == undone);
    ASSERT_TRUE(harness.redo());
    EXPECT_TRUE(settled_text() == redone);
    EXPECT_EQ(feature_count(part), features_before + 1);
}

TEST_F(PunchTool, PreviewsStayOutOfThePartAndEachActivationMakesFreshOnes)
{
    smpart* part = make_plate();
    const int features_before = feature_count(part);
    const int markers_before = harness.undo_markers();
    harness.tools().ActivateTool(tool_punch, true);
    tool->SetCircular(12.0);
    // The preview exists as soon as the tool is active, before any click.
    punch_feature_ver2* first = tool->get_PreviewFeature();
    ASSERT_NE(first, nullptr);
    // A null part is how a preview differs from a placed punch, which reports the part it was put
    // in.
    EXPECT_EQ(first->get_SMPart(), nullptr);
    // Parameter 20 gives back the diameter passed to SetCircular.
    EXPECT_DOUBLE_EQ(first->get_DoubleParameter(static_cast<ParameterId>(20)), 12.0);
    // The tool is left and started again without a placement, so neither start may add a feature
    // or an undo marker.
    harness.tools().ExitTool();
    harness.tools().ActivateTool(tool_punch, true);
    EXPECT_EQ(feature_count(part), features_before);
    EXPECT_EQ(harness.undo_markers(), markers_before);
    EXPECT_NE(tool->get_PreviewFeature(), nullptr);
}

TEST_F(PunchTool, AClickOffThePlateEndsTheToolAndChangesNothing)
{
    smpart* part = make_plate();
    const int markers_before = harness.undo_markers();
    harness.tools().ActivateTool(tool_punch, true);
    // The plate ends at (100, 50), so this pixel has nothing under it.
    harness.move(harness.pixel_of(140, 90, 2.0));
    harness.click(harness.pixel_of(140, 90, 2.0));
    // A click on empty space ends the tool, as with every tool.
    EXPECT_EQ(tool->get_SketchPlane(), nullptr);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_NEAR(united_sheet_area(part), plate_area, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers_before);
}

// Where a 10 mm punch lands on the 100 x 50 plate, what it cuts (closed
// forms) and whether the user is told that it cuts nothing.
struct PunchLanding {
    // Names the case in the test's generated name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    double x;
    double y;
    // The area missing from the plate afterwards: 0 both for a punch that misses the plate and for
    // one whose cut is refused.
    double area_cut;
    bool told_outside;
    // The last two fields have defaults, so the rows for a plain 10 mm punch can leave them out.
    double diameter = 10.0;
    bool told_covered = false;
};

class PunchLandings : public PunchTool, public ::testing::WithParamInterface<PunchLanding> {};

// Runs for every row, including the punches that do cut. Each is kept as a feature with one undo
// marker, and the row says how much is cut and which notice, if any, the user gets.
TEST_P(PunchLandings, APunchWhollyOffThePlateIsKeptAndTheUserToldItCutsNothing)
{
    const PunchLanding& landing = GetParam();
    smpart* part = make_plate();
    ASSERT_NE(part, nullptr);
    const int markers_before = harness.undo_markers();
    harness.tools().ActivateTool(tool_punch, true);
    tool->SetCircular(landing.diameter);
    place_at(landing.x, landing.y);

    punch_feature_ver2* punch = tool->get_LastPunch();
    ASSERT_NE(punch, nullptr);
    // The origin is the corner (0, 0), so the two distances equal the landing point itself.
    EXPECT_NEAR(punch->get_Distance1(), landing.x, 0.05);
    EXPECT_NEAR(punch->get_Distance2(), landing.y, 0.05);
    EXPECT_NEAR(plate_area - united_sheet_area(part), landing.area_cut, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers_before + 1);
    // The outline counts as reaching the plate when it lies inside, crosses an edge or covers the
    // plate. The two rows that miss it expect false.
    EXPECT_EQ(punch_placement::outline_reaches_a_plate(*punch), !landing.told_outside);

    const std::string notice = "The punch \"" + punch->get_FeatureName() +
                               "\" lies wholly outside the plate and cuts nothing. Move it onto the plate or delete it.";
    // An empty name would still match the text built above and show the user a pair of empty
    // quotes.
    ASSERT_FALSE(punch->get_FeatureName().empty());
    EXPECT_EQ(punch_placement::outside_plate_notice(*punch), notice);
    const std::vector<std::string> told = harness.message_box_texts();
    EXPECT_EQ(punch_placement::outline_covers_a_whole_plate(*punch), landing.told_covered);
    // The whole list of messages is compared, so a second message or a repeated one fails too.
    if (landing.told_outside)
        EXPECT_EQ(told, std::vector<std::string>{notice});
    else if (landing.told_covered)
        EXPECT_EQ(told, std::vector<std::string>{punch_placement::covered_plate_notice(*punch)});
    else
        EXPECT_TRUE(told.empty());

    // Asking leaves the model as the placement built it.
    const std::string built = settled_text();
    (void)punch_placement::outline_reaches_a_plate(*punch);
    // The outline question must not leave a trace in the model, such as a helper body or a changed
    // feature.
    EXPECT_TRUE(settled_text() == built);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PunchLandings,
    ::testing::Values(PunchLanding{"Inside", 30, 20, 25.0 * std::numbers::pi, false},
                      PunchLanding{"AcrossTheRightEdge", 100, 25, 12.5 * std::numbers::pi, false},
                      PunchLanding{"JustOffTheRightEdge", 106, 25, 0.0, true},
                      PunchLanding{"WellOffThePlate", 140, 90, 0.0, true},
                      // Circles touching the plate's edges: Ø50 touches the left, bottom
                      // and top edges from inside; Ø60 at (30, 20) touches the left and
                      // top edges and crosses the bottom one, losing the segment below
                      // y = 0 (centre 20 above it, radius 30).
                      PunchLanding{"TangentInside", 25, 25, 625.0 * std::numbers::pi, false, 50.0},
                      PunchLanding{"TangentCrossing", 30, 20,
                                   900.0 * std::numbers::pi - (900.0 * std::acos(2.0 / 3.0) - 20.0 * std::sqrt(500.0)),
                                   false, 60.0},
                      // Ø200 holds the whole plate: the cut is refused, the plate kept.
                      PunchLanding{"CoveringThePlate", 50, 25, 0.0, false, 200.0, true}),
    [](const ::testing::TestParamInfo<PunchLanding>& info) { return std::string(info.param.name); });

TEST_F(PunchTool, MovingAPunchsInsertionPointIsOneUndoStep)
{
    smpart* part = make_plate();
    harness.tools().ActivateTool(tool_punch, true);
    tool->SetCircular(10.0);
    place_at(30, 20);
    punch_feature_ver2* punch = tool->get_LastPunch();
    ASSERT_NE(punch, nullptr);
    const int markers_before = harness.undo_markers();

    // The tool ended with the first placement, so it has to be started again before it can edit.
    harness.tools().ActivateTool(tool_punch, true);
    // Editing goes straight to the origin step: the punch already has its plane, so no click on
    // the face is needed. The next click picks the origin and the one after it the new position.
    ASSERT_TRUE(tool->BeginEditOrigin(punch));
    EXPECT_TRUE(tool->origin_checked());
    harness.move(on_face(0.5, 0.5));
    harness.click(on_face(0.5, 0.5));
    ASSERT_TRUE(tool->is_Placing());
    harness.move(on_face(60, 30));
    harness.click(on_face(60, 30));
    EXPECT_NEAR(punch->get_Distance1(), 60.0, 0.05);
    EXPECT_NEAR(punch->get_Distance2(), 30.0, 0.05);
    EXPECT_EQ(harness.undo_markers(), markers_before + 1);
    // The hole moves but stays wholly inside the plate, so the area does not change.
    EXPECT_NEAR(united_sheet_area(part), plate_area - hole_area, 1e-6);

    ASSERT_TRUE(harness.undo());
    // The same punch pointer is read after undo and redo: they restore its values and do not
    // replace the object.
    EXPECT_NEAR(punch->get_Distance1(), 30.0, 0.05);
    EXPECT_NEAR(punch->get_Distance2(), 20.0, 0.05);
    EXPECT_NEAR(united_sheet_area(part), plate_area - hole_area, 1e-6);
    ASSERT_TRUE(harness.redo());
    EXPECT_NEAR(punch->get_Distance1(), 60.0, 0.05);
    // No message so far, so the one expected at the end must come from the last move.
    EXPECT_TRUE(harness.message_box_texts().empty());

    // Moved wholly off the plate: kept there, nothing cut, the user told.
    harness.tools().ActivateTool(tool_punch, true);
    ASSERT_TRUE(tool->BeginEditOrigin(punch));
    harness.move(on_face(0.5, 0.5));
    harness.click(on_face(0.5, 0.5));
    ASSERT_TRUE(tool->is_Placing());
    harness.move(harness.pixel_of(140, 90, 2.0));
    harness.click(harness.pixel_of(140, 90, 2.0));
    EXPECT_NEAR(punch->get_Distance1(), 140.0, 0.05);
    // With the punch off the plate its old hole closes again and the full 5000 is back.
    EXPECT_NEAR(united_sheet_area(part), plate_area, 1e-6);
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{punch_placement::outside_plate_notice(*punch)});
}

TEST_F(PunchTool, InsertMultipleKeepsThePlaneAndAsksForANewOriginBeforeEachPunch)
{
    smpart* part = make_plate();
    const int markers_before = harness.undo_markers();
    // Set before the tool starts, so that the first placement already finds it on.
    panel.multiple = true;
    harness.tools().ActivateTool(tool_punch, true);
    tool->SetCircular(10.0);
    place_at(30, 20);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_punch);
    EXPECT_NE(tool->get_SketchPlane(), nullptr);
    // After a placement the tool goes back to the origin step, not to the start: the plane stays,
    // and the old origin is not used again.
    EXPECT_TRUE(tool->origin_checked());
    EXPECT_FALSE(tool->is_Placing());

    // A click on the face now picks an origin, not a position.
    harness.move(on_face(100, 50));
    // Half a millimetre inside the far corner, which it snaps to. Without the snap the distances
    // below would be -19.5, outside the tolerance.
    harness.click(on_face(99.5, 49.5));
    ASSERT_TRUE(tool->is_Placing());
    harness.move(on_face(80, 30));
    harness.click(on_face(80, 30));
    punch_feature_ver2* second = tool->get_LastPunch();
    ASSERT_NE(second, nullptr);
    // Measured from the far corner (100, 50): the punch at (80, 30) lies -20, -20 from it.
    EXPECT_NEAR(second->get_Distance1(), -20.0, 0.05);
    // Distances are signed: 80 - 100 and 30 - 50 both give -20.
    EXPECT_NEAR(second->get_Distance2(), -20.0, 0.05);
    // The two circles lie about 51 apart and do not overlap, so both holes count in full: 5000 -
    // 157.08 is about 4842.92.
    EXPECT_NEAR(united_sheet_area(part), plate_area - 2.0 * hole_area, 1e-6);
    // Each punch can be undone by itself, although both came from one start of the tool.
    EXPECT_EQ(harness.undo_markers(), markers_before + 2);
}

// Stops one click before the placement, when the preview already has a plane and an origin on the
// plate, and then takes the plate away beneath it.
TEST_F(PunchTool, APreviewLeftOnAPlateThatUndoTakesAwayIsErasedSafelyAtTheNextStart)
{
    make_plate();
    harness.tools().ActivateTool(tool_punch, true);
    harness.move(on_face(50, 25));
    harness.click(on_face(50, 25));
    harness.move(on_face(0.5, 0.5));
    harness.click(on_face(0.5, 0.5));
    ASSERT_TRUE(tool->is_Placing());
    harness.tools().ExitTool();
    // Undoes until nothing is left, which takes back the plate as well; the check below confirms
    // that no part remains.
    while (harness.undo()) {
    }
    EXPECT_EQ(harness.root()->get_FirstSMPart(), nullptr);
    // Starting again has to drop the old preview, whose plate is gone, and make another.
    harness.tools().ActivateTool(tool_punch, true);
    punch_feature_ver2* fresh = tool->get_PreviewFeature();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->get_SMPart(), nullptr);
    // The new preview starts without a measuring origin, so nothing ties it to the plate that was
    // undone.
    EXPECT_EQ(fresh->get_MeasureOriginSnapPoint(), nullptr);
}

}  // namespace
