// Every bend stands on the plate that is there: its extent is the run of
// its line with plate beside it, whatever cut reached its ends and
// whichever flange came first, and an edit of a relief rebuilds every bend
// from the same plate. Plates 2 thick (inner radius 2) drawn as closed
// outlines; flanges 30 long at 90 degrees, gap 2, relief depth 3, aligned
// "Outside" (set-back 4) unless a row says otherwise.
//
// What must hold for every part built: each bend exactly as long as the
// plate edge it stands on, the plate one face, the part one solid; two
// flanges at a corner build in either order; an edit of a relief that
// changes nothing of the plate (a slot made wider past the corner it
// reaches) leaves every bend and the volume as they were, Undo and Redo
// give the saved texts back. A refusal says why in plain words (no corner
// "falls into" anything where the plate is merely trimmed) and leaves the
// part as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "drawn_plate.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "features/relief_reach.h"
#include "flange_plate_edges.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "platform/kernel/ops/listing.h"
#include "text_differences.h"
#include "tool_harness.h"
#include "tray_closed_form.h"

namespace flange_plate_picture {

using drawn_plate::Flange;
using drawn_plate::Side;

constexpr double sheet = 2.0;
constexpr double radius = 2.0;

class PlatePicture : public ::testing::Test {
protected:
    flat_object* draw(const std::vector<Side>& sides, double scale = 1.0)
    {
        scale_ = scale;
        plate = drawn_plate::make(harness.root(), part, sides, scale, sheet, radius);
        return plate->get_FlatObject();
    }

    flange_creation::Result add(const Flange& f)
    {
        flange_creation::Result made = flange_creation::apply(drawn_plate::request_for(plate->get_FlatObject(), f, scale_));
        if (made.ok)
            built.push_back(made);
        return made;
    }

    double bend_length(const flange_creation::Result& made) const
    {
        const std::array<SPAposition, 4>& c = made.bend->get_Corners();
        return (c[3] - c[0]).len();
    }

    int plate_faces() const
    {
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(plate->get_FlatObject()->get_Body2D(), faces).ok());
        return faces.count();
    }

    // Every bend on the plate edge under it, the plate one face, the part
    // one solid; its volume.
    double expect_every_bend_on_its_plate(const char* when)
    {
        SCOPED_TRACE(when);
        for (const flange_creation::Result& made : built) {
            SCOPED_TRACE(made.bend->get_FeatureName());
            EXPECT_NEAR(bend_length(made), flange_plate_edges::plate_edge_under(plate->get_FlatObject(), made.bend),
                        1e-6 * scale_)
                << "the bend against the plate under its line";
        }
        EXPECT_EQ(plate_faces(), 1) << "the plate is one face";
        return flange_plate_edges::one_solid_volume(part);
    }

