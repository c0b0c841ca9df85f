// A flange that stops short of a plate's corner, beside the flange on the
// neighbouring edge, as the flange tool builds them: on the 100 x 60 x 2
// plate (inner radius 2), flanges 30 long along the flange (a flat of 26
// beyond the bend), the top one over its whole edge and the left one
// stopping 0, 2, 5 or 20 short of the top-left corner, with a rectangular,
// round or no relief (gap 2, relief depth 3), aligned "Outside" (set-back
// D = r + t = 4) or "Inside" (D = r = 2), at 90 and at 160 degrees; made
// top then left and left then top, on the plate alone and as two sides of a
// four-flange tray (then the bottom and the right flange, each over its
// whole edge).
//
// Each edge is picked as the user picks it: the edge of the plate's solid
// as the flanges before it left it. What must hold:
// - A flange over its whole edge, and one on an edge too short for a slot
//   beside it, gets the relief that sets its whole edge back by D, flush
//   with both its ends: it takes the plate's corners, and a neighbouring
//   bend ending there is pulled in by D.
// - A slotted relief leaves the plate's corner whole when its slot stands
//   clear of it, and the neighbouring bend keeps its whole edge. A slot
//   that reaches the corner (2 short with a gap of 2) cuts the neighbour's
//   edge back by the slot's whole depth D + 3, and the neighbouring bend
//   ends where the plate's edge does.
// - Every bend is as long as the plate edge it stands on, but for the left
//   flange of a relief without slots, which stops as far short of its
//   edge's end as asked.
// - A refusal: made left then top, where the top relief's set-back
//   corner falls into the left flange's slot (5 short, "Outside": the slot
//   spans 3 to 5 below the top edge, the set-back 4). The refusal names
//   the left flange in plain words; the model saves to the text it saved
//   before, and no undo step is left.
// - The other refusal: at 160 degrees both walls lean back over the plate,
//   26 cos 20 = 24.4 in from their edges, and cross near the corner
//   however far short (up to 20) the left one stops: the second flange
//   would run into the first and is refused the same way.
//
// The closed form: the plate is the 100 x 60 rectangle less what each
// relief cuts out (a band D deep under its bend, and a slot g wide and
// D + 3 deep at the flange's short end, a round slot end adding a half disc
// of diameter g); each flange adds, along its bend, the sector of the
// annulus of radii r and r + t through its angle and a wall of 26 x t.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "flange_plate_edges.h"
#include "flange_tray_fixture.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "text_differences.h"

