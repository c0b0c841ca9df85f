// The flat-body curve conversion of the SAT and STEP exports, run with the
// real edge-to-contour conversion installed as the application does.
#include "export/contours/flat_body_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "export/contours_geo/export_contour.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "export/contours/face_contours.h"
#include "export/contours/sheet_bodies.h"

namespace {

// A flat plate 100 x 60 in z = 0 with a round hole of radius 10 about
// (25, 30) and an elliptical hole 30 x 16 about (70, 30): a sheet, one face.
constexpr double circle_radius = 10.0;
constexpr double ellipse_major = 15.0;
constexpr double ellipse_minor = 8.0;
// Works out to 6000 - 314.16 - 376.99, about 5308.85. The ellipse enters with its exact area, so a
// sheet whose ellipse has become arcs can only come close to this value.
const double plate_area = 100.0 * 60.0 - M_PI * circle_radius * circle_radius - M_PI * ellipse_major * ellipse_minor;

// Joins the edges into a wire body and covers that same body, which is why the wire is what gets
// returned. The edges belong to the body from then on, so callers delete the body and not the
// edges.
BODY* covered(std::vector<EDGE*> edges)
{
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_ewire(static_cast<int>(edges.size()), edges.data(), wire).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(wire, nullptr, faces).ok());
    return wire;
}

BODY* plate_with_round_and_elliptical_holes()
{
    std::vector<EDGE*> sides(4);
    const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], sides[i]).ok());
    BODY* plate = covered(sides);
    EDGE* circle = nullptr;
    // Equal start and end angles give the full circle, so this one edge closes the loop by itself.
    EXPECT_TRUE(api_curve_arc({25, 30, 0}, circle_radius, 0, 0, circle).ok());
    // The plate goes second because it is the body that keeps the result. The covered circle is
    // the tool and is not used again.
    EXPECT_TRUE(api_subtract(covered({circle}), plate).ok());
    EDGE* ellipse = nullptr;
    EXPECT_TRUE(
        api_curve_ellipse({70, 30, 0}, {70 + ellipse_major, 30, 0}, ellipse_minor / ellipse_major, 0, 0, ellipse).ok());
    EXPECT_TRUE(api_subtract(covered({ellipse}), plate).ok());
    return plate;
}

// The cast holds because api_get_edges puts nothing but edges into the list.
std::vector<EDGE*> edges_of(ENTITY* body)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_edges(body, list).ok());
    std::vector<EDGE*> edges;
    for (ENTITY* e : list)
        edges.push_back(static_cast<EDGE*>(e));
    return edges;
}

// The kernel also stores circles as ELLIPSE, with a radius ratio of 1, so the type check alone
// can't tell them apart. The plate's ellipse has the ratio 8 / 15, about 0.533, and passes; a
// circular arc does not.
bool is_true_ellipse(const EDGE* edge)
{
    return is_ELLIPSE(edge->geometry()) &&
           std::abs(static_cast<const ELLIPSE*>(edge->geometry())->radius_ratio() - 1.0) > 1e-9;
}

// Uses EXPECT because ASSERT needs a function that returns void. An empty list therefore gives
// nullptr, which the caller has to check.
FACE* only_face(ENTITY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    EXPECT_EQ(faces.iteration_count(), 1);
    return faces.iteration_count() > 0 ? static_cast<FACE*>(faces[0]) : nullptr;
}

// Takes the first contour as the outer one. The length is measured on a wire made of copies, so
// the face keeps its own edges and the wire can be deleted afterwards.
double outer_loop_length(FACE* face)
{
    std::vector<ENTITY_LIST> loops;
    collect_face_contours(face, loops);
    EXPECT_FALSE(loops.empty());
    if (loops.empty())
        return 0.0;
    BODY* wire = make_wire_from_edge_copies(loops[0]);
    EXPECT_NE(wire, nullptr);
    double length = 0.0;
    if (wire != nullptr) {
        EXPECT_TRUE(api_wire_len(wire, length).ok());
        api_delent(wire);
    }
    return length;
}

// Each test gets a fresh plate. Sheets that a conversion puts into bodies_ belong to the fixture
// and are deleted with the plate, so a test that empties the list must delete them first.
class FlatBodyCurves : public ::testing::Test {
protected:
    void SetUp() override { plate_ = plate_with_round_and_elliptical_holes(); }
    void TearDown() override
    {
        for (ENTITY* e : bodies_)
            api_delent(e);
        api_delent(plate_);
    }
    outcome convert(int ellipse_arcs)
    {
        return convert_flat_body_curves(bodies_, plate_, ellipse_arcs, spline_to_lines, 8, 0.01, 1e6);
    }

    BODY* plate_ = nullptr;
    ENTITY_LIST bodies_;
};

