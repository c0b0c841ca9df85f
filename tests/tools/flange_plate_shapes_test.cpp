// Flanges on plates that are not rectangles, as the flange tool builds
// them: sheet 2 thick, inner radius 2, a flange 30 long along the flange
// (26 flat beyond its bend), relief gap 2. What must hold:
// - A set-back that trims the tip of a sharp corner leaves the plate one
//   piece: on the trapezoid (0, 0), (100, 0), (86.603, 50), (28.868, 50),
//   corners of 60, 75, 105 and 120 degrees, a flange over any whole edge
//   is built. The relief sets the edge back by D along the side edges at
//   both ends, so the plate loses the strip D L - D^2 / 2 (cot a + cot b)
//   of an edge L long between corners a and b, and the bend is
//   L - D (cot a + cot b) long.
// - A cut that would part the plate, pinch it to a point, or leave the bend
//   over an opening is refused before anything changes, in one message
//   naming the flange and what would happen: on the C-shaped plate (0, 0),
//   (100, 0), (100, 10), (20, 10), (20, 50), (100, 50), (100, 60), (0, 60),
//   whose arms are 10 wide, a flange on the top edge 40 short of (100, 60)
//   with a slot reaching 10 or 11 into the 10-wide arm, or set back 10 or
//   more with relief "None" (its bend 60 long over plate only from x 0 to
//   20). A slot or set-back short of the arm's far side builds.
// - A flange asked a little short of a corner, less than its slot's gap,
//   is built where it was asked, its slot cut where it falls on plate: on
//   the 100 x 60 rectangle and on the L-shaped plate (0, 0), (100, 0),
//   (100, 30), (40, 30), (40, 60), (0, 60).
//
// Each built part is one solid, its pieces each their closed form: the
// plate its area times the thickness, the bend its length times the
// annulus sector of radii r and r + t, the wall its length times 26 x t.
// A refused one leaves the saved text as it was and no undo step.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "flange_tray_fixture.h"
#include "platform/kernel/modeling/mass_props.h"