namespace flange_corner {

using flange_plate_edges::edges_of;
using flange_plate_edges::volume_of;

using flange_tray::tray_length;
using flange_tray::tray_width;
using flange_tray::sheet;
using flange_tray::first_radius;
using flange_tray::wall_height;

constexpr double gap = 2.0;
constexpr double relief_depth = 3.0;

enum class Order { top_then_left, left_then_top };

struct CornerCase {
    bool tray;
    Order order;
    double short_by;  // how far the left flange stops short of the top-left corner
    int relief;
    int align;
    double angle;
};

// What the case must give: refused, or the plate's area and, top, left,
// bottom, right, each bend's length and the length of the plate edge it
// stands on (0 for a flange not made).
struct Expected {
    bool refused = false;
    bool walls_meet = false;  // the second flange's wall or bend runs into the first's
    double plate_area = 0.0;
    std::array<double, 4> bend{};
    std::array<double, 4> plate_edge{};
};

double setback(int align) { return align == flange_creation::align_outside ? first_radius + sheet : first_radius; }

// The relief's slot beside the short end: its area, and how deep it reaches
// at the corner when it reaches the corner at all (the slot runs from
// short_by - gap to short_by below the edge's end).
double slot_area(int relief, double D)
{
    const double round_end = relief == flange_creation::relief_circular ? std::numbers::pi * gap * gap / 8.0 : 0.0;
    return gap * (D + relief_depth) + round_end;
}

Expected expected_of(const CornerCase& c)
{
    const double W = tray_length, H = tray_width, D = setback(c.align), k = c.short_by;
    // A flange stopping short by nothing leaves no room for a slot: its
    // relief then sets the whole edge back, as "None" does.
    const bool slotted = c.relief != flange_creation::relief_none && k > 0.0;
    const bool slot_takes_corner = slotted && k <= gap;
    Expected e;
    double plate = W * H;
    double& top = e.bend[flange_tray::top];
    double& left = e.bend[flange_tray::left];
    double left_asked_short = 0.0;  // where the plate edge runs on past the left bend
    e.walls_meet = c.angle > 90.0;
    if (c.order == Order::top_then_left) {
        plate -= W * D;  // the top relief's band
        const double edge = H - D;
        plate -= slotted ? slot_area(c.relief, D) + (edge - k) * D : edge * D;
        left = edge - k;
        left_asked_short = slotted ? 0.0 : k;
        // The left relief takes the top bend's corner with its band, or
        // with a slot that reaches it.
        top = W - (!slotted ? D : slot_takes_corner ? D + relief_depth : 0.0);
    } else {
        plate -= slotted ? slot_area(c.relief, D) + (H - k) * D : H * D;
        // The top edge as the left relief left it.
        const double x0 = !slotted ? D : slot_takes_corner ? D + relief_depth : 0.0;
        // Its set-back corner (x0, H - D) in the slot beside the left
        // flange's short end?
        if (slotted && !slot_takes_corner && k - gap <= D && D <= k) {
            e.refused = true;
            return e;
        }
        plate -= (W - x0) * D;
        // A round slot end that reaches the top edge stands in the top
        // relief's band, which is at least as deep as the slot is wide.
        if (slot_takes_corner && c.relief == flange_creation::relief_circular)
            plate += std::numbers::pi * gap * gap / 8.0;
        top = W - x0;
        // The top relief takes the left bend's corner when the left relief
        // set its whole edge back, and pulls the left bend's start in by D;
        // the left bend keeps its distance from there.
        left = H - k - (slotted ? 0.0 : D);
        left_asked_short = slotted ? 0.0 : k;
    }
    if (c.tray) {
        // The bottom edge runs from the left relief's corner (D, 0), the
        // right edge between the bottom and the top reliefs; each takes the
        // corners of the bends beside it.
        plate -= (W - D) * D + (H - 2.0 * D) * D;
        top -= D;
        left -= D;
        e.bend[flange_tray::bottom] = W - 2.0 * D;
        e.bend[flange_tray::right] = H - 2.0 * D;
    }
    e.plate_area = plate;
    e.plate_edge = e.bend;
    e.plate_edge[flange_tray::left] += left_asked_short;
    return e;
}

std::string name_of(const CornerCase& c)
{
    static const char* const reliefs[] = {"Round", "Rectangular", "NoRelief"};
    return std::string(c.tray ? "Tray" : "Plate") + (c.order == Order::top_then_left ? "TopThenLeft" : "LeftThenTop") +
           "_Short" + std::to_string(static_cast<int>(c.short_by)) + "_" + reliefs[c.relief] +
           (c.align == flange_creation::align_outside ? "_Outside" : "_Inside") + "_At" +
           std::to_string(static_cast<int>(c.angle));
}

void PrintTo(const CornerCase& c, std::ostream* out) { *out << name_of(c); }

class FlangeCorner : public ::testing::TestWithParam<CornerCase> {
protected:
    FlangeCorner() { plate = flange_tray::make_plate(harness.root(), part, tray_length, tray_width); }

    // The edge of the plate's solid between the two points, as the user
    // picks it.
    EDGE* plate_edge(double x1, double y1, double x2, double y2) const
    {
        return flange_tray::solid_edge_between(plate->get_FlatObject(), x1, y1, x2, y2);
    }

