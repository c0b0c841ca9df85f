// Parts made by the engine's own operations, through the bridge and back:
// shared faces, many holes, curved faces that need seams.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// nx x ny unit squares sewn into one sheet, its corner at (x0, y0).
TopoDS_Shape grid_sheet(int nx, int ny, double x0, double y0)
{
    // Every square starts as a separate face with its own four edges. The tolerance of 1e-6 is
    // tiny against the unit side, so sewing joins only sides that coincide.
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            // For grid_sheet(4, 6, 0.5, 0.5) the squares cover x from 0.5 to 4.5 and y from 0.5 to
            // 6.5.
            const double x = x0 + i, y = y0 + j;
            BRepBuilderAPI_MakePolygon poly(gp_Pnt(x, y, 0), gp_Pnt(x + 1, y, 0), gp_Pnt(x + 1, y + 1, 0),
                                            gp_Pnt(x, y + 1, 0), true);
            sewing.Add(BRepBuilderAPI_MakeFace(poly.Wire(), true).Face());
        }
    // The joining happens here, so this has to come after the last Add and before SewedShape is
    // asked for.
    sewing.Perform();
    return sewing.SewedShape();
}

// A 10n x 10n x 2 plate with n x n holes of radius 3 through it.
TopoDS_Shape holed_plate(int n)
{
    // The pins go into one compound so that a single cut takes them all. Their centres are 10
    // apart and their radius is 3, so no two of them touch.
    TopoDS_Compound pins;
    BRep_Builder b;
    b.MakeCompound(pins);
    // Each pin runs from z = -1 to 3 while the plate fills 0 to 2, so no pin ends flush with a
    // plate face. For n = 3 the centres lie at 5, 15 and 25.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b.Add(pins, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 * i + 5, 10 * j + 5, -1), gp::DZ()), 3, 4).Shape());
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10.0 * n, 10.0 * n, 2).Shape(), pins).Shape();
}

// The map holds a shape once whatever its orientation, so a face shared by two shells counts once,
// where walking the shells would meet it twice.
int unique_count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(s, kind, map);
    return map.Extent();
}

// Takes the listing function as a pointer, so one helper counts faces, shells or lumps.
int count(outcome (*list)(ENTITY*, ENTITY_LIST&), ENTITY* e)
{
    ENTITY_LIST l;
    list(e, l);
    return l.iteration_count();
}

// A failed measurement is reported but does not stop the test; the caller then compares with
// whatever area holds, which starts at 0.
double area_of(BODY* b)
{
    double area = 0, accuracy = 0;
    EXPECT_TRUE(api_ent_area(b, 0, area, accuracy).ok());
    return area;
}

