// The fillet feature on a part: corners rounded at every regeneration, the
// closed form of a rounded plate, its record and the undo of a corner.

#include "features/chamfer_attributes.h"
#include "features/fillet_attributes.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "corner_test_support.h"
#include "flange_bend_test_support.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Runs corner rounding on real parts from start to finish and measures what comes out: the area of
// the flat sheet, the volume of the part, the radii of the arcs and the messages to the user. A
// test builds a plate, makes a fillet feature, gives it corners by reference to the flat's
// outline, and regenerates; the sheet shows the corners cut only after that regeneration. The
// expected numbers are closed forms worked out apart from the modeller, so an arc in the wrong
// place shows as a wrong area. Further tests cover refused values, saved records, undo and the
// attributes that tie corners and arcs to their feature.
class FilletFeatureTest : public corner_test::CornerPartTest {
protected:
    // Rounds the four corners of a width by depth rectangle that has one corner at the origin. The
    // references are looked up by position in the flat's outline, so the sizes passed must be
    // those the plate was made with. It regenerates before returning, so the caller can measure
    // the sheet at once.
    fillet_feature* fillet_all_corners(flat_feature* plate, double radius, double width, double depth)
    {
        fillet_feature* fillet = nullptr;
        EXPECT_TRUE(api_qvl_create_fillet_feature(part, radius, &fillet).ok());
        flat_object* flat = plate->get_FlatObject();
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, depth}, {0.0, depth}})
            EXPECT_NE(fillet->add_Corner(flange_test::reference_at(flat, x, y)), nullptr);
        regenerate();
        return fillet;
    }

    // The radii of the arcs a fillet marked in the body.
    static std::vector<double> fillet_arc_radii(BODY* body, const fillet_feature* by)
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(body, edges).ok());
        std::vector<double> radii;
        for (ENTITY* e : edges) {
            // Straight edges and arcs belonging to the outline carry no mark and are passed over,
            // so the length of the result counts the rounded corners.
            const fillet_attribute* mark = find_fillet_attribute(e);
            if (mark == nullptr)
                continue;
            EXPECT_EQ(mark->get_FilletFeature(), by);
            const auto* edge = static_cast<EDGE*>(e);
            EXPECT_TRUE(is_ELLIPSE(edge->geometry()));
            // The expectation above does not stop the function, so the cast needs its own guard. A
            // marked edge that is no ellipse fails the test and adds no radius.
            if (is_ELLIPSE(edge->geometry()))
                radii.push_back(static_cast<ELLIPSE*>(edge->geometry())->def().major_radius());
        }
        return radii;
    }
};

// A value that cannot make a corner is refused at creation, naming itself;
// nothing is made and the model's text stays as it was.
TEST_F(FilletFeatureTest, ACornerSizeThatCannotCutIsRefusedNamingIt)
{
    flange_test::make_plate(part, 100.0, 50.0);
    // One text serves all the cases, which share the model: anything a refused call left behind
    // would also show in the comparisons after it.
    const std::string before = model_test::save_text_undated(root);
    struct Case {
        double first;
        double second;  // the chamfer's second distance; NaN: a fillet
        const char* refusal;
    };
    // Serves both as a bad input and as the sign for "no second distance". A chamfer whose second
    // distance is NaN therefore cannot be put in this table.
    const double none = std::nan("");
    const Case cases[] = {
        {0.0, none, "The fillet radius 0 is not above 0."},
        {-3.0, none, "The fillet radius -3 is not above 0."},
        {none, none, "The fillet radius nan is not a number."},
        {0.0, 5.0, "The first chamfer distance 0 is not above 0."},
        {5.0, -1.5, "The second chamfer distance -1.5 is not above 0."},
        {none, 5.0, "The first chamfer distance nan is not a number."},
        {5.0, HUGE_VAL, "The second chamfer distance inf is not a finite number."},
    };
    for (const Case& c : cases) {
        outcome made;
        ENTITY* feature = nullptr;
        // NaN is unequal even to itself, so the choice has to go through isnan and not through a
        // comparison with none.
        if (std::isnan(c.second)) {
            fillet_feature* fillet = nullptr;
            made = api_qvl_create_fillet_feature(part, c.first, &fillet);
            feature = fillet;
        } else {
            chamfer_feature* chamfer = nullptr;
            made = api_qvl_create_chamfer_feature(part, c.first, c.second, &chamfer);
            feature = chamfer;
        }
        EXPECT_FALSE(made.ok()) << c.refusal;
        // Searched for and not compared whole, so the message may carry more text around the
        // refusal.
        EXPECT_NE(made.message().find(c.refusal), std::string::npos) << made.message();
        EXPECT_EQ(feature, nullptr);
        EXPECT_TRUE(model_test::save_text_undated(root) == before) << c.refusal;
    }
}

