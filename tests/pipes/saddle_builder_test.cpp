#include "pipe_test_document.h"
#include "pipes/sheet_imprint_tools.h"
#include "pipes/sheet_operations.h"
#include "pipes/transition_builders.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using pipes::RoundSplitFlags;
using pipes_test::RecordingPipeDocument;

constexpr double saddle_degrees = 180.0 / std::numbers::pi;
const RoundSplitFlags saddle_default_splits{false, true, false, true};
const RoundSplitFlags saddle_no_splits{};

int saddle_lump_count(BODY* body)
{
    int n = 0;
    for (LUMP* l = body->lump(); l != nullptr; l = l->next())
        ++n;
    return n;
}

double saddle_volume_of(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

TEST(SaddleMinAngle, IsTheLeanOfTheLineTouchingTheMainPipe)
{
    double hc = 0.0;
    double smallest = 0.0;
    ASSERT_TRUE(pipes::ComputeSaddleMinAngle(300, 100, 300, &hc, &smallest));
    EXPECT_NEAR(hc, 248.479065, 1e-6);
    EXPECT_NEAR(smallest * saddle_degrees, 20.0886039, 1e-7);
    // A top wider than the pipe touches below the axis: a negative angle.
    ASSERT_TRUE(pipes::ComputeSaddleMinAngle(300, 400, 300, &hc, &smallest));
    EXPECT_NEAR(smallest * saddle_degrees, -9.1061760, 1e-7);
    // Equal diameters stand straight on the pipe's widest line.
    ASSERT_TRUE(pipes::ComputeSaddleMinAngle(300, 300, 250, &hc, &smallest));
    EXPECT_EQ(hc, 250.0);
    EXPECT_EQ(smallest, 0.0);
    // A negative height is measured by its size.
    ASSERT_TRUE(pipes::ComputeSaddleMinAngle(300, 100, -300, &hc, &smallest));
    EXPECT_NEAR(hc, 248.479065, 1e-6);
    // The top must lie above the pipe.
    EXPECT_FALSE(pipes::ComputeSaddleMinAngle(300, 100, 150, &hc, &smallest));
    EXPECT_FALSE(pipes::ComputeSaddleMinAngle(300, 100, -150, &hc, &smallest));
    EXPECT_FALSE(pipes::ComputeSaddleMinAngle(300, 100, 100, &hc, &smallest));
}

// Ω = ∫ 2·acos(z_tool(x)/R) dx, the angle the opening takes out of the
// main pipe at each x under the tool's roof, which runs straight from
// (x0, R) to (-w, zt), level to (w, zt) and up to (-x0, R); per piece
// ∫acos(a + bx) dx = ((a + bx)·acos(a + bx) − √(1 − (a + bx)²))/b.
double saddle_opening_angle_integral(double r, double top_diameter, double height, double angle)
{
    double hc = 0.0;
    double smallest = 0.0;
    EXPECT_TRUE(pipes::ComputeSaddleMinAngle(2.0 * r, top_diameter, height, &hc, &smallest));
    const double zt = height - hc;
    const double bottom = top_diameter + 2.0 * hc * std::tan(angle);
    const double w = (bottom - top_diameter - 2.0 * hc * std::tan(smallest)) / 2.0;
    const double x0 = -bottom / 2.0 + (r - zt) / hc * (bottom - top_diameter) / 2.0;
    const auto piece = [r](double xa, double za, double xb, double zb) {
        if (xb - xa < 1e-12)
            return 0.0;
        const double slope = (zb - za) / (xb - xa) / r;
        if (std::abs(slope) < 1e-15)
            return 2.0 * std::acos(za / r) * (xb - xa);
        const auto f = [&](double x) {
            const double c = za / r + slope * (x - xa);
            return (c * std::acos(c) - std::sqrt(1.0 - c * c)) / slope;
        };
        return 2.0 * (f(xb) - f(xa));
    };
    return piece(x0, r, -w, zt) + piece(-w, zt, w, zt) + piece(w, zt, -x0, r);
}

// The main pipe is the cylinder's wall, opened under the saddle: a ring
// sector of the angle left at each x. Measure 0 puts the wall inside the
// diameter, 2 outside it, 1 across it.
TEST(Saddle, TheMainPipeIsTheOpenedWallOnTheMeasuresSide)
{
    const double r = 150.0;
    const double t = 2.0;
    const double length = 500.0;
    const double omega = saddle_opening_angle_integral(r, 100, 300, 30.0 / saddle_degrees);
    EXPECT_NEAR(omega, 522.868785, 1e-6);
    struct Case {
        int measure;
        double inner, outer;
    };
    for (const Case& c : {Case{0, r - t, r}, Case{1, r - t / 2.0, r + t / 2.0}, Case{2, r, r + t}}) {
        SCOPED_TRACE(c.measure);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject12(300, length, 100, 300, 250, 30, t, saddle_default_splits, c.measure));
        ASSERT_EQ(document.pipes().size(), 2u);
        const double expected =
            (c.outer * c.outer - c.inner * c.inner) / 2.0 * (2.0 * std::numbers::pi * length - omega);
        if (c.measure == 0) {
            EXPECT_NEAR(expected, 780379.71, 0.01);
        }
        EXPECT_NEAR(saddle_volume_of(document.pipes()[0]), expected, 1e-6 * expected);
        EXPECT_EQ(document.pipes()[0]->get_Thickness(), t);
        EXPECT_TRUE(document.pipes()[0]->get_Flag());
        EXPECT_GT(saddle_volume_of(document.pipes()[1]), 0.0);
    }
}

