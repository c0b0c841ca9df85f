// A punch on the face of a flange made on the plate's front edge: the new
// flat's sketch plane must lie the way the flange stands, so that the
// face's snap markers are drawn on the flange (not mirrored below the
// part) and a punch put there cuts the flange where it was put.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "flange_plate.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "punch/punch_feature_base.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_circular.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"
#include "united_sheet_area.h"

namespace {

using flat_pattern_measure::united_sheet_area;

constexpr double flange_r = flange_test::plate_radius;
constexpr double flange_t = flange_test::plate_thickness;

class FlangeFacePunch : public ::testing::Test {
protected:
    FlangeFacePunch() : plate(flange_test::make_plate(harness.root()))
    {
        register_punch_feature_classes();
        // The front edge as the outline runs, (0, 0) to (100, 0): the
        // flange stands on y = -(r + t) from z = r + t up to z = 30.
        request.flat = plate.flat();
        request.start = flange_test::corner(plate, 0, 0);
        request.end = flange_test::corner(plate, 100, 0);
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        request.length_method = 2;
        // Align "Zero": no relief sets the front edge back, so the flange
        // stands in front of it.
        request.align_method = flange_creation::align_zero;
    }

    // A Ø10 punch on the flange's plane measured (20, 10) from the
    // flange's corner at (100, -(r + t), r + t), the part regenerated.
    punch_feature_circular* put_punch(const flange_creation::Result& made)
    {
        smpart* part = plate.part;
        sketch_plane* plane = made.plane;
        const flat_object* flange = made.sketch->get_FlatObject();
        punch_feature_circular* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        if (punch == nullptr)
            return nullptr;
        double taken = 0.0;
        punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
        punch->set_SketchPlane(plane);
        plane->update_SnapPoints(0xffff, nullptr);
        const SPAposition corner(100.0, -(flange_r + flange_t), flange_r + flange_t);
        EXPECT_TRUE(punch->set_MeasureOriginFromPoint(corner * flange->get_ModelToReferenceTransf(), true, 0xffff));
        punch->set_Distances(20.0, 10.0);
        EXPECT_TRUE(punch->update_Outline().ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        return punch;
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Request request;
};

// The flange's four corners are snap markers of its plane; drawn through
// the plane they stand on the flange's own corners (along the face exact,
// across it within the sheet's thickness), not mirrored below the plate.
TEST_F(FlangeFacePunch, TheFlangesCornerMarkersAreDrawnOnTheFlange)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    sketch_plane* plane = made.plane;
    plane->update_SnapPoints(0xffff, nullptr);
    const SPAtransf to_model = plane->get_SketchToModelTransform();
    int corners = 0;
    for (snap_point* s : plane->get_SnapPoints()) {
        SPAposition local;
        SPAposition model;
        if (s->get_SnapType() != 64 || !s->get_LocalPosition(local) || !s->get_ModelPosition(model))
            continue;
        ++corners;
        // A snap point's model position comes through its flat's model
        // frame, which already holds the part's transform.
        const SPAposition drawn = local * to_model;
        const SPAposition& corner = model;
        EXPECT_NEAR(drawn.x(), corner.x(), 1e-9);
        EXPECT_NEAR(drawn.z(), corner.z(), 1e-9);
        EXPECT_NEAR(drawn.y(), corner.y(), flange_t + 1e-9);
    }
    EXPECT_GE(corners, 4);
    // The plane's own frame: x along the edge, y up the flange.
    const SPAtransf frame = plane->get_PlacementTransform();
    EXPECT_NEAR(std::fabs((SPAvector(1, 0, 0) * frame).x()), 1.0, 1e-9);
    EXPECT_NEAR((SPAvector(0, 1, 0) * frame).z(), 1.0, 1e-9);
}

// A Ø10 punch measured 20 along the edge and 10 up from the flange's
// corner at (100, -(r + t), r + t) cuts 25π from the flat pattern, its
// centre at (80, -(r + t), r + t + 10) on the flange.
TEST_F(FlangeFacePunch, APunchPutOnTheFlangeCutsItWhereItWasPut)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    smpart* part = plate.part;
    const double before = united_sheet_area(part);
    const flat_object* flange = made.sketch->get_FlatObject();

