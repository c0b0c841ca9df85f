// SAT records of the B-rep: every entity kind saved, restored and saved
// again gives the same text at each save version; hand-written files in
// the standard layout load; files with broken links are refused.

#include "sat_test_support.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/bs3_surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/pcurve.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"

#include <functional>
#include <numbers>

#include <ostream>

namespace {

using maker = std::function<ENTITY*()>;

ENTITY* block()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_block({0, 0, 0}, {20, 10, 5}, b).ok());
    return b;
}

ENTITY* cylinder()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 10}, 5, 5, 5, nullptr, b).ok());
    return b;
}

// The base has radii 5 and 3, and its major axis is given as (1, 1, 0), so the saved ellipse is
// not lined up with x or y.
ENTITY* elliptic_frustum()
{
    BODY* b = nullptr;
    const SPAposition x(1, 1, 0);
    EXPECT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 8}, 5, 3, 2, &x, b).ok());
    return b;
}

// The last radius of 0 closes the cone to a point instead of a top face.
ENTITY* cone_to_apex()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_frustum(6, 4, 4, 0, b).ok());
    return b;
}

ENTITY* sphere_body()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_sphere({1, 2, 3}, 4, b).ok());
    return b;
}

// Line, arc and spline joined end to end at (10, 0, 0) and (10, 10, 0). The wire stays open, since
// it starts at (0, 0, 0) and stops at (0, 10, 0), and the spline's middle point at z = 1 lifts it
// out of the plane.
ENTITY* wire_body()
{
    EDGE* e[3] = {};
    EXPECT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, e[0]).ok());
    EXPECT_TRUE(api_curve_arc_3pt({10, 0, 0}, {15, 5, 0}, {10, 10, 0}, false, e[1]).ok());
    const SPAposition pts[] = {{10, 10, 0}, {5, 12, 1}, {0, 10, 0}};
    EXPECT_TRUE(api_curve_spline(3, pts, nullptr, nullptr, e[2]).ok());
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_ewire(3, e, b).ok());
    return b;
}

// Four lines closed into a 4 by 3 rectangle, which is then covered in place: the body returned is
// the wire body, now with a face.
ENTITY* covered_sheet()
{
    EDGE* e[4] = {};
    const SPAposition p[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(api_mk_ed_line(p[i], p[(i + 1) % 4], e[i]).ok());
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_ewire(4, e, b).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(b, nullptr, faces).ok());
    return b;
}

ENTITY* moved_block()
{
    BODY* b = static_cast<BODY*>(block());
    // The sine and cosine of 0.3 have no short decimal form, so the matrix entries test that
    // digits survive the text.
    b->set_transform(new TRANSFORM(rotate_transf(0.3, SPAvector(0, 0, 1)) * translate_transf(SPAvector(1, 2, 3))));
    return b;
}

// A quarter of a cylinder of radius 10 and height 10, exact because it is rational. At the middle
// of u the weights give x = (2.5 + 5w) / (0.5 + 0.5w) = 7.071, which is 10 times the cosine of 45
// degrees.
bs3_surface quarter_cylinder_patch()
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.num_u = 3;
    d.num_v = 2;
    // End knots are repeated as often as the degree, not once more: 3 control points of degree 2
    // take 4 knots, and 2 of degree 1 take 2.
    d.knots_u = {0, 0, 1, 1};
    d.knots_v = {0, 10};
    const double w = std::numbers::sqrt2 / 2;
    // The u index runs fastest: the first three points are the arc at z = 0, the next three the
    // same arc at z = 10. The weights follow the same order.
    d.ctrlpts = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    d.weights = {1, w, 1, 1, w, 1};
    return bs3_surface_from_ctrlpts(d);
}

ENTITY* spline_surface() { return new SPLINE(spline(quarter_cylinder_patch(), true)); }

ENTITY* torus_surface()
{
    // The minor radius is negative, so its sign has to survive the round trip as well as its size.
    return new TORUS(torus(SPAposition(1, 2, 3), SPAunit_vector(0, 1, 0), 10, -2, SPAunit_vector(1, 0, 0), true));
}