SPAbox saddle_box_of(const pipes::pipe* p)
{
    ENTITY_LIST bodies;
    bodies.add(p->get_Body());
    SPAposition low;
    SPAposition high;
    EXPECT_TRUE(api_get_entity_box(bodies, low, high).ok());
    return SPAbox(low, high);
}

// A negative height hangs the saddle under the main pipe, its top opening
// |H| below the axis: the upright build turned about the main axis, with
// the same main pipe wall and the same saddle metal.
TEST(Saddle, ANegativeHeightHangsTheSaddleUnderThePipe)
{
    const double r = 150.0;
    const double t = 2.0;
    const double length = 500.0;
    const double omega = saddle_opening_angle_integral(r, 100, 300, 30.0 / saddle_degrees);
    const double expected = (r * r - (r - t) * (r - t)) / 2.0 * (2.0 * std::numbers::pi * length - omega);
    EXPECT_NEAR(expected, 780379.71, 0.01);
    double upright_saddle = 0.0;
    SPAbox upright_box;
    {
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject12(300, length, 100, 300, 250, 30, t, saddle_default_splits, 0));
        upright_saddle = saddle_volume_of(document.pipes()[1]);
        upright_box = saddle_box_of(document.pipes()[1]);
    }
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject12(300, length, 100, -300, 250, 30, t, saddle_default_splits, 0));
    ASSERT_EQ(document.pipes().size(), 2u);
    EXPECT_NEAR(saddle_volume_of(document.pipes()[0]), expected, 1e-6 * expected);
    EXPECT_NEAR(saddle_volume_of(document.pipes()[1]), upright_saddle, 1e-6 * upright_saddle);
    // The saddle is the upright one mirrored in the main axis' horizontal
    // plane: its top opening at z = -300, its lowest edge up at -zt.
    const SPAbox saddle = saddle_box_of(document.pipes()[1]);
    EXPECT_NEAR(saddle.low().z(), -300.0, 1e-6);
    EXPECT_NEAR(saddle.low().z(), -upright_box.high().z(), 1e-6);
    EXPECT_NEAR(saddle.high().z(), -upright_box.low().z(), 1e-6);
    EXPECT_LT(saddle.high().z(), -(300.0 - 248.479065) + t);
    EXPECT_NEAR(saddle.low().x(), upright_box.low().x(), 1e-6);
    EXPECT_NEAR(saddle.high().x(), upright_box.high().x(), 1e-6);
    EXPECT_NEAR(saddle.low().y(), -upright_box.high().y(), 1e-6);
    // The main pipe is opened at its bottom: the wall at its top line is
    // whole, metal inside the diameter.
    const SPAbox main = saddle_box_of(document.pipes()[0]);
    EXPECT_NEAR(main.high().z(), r, 1e-6);
    EXPECT_NEAR(main.low().x(), -250.0, 1e-6);
    EXPECT_NEAR(main.high().x(), 250.0, 1e-6);
}