    // A relief's size typed and applied as one step, the part rebuilt from
    // the relief (the road the Relief panel's Apply and Edit Dimension take).
    bool edit_relief(relief_feature* relief, int parameter, double value)
    {
        const double old = relief->get_DoubleParameter(parameter);
        record_delta_state_event();
        double taken = 0.0;
        relief->set_DoubleParameter(parameter, value, taken, 0);
        record_change_double_event(relief, parameter, old, taken);
        return relief->on_widget_drag(nullptr, nullptr);
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::vector<flange_creation::Result> built;
    double scale_ = 1.0;
};

const std::vector<Side> rectangle{{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{100, 60, 0}, {}}, {{0, 60, 0}, {}}};

// ---- A relief edited on a tray ----

// The trapezoid (0, 0), (100, 0), (86.603, 50), (28.868, 50): corners of 60,
// 75, 105 and 120 degrees.
const std::vector<Side> trapezoid{{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{86.603, 50, 0}, {}}, {{28.868, 50, 0}, {}}};

struct TrayRelief {
    bool on_trapezoid;
    int relief;
    int flanges;  // 3 or 4, made along the outline from its first side
    int edited;   // which flange's relief
    int parameter;
    double value;
};

class TrayReliefEdit : public PlatePicture, public ::testing::WithParamInterface<TrayRelief> {};

// On the rectangle each flange 2 short of both corners of its side,
// "Outside" (set-back 4): the bends are 96, 49, 89 and 42 as made (each
// later one's corner moved by the earlier relief's band). On the trapezoid
// each flange runs over its whole side (a slot 2 short of its 60 or 75
// degree corner cuts the next side where no corner of the outline names
// its end, so that side cannot be picked; 5 short, it parts the tip). A relief's gap, distance
// or extra depth edited in one step: the part is one valid solid with
// every bend exactly on the plate under its line, or the edit is refused
// changing nothing; Undo and Redo give the texts back.
TEST_P(TrayReliefEdit, RebuildsEveryBendOnThePlateThatIsThere)
{
    const TrayRelief& c = GetParam();
    const std::vector<Side>& sides = c.on_trapezoid ? trapezoid : rectangle;
    const double short_by = c.on_trapezoid ? 0.0 : 2.0;
    draw(sides);
    for (int i = 0; i < c.flanges; ++i) {
        const flange_creation::Result made = add({sides[static_cast<std::size_t>(i)].corner,
                                                  sides[static_cast<std::size_t>(i + 1) % sides.size()].corner, short_by,
                                                  short_by, c.relief, flange_creation::align_outside});
        ASSERT_TRUE(made.ok) << "flange " << i << ": " << made.why;
    }
    if (!c.on_trapezoid) {
        const double lengths[] = {96.0, 49.0, 89.0, 42.0};
        for (int i = 0; i < c.flanges; ++i)
            EXPECT_NEAR(bend_length(built[static_cast<std::size_t>(i)]), lengths[i], 1e-9) << "flange " << i << " as made";
    }
    const double volume = expect_every_bend_on_its_plate("as made");
    const std::string saved = harness.model_text();
    const int steps = harness.undo_markers();

    const bool taken = edit_relief(built[static_cast<std::size_t>(c.edited)].relief, c.parameter, c.value);
    if (!taken) {
        EXPECT_EQ(harness.undo_markers(), steps) << "a refused edit adds no step";
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), saved, 1e-9), "");
        return;
    }
    const double edited_volume = expect_every_bend_on_its_plate("edited");
    if (!c.on_trapezoid && c.parameter == relief_profile::gap_id && c.value > 2.0 && c.edited == 0 &&
        c.relief == flange_creation::relief_rectangular) {
        // The first flange's square slots, made wider, reach on past the
        // plate's corners only: the plate and every bend are as they were.
        const double lengths[] = {96.0, 49.0, 89.0, 42.0};
        for (int i = 0; i < c.flanges; ++i)
            EXPECT_NEAR(bend_length(built[static_cast<std::size_t>(i)]), lengths[i], 1e-9) << "flange " << i << " edited";
        EXPECT_NEAR(edited_volume, volume, 1e-6);
    }
    const std::string edited = harness.model_text();
    EXPECT_EQ(harness.undo_markers(), steps + 1);
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(expect_every_bend_on_its_plate("undone"), volume, 1e-6);
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), edited, 1e-9), "") << "redone";
    EXPECT_NEAR(expect_every_bend_on_its_plate("redone"), edited_volume, 1e-6);
    // Undone once more, with the redo list (which the text holds) let go:
    // the text saved before the edit.
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), saved, 1e-9), "") << "undone";
}