    // The flange on the picked edge, stopping `short_by` short of the end
    // at (x1, y1), as the case's settings say.
    flange_creation::Request request_on(double x1, double y1, double x2, double y2, double short_by) const
    {
        const CornerCase& c = GetParam();
        flange_creation::Request request = flange_tray::outside_flange_request(plate->get_FlatObject());
        request.relief_method = c.relief;
        request.align_method = c.align;
        request.angle_degrees = c.angle;
        request.relief_gap = gap;
        request.relief_depth = relief_depth;
        request.position_mode = 3;  // "Two Distances"
        EDGE* edge = plate_edge(x1, y1, x2, y2);
        EXPECT_NE(edge, nullptr) << "no edge of the plate from " << x1 << ", " << y1 << " to " << x2 << ", " << y2;
        if (edge == nullptr || !flange_creation::request_edge(edge, request))
            return request;
        SPAposition start;
        request.start.get_Position(start);
        const bool starts_there = std::fabs(start.x() - x1) < 1e-6 && std::fabs(start.y() - y1) < 1e-6;
        (starts_there ? request.first : request.second) = short_by;
        return request;
    }

    flange_creation::Result flange(double x1, double y1, double x2, double y2, double short_by = 0.0)
    {
        return flange_creation::apply(request_on(x1, y1, x2, y2, short_by));
    }

    // The second flange refused for running into the first, the model as
    // saved before it and no step left.
    void expect_walls_refused(const flange_creation::Result& second, const std::string& before, int steps)
    {
        ASSERT_FALSE(second.ok) << "built where the walls meet";
        EXPECT_NE(second.why.find("of the flange with bend \"Bend 2\" would run into the "), std::string::npos)
            << second.why;
        EXPECT_EQ(harness.undo_markers(), steps);
        EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr) << "nothing to redo";
        const std::string after = harness.model_text();
        EXPECT_TRUE(after == before) << test_support::differing_lines(after, before);
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
};

TEST_P(FlangeCorner, EveryBendStandsOnItsPlateEdgeAndThePartIsItsClosedForm)
{
    const CornerCase& c = GetParam();
    const Expected e = expected_of(c);
    const double W = tray_length, H = tray_width, D = setback(c.align), k = c.short_by;
    std::array<flange_creation::Result, 4> made;
    if (c.order == Order::top_then_left) {
        made[flange_tray::top] = flange(W, H, 0.0, H);
        ASSERT_TRUE(made[flange_tray::top].ok) << made[flange_tray::top].why;
        const std::string before = harness.model_text();
        const int steps = harness.undo_markers();
        made[flange_tray::left] = flange(0.0, H - D, 0.0, 0.0, k);
        if (e.walls_meet) {
            expect_walls_refused(made[flange_tray::left], before, steps);
            return;
        }
        ASSERT_TRUE(made[flange_tray::left].ok) << made[flange_tray::left].why;
    } else {
        made[flange_tray::left] = flange(0.0, H, 0.0, 0.0, k);
        ASSERT_TRUE(made[flange_tray::left].ok) << made[flange_tray::left].why;
        const bool slotted = c.relief != flange_creation::relief_none && k > 0.0;
        const double x0 = !slotted ? D : k <= gap ? D + relief_depth : 0.0;
        const flange_creation::Request top = request_on(W, H, x0, H, 0.0);
        const std::string before = harness.model_text();
        const int steps = harness.undo_markers();
        made[flange_tray::top] = flange_creation::apply(top);
        if (e.refused) {
            ASSERT_FALSE(made[flange_tray::top].ok);
            EXPECT_EQ(made[flange_tray::top].why,
                      "The new flange's corner falls into the relief of the flange with bend \"Bend 1\": the plate "
                      "has no edge there for the new bend to stand on.");
            EXPECT_EQ(harness.undo_markers(), steps);
            EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr) << "nothing to redo";
            const std::string after = harness.model_text();
            EXPECT_TRUE(after == before) << test_support::differing_lines(after, before);
            return;
        }
        if (e.walls_meet) {
            expect_walls_refused(made[flange_tray::top], before, steps);
            return;
        }
        ASSERT_TRUE(made[flange_tray::top].ok) << made[flange_tray::top].why;
    }
    if (c.tray) {
        made[flange_tray::bottom] = flange(D, 0.0, W, 0.0);
        ASSERT_TRUE(made[flange_tray::bottom].ok) << made[flange_tray::bottom].why;
        made[flange_tray::right] = flange(W, D, W, H - D);
        ASSERT_TRUE(made[flange_tray::right].ok) << made[flange_tray::right].why;
    }
    ASSERT_FALSE(e.refused) << "built where the closed form has the corner in a slot";