// A quarter circle of radius 5 as one rational quadratic span, with the middle weight at the
// cosine of 45 degrees.
ENTITY* rational_intcurve()
{
    const double w = std::numbers::sqrt2 / 2;
    const SPAposition pts[] = {{5, 0, 0}, {5, 5, 0}, {0, 5, 0}};
    const double weights[] = {1, w, 1};
    const double knots[] = {0, 0, 1, 1};
    bs3_curve bs = bs3_curve_from_ctrlpts(2, true, false, false, 3, pts, weights, SPAresabs, 4, knots, 0.0);
    EXPECT_NE(bs, nullptr);
    return new INTCURVE(intcurve(bs));
}

// A straight line in the plane's parameter space from (0, 0) to (20, 0), its parameter running
// from 0 to 20. REVERSED makes the record carry a sense other than forward.
ENTITY* pcurve_on_plane()
{
    auto def = std::make_shared<pcurve_definition>();
    def->bs2.degree = 1;
    def->bs2.knot_values = {0, 20};
    def->bs2.knot_mults = {1, 1};
    def->bs2.ctrlpts = {{0, 0}, {20, 0}};
    def->surf = std::make_shared<plane>(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1));
    return new PCURVE(def, REVERSED);
}

ENTITY* plain_geometry_list()
{
    // Several kinds side by side under one body-less list entry each.
    return new APOINT(SPAposition(1.5, -2.25, 1e-7));
}

// A unit direction that normalising once more would move in its last bits,
// as the directions of slanted punches, ducts and transitions are: a read
// that normalised it again would write other digits.
SPAunit_vector restless_direction()
{
    for (int k = 1; k < 1000; ++k) {
        const SPAunit_vector once(1.0, k / 7.0, k / 13.0);
        const SPAunit_vector twice(once.x(), once.y(), once.z());
        // The comparison is exact on purpose: a tolerance would hide the last-bit changes this
        // search is looking for.
        if (once.x() != twice.x() || once.y() != twice.y() || once.z() != twice.z())
            return once;
    }
    ADD_FAILURE() << "every direction tried normalises to itself";
    return SPAunit_vector(0, 0, 1);
}

ENTITY* slanted_straight() { return new STRAIGHT(SPAposition(1, 2, 3), restless_direction()); }
ENTITY* slanted_plane() { return new PLANE(SPAposition(1, 2, 3), restless_direction()); }
ENTITY* slanted_ellipse()
{
    const SPAunit_vector normal = restless_direction();
    // The major axis is 7.5 long and square to the normal; the ratio 0.5 makes the minor axis
    // 3.75.
    return new ELLIPSE(SPAposition(4, 5, 6), normal, 7.5 * perpendicular_direction(normal), 0.5);
}

// Holds a function rather than an entity, so that each test builds its own fresh one when it runs
// and can lose it at the end.
struct round_trip_case {
    const char* name;
    maker make;
};

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
const round_trip_case cases[] = {
    {"block", block},
    {"cylinder", cylinder},
    {"elliptic_frustum", elliptic_frustum},
    {"cone_to_apex", cone_to_apex},
    {"sphere", sphere_body},
    {"wire_body", wire_body},
    {"covered_sheet", covered_sheet},
    {"moved_block", moved_block},
    {"spline_surface", spline_surface},
    {"torus_surface", torus_surface},
    {"rational_intcurve", rational_intcurve},
    {"pcurve", pcurve_on_plane},
    {"point", plain_geometry_list},
    {"slanted_straight", slanted_straight},
    {"slanted_plane", slanted_plane},
    {"slanted_ellipse", slanted_ellipse},
    {"transform", [] { return static_cast<ENTITY*>(new TRANSFORM(scale_transf(2.5))); }},
};

// Lets gtest print the case by name when it shows a parameter, instead of dumping the bytes of the
// struct.
void PrintTo(const round_trip_case& c, std::ostream* os) { *os << c.name; }