namespace flange_plate_shapes {

using flange_creation::align_distance;
using flange_creation::align_inside;
using flange_creation::align_outside;
using flange_creation::relief_circular;
using flange_creation::relief_none;
using flange_creation::relief_rectangular;
using flange_tray::first_radius;
using flange_tray::sheet;
using flange_tray::wall_height;

constexpr double gap = 2.0;
constexpr double degree = std::numbers::pi / 180.0;

double cot(double degrees) { return 1.0 / std::tan(degrees * degree); }

enum Shape { trapezoid, c_shaped, l_shaped, rectangle };

std::vector<SPAposition> corners_of(Shape shape)
{
    switch (shape) {
    case trapezoid:
        return {{0, 0, 0}, {100, 0, 0}, {100 - 50 * cot(75), 50, 0}, {50 * cot(60), 50, 0}};
    case c_shaped:
        return {{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {20, 10, 0}, {20, 50, 0}, {100, 50, 0}, {100, 60, 0}, {0, 60, 0}};
    case l_shaped:
        return {{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {40, 30, 0}, {40, 60, 0}, {0, 60, 0}};
    case rectangle:
        break;
    }
    return {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}};
}

double area_of(const std::vector<SPAposition>& corners)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const SPAposition& a = corners[i];
        const SPAposition& b = corners[(i + 1) % corners.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2.0;
}

// The angle inside the plate at a corner of a convex outline, in degrees.
double corner_angle(const std::vector<SPAposition>& corners, std::size_t i)
{
    const std::size_t n = corners.size();
    const SPAvector to_next = corners[(i + 1) % n] - corners[i];
    const SPAvector to_before = corners[(i + n - 1) % n] - corners[i];
    return std::acos((to_next % to_before) / (to_next.len() * to_before.len())) / degree;
}

struct ShapeCase {
    std::string name;
    Shape shape;
    std::size_t edge;  // from its corner edge to the next, counter-clockwise
    int relief;
    int align;
    double setback;  // typed for align "Distance"
    double short_of_start;
    double short_of_end;
    double relief_depth;
    double angle;
    // Refused in these words, or built: the plate's area and the bend's
    // length.
    std::string refusal;
    double plate_area = 0.0;
    double bend = 0.0;
    // The plate edge the bend stands on, when longer than the bend (a
    // flange short of its edge's end with relief "None").
    double plate_edge = 0.0;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

double setback_of(const ShapeCase& c)
{
    if (c.align == align_distance)
        return c.setback;
    const double radius = c.align == align_outside ? first_radius + sheet : first_radius;
    return c.angle < 90.0 ? radius * std::tan(c.angle * degree / 2.0) : radius;
}

class FlangeOnPlateShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    FlangeOnPlateShape()
    {
        plate = flange_tray::make_outline_plate(harness.root(), part, corners_of(GetParam().shape));
    }

    flange_creation::Request request() const
    {
        const ShapeCase& c = GetParam();
        const std::vector<SPAposition> corners = corners_of(c.shape);
        const SPAposition& a = corners[c.edge];
        const SPAposition& b = corners[(c.edge + 1) % corners.size()];
        flange_creation::Request r = flange_tray::outside_flange_request(plate->get_FlatObject());
        r.relief_method = c.relief;
        r.align_method = c.align;
        r.align_offset = c.setback;
        r.angle_degrees = c.angle;
        r.relief_gap = gap;
        r.relief_depth = c.relief_depth;
        r.position_mode = 3;  // "Two Distances"
        EDGE* edge = flange_tray::solid_edge_between(plate->get_FlatObject(), a.x(), a.y(), b.x(), b.y());
        EXPECT_NE(edge, nullptr);
        if (edge == nullptr || !flange_creation::request_edge(edge, r))
            return r;
        SPAposition start;
        r.start.get_Position(start);
        const bool starts_at_a = (start - a).len() < 1e-6;
        r.first = starts_at_a ? c.short_of_start : c.short_of_end;
        r.second = starts_at_a ? c.short_of_end : c.short_of_start;
        return r;
    }

    static int lumps_of(const BODY* body)
    {
        int count = 0;
        for (const LUMP* l = body != nullptr ? body->lump() : nullptr; l != nullptr; l = l->next())
            ++count;
        return count;
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
};

TEST_P(FlangeOnPlateShape, IsOneSolidOfItsClosedFormOrRefusedChangingNothing)
{
    const ShapeCase& c = GetParam();
    const flange_creation::Request asked = request();
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    const event_qvl* newest = harness.history()->get_LastAddedUndoEvent();
    const flange_creation::Result made = flange_creation::apply(asked);
    if (!c.refusal.empty()) {
        ASSERT_FALSE(made.ok) << "built where it must be refused";
        EXPECT_EQ(made.why, c.refusal);
        EXPECT_EQ(harness.undo_markers(), markers);
        EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), newest);
        EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr);
        EXPECT_TRUE(harness.model_text() == before) << "the refusal changed the model";
        return;
    }
    ASSERT_TRUE(made.ok) << made.why;
    const double t = sheet, r = first_radius, A = c.angle * degree;
    BODY* plate_solid = plate->get_FlatObject()->get_Body3D();
    EXPECT_EQ(lumps_of(plate_solid), 1) << "the plate is one piece";
    EXPECT_NEAR(flange_plate_edges::volume_of(plate_solid), c.plate_area * t, 1e-6) << "the plate";
    const std::array<SPAposition, 4>& bend_corners = made.bend->get_Corners();
    EXPECT_NEAR((bend_corners[3] - bend_corners[0]).len(), c.bend, 1e-9) << "the bend's length";
    EXPECT_NEAR(flange_plate_edges::plate_edge_under(plate->get_FlatObject(), made.bend),
                c.plate_edge > 0.0 ? c.plate_edge : c.bend, 1e-9)
        << "the plate edge under the bend";
    const double section = A / 2.0 * ((r + t) * (r + t) - r * r);
    EXPECT_NEAR(flange_plate_edges::volume_of(made.bend->get_BendObject()->get_Body3D()), c.bend * section, 1e-6)
        << "the bend";
    EXPECT_NEAR(flange_plate_edges::volume_of(made.sketch->get_FlatObject()->get_Body3D()), c.bend * wall_height * t,
                1e-6)
        << "the wall";
    const double total = c.plate_area * t + c.bend * (section + wall_height * t);
    EXPECT_NEAR(flange_plate_edges::one_solid_volume(part), total, 1e-6) << "the part";
    // One undo gives the saved text back.
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_TRUE(harness.model_text() == before) << "the undo left the model changed";
}

// A flange over the whole edge of a convex plate: the strip D deep along
// it, ended along the side edges, is cut away.
ShapeCase whole_edge(std::string name, Shape shape, std::size_t edge, int relief, int align, double angle)
{
    ShapeCase c{std::move(name), shape, edge, relief, align, 0.0, 0.0, 0.0, 3.0, angle, {}};
    const std::vector<SPAposition> corners = corners_of(shape);
    const std::size_t next = (edge + 1) % corners.size();
    const double L = (corners[next] - corners[edge]).len(), D = setback_of(c);
    const double cots = cot(corner_angle(corners, edge)) + cot(corner_angle(corners, next));
    c.plate_area = area_of(corners) - (D * L - D * D / 2.0 * cots);
    c.bend = L - D * cots;
    return c;
}

// The C's top edge runs from (100, 60) to (0, 60): its edge 6.
ShapeCase c_top(const char* name, int relief, int align, double setback, double short_of_corner, double relief_depth,
                std::string refusal, double plate_area = 0.0, double bend = 0.0, double plate_edge = 0.0)
{
    ShapeCase c{name, c_shaped,          6, relief, align, setback, short_of_corner, 0.0, relief_depth,
                90.0, std::move(refusal)};
    c.plate_area = plate_area;
    c.bend = bend;
    c.plate_edge = plate_edge;
    return c;
}