std::vector<TrayRelief> tray_cases()
{
    using namespace relief_profile;
    std::vector<TrayRelief> cases;
    for (const bool on_trapezoid : {false, true})
        for (const int relief : {flange_creation::relief_rectangular, flange_creation::relief_circular})
            for (const int flanges : {3, 4})
                for (int edited = 0; edited < flanges; ++edited)
                    for (const auto& [parameter, value] : std::vector<std::pair<int, double>>{
                             {gap_id, 1.0}, {gap_id, 6.0}, {distance1_id, 1.0}, {distance1_id, 8.0},
                             {extra_depth_id, 0.5}, {extra_depth_id, 6.0}})
                            cases.push_back({on_trapezoid, relief, flanges, edited, parameter, value});
    return cases;
}

std::string tray_case_name(const ::testing::TestParamInfo<TrayRelief>& info)
{
    const TrayRelief& c = info.param;
    const char* parameter = c.parameter == relief_profile::gap_id        ? "Gap"
                            : c.parameter == relief_profile::distance1_id ? "Distance"
                                                                         : "ExtraDepth";
    std::string value = std::to_string(c.value);
    value = value.substr(0, value.find_last_not_of('0') + 1);
    if (value.back() == '.')
        value.pop_back();
    for (char& ch : value)
        if (ch == '.')
            ch = '_';
    return std::string(c.on_trapezoid ? "Trapezoid" : "Rectangle") +
           (c.relief == flange_creation::relief_circular ? "Round" : "Rectangular") + std::to_string(c.flanges) +
           "Flanges_Relief" + std::to_string(c.edited) + "_" + parameter + value;
}

INSTANTIATE_TEST_SUITE_P(Trays, TrayReliefEdit, ::testing::ValuesIn(tray_cases()), tray_case_name);

// ---- Two flanges in either order ----

struct TwoFlanges {
    const char* name;
    std::vector<Side> plate;
    Flange slotted;
    Flange whole;
};

class EitherOrder : public PlatePicture, public ::testing::WithParamInterface<TwoFlanges> {};