TEST_F(FlatBodyCurves, EachHorizontalFaceBecomesASheetOfLinesAndArcs)
{
    for (const int arcs : {8, 16}) {
        SCOPED_TRACE(arcs);
        // The second pass must not count the sheets of the first. Clearing the list without
        // deleting them would leak them, and deleting without clearing would leave dead pointers
        // for TearDown.
        for (ENTITY* e : bodies_)
            api_delent(e);
        bodies_.clear();
        ASSERT_TRUE(convert(arcs).ok());
        ASSERT_EQ(bodies_.iteration_count(), 1);
        for (ENTITY* sheet : bodies_) {
            FACE* face = only_face(sheet);
            ASSERT_NE(face, nullptr);
            SPAposition centroid;
            double area = 0.0;
            ASSERT_TRUE(get_planar_face_properties(face, centroid, area));
            // Arcs stand in for the ellipse: its area changes a little, the
            // rest of the face not at all.
            EXPECT_NEAR(area, plate_area, arcs == 8 ? 1.0 : 0.1);
            // The outline is 2 * (100 + 60) = 320 long. The round hole would give only 62.8, so
            // this also shows that the outer loop comes first.
            EXPECT_NEAR(outer_loop_length(face), 320.0, 1e-6);
            std::vector<ENTITY_LIST> loops;
            collect_face_contours(face, loops);
            EXPECT_EQ(loops.size(), 3u);  // both holes cut out
            int ellipse_arcs = 0;
            for (EDGE* edge : edges_of(sheet)) {
                EXPECT_FALSE(is_true_ellipse(edge));
                const SPAposition mid = edge->mid_pos();
                // Scaled by its half axes, a point on the ellipse lies at distance 1, so 1.2
                // leaves room for the arcs. The nearest other midpoint, that of the right side at
                // (100, 30), lies at 30 / 15 = 2 and is not counted.
                if (std::hypot((mid.x() - 70) / ellipse_major, (mid.y() - 30) / ellipse_minor) < 1.2) {
                    ++ellipse_arcs;
                    EXPECT_TRUE(is_ELLIPSE(edge->geometry()));  // a circular arc
                }
            }
            // The requested number is for the whole ellipse, not for a quarter of it.
            EXPECT_EQ(ellipse_arcs, arcs);
        }
    }
}

TEST_F(FlatBodyCurves, TheInputBodyIsLeftAsItWas)
{
    const std::size_t edges_before = edges_of(plate_).size();
    int ellipses_before = 0;
    for (EDGE* edge : edges_of(plate_))
        ellipses_before += is_true_ellipse(edge) ? 1 : 0;
    // Without a true ellipse in the input, the comparison after the conversion would pass without
    // showing anything.
    ASSERT_GT(ellipses_before, 0);
    ASSERT_TRUE(convert(8).ok());
    EXPECT_EQ(edges_of(plate_).size(), edges_before);
    int ellipses_after = 0;
    for (EDGE* edge : edges_of(plate_))
        ellipses_after += is_true_ellipse(edge) ? 1 : 0;
    EXPECT_EQ(ellipses_after, ellipses_before);
    for (ENTITY* sheet : bodies_)
        EXPECT_NE(sheet, plate_);
}

TEST_F(FlatBodyCurves, FacesNotNormalToZAreLeftOut)
{
    // Tipped about X, no face of the plate is horizontal in model space.
    ASSERT_TRUE(api_apply_transf(plate_, rotate_transf(M_PI / 6, SPAvector(1, 0, 0))).ok());
    // The face normal now leans 30 degrees away from Z. Leaving out every face is still a success,
    // with an empty list as the result.
    ASSERT_TRUE(convert(8).ok());
    EXPECT_EQ(bodies_.iteration_count(), 0);

    // Of a solid plate only the top and the bottom are taken.
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, -2}, {100, 60, 0}, block).ok());
    EXPECT_TRUE(convert_flat_body_curves(bodies_, block, 8, spline_to_lines, 8, 0.01, 1e6).ok());
    // The block goes before its sheets are measured, so the sheets must be bodies of their own
    // that don't lean on the input's topology.
    api_delent(block);
    ASSERT_EQ(bodies_.iteration_count(), 2);
    for (ENTITY* sheet : bodies_) {
        SPAposition centroid;
        double area = 0.0;
        ASSERT_TRUE(get_planar_face_properties(only_face(sheet), centroid, area));
        // Top and bottom are both 100 x 60. One of the four sides would give 200 or 120 instead.
        EXPECT_NEAR(area, 6000.0, 1e-6);
    }
}

// A wire has edges but no face to convert. That counts as success with no sheets, not as an error.
TEST_F(FlatBodyCurves, ABodyWithoutFacesGivesNothing)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line({0, 0, 0}, {10, 0, 0}, line).ok());
    EDGE* edges[] = {line};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    EXPECT_TRUE(convert_flat_body_curves(bodies_, wire, 8, spline_to_lines, 8, 0.01, 1e6).ok());
    EXPECT_EQ(bodies_.iteration_count(), 0);
    api_delent(wire);
}

}  // namespace