// The lumps of the body lying wholly on the -y side and wholly on the +y side.
std::pair<int, int> lumps_beside_axis(BODY* body)
{
    std::pair<int, int> sides{0, 0};
    for (LUMP* l = body->lump(); l != nullptr; l = l->next()) {
        const SPAbox box = get_entity_box(l);
        if (box.high().y() < 1e-6)
            ++sides.first;
        else if (box.low().y() > -1e-6)
            ++sides.second;
    }
    return sides;
}

// Split 0 marks the saddle's -y triangle wherever the saddle stands: hung
// under the pipe, the split still falls on the -y side.
TEST(Saddle, AHangingSaddleKeepsItsSplitsOnTheirSides)
{
    const RoundSplitFlags minus_y_split{true, false, false, false};
    for (const double height : {300.0, -300.0}) {
        SCOPED_TRACE(height);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject12(300, 500, 100, height, 250, 30, 2, minus_y_split, 0));
        BODY* saddle = document.pipes()[1]->get_Body();
        EXPECT_EQ(saddle_lump_count(saddle), 5);
        EXPECT_EQ(lumps_beside_axis(saddle), std::make_pair(2, 1));
    }
}

// The edges of the body lying along the line y = 0, z = `level`.
int edges_along_line(BODY* body, double level)
{
    ENTITY_LIST edges;
    EXPECT_TRUE(api_get_edges(body, edges).ok());
    int n = 0;
    for (ENTITY* e : edges) {
        const auto* edge = static_cast<EDGE*>(e);
        const SPAposition a = edge->start_pos();
        const SPAposition b = edge->end_pos();
        if (std::abs(a.y()) < 1e-6 && std::abs(b.y()) < 1e-6 && std::abs(a.z() - level) < 1e-6 &&
            std::abs(b.z() - level) < 1e-6 && std::abs(a.x() - b.x()) > 1.0)
            ++n;
    }
    return n;
}

// Unsplit, the main pipe's wall is split along its bottom line only to be
// thickened, then merged again: one piece of metal of the closed-form
// volume with no line left along its bottom, inside or out.
TEST(Saddle, AnUnsplitMainPipeIsOneWallWithoutABottomLine)
{
    const double r = 150.0;
    const double t = 2.0;
    const double omega = saddle_opening_angle_integral(r, 100, 300, 30.0 / saddle_degrees);
    const double expected = (r * r - (r - t) * (r - t)) / 2.0 * (2.0 * std::numbers::pi * 500.0 - omega);
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, 30, t, saddle_no_splits, 0));
    BODY* main = document.pipes()[0]->get_Body();
    EXPECT_EQ(saddle_lump_count(main), 1);
    EXPECT_NEAR(saddle_volume_of(document.pipes()[0]), expected, 1e-6 * expected);
    EXPECT_EQ(edges_along_line(main, -r), 0);
    EXPECT_EQ(edges_along_line(main, -r + t), 0);
    // Split at 90 and 270 degrees, the bottom line stays between the two
    // halves of the wall.
    RecordingPipeDocument split_document;
    ASSERT_TRUE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, 30, t, saddle_default_splits, 0));
    EXPECT_GT(edges_along_line(split_document.pipes()[0]->get_Body(), -r), 0);
}

// The offsets from the saddle's -y triangle plane of the body's faces
// parallel to it.
std::vector<double> offsets_along(BODY* body, const SPAposition& on_plane, const SPAunit_vector& normal)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    std::vector<double> offsets;
    for (ENTITY* e : faces) {
        double area = 0.0;
        SPAposition centroid;
        SPAunit_vector n;
        if (planar_face_properties(static_cast<FACE*>(e), area, centroid, n) && std::abs(n % normal) > 1.0 - 1e-9)
            offsets.push_back((centroid - on_plane) % normal);
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// The saddle's flat triangles hold the metal inside their planes for
// measure 0 and outside for 2.
TEST(Saddle, TheSaddlesMetalLiesOnTheMeasuresSide)
{
    double hc = 0.0;
    double smallest = 0.0;
    ASSERT_TRUE(pipes::ComputeSaddleMinAngle(300, 100, 300, &hc, &smallest));
    const double zt = 300.0 - hc;
    const double yt = (100.0 + 2.0 * hc * std::tan(smallest)) / 2.0;
    const SPAposition corner(0, -yt, zt);
    const SPAposition top(0, -50, 300);
    // Outward: away from the axis, towards -y.
    SPAunit_vector outward = normalise(SPAvector(1, 0, 0) * (top - corner));
    if (outward.y() > 0.0)
        outward = normalise(-outward);
    const double t = 2.0;
    for (const int measure : {0, 2}) {
        SCOPED_TRACE(measure);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, 30, t, saddle_no_splits, measure));
        const std::vector<double> offsets = offsets_along(document.pipes()[1]->get_Body(), corner, outward);
        ASSERT_EQ(offsets.size(), 2u);
        EXPECT_NEAR(offsets[0], measure == 0 ? -t : 0.0, 1e-6);
        EXPECT_NEAR(offsets[1], measure == 0 ? 0.0 : t, 1e-6);
    }
}