// Area of a 100 x 50 plate rounded with r. Each right-angled corner loses the r x r square less a
// quarter disc: for r = 8 that is 64 - 50.27 = 13.73, so four corners leave 5000 - 54.94 =
// 4945.06.
double rounded_plate_area(double r) { return 5000.0 - 4.0 * r * r * (1.0 - std::numbers::pi / 4.0); }

// 100 x 50 x t with R on all corners: area 5000 - 4 R^2 (1 - pi / 4),
// volume t times it, four arcs of radius R; after a thickness change, and
// after save, reopen and regeneration.
TEST_F(FilletFeatureTest, APlateRoundedOnAllCornersHasTheClosedFormAreaAndVolume)
{
    const double r = 8.0;
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_feature* fillet = fillet_all_corners(plate, r, 100.0, 50.0);
    BODY* sheet = plate->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(sheet), rounded_plate_area(r), 1e-6);
    EXPECT_NEAR(part_volume(), corner_test::thickness * rounded_plate_area(r), 1e-5);
    const std::vector<double> radii = fillet_arc_radii(sheet, fillet);
    ASSERT_EQ(radii.size(), 4u);
    for (double radius : radii)
        EXPECT_NEAR(radius, r, 1e-9);

    // Only the thickness changes, so the rounded area stays 4945.06 and the volume becomes 3.5
    // times that, about 17307.7.
    part->set_Thickness(3.5);
    regenerate();
    EXPECT_NEAR(part_volume(), 3.5 * rounded_plate_area(r), 1e-5);

    // From here on the checks use the model read back from this text, so whatever regeneration
    // needs has to come from the record.
    const std::string text = model_test::save_text(root);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    // Features keep the order in which they were made: the plate first, the fillet after it.
    feature* second = read_part->get_FirstFeature()->get_NextFeature();
    ASSERT_TRUE(is_fillet_feature(second));
    auto* read = static_cast<fillet_feature*>(second);
    EXPECT_EQ(read->get_FeatureName(), "Fillet 1");
    EXPECT_DOUBLE_EQ(read->get_FilletRadius(), r);
    int corners = 0;
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(read); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c)) {
        EXPECT_TRUE(c->get_CornerReference().is_set());
        // The link has to lead to the plate of the reopened model, not to the one still in memory.
        EXPECT_EQ(c->get_Feature1(), read_part->get_FirstFeature());
        ++corners;
    }
    EXPECT_EQ(corners, 4);
    // Regenerating shows that the corner references that were read can still find their vertices.
    // The area and the arc count below are taken after it.
    const RegenerationResult again = regenerate_part(read_part);
    EXPECT_FALSE(again.status.is_error());

    BODY* read_sheet = static_cast<flat_feature*>(read_part->get_FirstFeature())->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(read_sheet), rounded_plate_area(r), 1e-6);
    EXPECT_EQ(fillet_arc_radii(read_sheet, read).size(), 4u);
}

// One new outline to swap in. The name becomes the suffix of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct OutlineChange {
    const char* name;
    double width;
    double depth;
};

class FilletOutlineChange : public FilletFeatureTest, public ::testing::WithParamInterface<OutlineChange> {};

