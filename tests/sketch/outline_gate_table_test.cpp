// Every road that changes a sketched plate's outline, on plates of every
// kind (rectangle, L, U, stars, one and two arc sides convex and concave,
// nearly flat arcs, 4 to 60 corners), with edits that keep the outline,
// cross it and turn it inside out. Each change is either taken, leaving a
// simple counterclockwise outline whose solid is valid with volume = area x
// thickness, one undo step whose Undo and Redo give back the saved texts to
// the last digit, and a file that reopens and rebuilds alike; or refused,
// leaving no step and the saved text as it was (outline_gate_fixture.h).

#include "outline_gate_fixture.h"

#include <algorithm>

namespace {

using outline_gate_test::OutlineGate;
using outline_plates::PlateKind;

SPAposition centroid_of(const std::vector<SPAposition>& corners)
{
    double x = 0.0, y = 0.0;
    for (const SPAposition& p : corners)
        x += p.x(), y += p.y();
    return {x / corners.size(), y / corners.size(), 0.0};
}

double size_of(const std::vector<SPAposition>& corners)
{
    double low_x = corners.front().x(), high_x = low_x, low_y = corners.front().y(), high_y = low_y;
    for (const SPAposition& p : corners) {
        low_x = std::min(low_x, p.x()), high_x = std::max(high_x, p.x());
        low_y = std::min(low_y, p.y()), high_y = std::max(high_y, p.y());
    }
    return std::max(high_x - low_x, high_y - low_y);
}

// Towards or through the middle of the plate, as a share of the way from p.
SPAposition towards(const SPAposition& p, const SPAposition& middle, double share) { return p + share * (middle - p); }

class OutlineGateTable : public OutlineGate, public ::testing::WithParamInterface<PlateKind> {};

TEST_P(OutlineGateTable, EveryRoadKeepsOnePlateOrChangesNothing)
{
    const PlateKind& kind = GetParam();
    ASSERT_NE(make(kind), nullptr);
    const int n = sketch->get_VertexCount();
    const SPAposition middle = centroid_of(kind.corners);
    const double size = size_of(kind.corners);
    std::vector<int> arcs;
    for (int s = 0; s < n; ++s)
        if (sketch->get_Radius(s) != 0.0)
            arcs.push_back(s);
    int refused = 0;
    const auto run = [&](const std::string& label, const std::function<bool()>& change) {
        if (!check(kind.name + ": " + label, change))
            ++refused;
    };
    const SPAposition corner1 = sketch->get_VertexPosition(1);

    // A corner's handle and its X and Y typed: a little inwards, far
    // through the plate.
    for (const auto& [label, share] : {std::pair{"in a little", 0.04}, {"through the plate", 2.6}}) {
        const SPAposition to = towards(corner1, middle, share);
        run(std::string("corner 2 dragged ") + label, [&] { return drag_corner(1, to); });
        run(std::string("corner 2 typed ") + label, [&] { return type_corner(1, to); });
    }
    // Side 1's middle: out a little, far through the plate.
    const SPAposition middle0 = sketch->get_MidPoint(0);
    const SPAvector outwards(SPAunit_vector(middle0 - middle));
    run("middle of side 1 out a little", [&] { return drag_middle(0, middle0 + 0.03 * size * outwards); });
    run("middle of side 1 through the plate", [&] { return drag_middle(0, towards(middle0, middle, 2.5)); });
    // Every arc: its centre a little and far, Edit Radius both ways and
    // below half its chord, Convert to Line.
    for (const int s : arcs) {
        const std::string side = "side " + std::to_string(s + 1);
        const SPAposition centre = sketch->get_ArcCenter(s);
        const double r = sketch->get_Radius(s);
        const double half_chord =
            0.5 * distance_to_point(sketch->get_VertexPosition(s), sketch->get_VertexPosition((s + 1) % n));
        run("centre of " + side + " a little",
            [&] { return drag_centre(s, centre + SPAvector(0.01, 0.01, 0) * size); });
        run("centre of " + side + " far", [&] { return drag_centre(s, centre + SPAvector(0.08, 0.45, 0) * size); });
        run("radius of " + side + " x1.3 keeping the centre", [&] { return edit_radius(s, 1.3 * r, false); });
        run("radius of " + side + " x0.7 keeping the centre", [&] { return edit_radius(s, 0.7 * r, false); });
        run("radius of " + side + " x3 moving the centre", [&] { return edit_radius(s, 3.0 * r, true); });
        run("radius of " + side + " x1.02 moving the centre", [&] { return edit_radius(s, 1.02 * r, true); });
        EXPECT_FALSE(
            check(side + " radius below half its chord", [&] { return edit_radius(s, 0.4 * half_chord, true); }));
        run(side + " made straight", [&] { return convert_to_line(s); });
    }
    // The context menu's Remove Vertex and Insert Vertex.
    for (const int v : {0, 1, n / 2})
        run("corner " + std::to_string(v + 1) + " removed", [&] { return remove_corner(v); });
    run("a corner inserted into side 1", [&] { return insert_corner(0); });
    // Corners 2 and 3 shifted together: along a little, far back past
    // corner 1 (the outline turned over or crossed).
    run("corners 2 and 3 shifted a little", [&] { return shift_corners({1, 2}, SPAvector(0.02, 0.01, 0) * size); });
    run("corners 2 and 3 shifted past corner 1", [&] { return shift_corners({1, 2}, SPAvector(-1.5, 0.0, 0) * size); });

    EXPECT_GT(taken_changes, 0);
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Plates, OutlineGateTable, ::testing::ValuesIn(outline_plates::plate_kinds()),
                         [](const ::testing::TestParamInfo<PlateKind>& info) { return info.param.name; });

}  // namespace
