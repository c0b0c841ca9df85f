// Two flanges meeting at a corner of a plate that is not a rectangle, as
// the flange tool builds them: plates 2 thick (inner radius 2) sketched as
// closed outlines, a regular hexagon (side 50, corners of 120 degrees), the
// trapezoid (0, 0), (100, 0), (86.603, 50), (28.868, 50) at its obtuse
// corners (105 and 120 degrees; its other edges end at sharp ones), an
// L-shaped plate at its concave corner (270 degrees) and, for comparison, a
// rectangle's square corner. At each corner one flange runs over its whole
// edge and the other stops 0, 2 or 5 short of the corner, with a
// rectangular, round or no relief (gap 2, relief depth 3), aligned
// "Outside" (set-back D = r + t = 4) or "Inside" (D = r = 2), at 90 and
// 160 degrees, the whole one made first or last, and each edge taking
// either role. The flanges are 30 long along the flange (a flat of 26
// beyond the bend).
//
// The closed form, by trigonometry at the corner (interior angle theta)
// and at the far ends of both edges (angle alpha): a relief flush with an
// end cuts along the side edge there, so its band D deep under a whole
// edge of length l is the trapezoid of area D l - D^2 (cot theta + cot
// alpha) / 2 whose bottom, where the bend stands, is l - D (cot theta +
// cot alpha) long; a side edge at a concave corner (or too short for the
// slanted side D / sin) is cut square (cot taken as 0). The cut moves the
// corner along the other edge by D / sin theta (cut square at a concave
// corner, it leaves the corner where it was), and a flush cut made later takes
// D / sin theta of the earlier bend's plate edge: the earlier bend is
// pulled in by exactly that. A slot g wide and D + 3 deep that reaches a
// square corner takes D + 3 of the neighbour's edge, as on the rectangle;
// beside an obtuse or concave corner the neighbour's edge leans away from
// it and keeps its whole length. A slot adds a half disc of diameter g with
// a round end. Each flange adds, along its bend, the sector of the annulus
// of radii r and r + t through its angle and a wall of 26 x t.
//
// What must hold: every bend is exactly as long as the plate edge it stands
// on (but for a flange with no relief stopping short, whose edge runs on as
// far as asked); the plate, each bend and each wall are their closed form;
// upright, the part is one solid of the sum; one undo of the second flange
// gives the saved text back (to round-off). A flange whose set-back
// corner falls into the other flange's relief is refused, naming that
// flange, and so is one that would run into the other: at 160 degrees both
// walls lean back over the plate (26 cos 20 = 24.4 in from their edges)
// and cross near a convex corner, and at the concave corner walls aligned
// "Inside" over both whole edges stand beyond the plate and meet in the
// corner. Each refusal leaves the part, its history and its saved text as
// they were.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "flange_plate_edges.h"
#include "flange_tray_fixture.h"
#include "text_differences.h"