// The flat's outline made again (new outline entities: the same rectangle,
// or a resized one): every corner is found again and rounded in the new
// plate, with the chamfer beside it cut as before.
TEST_P(FilletOutlineChange, TheCornersFollowTheFlatsNewOutline)
{
    const double r = 6.0;
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    // The references are taken on the first outline and are not renewed after the swap below.
    fillet_feature* fillet = fillet_all_corners(plate, r, 100.0, 50.0);
    ASSERT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), rounded_plate_area(r), 1e-6);

    const OutlineChange& change = GetParam();
    // This replaces the edges the references were made on. In the resized case only the corner at
    // the origin keeps its place; (100, 0), for one, has to be found again at (120, 0).
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, change.width, change.depth)).ok());
    regenerate();
    const double sharp = change.width * change.depth;
    // What the corners lose depends on r alone: 4 x 36 x 0.2146 = 30.90 for either outline, which
    // leaves 8400 - 30.90 = 8369.10 on the 120 x 70 plate.
    const double taken = 4.0 * r * r * (1.0 - std::numbers::pi / 4.0);
    BODY* sheet = plate->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(sheet), sharp - taken, 1e-6);
    EXPECT_EQ(fillet_arc_radii(sheet, fillet).size(), 4u);
    EXPECT_NEAR(part_volume(), corner_test::thickness * (sharp - taken), 1e-5);
    // Again, with nothing changed: the same plate.
    regenerate();
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), sharp - taken, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Outlines, FilletOutlineChange,
                         ::testing::Values(OutlineChange{"SameRectangle", 100.0, 50.0},
                                           OutlineChange{"Resized", 120.0, 70.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// An outline of another shape: the corners whose place is gone are passed
// over, the one still there is rounded, and nothing reads the old outline.
TEST_F(FilletFeatureTest, ACornerWhoseOutlineVertexIsGoneIsSkipped)
{
    const double r = 5.0;
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_all_corners(plate, r, 100.0, 50.0);
    // A triangle keeping only the corner at the origin.
    std::vector<EDGE*> triangle;
    // Each side starts where the one before it ended, and the last returns to the origin, so the
    // three lines close into a loop.
    for (const auto& [from, to] : {std::pair{SPAposition(0, 0, 0), SPAposition(80, 0, 0)},
                                   {SPAposition(80, 0, 0), SPAposition(0, 80, 0)},
                                   {SPAposition(0, 80, 0), SPAposition(0, 0, 0)}}) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_curve_line(from, to, e).ok());
        triangle.push_back(e);
    }
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(triangle).ok());
    const RegenerationResult result = regenerate_part(part);
    EXPECT_FALSE(result.status.is_error());
    // The triangle with legs of 80 has an area of 3200. Its corner at the origin is still a right
    // angle, so it loses 25 x 0.2146 = 5.37. A fillet at (80, 0) or (0, 80), which were not
    // corners of the first plate, would take more and fail here.
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 3200.0 - r * r * (1.0 - std::numbers::pi / 4.0), 1e-6);
}