TEST_P(EitherOrder, BuildsInBothOrdersWithEveryBendOnItsPlate)
{
    const TwoFlanges& c = GetParam();
    for (const bool slotted_first : {true, false}) {
        SCOPED_TRACE(slotted_first ? "slotted first" : "whole first");
        built.clear();
        draw(c.plate);
        const flange_creation::Result first = add(slotted_first ? c.slotted : c.whole);
        ASSERT_TRUE(first.ok) << first.why;
        const flange_creation::Result second = add(slotted_first ? c.whole : c.slotted);
        ASSERT_TRUE(second.ok) << second.why;
        expect_every_bend_on_its_plate("both made");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, EitherOrder,
    ::testing::Values(
        TwoFlanges{"RectangleSlotted",
                   rectangle,
                   {{100, 0, 0}, {100, 60, 0}, 2.0, 0.0, flange_creation::relief_rectangular},
                   {{0, 0, 0}, {100, 0, 0}}}),
    [](const ::testing::TestParamInfo<TwoFlanges>& info) { return std::string(info.param.name); });

// ---- Short sides and arc sides beside the flanged edge ----

struct TrimmedEnd {
    const char* name;
    std::vector<Side> plate;
    Flange flange;
    double bend;
};

class TrimmedToThePlate : public PlatePicture, public ::testing::WithParamInterface<TrimmedEnd> {};

TEST_P(TrimmedToThePlate, ABendEndsWhereThePlateUnderItsLineEnds)
{
    for (const double scale : {0.01, 1.0, 5.0, 10.0, 100.0}) {
        SCOPED_TRACE(scale);
        built.clear();
        draw(GetParam().plate, scale);
        const flange_creation::Result made = add(GetParam().flange);
        ASSERT_TRUE(made.ok) << made.why;
        EXPECT_NEAR(bend_length(made), GetParam().bend * scale, 1e-6 * scale);
        expect_every_bend_on_its_plate("made");
    }
}

// The short side (10, 60) - (12, 57) leans into the plate: at the set-back
// line y = 56 the plate begins on the side from (12, 57) to (0, 40), at x =
// 12 - 12 / 17. Inside (y = 58) it begins on the short side, at x = 10 + 4 / 3.
const std::vector<Side> short_side{{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{100, 60, 0}, {}}, {{10, 60, 0}, {}}, {{12, 57, 0}, {}},
                                   {{0, 40, 0}, {}}};
// A left side bulging in through (10, 30): the circle of radius 50 about
// (-40, 30); at y = 56 it stands at x = -40 + sqrt(50^2 - 26^2).
const std::vector<Side> arc_in{{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{100, 60, 0}, {}}, {{0, 60, 0}, SPAposition(10, 30, 0)}};

INSTANTIATE_TEST_SUITE_P(
    Sides, TrimmedToThePlate,
    ::testing::Values(TrimmedEnd{"ShortSideAtAnAcuteCornerOutside",
                                 short_side,
                                 {{100, 60, 0}, {10, 60, 0}},
                                 100.0 - (12.0 - 12.0 / 17.0)},
                      TrimmedEnd{"ShortSideAtAnAcuteCornerInside",
                                 short_side,
                                 {{100, 60, 0}, {10, 60, 0}, 0.0, 0.0, flange_creation::relief_none,
                                  flange_creation::align_inside},
                                 90.0 - 4.0 / 3.0},
                      TrimmedEnd{"ArcSideBulgingInBesideTheTop",
                                 arc_in,
                                 {{100, 60, 0}, {0, 60, 0}},
                                 100.0 - (-40.0 + std::sqrt(2500.0 - 676.0))},
                      TrimmedEnd{"ArcSideBulgingInBesideTheBottom",
                                 arc_in,
                                 {{0, 0, 0}, {100, 0, 0}},
                                 100.0 - (-40.0 + std::sqrt(2500.0 - 676.0))},
                      // Bent to 160 degrees the set-back stays r + t = 4.
                      TrimmedEnd{"ShortSideAtAnAcuteCornerOutsideAt160",
                                 short_side,
                                 {{100, 60, 0}, {10, 60, 0}, 0.0, 0.0, flange_creation::relief_none,
                                  flange_creation::align_outside, 160.0},
                                 100.0 - (12.0 - 12.0 / 17.0)},
                      // "Inside" (set-back 2): the arc at y = 58 and y = 2,
                      // 28 from its middle.
                      TrimmedEnd{"ArcSideBulgingInBesideTheTopInside",
                                 arc_in,
                                 {{100, 60, 0}, {0, 60, 0}, 0.0, 0.0, flange_creation::relief_none,
                                  flange_creation::align_inside},
                                 100.0 - (-40.0 + std::sqrt(2500.0 - 784.0))},
                      TrimmedEnd{"ArcSideBulgingInBesideTheBottomInsideAt160",
                                 arc_in,
                                 {{0, 0, 0}, {100, 0, 0}, 0.0, 0.0, flange_creation::relief_none,
                                  flange_creation::align_inside, 160.0},
                                 100.0 - (-40.0 + std::sqrt(2500.0 - 784.0))}),
    [](const ::testing::TestParamInfo<TrimmedEnd>& info) { return std::string(info.param.name); });

// ---- Curves judged as drawn ----

// A half-circle notch of radius 200 down to 20 above the bottom edge; a
// set-back of 20.1283 reaches 0.128 into it and parts the plate.
TEST_F(PlatePicture, ASetBackIntoARoundNotchIsRefusedForPartingThePlate)
{
    draw({{{0, 0, 0}, {}}, {{600, 0, 0}, {}}, {{600, 220, 0}, {}}, {{500, 220, 0}, SPAposition(300, 20, 0)}, {{100, 220, 0}, {}},
          {{0, 220, 0}, {}}});
    const std::string saved = harness.model_text();
    const int steps = harness.undo_markers();
    Flange f{{0, 0, 0}, {600, 0, 0}};
    flange_creation::Request request = drawn_plate::request_for(plate->get_FlatObject(), f, 1.0);
    request.align_method = flange_creation::align_distance;
    request.align_offset = 20.1283;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_FALSE(made.ok);
    EXPECT_NE(made.why.find("would cut the plate in two"), std::string::npos) << made.why;
    EXPECT_EQ(harness.undo_markers(), steps);
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), saved, 1e-9), "");
}