namespace flange_plate_corners {

using flange_plate_edges::edges_of;
using flange_plate_edges::volume_of;

constexpr double corner_gap = 2.0;
constexpr double corner_relief_depth = 3.0;

struct PlateOutline {
    const char* name;
    std::vector<SPAposition> corners;  // counter-clockwise
};

const PlateOutline& hexagon()
{
    static const PlateOutline outline = [] {
        PlateOutline made{"Hexagon", {}};
        for (int i = 0; i < 6; ++i) {
            const double a = i * std::numbers::pi / 3.0;
            made.corners.emplace_back(50.0 + 50.0 * std::cos(a), 50.0 + 50.0 * std::sin(a), 0.0);
        }
        return made;
    }();
    return outline;
}

const PlateOutline& l_shape()
{
    static const PlateOutline outline{
        "LShaped", {{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {40, 20, 0}, {40, 50, 0}, {0, 50, 0}}};
    return outline;
}

// Corners of 60, 75, 105 and 120 degrees, 50 deep.
const PlateOutline& trapezoid()
{
    static const PlateOutline outline{"Trapezoid", {{0, 0, 0}, {100, 0, 0}, {86.603, 50, 0}, {28.868, 50, 0}}};
    return outline;
}

const PlateOutline& rectangle()
{
    static const PlateOutline outline{"Rectangle", {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}};
    return outline;
}

// A corner of a plate, and which of its two edges the whole flange takes:
// the edge that ends at the corner (the outline's order) or the one that
// starts there.
struct Corner {
    const PlateOutline* plate;
    int index;
    bool whole_ends_here;
};

enum class Order { whole_first, short_first };

struct CornerCase {
    Corner corner;
    Order order;
    double short_by;
    int relief;
    int align;
    double angle;
};

std::string name_of(const CornerCase& c)
{
    static const char* const reliefs[] = {"Round", "Rectangular", "NoRelief"};
    return std::string(c.corner.plate->name) + "Corner" + std::to_string(c.corner.index) +
           (c.corner.whole_ends_here ? "_WholeEndsThere" : "_WholeStartsThere") +
           (c.order == Order::whole_first ? "_WholeFirst" : "_ShortFirst") + "_Short" +
           std::to_string(static_cast<int>(c.short_by)) + "_" + reliefs[c.relief] +
           (c.align == flange_creation::align_outside ? "_Outside" : "_Inside") + "_At" +
           std::to_string(static_cast<int>(c.angle));
}

void PrintTo(const CornerCase& c, std::ostream* out) { *out << name_of(c); }

// ---- The closed form ----

double cross_z(const SPAvector& a, const SPAvector& b) { return a.x() * b.y() - a.y() * b.x(); }

// The angle inside the plate at corner i (0..2 pi): from the edge leaving it
// round to the edge arriving.
double interior_angle(const std::vector<SPAposition>& p, int i)
{
    const int n = static_cast<int>(p.size());
    const SPAvector leaving = p[(i + 1) % n] - p[i];
    const SPAvector arriving = p[(i + n - 1) % n] - p[i];
    double a = std::atan2(cross_z(leaving, arriving), leaving % arriving);
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

double outline_area(const std::vector<SPAposition>& p)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
        twice += cross_z(p[i] - SPAposition(0, 0, 0), p[(i + 1) % p.size()] - SPAposition(0, 0, 0));
    return twice / 2.0;
}

// An edge of the corner: its length, and the angle and the other edge at
// its far end.
struct CornerEdge {
    double length = 0.0;
    double far_angle = 0.0;
    double far_side = 0.0;
};

struct CornerGeometry {
    double theta = 0.0;
    double plate_area = 0.0;
    CornerEdge whole, short_one;
};

CornerGeometry geometry_of(const Corner& corner)
{
    const std::vector<SPAposition>& p = corner.plate->corners;
    const int n = static_cast<int>(p.size());
    const int i = corner.index;
    const auto at = [&](int k) { return p[((k % n) + n) % n]; };
    // The edge arriving from corner i - 1 and the one leaving to i + 1.
    const CornerEdge arriving{(at(i) - at(i - 1)).len(), interior_angle(p, (i - 1 + n) % n), (at(i - 1) - at(i - 2)).len()};
    const CornerEdge leaving{(at(i + 1) - at(i)).len(), interior_angle(p, (i + 1) % n), (at(i + 2) - at(i + 1)).len()};
    CornerGeometry g;
    g.theta = interior_angle(p, i);
    g.plate_area = outline_area(p);
    g.whole = corner.whole_ends_here ? arriving : leaving;
    g.short_one = corner.whole_ends_here ? leaving : arriving;
    return g;
}

// cot of a flush end's angle, or 0 where the end is cut square: at a
// concave corner, or where the slanted side would be longer than the side
// edge.
double flush_cot(double angle, double side, double D)
{
    if (angle >= std::numbers::pi - 1e-9 || D / std::sin(angle) > side + 1e-9)
        return 0.0;
    return std::cos(angle) / std::sin(angle);
}

double setback(int align) { return align == flange_creation::align_outside ? 4.0 : 2.0; }

struct Expected {
    bool refused = false;
    double plate_area = 0.0;
    double whole_bend = 0.0, whole_edge = 0.0;
    double short_bend = 0.0, short_edge = 0.0;
};

Expected expected_of(const CornerCase& c)
{
    const CornerGeometry g = geometry_of(c.corner);
    const double D = setback(c.align), E = corner_relief_depth, gap = corner_gap, k = c.short_by;
    const double theta = g.theta;
    const bool convex = theta < std::numbers::pi;
    const bool square = std::abs(theta - std::numbers::pi / 2.0) < 1e-9;
    const CornerEdge& W = g.whole;
    const CornerEdge& S = g.short_one;
    // A flange stopping short by nothing leaves no room for a slot: its
    // relief then sets the whole edge back, as "None" does.
    const bool slotted = c.relief != flange_creation::relief_none && k > 0.0;
    const bool round = c.relief == flange_creation::relief_circular;
    const double slot_area = gap * (D + E) + (round ? std::numbers::pi * gap * gap / 8.0 : 0.0);
    const double corner_cot = convex ? std::cos(theta) / std::sin(theta) : 0.0;
    // How far a flush cut at the corner moves it along the other edge, and
    // how much of the other flange's plate edge a later one takes.
    const double moved = convex ? D / std::sin(theta) : 0.0;
    const double flush_take = convex ? D / std::sin(theta) : 0.0;
    const double cot_w = flush_cot(W.far_angle, W.far_side, D);
    const double cot_s = flush_cot(S.far_angle, S.far_side, D);
    const auto band = [&](double length, double cot_here, double cot_far) {
        return D * length - D * D * (cot_here + cot_far) / 2.0;
    };
    Expected e;
    double plate = g.plate_area;
    if (c.order == Order::whole_first) {
        plate -= band(W.length, corner_cot, cot_w);
        const double whole_bottom = W.length - D * (corner_cot + cot_w);
        const double s_length = S.length - moved;
        if (!slotted) {
            plate -= band(s_length, corner_cot, cot_s);
            e.short_edge = s_length - D * (corner_cot + cot_s);
            e.short_bend = e.short_edge - k;
            e.whole_bend = e.whole_edge = whole_bottom - flush_take;
        } else {
            plate -= slot_area + D * (s_length - k) - D * D * cot_s / 2.0;
            e.short_bend = e.short_edge = s_length - k - D * cot_s;
            const bool slot_takes = square && k <= gap;
            e.whole_bend = e.whole_edge = whole_bottom - (slot_takes ? D + E : 0.0);
        }
    } else {
        if (!slotted) {
            plate -= band(S.length, corner_cot, cot_s);
            const double short_bottom = S.length - D * (corner_cot + cot_s);
            const double w_length = W.length - moved;
            plate -= band(w_length, corner_cot, cot_w);
            e.whole_bend = e.whole_edge = w_length - D * (corner_cot + cot_w);
            e.short_edge = short_bottom - flush_take;
            e.short_bend = e.short_edge - k;
        } else {
            plate -= slot_area + D * (S.length - k) - D * D * cot_s / 2.0;
            e.short_bend = e.short_edge = S.length - k - D * cot_s;
            double w_length = W.length, cot_here = 0.0;
            if (square) {
                if (k <= gap) {
                    w_length -= D + E;
                    // The half disc of a round slot end lies in the whole
                    // flange's band, at least as deep as the slot is wide.
                    if (round)
                        plate += std::numbers::pi * gap * gap / 8.0;
                } else if (k - gap <= D && D <= k) {
                    e.refused = true;  // the set-back corner in the slot
                    return e;
                }
            } else if (convex) {
                // The side edge at the corner: the slot's side when the slot
                // reaches it, else the short edge up to the slot.
                const double phi = k <= gap ? theta - std::numbers::pi / 2.0 : theta;
                const double side = k <= gap ? D + E : k - gap;
                cot_here = flush_cot(phi, side, D);
                const bool follows = cot_here != 0.0;
                // The whole flange's set-back corner, across and along the
                // short edge from the corner.
                const double along = follows ? (k <= gap ? 0.0 : D / std::sin(theta)) : D * std::sin(theta);
                const double deep = follows ? (k <= gap ? D / std::sin(phi) : 0.0) : -D * std::cos(theta);
                const bool in_slot = along > k - gap && along < k && deep > 0.0 && deep < D + E;
                const bool in_band = along > k && deep > 0.0 && deep < D;
                if (in_slot || in_band) {
                    e.refused = true;
                    return e;
                }
            }
            plate -= band(w_length, cot_here, cot_w);
            e.whole_bend = e.whole_edge = w_length - D * (cot_here + cot_w);
        }
    }
    e.plate_area = plate;
    return e;
}

// ---- The build ----

class FlangePlateCorner : public ::testing::TestWithParam<CornerCase> {
protected:
    FlangePlateCorner()
    {
        register_feature_classes();
        const std::vector<SPAposition>& p = GetParam().corner.plate->corners;
        EXPECT_TRUE(api_qvl_create_smpart(harness.root(), &part, flange_tray::sheet, flange_tray::first_radius, "").ok());
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        std::vector<EDGE*> edges;
        for (std::size_t i = 0; i < p.size(); ++i) {
            EDGE* e = nullptr;
            EXPECT_TRUE(api_curve_line(p[i], p[(i + 1) % p.size()], e).ok());
            edges.push_back(e);
        }
        EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
    }

    // The edge of the plate's solid on the line from `a` to `b` that holds
    // the middle of the stretch between them, as the user picks it: the
    // edge as the flanges before it left it.
    EDGE* plate_edge_on(const SPAposition& a, const SPAposition& b) const
    {
        const SPAvector along = normalise(b - a);
        const double middle = (b - a).len() / 2.0;
        for (EDGE* edge : edges_of(plate->get_FlatObject()->get_Body3D())) {
            const SPAposition s = edge->start()->position(), e = edge->end()->position();
            if (std::fabs(s.z() - e.z()) > 1e-9 || std::fabs(s.z()) > 1e-9)
                continue;
            const auto off = [&](const SPAposition& q) { return std::fabs(cross_z(q - a, along)); };
            if (off(s) > 1e-6 || off(e) > 1e-6)
                continue;
            const double from = std::min((s - a) % along, (e - a) % along);
            const double to = std::max((s - a) % along, (e - a) % along);
            if (from <= middle && middle <= to)
                return edge;
        }
        return nullptr;
    }

    // The flange on the plate's edge from the corner to `far`, stopping
    // `short_by` short of the corner, as the case's settings say.
    flange_creation::Request request_on(const SPAposition& corner, const SPAposition& far, double short_by) const
    {
        const CornerCase& c = GetParam();
        flange_creation::Request request = flange_tray::outside_flange_request(plate->get_FlatObject());
        request.relief_method = c.relief;
        request.align_method = c.align;
        request.angle_degrees = c.angle;
        request.relief_gap = corner_gap;
        request.relief_depth = corner_relief_depth;
        request.position_mode = 3;  // "Two Distances"
        EDGE* edge = plate_edge_on(corner, far);
        EXPECT_NE(edge, nullptr) << "no edge of the plate towards " << far.x() << ", " << far.y();
        if (edge == nullptr || !flange_creation::request_edge(edge, request))
            return request;
        SPAposition start, end;
        request.start.get_Position(start);
        request.end.get_Position(end);
        const bool starts_there = (start - corner).len() < (end - corner).len();
        (starts_there ? request.first : request.second) = short_by;
        return request;
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
};

TEST_P(FlangePlateCorner, EveryBendStandsOnItsPlateEdgeAndThePartIsItsClosedForm)
{
    const CornerCase& c = GetParam();
    const Expected e = expected_of(c);
    const std::vector<SPAposition>& p = c.corner.plate->corners;
    const int n = static_cast<int>(p.size());
    const SPAposition& corner = p[c.corner.index];
    const SPAposition& before = p[(c.corner.index + n - 1) % n];
    const SPAposition& after = p[(c.corner.index + 1) % n];
    const SPAposition& whole_far = c.corner.whole_ends_here ? before : after;
    const SPAposition& short_far = c.corner.whole_ends_here ? after : before;

    const bool whole_first = c.order == Order::whole_first;
    flange_creation::Result first =
        whole_first ? flange_creation::apply(request_on(corner, whole_far, 0.0))
                    : flange_creation::apply(request_on(corner, short_far, c.short_by));
    ASSERT_TRUE(first.ok) << first.why;
    // The second flange's edge leaves the corner the first one's relief left.
    const flange_creation::Request second_request =
        whole_first ? request_on(corner, short_far, c.short_by) : request_on(corner, whole_far, 0.0);
    const std::string saved = harness.model_text();
    const int steps = harness.undo_markers();
    const flange_creation::Result second = flange_creation::apply(second_request);
    const double theta = interior_angle(p, c.corner.index);
    const bool walls_meet = !e.refused && (theta < std::numbers::pi ? c.angle > 90.0
                                                                   : c.align == flange_creation::align_inside &&
                                                                         c.short_by == 0.0);
    if (walls_meet) {
        ASSERT_FALSE(second.ok) << "built where the walls meet";
        EXPECT_NE(second.why.find("of the flange with bend \"Bend 2\" would run into the "), std::string::npos)
            << second.why;
        EXPECT_EQ(harness.undo_markers(), steps);
        EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr) << "nothing to redo";
        const std::string after_refusal = harness.model_text();
        EXPECT_TRUE(after_refusal == saved) << test_support::differing_lines(after_refusal, saved);
        return;
    }
    if (e.refused) {
        ASSERT_FALSE(second.ok) << "built where the closed form has the corner in the relief";
        EXPECT_EQ(second.why, "The new flange's corner falls into the relief of the flange with bend \"Bend 1\": the "
                              "plate has no edge there for the new bend to stand on.");
        EXPECT_EQ(harness.undo_markers(), steps);
        EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr) << "nothing to redo";
        const std::string after_refusal = harness.model_text();
        EXPECT_TRUE(after_refusal == saved) << test_support::differing_lines(after_refusal, saved);
        return;
    }
    ASSERT_TRUE(second.ok) << second.why;
    const flange_creation::Result& whole = whole_first ? first : second;
    const flange_creation::Result& short_one = whole_first ? second : first;

    const double A = c.angle * std::numbers::pi / 180.0;
    const double r = flange_tray::first_radius, t = flange_tray::sheet;
    const double section = A / 2.0 * ((r + t) * (r + t) - r * r);
    const double plate_volume = volume_of(plate->get_FlatObject()->get_Body3D());
    EXPECT_NEAR(plate_volume, e.plate_area * t, 1e-6) << "the plate";
    double total = plate_volume, expected_total = e.plate_area * t;
    const struct {
        const char* name;
        const flange_creation::Result& made;
        double bend, edge;
    } flanges[] = {{"whole", whole, e.whole_bend, e.whole_edge}, {"short", short_one, e.short_bend, e.short_edge}};
    for (const auto& f : flanges) {
        SCOPED_TRACE(f.name);
        total += flange_plate_edges::expect_flange_of_closed_form(plate->get_FlatObject(), f.made, f.bend, f.edge,
                                                                  section, flange_tray::wall_height, t);
        expected_total += f.bend * (section + flange_tray::wall_height * t);
    }
    EXPECT_NEAR(total, expected_total, 1e-6);
    // The walls share nothing, so the part's solid is the sum. Leaning
    // walls aligned "Inside" beyond a concave corner touch along a slanted
    // edge, where the united solid holds the sum to 1e-3 only.
    const bool leaning_touch = theta > std::numbers::pi && c.angle > 90.0 && c.align == flange_creation::align_inside;
    EXPECT_NEAR(flange_plate_edges::one_solid_volume(part), expected_total, leaning_touch ? 1e-3 : 1e-6);

    // One undo takes the second flange back, to the text saved before it.
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    // A wall leaning at 160 degrees is placed through frames turned by
    // irrational amounts: its numbers come back to round-off.
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), saved, 1e-9), "");
}

std::vector<CornerCase> all_cases()
{
    const Corner corners[] = {{&hexagon(), 0, true},   {&hexagon(), 0, false},   {&trapezoid(), 2, true},
                              {&trapezoid(), 2, false}, {&trapezoid(), 3, true},  {&trapezoid(), 3, false},
                              {&l_shape(), 3, true},   {&l_shape(), 3, false},   {&rectangle(), 3, true}};
    std::vector<CornerCase> cases;
    for (const Corner& corner : corners)
        for (const Order order : {Order::whole_first, Order::short_first})
            for (const double k : {0.0, 2.0, 5.0})
                for (const int relief : {flange_creation::relief_rectangular, flange_creation::relief_circular,
                                         flange_creation::relief_none})
                    for (const int align : {flange_creation::align_outside, flange_creation::align_inside})
                        for (const double angle : {90.0, 160.0})
                            cases.push_back({corner, order, k, relief, align, angle});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PlateShapes, FlangePlateCorner, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return name_of(info.param); });

}  // namespace flange_plate_corners