// A half disc of radius 50: the corner (50, 0) between the diameter and
// the arc is rounded by the feature with the circle of 10 inside both (its
// centre 40 from the disc's), and the corner's preview shows that arc.
TEST_F(FilletFeatureTest, ACornerBetweenALineAndAnArcIsRoundedAndPreviewed)
{
    flat_feature* plate = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EDGE* diameter = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(-50, 0, 0), SPAposition(50, 0, 0), diameter).ok());
    ASSERT_TRUE(api_curve_arc(SPAposition(0, 0, 0), 50.0, 0.0, std::numbers::pi, arc).ok());
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D({diameter, arc}).ok());
    regenerate();
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 10.0, &fillet).ok());
    ATTRIB_FILLETDATA* corner = fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 50, 0));
    ASSERT_NE(corner, nullptr);
    // The kind is known as soon as the corner is added, before any regeneration has cut it.
    EXPECT_EQ(corner->get_CornerKind(), ATTRIB_FILLETDATA::line_arc);
    regenerate();
    // The fillet's centre is 40 from the origin and 10 above the diameter, so it lies at x =
    // sqrt(1600 - 100) = 38.73.
    const double cx = std::sqrt(1500.0);
    const double alpha = std::atan2(10.0, cx);
    // The piece cut off is the big disc's sector of angle alpha (1250 alpha), less the triangle of
    // the origin, the tangent point on the diameter and the fillet's centre (5 cx), less the
    // fillet's own sector of pi / 2 + alpha (25 pi + 50 alpha). With alpha = 0.2527 this gives
    // about 31.03.
    const double cap = 1200.0 * alpha - 5.0 * cx - 25.0 * std::numbers::pi;
    BODY* sheet = plate->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(sheet), 1250.0 * std::numbers::pi - cap, 1e-6);
    EXPECT_EQ(fillet_arc_radii(sheet, fillet), std::vector<double>{10.0});

    fillet->set_ShowDisplayObjects(true);
    const auto preview = corner->get_FlatPreview();
    // The preview runs from the tangent point on the diameter, (38.73, 0), to the one on the big
    // arc, (48.41, 12.5). The second is the fillet's centre moved out from the origin by 50 / 40.
    ASSERT_EQ(preview.size(), 24u);
    EXPECT_NEAR(preview.front().x(), cx, 1e-9);
    EXPECT_NEAR(preview.front().y(), 0.0, 1e-9);
    EXPECT_NEAR(preview.back().x(), cx * 1.25, 1e-9);
    EXPECT_NEAR(preview.back().y(), 12.5, 1e-9);
}

// Edges 5 and 50 cannot hold 20: that corner takes 4.99, the other corner
// of the same feature and the feature itself keep 20.
TEST_F(FilletFeatureTest, ACornerThatMustShrinkShrinksAlone)
{
    flat_feature* big = flange_test::make_plate(part, 100.0, 50.0);
    flat_feature* strip = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &strip).ok());
    ASSERT_TRUE(strip->create_FlatObject({}, {}, 0, true, nullptr).ok());
    // The strip starts at x = 200, clear of the 100 wide plate, and is only 5 deep, so its short
    // side is what limits the corner at (200, 0).
    ASSERT_TRUE(strip->get_FlatObject()->build_Body1D(objects_test::rectangle(200, 0, 250, 5)).ok());
    regenerate();

    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 20.0, &fillet).ok());
    ATTRIB_FILLETDATA* wide = fillet->add_Corner(flange_test::reference_at(big->get_FlatObject(), 0, 0));
    ATTRIB_FILLETDATA* narrow = fillet->add_Corner(flange_test::reference_at(strip->get_FlatObject(), 200, 0));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(narrow, nullptr);
    // The user is told which corner took less.
    const RegenerationResult shrunk = regenerate_part(part);
    EXPECT_FALSE(shrunk.status.is_error());
    // The whole list is compared, so the corner that kept its 20 must not have added a message.
    EXPECT_EQ(shrunk.messages,
              std::vector<std::string>{"The fillet radius 20 does not fit the corner at (200, 0): it is rounded "
                                       "with 4.99."});
    // The reduced value belongs to the corner alone. Were it written back to the feature, the wide
    // corner would shrink too at the next regeneration.
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 20.0);
    EXPECT_DOUBLE_EQ(wide->get_UsedRadius(), 20.0);
    // At a right angle a fillet uses up as much of each edge as its radius, so the edge of 5 less
    // the margin of 0.01 holds 4.99.
    EXPECT_DOUBLE_EQ(narrow->get_UsedRadius(), 4.99);
    EXPECT_EQ(fillet_arc_radii(big->get_FlatObject()->get_Body2D(), fillet), std::vector<double>{20.0});
    const std::vector<double> narrow_radii = fillet_arc_radii(strip->get_FlatObject()->get_Body2D(), fillet);
    ASSERT_EQ(narrow_radii.size(), 1u);
    EXPECT_NEAR(narrow_radii[0], 4.99, 1e-12);
    // Regenerated again, nothing creeps: each corner as before.
    EXPECT_EQ(regenerate_part(part).messages.size(), 1u);
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 20.0);
    EXPECT_DOUBLE_EQ(wide->get_UsedRadius(), 20.0);
}