// At the smallest angle the saddle is not widened: two halves and no
// triangles; wider, two triangles join them. Split 90 and 270 each split a
// half, and together also the main pipe.
TEST(Saddle, TheSmallestAngleGivesNoTriangles)
{
    double hc = 0.0;
    double smallest = 0.0;
    ASSERT_TRUE(pipes::ComputeSaddleMinAngle(300, 100, 300, &hc, &smallest));
    struct Case {
        double angle;
        RoundSplitFlags splits;
        int main_lumps, saddle_lumps;
    };
    const Case cases[] = {{smallest * saddle_degrees, saddle_no_splits, 1, 2},
                          {30, saddle_no_splits, 1, 4},
                          {smallest * saddle_degrees, saddle_default_splits, 2, 4},
                          {30, RoundSplitFlags{true, true, true, true}, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.saddle_lumps);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, c.angle, 2, c.splits, 0));
        ASSERT_EQ(document.pipes().size(), 2u);
        EXPECT_EQ(saddle_lump_count(document.pipes()[0]->get_Body()), c.main_lumps);
        EXPECT_EQ(saddle_lump_count(document.pipes()[1]->get_Body()), c.saddle_lumps);
    }
}

TEST(Saddle, RefusedInputLeavesTheModelUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RecordingPipeDocument document;
    const int before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 150, 250, 30, 2, saddle_default_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, 20, 2, saddle_default_splits, 0));
    // The footprint reaching an end: r0 lies at x = -136.602540.
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 300, 136.60254037844385, 30, 2, saddle_default_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 300, 100, 30, 2, saddle_default_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 300, 400, 30, 2, saddle_default_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, nan, 2, saddle_default_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, 30, -1, saddle_default_splits, 0));
    // Hanging under the pipe, the top must still clear it.
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, -150, 250, 30, 2, saddle_default_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 0, 250, 30, 2, saddle_default_splits, 0));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, 30, 2, saddle_default_splits, 0));
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
}

// A tool that misses the sheet leaves no face holding a point off it: the
// cut reports failure (the saddle's build then fails as a whole).
TEST(ImprintAndKeepFace, FailsWhenNoFaceHoldsThePoint)
{
    SPAunit_vector normal;
    BODY* sheet = pipes::make_quad_sheet(SPAposition(0, 0, 0), SPAposition(10, 0, 0), SPAposition(10, 10, 0),
                                         SPAposition(0, 10, 0), normal);
    BODY* tool = pipes::make_polyline_strip_tool({SPAposition(5, -5, -5), SPAposition(5, -5, 5)},
                                                 SPAunit_vector(0, 1, 0), 30);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(tool, nullptr);
    BODY* kept = sheet;
    EXPECT_FALSE(pipes::imprint_and_keep_face(kept, tool, SPAposition(50, 50, 0)));
    EXPECT_FALSE(pipes::imprint_and_keep_face(kept, nullptr, SPAposition(2, 2, 0)));
    // The strip at x = 5 cuts the square in two; the half holding (2, 2)
    // is kept.
    ASSERT_TRUE(pipes::imprint_and_keep_face(kept, tool, SPAposition(2, 2, 0)));
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(kept, faces).ok());
    ASSERT_EQ(faces.count(), 1);
    EXPECT_NEAR(face_area(static_cast<FACE*>(faces[0])), 50.0, 1e-9);
    api_del_entity(kept);
    api_del_entity(tool);
}

}  // namespace