class SatRoundTrip : public ::testing::TestWithParam<std::tuple<round_trip_case, int>> {};

// Equal text is the measure of an unchanged entity, so no kind needs its own comparison code.
// Anything lost or altered by the read shows up in the second save, provided that the first save
// wrote it.
TEST_P(SatRoundTrip, SaveRestoreSaveGivesTheSameText)
{
    const auto& [c, version] = GetParam();
    ENTITY* original = nullptr;
    // Several makers create entities with a bare new, outside any api call, so the maker runs
    // inside api_run and its outcome is checked before the pointer is used.
    ASSERT_TRUE(api_run([&] { original = c.make(); }).ok());
    ASSERT_NE(original, nullptr);
    const std::string first = save_text(original, version);
    ENTITY_LIST restored;
    // The saved text passes through with_header for the read, while the comparison below uses the
    // text without it.
    const outcome r = api_restore_checked(with_header(first), restored);
    ASSERT_TRUE(r.ok()) << r.message() << "\n" << first;
    // front() is safe to write here because gtest evaluates the streamed message just when the
    // check fails, which means there is at least one warning.
    EXPECT_TRUE(r.warnings().empty()) << r.warnings().front();
    ASSERT_EQ(restored.iteration_count(), 1);
    EXPECT_STREQ(restored[0]->type_name(), original->type_name());
    // Both saves use the same version, so a difference in the text comes from the round trip and
    // not from the format.
    EXPECT_EQ(save_text(restored, version), first);
    original->lose();
    restored[0]->lose();
}