// R40 and R200 on all corners of a 100 x 60 plate: each corner takes at most
// what its edges still hold when it is cut (the shorter edge less 0.01 at a
// right angle), the user is told of every corner that took less, and the
// sheet is the plate less (1 - pi/4) r^2 for each corner's own r.
TEST_F(FilletFeatureTest, RadiiTooBigForTheirCornersAreToldAndTheAreaFollowsEachCorner)
{
    // The sides of 60 cannot hold two corners of 40, which would need 80, and no side at all can
    // hold 200. Both values therefore force some corners to shrink.
    for (const double asked : {40.0, 200.0}) {
        SCOPED_TRACE(asked);
        // Each radius gets a part of its own, so the corners and messages of the first pass cannot
        // mix with those of the second.
        smpart* own = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(root, &own, corner_test::thickness, 3.0, "").ok());
        flat_feature* plate = flange_test::make_plate(own, 100.0, 60.0);
        fillet_feature* fillet = nullptr;
        ASSERT_TRUE(api_qvl_create_fillet_feature(own, asked, &fillet).ok());
        std::vector<ATTRIB_FILLETDATA*> corners;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 60.0}, {0.0, 60.0}})
            corners.push_back(fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), x, y)));
        const RegenerationResult result = regenerate_part(own);
        EXPECT_FALSE(result.status.is_error());
        double removed = 0.0;
        std::size_t shrunk = 0;
        for (ATTRIB_FILLETDATA* corner : corners) {
            ASSERT_NE(corner, nullptr);
            const double used = corner->get_UsedRadius();
            EXPECT_LE(used, asked);
            shrunk += used < asked ? 1u : 0u;
            removed += (1.0 - std::numbers::pi / 4.0) * used * used;
        }
        // Without this the comparison of counts below would also pass if nothing had shrunk and
        // nothing had been said.
        EXPECT_GT(shrunk, 0u);
        EXPECT_EQ(result.messages.size(), shrunk);
        // Searching backwards from position 0 can only match at the very start, so this checks how
        // each message begins and leaves the corner's coordinates and the radius used open.
        for (const std::string& message : result.messages)
            EXPECT_EQ(message.rfind("The fillet radius " + services::ddx_double_to_text(asked) +
                                        " does not fit the corner at (",
                                    0),
                      0u)
                << message;
        EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 6000.0 - removed, 1e-6);
        std::vector<double> used_radii;
        for (ATTRIB_FILLETDATA* corner : corners)
            used_radii.push_back(corner->get_UsedRadius());
        std::vector<double> arc_radii = fillet_arc_radii(plate->get_FlatObject()->get_Body2D(), fillet);
        // The edges of the body need not come in the order of the corners, so both lists are
        // sorted before they are compared pair by pair.
        std::sort(arc_radii.begin(), arc_radii.end());
        std::sort(used_radii.begin(), used_radii.end());
        ASSERT_EQ(arc_radii.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(arc_radii[i], used_radii[i], 1e-9);
    }
}

// Follows one feature through its states: no corners, one corner, suppressed, active again and
// emptied.
TEST_F(FilletFeatureTest, CornersAreHeldOnceAndAFeatureWithoutCornersMissesInput)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 5.0, &fillet).ok());
    // A feature with no corner reports missing input, not done; one corner is enough to change
    // that below.
    EXPECT_TRUE(fillet->regenerate_flat().has_missing_input());
    const VERTEX_REFERENCE corner = flange_test::reference_at(plate->get_FlatObject(), 100, 0);
    EXPECT_FALSE(fillet->has_Corner(corner));
    ASSERT_NE(fillet->add_Corner(corner), nullptr);
    EXPECT_TRUE(fillet->has_Corner(corner));
    EXPECT_TRUE(fillet->regenerate_flat().is_done());

    // Suppressed: done, corners left sharp.
    fillet->set_SuppressedBit(true);
    regenerate();
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 5000.0, 1e-9);
    // The corner stays with the feature while it is suppressed, so it is cut again without being
    // added again: 5000 - 25 x 0.2146 = 4994.63.
    fillet->set_SuppressedBit(false);
    regenerate();
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 5000.0 - 25.0 * (1.0 - std::numbers::pi / 4.0), 1e-6);

    fillet->remove_Corners();
    EXPECT_EQ(find_ATTRIB_FILLETDATA(fillet), nullptr);
}