// The caller passes in the shape because its maps between engine sub-shapes and entities are
// needed after the import. The caller also deletes the body. A failure here is not fatal, so
// callers must check the result for null before using it.
BODY* import(const TopoDS_Shape& s, occ_shape& shape)
{
    // Copying a TopoDS_Shape copies a light handle, so the sub-shapes stay the very ones the
    // caller has in s.
    shape.set_native(std::make_shared<TopoDS_Shape>(s));
    BODY* body = nullptr;
    const outcome r = api_occ_to_body(shape, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

// Every sub-shape of the engine's maps to its own entity and back.
void expect_one_to_one(const occ_shape& shape)
{
    // One set serves faces and edges alike, so an entity handed out twice fails even if it was
    // once for a face and once for an edge. Indexes start at 1.
    std::set<const ENTITY*> seen;
    for (int i = 1; i <= shape.face_count(); ++i) {
        const ENTITY* f = shape.face(i);
        ASSERT_NE(f, nullptr) << "face " << i;
        EXPECT_TRUE(seen.insert(f).second) << "face " << i;
        EXPECT_EQ(shape.index_of(f), i);
    }
    for (int i = 1; i <= shape.edge_count(); ++i) {
        const ENTITY* e = shape.edge(i);
        ASSERT_NE(e, nullptr) << "edge " << i;
        EXPECT_TRUE(seen.insert(e).second) << "edge " << i;
        EXPECT_EQ(shape.index_of(e), i);
    }
}

// The second sheet is shifted by half a square, so its edges cut the squares of the first. That
// gives many small faces in the overlap, and these must not be doubled when the two shells become
// one.
TEST(EngineParts, FusedSheetsSharingFacesBecomeOneSheetWithEachFaceOnce)
{
    // The fuse returns two shells sharing their overlap.
    const TopoDS_Shape fused = BRepAlgoAPI_Fuse(grid_sheet(4, 6, 0, 0), grid_sheet(4, 6, 0.5, 0.5)).Shape();
    occ_shape shape;
    BODY* body = import(fused, shape);
    ASSERT_NE(body, nullptr);
    std::string fault;
    EXPECT_TRUE(check_body_links(body, fault)) << fault;
    EXPECT_EQ(count(api_get_faces, body), unique_count(fused, TopAbs_FACE));
    // The shared faces connect the two shells, so a single shell in a single lump is expected.
    EXPECT_EQ(count(api_get_shells, body), 1);
    EXPECT_EQ(count(api_get_lumps, body), 1);
    expect_one_to_one(shape);
    // Union of two 4 x 6 rectangles overlapping by 3.5 x 5.5.
    EXPECT_NEAR(area_of(body), 2 * 24 - 3.5 * 5.5, 1e-6);
    api_delent(body);
}

// The sheets cover x from 0 to 2 and from 5 to 7, so they share nothing: two lumps, and 2 * 4 unit
// faces with a total area of 8.
TEST(EngineParts, SeparateSheetsStaySeparate)
{
    TopoDS_Compound both;
    BRep_Builder b;
    b.MakeCompound(both);
    b.Add(both, grid_sheet(2, 2, 0, 0));
    b.Add(both, grid_sheet(2, 2, 5, 0));
    occ_shape shape;
    BODY* body = import(both, shape);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(count(api_get_lumps, body), 2);
    EXPECT_EQ(count(api_get_faces, body), 8);
    EXPECT_NEAR(area_of(body), 8.0, 1e-9);
    api_delent(body);
}

struct plate_case {
    const char* name;
    int holes_per_side;
};

class HoledPlate : public ::testing::TestWithParam<plate_case> {};

// Out to the engine and back: the engine accepts the shape as valid, its
// volume and area are the plate's, and the maps are one to one both ways.
TEST_P(HoledPlate, RoundTripIsValidAndKeepsVolumeAndArea)
{
    const int n = GetParam().holes_per_side;
    occ_shape in;
    BODY* body = import(holed_plate(n), in);
    ASSERT_NE(body, nullptr);
    const double side = 10.0 * n, holes = n * n;
    // With one hole this is 200 - 18 pi, about 143.45.
    const double volume = side * side * 2 - holes * std::numbers::pi * 9 * 2;
    // Top and bottom less the holes, then the four sides, then the walls of the holes. With one
    // hole: 200 - 18 pi + 80 + 12 pi, about 261.15.
    const double area =
        2 * (side * side - holes * std::numbers::pi * 9) + 4 * side * 2 + holes * 2 * std::numbers::pi * 3 * 2;
    EXPECT_NEAR(area_of(body), area, 1e-6 * area);

    occ_shape out;
    const outcome r = api_body_to_occ(body, out);
    ASSERT_TRUE(r.ok()) << r.message();
    // The reference points at the shape behind out, so out has to outlive its use.
    const TopoDS_Shape& exported = *static_cast<const TopoDS_Shape*>(out.native());
    EXPECT_TRUE(BRepCheck_Analyzer(exported).IsValid());
    GProp_GProps props;
    BRepGProp::VolumeProperties(exported, props);
    EXPECT_NEAR(props.Mass(), volume, 1e-6 * volume);
    // A single lump must come out as a plain solid, not wrapped in a compound.
    EXPECT_EQ(exported.ShapeType(), TopAbs_SOLID);

    ENTITY_LIST faces, edges;
    api_get_faces(body, faces);
    api_get_edges(body, edges);
    EXPECT_EQ(out.face_count(), faces.iteration_count());
    // Faces and edges are numbered separately, both from 1, so face 3 and edge 3 would clash in
    // one set. Edge indexes are therefore stored negated, as -3.
    std::set<int> seen;
    for (const ENTITY_LIST* l : {&faces, &edges})
        for (ENTITY* e : *l) {
            const int i = out.index_of(e);
            EXPECT_GT(i, 0) << e->type_name();
            EXPECT_TRUE(seen.insert(l == &faces ? i : -i).second);
        }
    // The seams the engine added are its own: unmapped, one per hole.
    int unmapped = 0;
    // Each comparison adds 1 for an edge without an entity. With one hole, the 12 straight edges
    // and 2 circles should be mapped and the seam should not.
    for (int i = 1; i <= out.edge_count(); ++i)
        unmapped += out.edge(i) == nullptr;
    EXPECT_EQ(out.edge_count() - unmapped, edges.iteration_count());

    occ_shape again;
    BODY* back = import(exported, again);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(area_of(back), area, 1e-6 * area);
    EXPECT_EQ(count(api_get_faces, back), faces.iteration_count());
    api_delent(back);
    api_delent(body);
}

// A 10 x 10 square with a hole of radius 2, its outer wire's four sides
// stored in the given order, as a one-face shell.
TopoDS_Shape square_with_hole(const std::vector<int>& stored_sides)
{
    // Side i runs from corner i to the next one, and side 3 closes the square back to corner 0.
    // The numbers in stored_sides refer to these sides.
    const gp_Pnt corner[4] = {gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0)};
    BRepBuilderAPI_MakePolygon polygon(corner[0], corner[1], corner[2], corner[3], true);
    std::vector<TopoDS_Edge> sides;
    for (TopExp_Explorer x(polygon.Wire(), TopAbs_EDGE); x.More(); x.Next())
        sides.push_back(TopoDS::Edge(x.Current()));
    // The low-level builder adds edges as they come, without asking that each one meets the last.
    // That is what makes an order such as {0, 2, 1, 3} possible.
    BRep_Builder b;
    TopoDS_Wire outer;
    b.MakeWire(outer);
    for (int i : stored_sides)
        b.Add(outer, sides[static_cast<std::size_t>(i)]);
    outer.Closed(true);
    const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(5, 5, 0), gp::DZ()), 2)).Edge();
    TopoDS_Wire inner;
    b.MakeWire(inner);
    // The circle turns the same way as the outer wire, so it is reversed to bound a hole.
    b.Add(inner, circle.Reversed());
    inner.Closed(true);
    BRepBuilderAPI_MakeFace face(gp_Pln(gp::XOY()), outer, true);
    face.Add(inner);
    TopoDS_Shell shell;
    b.MakeShell(shell);
    b.Add(shell, face.Face());
    return shell;
}

