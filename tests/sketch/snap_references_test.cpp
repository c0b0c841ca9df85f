/*
 * Checks how a picked entity and a position on it are turned first into a snap reference and then
 * into a snap point attached to an owner. The fixture builds a flat plate whose edges and vertices
 * carry map attributes, and the searches read those attributes to fill in the reference and its
 * snap type. The tests go through edges, faces, a circle, a bend line and a vertex without a map,
 * for which a plain position point is made. The plate must be covered and mapped before a search,
 * and the owner is a separate body that receives the snap points.
 */
#include "model/objects/bend_line.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_references.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A plate 10 x 6 at the origin; every edge and vertex maps to itself.
class SnapReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const SPAposition corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
        std::vector<EDGE*> sides(4);
        // The modulo closes the loop: side 3 runs from corner 3 back to corner 0. Side 0, kept as
        // bottom, starts at (0, 0, 0) and ends at (10, 0, 0), and the tests rely on that
        // direction.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], sides[i]).ok());
        ASSERT_TRUE(api_make_ewire(4, sides.data(), plate).ok());
        ENTITY_LIST faces;
        ASSERT_TRUE(api_cover_wires(plate, nullptr, faces).ok());
        face = static_cast<FACE*>(faces[0]);
        bottom = sides[0];
        ASSERT_TRUE(api_run([&] {
                        ENTITY_LIST edges, vertices;
                        get_edges(plate, edges);
                        get_vertices(plate, vertices);
                        // The numbers 3 and 1 come back in the tests as generation count and side.
                        // The vertices get 2 as their count, so a reference taken from the wrong
                        // kind of map would show.
                        for (ENTITY* e : edges)
                            new edgemap(e, static_cast<EDGE*>(e), 3, 1);
                        for (ENTITY* v : vertices)
                            new vertexmap(v, static_cast<VERTEX*>(v), 2, 1);
                    }).ok());
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), owner).ok());
    }
    void TearDown() override
    {
        api_del_entity(plate);
        api_del_entity(owner);
    }

    BODY* plate = nullptr;
    FACE* face = nullptr;
    EDGE* bottom = nullptr;
    BODY* owner = nullptr;
};

TEST_F(SnapReferenceTest, AnEdgesMiddleAndEndsGiveItsEdgeAndVertexReferences)
{
    SnapReference middle;
    // The middle of an edge 10 long. Only the edge reference is filled in, and the vertex
    // reference stays unset.
    find_snap_reference(bottom, SPAposition(5, 0, 0), middle);
    EXPECT_EQ(middle.edge.get_Edge(), bottom);
    EXPECT_EQ(middle.edge.get_GenerationCount(), 3);
    EXPECT_EQ(middle.side, 1);
    EXPECT_EQ(middle.snap_type, 2);
    EXPECT_FALSE(middle.vertex.is_set());

    SnapReference end;
    find_snap_reference(bottom, SPAposition(10, 0, 0), end);
    EXPECT_EQ(end.vertex.get_Vertex(), bottom->end());
    EXPECT_EQ(end.vertex.get_GenerationCount(), 2);
    EXPECT_EQ(end.snap_type, 64);

    SnapReference elsewhere;
    // On the edge, but neither its middle nor an end: nothing is set and the snap type stays 0.
    find_snap_reference(bottom, SPAposition(3, 0, 0), elsewhere);
    EXPECT_FALSE(elsewhere.edge.is_set());
    EXPECT_FALSE(elsewhere.vertex.is_set());
    EXPECT_EQ(elsewhere.snap_type, 0);
}

TEST_F(SnapReferenceTest, AFaceClickedAtAMappedCornerGivesTheVertex)
{
    SnapReference corner;
    // Here the face is picked, not the vertex, so the search has to find the corner among the
    // face's own vertices by position.
    find_snap_reference(face, SPAposition(10, 6, 0), corner);
    ASSERT_TRUE(corner.vertex.is_set());
    EXPECT_TRUE(is_equal(corner.vertex.get_Vertex()->position(), SPAposition(10, 6, 0)));
    EXPECT_EQ(corner.snap_type, 64);
    SnapReference side_middle;
    // The middle of the side from (10, 0, 0) to (10, 6, 0), found through the face in the same
    // way.
    find_snap_reference(face, SPAposition(10, 3, 0), side_middle);
    ASSERT_TRUE(side_middle.edge.is_set());
    EXPECT_EQ(side_middle.snap_type, 2);
}