// A value given to the radius parameter, whether snapping is on, and the radius the feature must
// then hold.
struct RadiusCase {
    double given;
    bool snap;
    double stored;
};

class FilletRadius : public FilletFeatureTest, public ::testing::WithParamInterface<RadiusCase> {};

// The value passes through set_DoubleParameter, and three readings must agree afterwards: the
// feature's radius, the value reported back and the parameter read again.
TEST_P(FilletRadius, TheRadiusParameterClampsSnapsAndRefusesNaN)
{
    services::ScopedTestProfile profile;
    // The options are shared by the whole program, so they are made for this test and destroyed as
    // soon as the parameter is set. The readings after that do not need them.
    COptionsHolder::Create();
    COptionsHolder::GetDesigner().m_blnSnap = GetParam().snap;
    COptionsHolder::GetDesigner().m_dblSketchSnap = 0.5;
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 3.0, &fillet).ok());
    // No case stores -1, so a call that left this output untouched would fail the comparison
    // below.
    double taken = -1.0;
    // True is expected even for NaN: the call is accepted, but the radius stays as it was and is
    // reported back.
    EXPECT_TRUE(fillet->set_DoubleParameter(fillet_feature::radius_id, GetParam().given, taken, 0));
    COptionsHolder::Destroy();
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), GetParam().stored);
    EXPECT_DOUBLE_EQ(taken, GetParam().stored);
    EXPECT_DOUBLE_EQ(fillet->get_DoubleParameter(fillet_feature::radius_id), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, FilletRadius,
                         ::testing::Values(RadiusCase{0.0, false, 0.0001}, RadiusCase{2.3, true, 2.5},
                                           RadiusCase{2.2, true, 2.0}, RadiusCase{2.3, false, 2.3},
                                           RadiusCase{std::numeric_limits<double>::quiet_NaN(), false, 3.0}));