    punch_feature_circular* punch = put_punch(made);
    ASSERT_NE(punch, nullptr);
    EXPECT_NEAR(before - united_sheet_area(part), 25.0 * std::numbers::pi, 1e-6);
    // Where the hole is cut (through the flange's model frame, which holds
    // the part's transform) and where the punch is drawn agree with where
    // it was put.
    const SPAposition cut = punch->get_CenterPosition() * flange->get_ReferenceToModelTransf();
    EXPECT_NEAR(cut.x(), 80.0, 1e-9);
    EXPECT_NEAR(cut.y(), -(flange_r + flange_t), 1e-9);
    EXPECT_NEAR(cut.z(), flange_r + flange_t + 10.0, 1e-9);
    const SPAposition drawn = punch->get_PlacedCenterPosition();
    const SPAposition& put = cut;
    EXPECT_NEAR(drawn.x(), put.x(), 1e-9);
    EXPECT_NEAR(drawn.z(), put.z(), 1e-9);
    EXPECT_NEAR(drawn.y(), put.y(), 1e-9) << "the punch is drawn on the flange's face";
}

// A model saved before the plane's placement was mended holds the plane
// mirrored about the flange's base edge (its placement was taken through
// the flat's own frame). It reopens cutting the same hole: the punch is
// measured in the plane's coordinates, which did not change.
TEST_F(FlangeFacePunch, AModelSavedWithTheMirroredPlacementReopensWithTheSameHole)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_NE(put_punch(made), nullptr);
    const double area = united_sheet_area(plate.part);

    // The placement as it was stored: the referenced positions through the
    // flat's own model transform.
    sketch_plane* plane = made.plane;
    const flat_object* flange = made.sketch->get_FlatObject();
    const SPAtransf old_to_model = flange->get_ModelTransf() * plate.part->get_PartTransf();
    SPAposition p0;
    SPAposition p1;
    plane->get_OriginReference().get_Position(p0);
    plane->get_AxisDirectionReference().get_Position(p1);
    p0 = (p0 + plane->get_ThicknessOffset()) * old_to_model;
    p1 = (p1 + plane->get_ThicknessOffset()) * old_to_model;
    const SPAunit_vector x = normalise(p1 - p0);
    const SPAunit_vector y = normalise((SPAvector(0, 0, 1) * old_to_model) * (p1 - p0));
    plane->set_PlacementTransform(coordinate_transf(p0, x, y));
    ASSERT_LT((SPAvector(0, 1, 0) * plane->get_PlacementTransform()).z(), -0.5) << "the old placement is mirrored";

    smpart_manager* reopened = nullptr;
    ENTITY_LIST saved;
    saved.add(harness.root());
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(saved, text).ok());
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    ASSERT_NE(reopened, nullptr);
    smpart* part = reopened->get_FirstSMPart();
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NEAR(united_sheet_area(part), area, 1e-6);
    punch_feature_circular* punch = nullptr;
    const flat_object* flat = nullptr;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (auto* p = dynamic_cast<punch_feature_circular*>(f))
            punch = p;
        if (auto* sketch = dynamic_cast<sketch_feature*>(f))
            flat = sketch->get_FlatObject();
    }
    ASSERT_NE(punch, nullptr);
    ASSERT_NE(flat, nullptr);
    const SPAposition cut = punch->get_CenterPosition() * flat->get_ReferenceToModelTransf();
    EXPECT_NEAR(cut.x(), 80.0, 1e-9);
    EXPECT_NEAR(cut.z(), flange_r + flange_t + 10.0, 1e-9);
    // Regenerated, the plane stands the way the flange does.
    EXPECT_NEAR((SPAvector(0, 1, 0) * static_cast<sketch_plane*>(punch->get_SketchPlaneEntity())->get_PlacementTransform()).z(), 1.0, 1e-9);
}

}  // namespace