// However the engine stores a wire's edges, every loop of ours runs head
// to tail and closes, with each side once.
TEST(EngineParts, LoopsRunHeadToTailWhateverOrderTheWireStoresItsEdges)
{
    // The first two orders are head to tail, the second starting at side 2. The last two have
    // breaks: in {0, 2, 1, 3} side 0 ends at corner 1 but side 2 starts at corner 2.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {2, 3, 0, 1}, {0, 2, 1, 3}, {3, 1, 2, 0}};
    // These must match the corners in square_with_hole. An order starting with side 2 expects the
    // loop to start at (10, 10).
    const double corner_x[4] = {0, 10, 10, 0};
    const double corner_y[4] = {0, 0, 10, 10};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        occ_shape shape;
        BODY* body = import(square_with_hole(order), shape);
        ASSERT_NE(body, nullptr);
        std::string fault;
        EXPECT_TRUE(check_body_links(body, fault)) << fault;
        EXPECT_NEAR(area_of(body), 100 - 4 * std::numbers::pi, 1e-6);
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        ASSERT_EQ(faces.iteration_count(), 1);
        // The outer loop starts where the wire's first stored side starts.
        const SPAposition first_corner(corner_x[order[0]], corner_y[order[0]], 0);
        EXPECT_LT((static_cast<FACE*>(faces[0])->loop()->start()->start_pos() - first_corner).len(), 1e-9);
        std::vector<int> loop_sizes;
        // The outer loop has to be the first in the chain, since the sizes are compared in order.
        for (LOOP* loop = static_cast<FACE*>(faces[0])->loop(); loop != nullptr; loop = loop->next()) {
            int size = 0;
            COEDGE* c = loop->start();
            // The circle is one coedge that follows itself, so the body must run once before the
            // test, giving size 1. The limit on size ends the walk if a ring never returns to its
            // start.
            do {
                EXPECT_LT((c->end_pos() - c->next()->start_pos()).len(), 1e-9);
                c = c->next();
                ++size;
            } while (c != loop->start() && size <= 8);
            loop_sizes.push_back(size);
        }
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(loop_sizes, (std::vector<int>{4, 1}));
        api_delent(body);
    }
}

const plate_case plate_cases[] = {{"one_hole", 1}, {"three_by_three", 3}, {"eight_by_eight", 8}};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, HoledPlate, ::testing::ValuesIn(plate_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