// A corner added in one undo group and undone gives back the sharp
// corner's text exactly.
TEST_F(FilletFeatureTest, UndoOfAnAddedCornerGivesBackTheSharpCorner)
{
    // Declared before the guard that takes its address, so it is destroyed after the guard.
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 6.0, &fillet).ok());
    // This first corner belongs to the starting state: the undo must take back only the second one
    // and leave this fillet cut, at an area of 5000 - 7.73 = 4992.27.
    ASSERT_NE(fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0, 0)), nullptr);
    regenerate();
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);
    const double area_before = area_of(plate->get_FlatObject()->get_Body2D());

    // Closes off what came before, so that the group undone below holds the added corner and not
    // the making of the plate and the fillet.
    record_delta_state_event();
    ATTRIB_FILLETDATA* added = fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 100, 50));
    ASSERT_NE(added, nullptr);
    // The new attribute is entered in the history by hand here, after add_Corner and before the
    // regeneration that cuts the corner.
    record_create_attrib_event(added, fillet);
    regenerate();
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), area_before - 36.0 * (1.0 - std::numbers::pi / 4.0),
                1e-6);

    // No regeneration is called after the undo, so the sheet measured below must already be back.
    ASSERT_TRUE(history->undo_last_group());
    // The redo entries are emptied first, so the text is compared without the undone group waiting
    // in the history.
    history->clear_RedoList();
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), area_before, 1e-6);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// Edits single records of a saved model and opens the result: a link to the wrong class and a NaN
// radius refuse the file, while a zero radius is read as the smallest one.
TEST_F(FilletFeatureTest, ARecordWithABadRadiusOrAMarkerOfAnotherKindRefusesTheFile)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_all_corners(plate, 5.0, 100.0, 50.0);
    const std::string text = model_test::save_text(root);
    std::vector<std::string> lines = model_test::lines_of(text);
    std::string plate_index;
    for (const std::string& line : lines)
        if (line.find(" flat_feature-") != std::string::npos)
            plate_index = line.substr(1, line.find(' ') - 1);
    ASSERT_FALSE(plate_index.empty());

    // Returns the model's text with the first record of the given class changed by edit. It works
    // on a copy of the lines, so each call starts from the good text and the faults do not add up.
    const auto edited = [&](const char* record, auto edit) {
        std::vector<std::string> copy = lines;
        bool changed = false;
        for (std::string& line : copy) {
            if (changed || line.find(record) == std::string::npos)
                continue;
            std::vector<std::string> tokens = model_test::record_tokens(line);
            edit(tokens);
            line.clear();
            for (const std::string& token : tokens)
                line += (line.empty() ? "" : " ") + token;
            changed = true;
        }
        // If no record matched, the text would be returned unchanged; this makes the test fail in
        // that case.
        EXPECT_TRUE(changed) << record;
        return model_test::join_lines(copy);
    };
    // The marker's feature link (its last field) made to lead to the plate.
    const std::string wrong_marker =
        edited(" fillet_attribute-", [&](std::vector<std::string>& t) { t[t.size() - 2] = "$" + plate_index; });
    smpart_manager* refused = nullptr;
    const outcome bad = api_open_model_text(wrong_marker, refused);
    // The message has to name both the trouble and the class of the record it was found in.
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.message().find("wrong kind"), std::string::npos) << bad.message();
    EXPECT_NE(bad.message().find("fillet_attribute"), std::string::npos) << bad.message();

    const std::string nan_radius =
        edited(" fillet_feature-", [](std::vector<std::string>& t) { t[t.size() - 2] = "nan"; });
    EXPECT_FALSE(api_open_model_text(nan_radius, refused).ok());
    const std::string zero_radius =
        edited(" fillet_feature-", [](std::vector<std::string>& t) { t[t.size() - 2] = "0"; });
    smpart_manager* read = nullptr;
    ASSERT_TRUE(api_open_model_text(zero_radius, read).ok());
    const auto* read_fillet =
        static_cast<fillet_feature*>(read->get_FirstSMPart()->get_FirstFeature()->get_NextFeature());
    // Unlike NaN, a zero does not refuse the file; it is raised to the same 0.0001 that the radius
    // parameter gives.
    EXPECT_DOUBLE_EQ(read_fillet->get_FilletRadius(), 0.0001);
}