    const double A = c.angle * std::numbers::pi / 180.0;
    const double r = first_radius, t = sheet;
    const double bend_section = A / 2.0 * ((r + t) * (r + t) - r * r);
    double total = volume_of(plate->get_FlatObject()->get_Body3D());
    EXPECT_NEAR(total, e.plate_area * t, 1e-6) << "the plate";
    double expected_total = e.plate_area * t;
    static const char* const sides[] = {"top", "left", "bottom", "right"};
    for (int i = 0; i < 4; ++i) {
        if (!made[i].ok)
            continue;
        SCOPED_TRACE(sides[i]);
        total += flange_plate_edges::expect_flange_of_closed_form(plate->get_FlatObject(), made[i], e.bend[i],
                                                                  e.plate_edge[i], bend_section, wall_height, t);
        expected_total += e.bend[i] * (bend_section + wall_height * t);
    }
    EXPECT_NEAR(total, expected_total, 1e-6);
    // The walls share nothing, so the part's solid is the sum.
    EXPECT_NEAR(test_support::united_solid_volume(part), expected_total, 1e-6);
}

// The relief's cut is made with the part's gap (the thickness, 2) before
// the typed one is taken: typed 3, the slot of a left flange 2.5 short of
// the top corner (and 10 of the bottom one) reaches the corner, and the top bend ends where the plate's top edge
// now does, the slot's D + 3 in.
TEST(FlangeCornerTypedGap, AGapThatBringsTheSlotToTheCornerPullsTheNeighbourIn)
{
    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = flange_tray::make_plate(harness.root(), part, tray_length, tray_width);
    flange_creation::Request request = flange_tray::outside_flange_request(plate->get_FlatObject());
    const double D = setback(flange_creation::align_outside);
    const auto on = [&](double x1, double y1, double x2, double y2) {
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(x1, y1, 0.0), request.start));
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(x2, y2, 0.0), request.end));
    };
    on(tray_length, tray_width, 0.0, tray_width);
    const flange_creation::Result top = flange_creation::apply(request);
    ASSERT_TRUE(top.ok) << top.why;
    on(0.0, tray_width - D, 0.0, 0.0);
    request.relief_method = flange_creation::relief_rectangular;
    request.relief_gap = 3.0;
    request.relief_depth = relief_depth;
    request.position_mode = 3;
    request.first = 2.5;
    request.second = 10.0;  // room for the slots beside the flange
    const std::string before = harness.model_text();
    const flange_creation::Result left = flange_creation::apply(request);
    ASSERT_TRUE(left.ok) << left.why;
    EXPECT_EQ(left.relief->get_StartNeighbour(), top.bend);
    EXPECT_EQ(top.bend->get_ReliefAtEnd(), left.relief);
    EXPECT_NEAR(top.bend->get_EndPosition().x(), D + relief_depth, 1e-9);
    EXPECT_NEAR(top.bend->get_StartPosition().x(), tray_length, 1e-9);
    // One undo step takes the left flange and the link back: the top bend
    // runs its whole edge again.
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(top.bend->get_ReliefAtEnd(), nullptr);
    EXPECT_NEAR(top.bend->get_EndPosition().x(), 0.0, 1e-9);
    const std::string undone = harness.model_text();
    EXPECT_TRUE(undone == before) << test_support::differing_lines(undone, before);
}

std::vector<CornerCase> all_cases()
{
    std::vector<CornerCase> cases;
    for (const bool tray : {false, true})
        for (const Order order : {Order::top_then_left, Order::left_then_top})
            for (const double k : {0.0, 2.0, 5.0, 20.0})
                for (const int relief :
                     {flange_creation::relief_rectangular, flange_creation::relief_circular, flange_creation::relief_none})
                    for (const int align : {flange_creation::align_outside, flange_creation::align_inside})
                        for (const double angle : {90.0, 160.0})
                            cases.push_back({tray, order, k, relief, align, angle});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ShortOfTheCorner, FlangeCorner, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return name_of(info.param); });

}  // namespace flange_corner