// A flange k short of the edge's first corner, less than its slot's gap
// of 2: the slot, 2 wide and 4 + 3 deep, stands k over the plate and
// 2 - k beyond its corner; a round slot's half disc, centred 1 - k beyond
// the corner, cuts the plate as far as it reaches back over the corner.
ShapeCase short_of_corner(const char* shape_name, Shape shape, std::size_t edge, int relief, double k)
{
    ShapeCase c{std::string(shape_name) + (relief == relief_circular ? "RoundSlot" : "Slot") + "Short" +
                    std::to_string(static_cast<int>(k * 10000.0)) + "Of10000",
                shape,
                edge,
                relief,
                align_outside,
                0.0,
                k,
                0.0,
                3.0,
                90.0,
                {}};
    const std::vector<SPAposition> corners = corners_of(shape);
    const double L = (corners[(edge + 1) % corners.size()] - corners[edge]).len(), D = 4.0;
    double slot = k * (D + 3.0);
    if (relief == relief_circular) {
        const double d = 1.0 - k;  // from the half disc's centre back to the corner's line
        slot += (std::acos(d) - d * std::sqrt(1.0 - d * d)) / 2.0;
    }
    c.plate_area = area_of(corners) - D * (L - k) - slot;
    c.bend = L - k;
    return c;
}

std::vector<ShapeCase> all_cases()
{
    std::vector<ShapeCase> cases;
    static const char* const edges[] = {"Bottom60To75", "Right75To105", "Top105To120", "Left120To60"};
    for (std::size_t edge = 0; edge < 4; ++edge)
        for (const int relief : {relief_none, relief_rectangular, relief_circular})
            for (const int align : {align_outside, align_inside})
                for (const double angle : {90.0, 160.0}) {
                    static const char* const reliefs[] = {"Round", "Rectangular", "NoRelief"};
                    cases.push_back(whole_edge(std::string("Trapezoid") + edges[edge] + "_" + reliefs[relief] +
                                                   (align == align_outside ? "_Outside" : "_Inside") + "_At" +
                                                   std::to_string(static_cast<int>(angle)),
                                               trapezoid, edge, relief, align, angle));
                }
    const double c_area = 100.0 * 60.0 - 80.0 * 40.0;
    const std::string split = ", would cut the plate in two.";
    cases.push_back(c_top("CSlotThroughTheArm", relief_rectangular, align_outside, 0.0, 40.0, 7.0,
                          "The new flange's relief slots, reaching 11 into the plate (the set-back 4 and the "
                          "relief's depth 7)" +
                              split));
    cases.push_back(c_top("CSlotToTheArmsFarSide", relief_rectangular, align_outside, 0.0, 40.0, 6.0,
                          "The new flange's relief slots, reaching 10 into the plate (the set-back 4 and the "
                          "relief's depth 6)" +
                              split));
    cases.push_back(c_top("CRoundSlotToTheArmsFarSide", relief_circular, align_outside, 0.0, 40.0, 5.0,
                          "The new flange's relief slots, reaching 10 into the plate (the set-back 4 and the "
                          "relief's depth 5, and half the gap for their round ends)" +
                              split));
    const std::string opening = "The new flange's bend would stand over an opening: 40 of its 60 would have no plate "
                                "under it.";
    cases.push_back(c_top("CSetBack10OverTheOpening", relief_none, align_distance, 10.0, 40.0, 3.0, opening));
    cases.push_back(c_top("CSetBack10AndAHalfOverTheOpening", relief_none, align_distance, 10.5, 40.0, 3.0, opening));
    cases.push_back(c_top("CSetBack12PastTheArm", relief_none, align_distance, 12.0, 40.0, 3.0, opening));
    cases.push_back(c_top("CWholeEdgeSetBack10OverTheOpening", relief_none, align_distance, 10.0, 0.0, 3.0,
                          "The new flange's bend would stand over an opening: 80 of its 100 would have no plate "
                          "under it."));
    // Short of the arm's far side: the band 60 x 4 and the slot 2 x 9 (its
    // round end the half disc below 2 x 8).
    cases.push_back(c_top("CSlotShortOfTheArmsFarSide", relief_rectangular, align_outside, 0.0, 40.0, 5.0, {},
                          c_area - 60.0 * 4.0 - 2.0 * 9.0, 60.0));
    cases.push_back(c_top("CRoundSlotShortOfTheArmsFarSide", relief_circular, align_outside, 0.0, 40.0, 4.0, {},
                          c_area - 60.0 * 4.0 - 2.0 * 8.0 - std::numbers::pi / 2.0, 60.0));
    cases.push_back(c_top("CSetBackShortOfTheArmsFarSide", relief_none, align_distance, 9.5, 40.0, 3.0, {},
                          c_area - 100.0 * 9.5, 60.0, 100.0));
    for (const double k : {1.0, 0.5, 0.0005})
        for (const int relief : {relief_rectangular, relief_circular}) {
            cases.push_back(short_of_corner("Rectangle", rectangle, 2, relief, k));
            cases.push_back(short_of_corner("LTop", l_shaped, 4, relief, k));
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PlateShapes, FlangeOnPlateShape, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

}  // namespace flange_plate_shapes