// An arrow-shaped plate (0, 0), (100, 0), (100, 60), (2, 2), (0, 60), area
// 3100: its notch point (2, 2) lies inside what a 30 cut or round at the
// origin would take away, so that corner cannot be cut at all. It keeps its
// point and the user is told, naming the corner and the value; the corner
// at (100, 0) is cut as asked. A small size cuts both without a word.
TEST_F(FilletFeatureTest, ACornerThatCannotBeCutAtAllIsToldAndLeftAsItWas)
{
    const double pi = std::numbers::pi;
    struct Case {
        bool chamfer;
        double size;
        double area;
        std::vector<std::string> messages;
    };
    // The areas follow from which corners get cut. At size 1 both are, losing 0.2146 each as
    // fillets or 0.5 each as chamfers. At size 30 only (100, 0) is, losing 193.14 or 450. The
    // notch stops the origin's chamfer because 2 + 2 is less than 30, and its fillet because (2,
    // 2) is 39.6 from the centre (30, 30).
    const Case cases[] = {
        {false, 1.0, 3100.0 - 2.0 * (1.0 - pi / 4.0), {}},
        {false, 30.0, 3100.0 - 900.0 * (1.0 - pi / 4.0),
         {"The fillet radius 30 cannot round the corner at (0, 0): it is left as it was."}},
        {true, 1.0, 3100.0 - 2.0 * 0.5, {}},
        {true, 30.0, 3100.0 - 450.0,
         {"The chamfer distances 30 and 30 cannot cut the corner at (0, 0): it is left as it was."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.chamfer ? "chamfer " : "fillet ") + std::to_string(c.size));
        smpart* own = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(root, &own, corner_test::thickness, 3.0, "").ok());
        flat_feature* plate = flange_test::make_plate(own, 100.0, 60.0);
        std::vector<EDGE*> arrow;
        const SPAposition points[] = {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {2, 2, 0}, {0, 60, 0}};
        // The remainder takes the last point back to the first, which closes the outline.
        for (std::size_t i = 0; i < std::size(points); ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(points[i], points[(i + 1) % std::size(points)], e).ok());
            arrow.push_back(e);
        }
        // The arrow replaces the rectangle before any corner is referenced, so the references
        // below are made on the arrow's own vertices.
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(arrow).ok());
        ASSERT_FALSE(regenerate_part(own).status.is_error());
        ASSERT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 3100.0, 1e-6);
        flat_object* flat = plate->get_FlatObject();
        if (c.chamfer) {
            chamfer_feature* chamfer = nullptr;
            ASSERT_TRUE(api_qvl_create_chamfer_feature(own, c.size, c.size, &chamfer).ok());
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}})
                ASSERT_NE(chamfer->add_Corner(flange_test::reference_at(flat, x, y)), nullptr);
        } else {
            fillet_feature* fillet = nullptr;
            ASSERT_TRUE(api_qvl_create_fillet_feature(own, c.size, &fillet).ok());
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}})
                ASSERT_NE(fillet->add_Corner(flange_test::reference_at(flat, x, y)), nullptr);
        }
        const RegenerationResult result = regenerate_part(own);
        EXPECT_FALSE(result.status.is_error());
        // An empty list is a check as well: the small sizes must cut both corners without any
        // message.
        EXPECT_EQ(result.messages, c.messages);
        EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), c.area, 1e-6);
    }
}

// The finders see only their own class, first to last on the owner.
TEST(CornerAttributeFinders, EachFindsItsOwnClassInAttributeOrder)
{
    // This test uses no fixture, so it registers the classes itself before making any attributes.
    register_feature_classes();
    EDGE* edge = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), edge).ok());
    // On an edge without attributes the finders return null, and the find_next functions accept
    // null and return null, so a loop over corners can end without a special case.
    EXPECT_EQ(find_fillet_attribute(edge), nullptr);
    EXPECT_EQ(find_chamfer_attribute(edge), nullptr);
    EXPECT_EQ(find_ATTRIB_FILLETDATA(edge), nullptr);
    EXPECT_EQ(find_next_ATTRIB_FILLETDATA(nullptr), nullptr);
    EXPECT_EQ(find_ATTRIB_CHAMFERDATA(edge), nullptr);
    EXPECT_EQ(find_next_ATTRIB_CHAMFERDATA(nullptr), nullptr);
    auto* fillet_mark = new fillet_attribute(edge, nullptr);
    auto* chamfer_mark = new chamfer_attribute(edge, nullptr);
    // The corner records are made without an owner and then moved to the edge one after the other;
    // that order is the one the finders must follow.
    auto* first = new ATTRIB_FILLETDATA(nullptr, {});
    first->move(edge);
    auto* second = new ATTRIB_FILLETDATA(nullptr, {});
    second->move(edge);
    EXPECT_EQ(find_fillet_attribute(edge), fillet_mark);
    EXPECT_EQ(find_chamfer_attribute(edge), chamfer_mark);
    EXPECT_EQ(find_ATTRIB_FILLETDATA(edge), first);
    EXPECT_EQ(find_next_ATTRIB_FILLETDATA(first), second);
    EXPECT_EQ(find_next_ATTRIB_FILLETDATA(second), nullptr);
    // The edge now holds four attributes, one of them a chamfer mark, but no chamfer corner
    // record. The finder must not take the mark or the fillet's records for one.
    EXPECT_EQ(find_ATTRIB_CHAMFERDATA(edge), nullptr);
    api_delent(edge);
}

}  // namespace