// Every case is run at every version: 17 cases at 4 versions make 68 tests.
INSTANTIATE_TEST_SUITE_P(AllKinds, SatRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(cases), ::testing::Values(700, 1000, 1400, 2400)),
                         [](const auto& info) {
                             // Gives names such as block_700.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A failed restore is recorded but does not stop the test, so callers assert the number of
// entities before they use top[0]. They also have to lose what was loaded. Pass result to look at
// the outcome as well.
ENTITY_LIST load(const std::string& file, outcome* result = nullptr)
{
    ENTITY_LIST top;
    const outcome r = api_restore_checked(read_file_text(std::string(BREP_TEST_DATA) + "/" + file), top);
    EXPECT_TRUE(r.ok()) << r.message();
    if (result != nullptr)
        *result = r;
    return top;
}

int count(outcome (*lister)(ENTITY*, ENTITY_LIST&), ENTITY* e)
{
    ENTITY_LIST l;
    EXPECT_TRUE(lister(e, l).ok());
    return l.iteration_count();
}

TEST(HandWrittenSat, BlockLoadsWithItsTopologyAndSkipsTheColour)
{
    outcome r;
    ENTITY_LIST top = load("block_700.sat", &r);
    ASSERT_EQ(top.iteration_count(), 1);
    ASSERT_TRUE(is_BODY(top[0]));
    EXPECT_EQ(count(api_get_faces, top[0]), 6);
    EXPECT_EQ(count(api_get_edges, top[0]), 12);
    EXPECT_EQ(count(api_get_vertices, top[0]), 8);
    ENTITY_LIST edges;
    api_get_edges(top[0], edges);
    double total = 0;
    for (ENTITY* e : edges)
        total += static_cast<EDGE*>(e)->length();
    // A block has four edges in each direction, so the lengths add up to 4 * 35 = 140 in whatever
    // order the edges are listed.
    EXPECT_NEAR(total, 4 * (20 + 10 + 5), 1e-9);
    top[0]->lose();
}

TEST(HandWrittenSat, CylinderLoadsAtBothVersions)
{
    for (const char* file : {"cylinder_700.sat", "cylinder_1400.sat"}) {
        SCOPED_TRACE(file);
        ENTITY_LIST top = load(file);
        ASSERT_EQ(top.iteration_count(), 1);
        ENTITY_LIST faces;
        api_get_faces(top[0], faces);
        ASSERT_EQ(faces.iteration_count(), 3);
        // Relies on the side being listed before the two end faces. The is_CONE assertion guards
        // the cast that follows, as a cylinder is held as a cone.
        const FACE* side = static_cast<FACE*>(faces[0]);
        ASSERT_TRUE(is_CONE(side->geometry()));
        const cone& c = static_cast<CONE*>(side->geometry())->def();
        EXPECT_TRUE(c.cylinder());
        EXPECT_NEAR(c.base.major_radius(), 5.0, 1e-12);
        SPAposition p;
        c.eval(SPApar_pos(1.0, 0.0), p);  // u scale 5: one unit is 5 mm up
        EXPECT_NEAR(p.z(), 5.0, 1e-12);
        EXPECT_EQ(count(api_get_edges, top[0]), 2);
        ENTITY_LIST edges;
        api_get_edges(top[0], edges);
        // The full circle of radius 5, so each end of the cylinder is bounded by one closed edge.
        EXPECT_NEAR(static_cast<EDGE*>(edges[0])->length(), 10 * std::numbers::pi, 1e-9);
        top[0]->lose();
    }
}

TEST(HandWrittenSat, BsplineSheetEvaluatesAsItsControlNet)
{
    ENTITY_LIST top = load("bspline_sheet_1400.sat");
    ASSERT_EQ(top.iteration_count(), 1);
    ENTITY_LIST faces;
    api_get_faces(top[0], faces);
    ASSERT_EQ(faces.iteration_count(), 1);
    const FACE* f = static_cast<FACE*>(faces[0]);
    ASSERT_TRUE(is_SPLINE(f->geometry()));
    EXPECT_EQ(f->sides(), DOUBLE_SIDED);
    const surface& s = f->geometry()->equation();
    SPAposition p;
    // The sheet is flat and its parameters equal x and y, so the point at (7.5, 2.5) can be
    // checked directly against them.
    s.eval(SPApar_pos(7.5, 2.5), p);
    EXPECT_NEAR(p.x(), 7.5, 1e-12);
    EXPECT_NEAR(p.y(), 2.5, 1e-12);
    EXPECT_NEAR(p.z(), 0.0, 1e-12);
    EXPECT_EQ(bs3_surface_ncu(static_cast<SPLINE*>(f->geometry())->def().sur()), 2);
    top[0]->lose();
}

// Curves and surfaces defined by other geometry are read through the
// B-spline they carry; what carries none is skipped with a warning. Nested
// definitions and strings holding braces or '#' are passed over cleanly.
TEST(HandWrittenSat, ProceduralGeometryIsReadThroughItsApproximation)
{
    // The edge's curve is a surfintcur that carries a degree 1 spline from (0, 0, 0) to (10, 0,
    // 0). After it come two planes, a nested exactsur in braces of its own, and the string "a}b#c"
    // given by its length of 5. Taking the brace or '#' inside that string as a delimiter would
    // end the record too early.
    const std::string wire = R"(700 0 1 0
4 Test 11 ACIS 7.0 NT 24 Mon Jan 13 10:00:00 2025
1 9.9999999999999995e-07 1e-10
-0 body $-1 -1 $-1 $-1 $1 $-1 #
-1 wire $-1 -1 $-1 $-1 $2 $0 $-1 out #
-2 coedge $-1 -1 $-1 $2 $2 $-1 $3 forward $1 $-1 #
-3 edge $-1 -1 $-1 $4 0 $5 1 $2 $6 forward @7 unknown #
-4 vertex $-1 -1 $-1 $3 $7 #
-5 vertex $-1 -1 $-1 $3 $8 #
-6 intcurve-curve $-1 -1 $-1 forward { surfintcur full nubs 1 open 2 0 1 1 1 0 0 0 10 0 0
 0 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I plane 0 0 0 0 1 0 1 0 0 forward_v I I I I nullbs nullbs I I 0 0 0
 F 1 F 0 { exactsur full nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 0 0 0 1 0 0 0 1 0 1 1 0
 0 0 0 0 0 0 0 F 1 F 0 F 1 F 0 } @5 a}b#c 7 } I I #
-7 point $-1 -1 $-1 0 0 0 #
-8 point $-1 -1 $-1 10 0 0 #
End-of-ACIS-data
)";
    ENTITY_LIST top;
    const outcome r = api_restore_checked(wire, top);
    ASSERT_TRUE(r.ok()) << r.message();
    // One warning is expected for the whole curve; the exactsur nested inside it adds none.
    ASSERT_EQ(r.warnings().size(), 1u);
    EXPECT_NE(r.warnings()[0].find("surfintcur"), std::string::npos);
    ENTITY_LIST edges;
    api_get_edges(top[0], edges);
    ASSERT_EQ(edges.iteration_count(), 1);
    EXPECT_TRUE(is_INTCURVE(static_cast<EDGE*>(edges[0])->geometry()));
    // The length comes from the spline's end points, 10 apart, although the edge's parameters run
    // just from 0 to 1.
    EXPECT_NEAR(static_cast<EDGE*>(edges[0])->length(), 10.0, 1e-12);
    top[0]->lose();

    // This offset surface gives a plane and a distance of 1.5 but no spline, so there is nothing
    // to read it through.
    const std::string offset = R"(700 0 1 0
4 Test 11 ACIS 7.0 NT 24 Mon Jan 13 10:00:00 2025
1 9.9999999999999995e-07 1e-10
-0 spline-surface $-1 -1 $-1 forward { offsur plane 0 0 0 0 0 1 1 0 0 forward_v I I I I 1.5 F } I I I I #
End-of-ACIS-data
)";
    ENTITY_LIST surfaces;
    const outcome r2 = api_restore_checked(offset, surfaces);
    ASSERT_TRUE(r2.ok()) << r2.message();
    ASSERT_EQ(r2.warnings().size(), 1u);
    EXPECT_NE(r2.warnings()[0].find("offsur"), std::string::npos);
    ASSERT_TRUE(is_SPLINE(surfaces[0]));
    // The record still yields a SPLINE entity, but one without a surface: code that uses sur() has
    // to expect null here.
    EXPECT_EQ(static_cast<SPLINE*>(surfaces[0])->def().sur(), nullptr);
    surfaces[0]->lose();
}