TEST_F(SnapReferenceTest, ACircularEdgeAtItsCentreGivesSnapTypeCentre)
{
    EDGE* circle = nullptr;
    // Equal start and end angles give a full circle.
    ASSERT_TRUE(api_curve_arc(SPAposition(4, 4, 0), 2.0, 0.0, 0.0, circle).ok());
    BODY* ring = nullptr;
    ASSERT_TRUE(api_make_ewire(1, &circle, ring).ok());
    // SetUp mapped only the plate's edges, so the circle needs its own map to be found.
    ASSERT_TRUE(api_run([&] { new edgemap(circle, circle, 0, 0); }).ok());
    SnapReference centre;
    // The centre does not lie on the edge itself, which is 2 away from it all round.
    find_snap_reference(circle, SPAposition(4, 4, 0), centre);
    EXPECT_EQ(centre.edge.get_Edge(), circle);
    EXPECT_EQ(centre.snap_type, 256);
    api_del_entity(ring);
}

TEST_F(SnapReferenceTest, ABendLinesMiddleMakesABendLineSnapPointOfTypeMiddle)
{
    bend_line* line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    line = new bend_line();
                    line->set_EndPositions(SPAposition(0, 2, 0), SPAposition(10, 2, 0));
                }).ok());
    ASSERT_NE(line->get_BendLineEdge(), nullptr);
    struct Case {
        SPAposition at;
        int want;
    };
    // Start, middle and end of the bend line give 1, 2 and 4. Its ends thus have types of their
    // own, unlike the plate's vertices, which give 64.
    for (const Case& c : {Case{{0, 2, 0}, 1}, Case{{5, 2, 0}, 2}, Case{{10, 2, 0}, 4}}) {
        SnapReference found;
        find_snap_reference(line->get_BendLineEdge(), c.at, found);
        EXPECT_EQ(found.line, line);
        EXPECT_EQ(found.snap_type, c.want);
        EXPECT_EQ(found.side, 0);
    }
    SnapReference off;
    find_snap_reference(line->get_BendLineEdge(), SPAposition(3, 2, 0), off);
    EXPECT_EQ(off.line, nullptr);

    snap_point* made = make_snap_point(line->get_BendLineEdge(), SPAposition(5, 2, 0), owner);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE((dynamic_cast<snap_point_bend_line_2d*>(made) != nullptr));
    EXPECT_EQ(made->get_SnapType(), 2);
    EXPECT_EQ(made->entity(), owner);
    // TearDown deletes only the plate and the owner, so the bend line is removed here.
    ASSERT_TRUE(api_run([&] { line->lose(); }).ok());
}

TEST_F(SnapReferenceTest, AnUnmappedVertexWithTwoEdgesMakesAPositionSnapPoint)
{
    VERTEX* corner = bottom->start();
    ASSERT_TRUE(api_run([&] {
                    // Takes every attribute off the vertex, its map among them. The loop reads the
                    // head of the list anew each time, because the attribute just lost can no
                    // longer lead to the next one.
                    for (ATTRIB* a = corner->attrib(); a != nullptr; a = corner->attrib())
                        a->lose();
                }).ok());
    SnapReference found;
    find_snap_reference(corner, SPAposition(0, 0, 0), found);
    EXPECT_FALSE(found.vertex.is_set());
    // Without a map there is nothing to refer to, so the point keeps the bare position instead of
    // following the vertex.
    snap_point* made = make_snap_point(corner, SPAposition(0, 0, 0), owner);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE((dynamic_cast<snap_point_position*>(made) != nullptr));
    SPAposition at;
    ASSERT_TRUE(made->get_LocalPosition(at));
    EXPECT_TRUE(is_equal(at, SPAposition(0, 0, 0)));

    // The other end of the same edge still has its map and gives a vertex snap point, so the
    // difference comes from the map and not from the kind of entity.
    snap_point* vertex_point = make_snap_point(bottom->end(), SPAposition(10, 0, 0), owner);
    EXPECT_TRUE((dynamic_cast<snap_point_vertex*>(vertex_point) != nullptr));
    EXPECT_TRUE((dynamic_cast<snap_point_position*>(make_snap_point(nullptr, SPAposition(1, 1, 0), owner)) != nullptr));
    // Without an owner there is nothing to attach the point to: the result is null, even though
    // the edge's middle is a good reference.
    EXPECT_EQ(make_snap_point(bottom, SPAposition(5, 0, 0), nullptr), nullptr);
}

}  // namespace