// A half-elliptic notch (semi-axes 200 and 180 about (300, 220)) down to 40
// above the bottom edge; a set-back of 40.1 reaches 0.1 into it and parts
// the plate, at any size: the curve is followed as closely as the plate is
// judged (32 chords across it would miss its lowest 0.23).
TEST_F(PlatePicture, ASetBackIntoAnEllipticNotchIsRefusedForPartingThePlate)
{
    for (const double scale : {0.01, 1.0, 100.0}) {
        SCOPED_TRACE(scale);
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart(harness.root(), &part, sheet * scale, radius * scale, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const auto at = [scale](double x, double y) { return SPAposition(x * scale, y * scale, 0.0); };
        const SPAposition corners[] = {at(100, 220), at(0, 220), at(0, 0), at(600, 0), at(600, 220), at(500, 220)};
        std::vector<EDGE*> edges;
        for (std::size_t i = 0; i + 1 < std::size(corners); ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[i + 1], e).ok());
            edges.push_back(e);
        }
        EDGE* notch = nullptr;
        ASSERT_TRUE(api_curve_ellipse(at(300, 220), at(500, 220), 0.9, std::numbers::pi, 2.0 * std::numbers::pi, notch)
                        .ok());
        edges.push_back(notch);
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        scale_ = scale;
        const std::string saved = harness.model_text();
        const int steps = harness.undo_markers();
        flange_creation::Request request =
            drawn_plate::request_for(plate->get_FlatObject(), Flange{{0, 0, 0}, {600, 0, 0}}, scale);
        request.align_method = flange_creation::align_distance;
        request.align_offset = 40.1 * scale;
        const flange_creation::Result made = flange_creation::apply(request);
        ASSERT_FALSE(made.ok);
        EXPECT_NE(made.why.find("would cut the plate in two"), std::string::npos) << made.why;
        EXPECT_EQ(harness.undo_markers(), steps);
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), saved, 1e-9), "");
    }
}

// A round hole of radius 5 whose middle stands 4 below the set-back line
// of a flange on the top edge: the bend's line crosses it on a chord of 6,
// an opening no trimming clears, at any size.
TEST_F(PlatePicture, ABendOverARoundHoleIsRefusedWithTheHolesChord)
{
    for (const double scale : {0.01, 1.0, 5.0, 10.0, 100.0}) {
        SCOPED_TRACE(scale);
        draw(rectangle, scale);
        drawn_plate::cut_round_hole(part, SPAposition(50.0 * scale, 52.0 * scale, 0.0), 5.0 * scale);
        const std::string saved = harness.model_text();
        const flange_creation::Result made = add({{100, 60, 0}, {0, 60, 0}});
        ASSERT_FALSE(made.ok);
        const std::string chord = relief_reach::shown_length(6.0 * scale);
        const std::string whole = relief_reach::shown_length(100.0 * scale);
        EXPECT_NE(made.why.find("would stand over an opening: " + chord + " of its " + whole), std::string::npos)
            << made.why;
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), saved, 1e-9), "");
    }
}

// A length the fields would round to nothing shows the figures it needs.
TEST(PlatePictureWords, ALengthThatIsThereNeverShowsAsNothing)
{
    EXPECT_EQ(relief_reach::shown_length(0.0031), "0.0031");
    EXPECT_EQ(relief_reach::shown_length(0.58), "0.58");
    EXPECT_EQ(relief_reach::shown_length(5.21), "5.21");
    EXPECT_EQ(relief_reach::shown_length(0.0), "0");
}

}  // namespace flange_plate_picture