// Broken links in a file: the restore fails and keeps nothing.
TEST(HandWrittenSat, BrokenTopologyIsRefused)
{
    const std::string good = read_file_text(std::string(BREP_TEST_DATA) + "/cylinder_700.sat");
    struct edit {
        const char* what;
        const char* from;
        const char* to;
    };
    // Each edit changes a single reference and leaves the rest of the record as it was. In the
    // last one, coedges 13 and 15 are partners on edge 17, and 15 is made to name 14 instead.
    const edit edits[] = {
        {"coedge names another loop", "-13 coedge $-1 -1 $-1 $13 $13 $15 $17 forward $6",
         "-13 coedge $-1 -1 $-1 $13 $13 $15 $17 forward $7"},
        {"face without its shell", "-4 face $-1 -1 $-1 $5 $8 $2", "-4 face $-1 -1 $-1 $5 $8 $-1"},
        {"edge pointing at a face", "-17 edge $-1 -1 $-1 $21", "-17 edge $-1 -1 $-1 $3"},
        {"partner on another edge", "-15 coedge $-1 -1 $-1 $15 $15 $13 $17", "-15 coedge $-1 -1 $-1 $15 $15 $14 $17"},
    };
    for (const edit& e : edits) {
        SCOPED_TRACE(e.what);
        std::string text = good;
        const auto at = text.find(e.from);
        // Guards against a data file that has changed: without a match the replace below would
        // throw instead of showing which edit no longer applies.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(e.from).size(), e.to);
        ENTITY_LIST top;
        const outcome r = api_restore_checked(text, top);
        EXPECT_FALSE(r.ok());
        // The list must stay empty after a refusal, which is why there is nothing to lose here.
        EXPECT_EQ(top.iteration_count(), 0);
    }
}

}  // namespace
